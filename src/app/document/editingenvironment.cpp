// The document's part of the editing environment: the working text, kept in a file of its own
// next to the configuration, with the associated file, the first line shown and the caret.
#include <QFile>
#include <QTemporaryFile>

#include "app/document/document.h"
#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "core/io/atomicfile.h"

namespace lumetta::app {

void Document::saveEnvironment(const QString& folder, config::EditingEnvironment& into) {
    // Claim a new name first, then write it atomically, so that a failed write never leaves
    // half a text for the next start.
    QTemporaryFile claim(folder + QStringLiteral("/lumetta-editor-XXXXXX.txt"));
    claim.setAutoRemove(false);
    if (!claim.open()) {
        emit statusMessage(QStringLiteral("编辑现场无法保存：%1").arg(claim.errorString()));
        return;
    }
    const QString path = claim.fileName();
    claim.close();
    std::string reason;
    if (!io::writeFileAtomically(QFile::encodeName(path).toStdString(), m_editor->engineText(),
                                 reason, io::Durability::Synced)) {
        emit statusMessage(
            QStringLiteral("编辑现场无法保存：%1").arg(QString::fromLocal8Bit(reason.c_str())));
        QFile::remove(path);
        return;
    }
    into.associatedFilePath = m_filePath.toStdString();
    into.textFilePath = path.toStdString();
    into.firstVisibleLine = m_editor->firstVisibleLine();
    into.caretPosition = m_editor->textCursor().selectionStart();
}

void Document::restoreEnvironment(const config::EditingEnvironment& e) {
    const QString path = QString::fromStdString(e.textFilePath);
    QFile file(path);
    QByteArray bytes;
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    setText(fromEngineText(std::string_view(bytes.constData(), bytes.size())), [this, e, path] {
        setCaret(static_cast<long>(e.caretPosition));
        // After the caret, which scrolls to itself, so that the stored first line wins.
        const long long lines = m_editor->blockCount();
        if (e.firstVisibleLine >= 0 && e.firstVisibleLine <= lines)
            m_editor->scrollToFirstVisibleLine(static_cast<int>(e.firstVisibleLine));
        // An association without a path would title the window " - …": only a real path
        // counts. The file itself is not read: the editor keeps the saved working text.
        if (e.fileAssociated && !e.associatedFilePath.empty()) {
            m_filePath = QString::fromStdString(e.associatedFilePath);
            showModifiedMark(false);
        }
        if (!path.isEmpty()) QFile::remove(path);
    });
}

}  // namespace lumetta::app
