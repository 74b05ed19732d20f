// MainWindow's document family: the file associated with the editor, new, open, save and
// dropped files, the unsaved-changes mark, the title, and the undo history of every change.
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStyle>
#include <QTimer>

#include "document/suggestfilename.h"
#include "document/textlength.h"
#include "io/atomicfile.h"
#include "shell/alwaysontop.h"
#include "shell/apptitle.h"
#include "shell/backgroundwork.h"
#include "shell/editor.h"
#include "shell/enginetext.h"
#include "shell/mainwindow.h"
#include "shell/statusbar.h"

namespace lumetta::app {

namespace {

const QString kFileFilter = QStringLiteral("文本文件（*.txt） (*.txt)");

// Files and texts from this size on are read, converted and written on a thread of their own.
constexpr qint64 kLargeFile = 4 << 20;

// Longer edits go into the editor in steps, as whole texts do, so that undoing a typeset
// run of many megabytes does not freeze the window.
constexpr std::size_t kLongEdit = 1 << 20;

std::u16string toU16(const QString& text) {
    return text.toStdU16String();
}
QString fromU16(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

struct ReadText {
    QString text;
    text::TextFormat format;
    QString error;  // empty when the file was read
};

ReadText readTextFile(const QString& path) {
    ReadText result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray raw = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    const std::string_view bytes(raw.constData(), static_cast<std::size_t>(raw.size()));
    result.format = text::detectFormat(bytes);
    const bool utf16 = result.format.encoding == text::Encoding::Utf16LE ||
                       result.format.encoding == text::Encoding::Utf16BE;
    if (!utf16 && raw.contains('\0')) {
        result.error = QStringLiteral("这不是文本文件（含有二进制数据）");
        return result;
    }
    result.text = fromEngineText(text::decodeText(bytes, result.format));
    return result;
}

// A large file is read on a thread of its own, and the status bar says so meanwhile.
ReadText readTextFileWithoutFreezing(QWidget* window, StatusBar* status, const QString& path) {
    const bool large = QFileInfo(path).size() >= kLargeFile;
    if (large) status->setText(0, QStringLiteral("正在读入文件……"));
    ReadText read = runWithoutFreezing(window, large, [&path] { return readTextFile(path); });
    if (large) status->setText(0, QStringLiteral("就绪"));
    return read;
}

}  // namespace

void MainWindow::updateTitle() {
    const QString title = QString::fromUtf8(AppTitle);
    if (m_currentFilePath.isEmpty()) {
        setWindowTitle(title);
        return;
    }
    const QString name = QFileInfo(m_currentFilePath).fileName() + QStringLiteral(" - ") + title;
    setWindowTitle(m_modifiedMark ? QStringLiteral("* ") + name : name);
}

void MainWindow::showModifiedMark(bool shown) {
    m_modifiedMark = shown && !m_currentFilePath.isEmpty();
    QLabel* part = m_statusBar->part(2);
    part->setPixmap(m_modifiedMark
                        ? style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16)
                        : QPixmap());
    part->setToolTip(m_modifiedMark ? QStringLiteral("文件已被改动") : QString());
    updateTitle();
}

void MainWindow::onEditorEdited(int position, int removedCount, const QString& inserted) {
    const std::u16string& before = m_history.text();
    const std::size_t start = std::min<std::size_t>(position, before.size());
    const std::size_t removed = std::min<std::size_t>(removedCount, before.size() - start);
    recordChange(false, [&] {
        return document::TextEdit{start, before.substr(start, removed), toU16(inserted)};
    });
}

void MainWindow::onSelectionChanged() {
    m_history.selectionChanged(m_editor->textCursor().selectionStart());
}

void MainWindow::recordChange(bool large, const std::function<document::TextEdit()>& makeEdit) {
    // Copying, comparing and measuring a text of 100 MB takes seconds: for a large change the
    // history and the length are worked out on a thread of their own, and shown once known.
    const long caret = m_editor->textCursor().selectionStart();
    m_recordingChange = true;
    const qint64 lengthChange = runWithoutFreezing(this, large, [this, &makeEdit, caret] {
        document::TextEdit edit = makeEdit();
        const auto change = static_cast<qint64>(document::engineByteLength(edit.inserted)) -
                            static_cast<qint64>(document::engineByteLength(edit.removed));
        m_history.contentChanged(std::move(edit), caret);
        return change;
    });
    m_recordingChange = false;
    if (large) showStatus(QStringLiteral("就绪"));
    m_textByteLength += lengthChange;
    m_statusBar->setText(3, QStringLiteral("文本长度：%1字节").arg(m_textByteLength));
    if (!m_currentFilePath.isEmpty() && !m_loadingSuppressed) showModifiedMark(true);
    updateUndoControls();
}

bool MainWindow::textBusy() const {
    return m_editor->filling() || m_recordingChange;
}

bool MainWindow::declineWhileTextBusy() {
    if (!textBusy()) return false;
    showStatus(QStringLiteral("正在向编辑器中放入文本，请稍后再试"));
    return true;
}

void MainWindow::updateUndoControls() {
    m_commands.undo->setEnabled(m_history.canUndo());
    m_commands.redo->setEnabled(m_history.canRedo());
}

void MainWindow::setEditorText(const QString& text, std::function<void()> done) {
    if (textBusy()) {
        // A result that arrives while another text goes in (a run's, say) follows it, rather
        // than being interleaved with it.
        QTimer::singleShot(20, this, [this, text, done = std::move(done)]() mutable {
            setEditorText(text, std::move(done));
        });
        return;
    }
    m_editor->replaceTextInSteps(text, [this, text, done = std::move(done)] {
        const bool large = std::max<std::size_t>(text.size(), m_history.text().size()) >= kLongEdit;
        recordChange(large, [this, &text] {
            return document::TextEdit{0, m_history.text(), toU16(text)};
        });
        if (done) done();
    });
}

void MainWindow::applyHistoryStep(document::UndoHistory::Step step) {
    const auto setCaret = [this, caret = step.caret] {
        QTextCursor cursor = m_editor->textCursor();
        const int length = m_editor->document()->characterCount() - 1;
        cursor.setPosition(static_cast<int>(std::clamp<long>(caret, 0, length)));
        m_editor->setTextCursor(cursor);
    };
    document::TextEdit& edit = step.edit;
    if (edit.removed.size() + edit.inserted.size() < kLongEdit) {
        m_editor->replaceQuietly(static_cast<int>(edit.position),
                                 static_cast<int>(edit.removed.size()), fromU16(edit.inserted));
        recordChange(false, [&edit] { return std::move(edit); });
        setCaret();
        return;
    }
    m_recordingChange = true;  // busy from here on, not only once the editor starts filling
    const QString target = runWithoutFreezing(this, true, [this, &edit] {
        std::u16string text = m_history.text();
        document::applyEdit(text, edit);
        return fromU16(text);
    });
    m_recordingChange = false;
    // The edit of a long change is moved along, never copied: it holds the whole text twice.
    m_editor->replaceTextInSteps(target, [this, edit = std::move(edit), setCaret]() mutable {
        recordChange(true, [&edit] { return std::move(edit); });
        setCaret();
    });
}

void MainWindow::Undo() {
    if (textBusy()) return;
    if (auto step = m_history.undo()) applyHistoryStep(std::move(*step));
    updateUndoControls();
}

void MainWindow::Redo() {
    if (textBusy()) return;
    applyHistoryStep(m_history.redo());
    updateUndoControls();
}

bool MainWindow::settleUnsavedChanges(const QString& title) {
    if (!m_modifiedMark) return true;
    switch (askQuestion(this, title, QStringLiteral("当前文本文件已被改动，想保存该文件吗？"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            // A save that did not happen must not let the text be thrown away.
            return SaveDocument();
        case QMessageBox::No:
            return true;
        default:
            return false;
    }
}

void MainWindow::NewDocument() {
    if (declineWhileTextBusy() || !settleUnsavedChanges(QStringLiteral("新建前保存确认"))) return;
    m_history.restart();
    setEditorText(QString(), [this] {
        m_currentFilePath.clear();
        m_format = {};
        showModifiedMark(false);
    });
}

void MainWindow::OpenDocument() {
    if (declineWhileTextBusy() || !settleUnsavedChanges(QStringLiteral("打开前保存确认"))) return;
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("打开"), QString(), kFileFilter);
    if (!path.isEmpty()) LoadFile(path);
}

void MainWindow::reportUnreadable(const QString& path, const QString& reason) {
    showWarning(this, QStringLiteral("无法打开文件"),
                QStringLiteral("无法打开文件 %1：%2").arg(path, reason));
}

void MainWindow::LoadFile(const QString& path) {
    ReadText read = readTextFileWithoutFreezing(this, m_statusBar, path);
    if (!read.error.isEmpty()) {
        reportUnreadable(path, read.error);
        return;
    }
    m_currentFilePath = path;
    m_format = read.format;
    showModifiedMark(false);
    m_loadingSuppressed = true;
    // As a load has always gone: the old text is cleared, the file's put in, and the history
    // restarts above the empty text, so that one undo empties the editor.
    setEditorText(QString(), [this, text = std::move(read.text)] {
        setEditorText(text, [this, large = text.size() >= qsizetype(kLongEdit)] {
            showModifiedMark(false);
            m_history.restart();
            // The loaded text becomes the slot above the empty one, a copy of all of it.
            recordChange(large, [] { return document::TextEdit{}; });
            m_loadingSuppressed = false;
        });
    });
}

bool MainWindow::SaveDocument() {
    if (declineWhileTextBusy()) return false;  // half a text must never be saved
    QString path = m_currentFilePath;
    const QString text = m_editor->toPlainText();
    if (path.isEmpty()) {
        // The name comes from the first 500 bytes: a few hundred characters hold them.
        QString name = QString::fromStdString(
            text::gb18030ToUtf8(document::SuggestFileName(toEngineText(text.left(600)))));
        // A text with nothing to name it after gets a plain name, not the hidden file ".txt".
        if (name.isEmpty()) name = QStringLiteral("未命名");
        const AlwaysOnTopSuspension suspended(this);
        path = QFileDialog::getSaveFileName(this, QStringLiteral("保存"),
                                            name + QStringLiteral(".txt"), kFileFilter);
        if (path.isEmpty()) return false;
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
    }
    const bool large = text.size() * 2 >= kLargeFile;
    if (large) showStatus(QStringLiteral("正在保存文件……"));
    const QString error = runWithoutFreezing(this, large, [&text, &path, this] {
        // Not QSaveFile: on a full disk its commit reports success and leaves an empty file.
        const std::string bytes = text::encodeText(toEngineText(text), m_format);
        std::string reason;
        return io::writeFileAtomically(QFile::encodeName(path).toStdString(), bytes, reason)
                   ? QString()
                   : QString::fromLocal8Bit(reason.c_str());
    });
    if (large) showStatus(QStringLiteral("就绪"));
    if (!error.isEmpty()) {
        showWarning(this, QStringLiteral("保存失败"),
                    QStringLiteral("文件 %1 没有保存：%2\n原来的文件保持不变。").arg(path, error));
        return false;
    }
    m_currentFilePath = path;
    showModifiedMark(false);
    return true;
}

void MainWindow::dropFiles(const QStringList& paths) {
    if (paths.isEmpty() || declineWhileTextBusy()) return;
    ReadText read = readTextFileWithoutFreezing(this, m_statusBar, paths.front());
    const QStringList rest = paths.mid(1);
    if (!read.error.isEmpty()) {
        reportUnreadable(paths.front(), read.error);
        dropFiles(rest);
        return;
    }
    // Each file replaces the text as an ordinary change; the editor ends with the last one.
    setEditorText(read.text, [this, rest] { dropFiles(rest); });
}

}  // namespace lumetta::app
