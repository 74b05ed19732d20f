// MainWindow's document family: the commands new, open, save, undo and redo and dropped files,
// wired to the Document, which holds the text's file, history and state; the window shows its
// title, modified mark and length, and asks and warns.
#include <QFileDialog>
#include <QFileInfo>
#include <QStyle>

#include "app/shell/alwaysontop.h"
#include "app/shell/apptitle.h"
#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "app/shell/mainwindow.h"
#include "app/shell/statusbar.h"
#include "core/document/suggestfilename.h"

namespace lumetta::app {

namespace {

// In Qt's filter form, the text in the last parentheses is the pattern (*.txt); the text before it
// is the name the dialog shows.
const QString kFileFilter = QStringLiteral("文本文件（*.txt） (*.txt)");
// The filter's name already shows its pattern; Qt's own dialog would show it a second time.
constexpr QFileDialog::Options kFileDialogOptions = QFileDialog::HideNameFilterDetails;

}  // namespace

// Runs after m_editor exists, since the Document is built on it. Edits flow to recordEdit, and
// both caret moves and selection changes go to noteSelection.
void MainWindow::connectDocument() {
    m_document = new Document(m_editor, this);
    connect(m_editor, &Editor::textEdited, m_document, &Document::recordEdit);
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, m_document, &Document::noteSelection);
    connect(m_editor, &QPlainTextEdit::selectionChanged, m_document, &Document::noteSelection);
    connect(m_editor, &Editor::filesDropped, this, &MainWindow::dropFiles);
    connect(m_commands.newDocument, &QAction::triggered, this, &MainWindow::newDocument);
    connect(m_commands.openDocument, &QAction::triggered, this, &MainWindow::openDocument);
    connect(m_commands.saveDocument, &QAction::triggered, this, &MainWindow::saveDocument);
    connect(m_commands.undo, &QAction::triggered, this, &MainWindow::undo);
    connect(m_commands.redo, &QAction::triggered, this, &MainWindow::redo);
    connect(m_document, &Document::modifiedMarkChanged, this, &MainWindow::showModifiedMark);
    connect(m_document, &Document::byteLengthChanged, this, [this](qint64 bytes) {
        m_statusBar->setText(3, QStringLiteral("文本长度：%1字节").arg(bytes));
    });
    connect(m_document, &Document::undoAvailabilityChanged, this,
            [this](bool canUndo, bool canRedo) {
                // The Document decides when undo and redo are possible; the actions, which the
                // toolbar shares, only follow it.
                m_commands.undo->setEnabled(canUndo);
                m_commands.redo->setEnabled(canRedo);
            });
    // Nothing else starts while a thread reads, records or writes the text.
    connect(m_document, &Document::backgroundWorkChanged, this,
            [this](bool working) { setEnabled(!working); });
    connect(m_document, &Document::statusMessage, this, &MainWindow::showStatus);
    connect(m_document, &Document::loadFailed, this, &MainWindow::reportUnreadable);
    connect(m_document, &Document::saveFailed, this,
            [this](const QString& path, const QString& reason) {
                showWarning(
                    this, QStringLiteral("保存失败"),
                    QStringLiteral("文件 %1 没有保存：%2\n原来的文件保持不变。").arg(path, reason));
            });
}

// With no file, only the program title shows. Otherwise the file name comes first, and a shown
// mark adds a prefix: a changed d/notes.txt gives "* notes.txt - " followed by the title.
void MainWindow::updateTitle() {
    const QString title = QString::fromUtf8(AppTitle);
    const QString& path = m_document->filePath();
    if (path.isEmpty()) {
        setWindowTitle(title);
        return;
    }
    const QString name = QFileInfo(path).fileName() + QStringLiteral(" - ") + title;
    setWindowTitle(m_document->modifiedMarkShown() ? QStringLiteral("* ") + name : name);
}

// Status bar part 2 shows a 16-pixel save icon and a tip while the mark is shown; the title is
// redone because it shows the same mark.
void MainWindow::showModifiedMark(bool shown) {
    QLabel* part = m_statusBar->part(2);
    part->setPixmap(shown ? style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16)
                          : QPixmap());
    part->setToolTip(shown ? QStringLiteral("文件已被改动") : QString());
    updateTitle();
}

bool MainWindow::textBusy() const {
    return m_document->busy();
}

bool MainWindow::declineWhileTextBusy() {
    return m_document->declineWhileBusy();
}

void MainWindow::setEditorText(const QString& text, std::function<void()> done) {
    m_document->setText(text, std::move(done));
}

void MainWindow::undo() {
    m_document->undo();
}

void MainWindow::redo() {
    m_document->redo();
}

// Single-shot: the first saveFinished disconnects it, so after a failed save `then` is dropped and
// never runs.
void MainWindow::whenSaved(std::function<void()> then) {
    connect(
        m_document, &Document::saveFinished, this,
        [then = std::move(then)](bool saved) {
            if (saved) then();
        },
        Qt::SingleShotConnection);
}

// Runs `proceed` at once when nothing is modified or the answer is No, later when a background
// save finishes, and never on Cancel, a closed box, or a failed or cancelled save.
void MainWindow::settleUnsavedChanges(const QString& title, std::function<void()> proceed) {
    if (!m_document->modifiedMarkShown()) {
        proceed();
        return;
    }
    switch (askQuestion(this, title, QStringLiteral("当前文本文件已被改动，想保存该文件吗？"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            // A save that did not happen must not let the text be thrown away.
            switch (trySave()) {
                case Document::SaveResult::Saved:
                    proceed();
                    return;
                case Document::SaveResult::Pending:
                    whenSaved(std::move(proceed));
                    return;
                case Document::SaveResult::Failed:
                    return;
            }
            return;
        case QMessageBox::No:
            proceed();
            return;
        default:
            return;
    }
}

void MainWindow::newDocument() {
    // Refused before any question, so nothing is asked about a text that is still being read or
    // written.
    if (declineWhileTextBusy()) return;
    settleUnsavedChanges(QStringLiteral("新建前保存确认"), [this] { m_document->startNew(); });
}

void MainWindow::openDocument() {
    if (declineWhileTextBusy()) return;
    settleUnsavedChanges(QStringLiteral("打开前保存确认"), [this] {
        // The dialog opens inside proceed, so only after the old text is settled; cancelling it
        // gives an empty path, and nothing loads.
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开"), QString(),
                                                          kFileFilter, nullptr, kFileDialogOptions);
        if (!path.isEmpty()) loadFile(path);
    });
}

void MainWindow::openFile(const QString& path) {
    if (declineWhileTextBusy()) return;
    // The path is captured by value because proceed may run later, after a background save.
    settleUnsavedChanges(QStringLiteral("打开前保存确认"), [this, path] { loadFile(path); });
}

void MainWindow::reportUnreadable(const QString& path, const QString& reason) {
    showWarning(this, QStringLiteral("无法打开文件"),
                QStringLiteral("无法打开文件 %1：%2").arg(path, reason));
}

void MainWindow::loadFile(const QString& path) {
    m_document->load(path);
}

// A save still under way counts as done for this result; only Failed gives false.
bool MainWindow::saveDocument() {
    return trySave() != Document::SaveResult::Failed;
}

// With a file path, the text is saved there without a dialog; without one, the user picks a path
// seeded with a name drawn from the text.
Document::SaveResult MainWindow::trySave() {
    if (declineWhileTextBusy()) return Document::SaveResult::Failed;
    QString path = m_document->filePath();
    if (path.isEmpty()) {
        // The name comes from the first 500 bytes: a few hundred characters hold them.
        QString name = QString::fromStdString(text::gb18030ToUtf8(
            document::suggestFileName(toEngineText(m_document->plainText(600)))));
        // A text with nothing to name it after gets a plain name, not the hidden file ".txt".
        if (name.isEmpty()) name = QStringLiteral("未命名");
        // While the dialog is open, the window is not kept on top, so the dialog is not covered;
        // the suspension ends with this block.
        const AlwaysOnTopSuspension suspended(this);
        path = QFileDialog::getSaveFileName(this, QStringLiteral("保存"),
                                            name + QStringLiteral(".txt"), kFileFilter, nullptr,
                                            kFileDialogOptions);
        // A cancelled dialog counts as Failed, so settleUnsavedChanges does not go on.
        if (path.isEmpty()) return Document::SaveResult::Failed;
        // Only a name with no suffix gets one: "notes" becomes "notes.txt", while "notes.md" stays
        // as it is.
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
    }
    return m_document->save(path);
}

void MainWindow::dropFiles(const QStringList& paths) {
    // An empty list returns before the busy check; otherwise the document replaces the text with
    // all the dropped files.
    if (paths.isEmpty() || declineWhileTextBusy()) return;
    m_document->replaceWithFiles(paths);
}

}  // namespace lumetta::app
