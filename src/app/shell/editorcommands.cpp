// MainWindow's editor family: the whole-text clipboard commands, the editor's context menu,
// the selection commands of the toolbar, quick hide, Enter-indent, word wrap and the font.
#include <QClipboard>
#include <QColorDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <functional>

#include "app/clipboard/sessionclipboard.h"
#include "app/shell/alwaysontop.h"
#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "app/shell/findreplacebar.h"
#include "app/shell/mainwindow.h"

namespace lumetta::app {

namespace {

// Two paragraphs of the program's own prose, shown while the user's text is hidden.
const QString kCoverText = QStringLiteral(
    "　　清晨的雨停了，巷口的青石板还湿着，几只麻雀在屋檐下跳来跳去。卖早点的老人推开木门，"
    "把蒸笼一层层摆上案板，白汽慢慢升起来，和远处的薄雾连成一片。上学的孩子背着书包跑过，"
    "鞋底溅起细小的水花，笑声一直传到巷子尽头。\n"
    "　　到了傍晚，风从河面上吹过来，带着一点凉意。街灯一盏接一盏亮起，书店的窗里透出暖黄的"
    "光，有人站在书架前翻着一本旧诗集，半天没有挪步。夜色渐深，巷子安静下来，只剩下钟表"
    "滴答的声音，提醒着明天又是新的一天。");

// Checks for null first: the clipboard may hold no mime data at all. Both the paste action's
// enabled state and the context menu's paste items depend on this.
bool clipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

}  // namespace

// Each whole-text command and its context-menu twin go to the same MainWindow slot, so the menu
// and the toolbar act alike. m_coverText starts as the built-in prose, which quickHide later swaps
// with the user's text.
void MainWindow::connectEditorCommands() {
    const Commands& c = m_commands;
    m_coverText = kCoverText;
    connect(c.cutAll, &QAction::triggered, this, &MainWindow::cutWholeText);
    connect(c.contextCutAll, &QAction::triggered, this, &MainWindow::cutWholeText);
    connect(c.copyAll, &QAction::triggered, this, &MainWindow::copyWholeText);
    connect(c.contextCopyAll, &QAction::triggered, this, &MainWindow::copyWholeText);
    connect(c.pasteAll, &QAction::triggered, this, &MainWindow::pasteWholeText);
    connect(c.contextPasteAll, &QAction::triggered, this, &MainWindow::pasteWholeText);
    connect(c.clearAll, &QAction::triggered, this, &MainWindow::clearEditor);
    connect(c.contextClearAll, &QAction::triggered, this, &MainWindow::clearEditor);
    connect(c.contextTypeset, &QAction::triggered, this, [this] { startTypesetRun(); });
    // The editor carries out these edits even while it is disabled: while a run or a long
    // change goes on they are declined, with the reason in the status bar.
    const auto unlessBusy = [this](std::function<void()> edit) {
        // The returned lambda owns its edit, so each call of unlessBusy gives an independent slot.
        // The busy check runs each time the action fires, not once when it is connected.
        return [this, edit = std::move(edit)] {
            if (typesettingBusy())
                declineWhileBusy();
            else
                edit();
        };
    };
    // Each wrapped edit is made once and connected twice, to the context-menu action and the
    // toolbar action.
    const auto cut = unlessBusy([this] { m_editor->cut(); });
    const auto paste = unlessBusy([this] { m_editor->paste(); });
    connect(c.contextCut, &QAction::triggered, m_editor, cut);
    connect(c.cutSelection, &QAction::triggered, m_editor, cut);
    // Copy and select-all change no text, so they connect straight to the editor without the busy
    // check.
    connect(c.contextCopy, &QAction::triggered, m_editor, &QPlainTextEdit::copy);
    connect(c.copySelection, &QAction::triggered, m_editor, &QPlainTextEdit::copy);
    connect(c.contextPaste, &QAction::triggered, m_editor, paste);
    connect(c.paste, &QAction::triggered, m_editor, paste);
    connect(c.contextDelete, &QAction::triggered, m_editor,
            unlessBusy([this] { m_editor->textCursor().removeSelectedText(); }));
    connect(c.contextSelectAll, &QAction::triggered, m_editor, &QPlainTextEdit::selectAll);
    connect(c.contextUndo, &QAction::triggered, this, &MainWindow::undo);
    connect(c.quickHide, &QAction::triggered, this, &MainWindow::quickHide);
    connect(c.font, &QAction::triggered, this, &MainWindow::chooseFont);
    connect(c.enterIndents, &QAction::toggled, m_editor, &Editor::setEnterIndents);
    connect(m_editor, &Editor::contextMenuWanted, this, &MainWindow::showEditorContextMenu);
    // copyAvailable reports whether a selection exists. Only the toolbar's cut and copy follow it
    // here; the context menu's items are set when the menu opens.
    connect(m_editor, &QPlainTextEdit::copyAvailable, this, [this](bool selection) {
        m_commands.cutSelection->setEnabled(selection);
        m_commands.copySelection->setEnabled(selection);
    });
    // "粘贴" follows the clipboard: at once when another program copies, and within 100 ms
    // in any case.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { m_commands.paste->setEnabled(clipboardHasText()); });
    // The timer is a child of the window and keeps ticking for the window's whole life.
    auto* pasteTick = new QTimer(this);
    connect(pasteTick, &QTimer::timeout, this,
            [this] { m_commands.paste->setEnabled(clipboardHasText()); });
    pasteTick->start(100);
    // Sets the state at once rather than waiting for the first signal or tick.
    m_commands.paste->setEnabled(clipboardHasText());
}

// The editor's text goes to the session clipboard before clearEditor runs, because afterwards
// there is nothing left to take.
void MainWindow::cutWholeText() {
    sessionClipboard().putOwnText(m_editor->toPlainText());
    clearEditor();
}

// Declined while the text is busy. Otherwise it copies m_document's plain text, not the editor's
// widget contents.
void MainWindow::copyWholeText() {
    if (declineWhileTextBusy()) return;
    sessionClipboard().putOwnText(m_document->plainText());
}

// Replaces the whole text, not the selection. The clipboard's CR LF ends become LF before
// setEditorText.
void MainWindow::pasteWholeText() {
    // No text on the clipboard empties the editor.
    setEditorText(withLineFeeds(QGuiApplication::clipboard()->text()));
}

// Swaps the shown text with m_coverText, so the first call shows the prose and the next brings the
// user's text back. The caret goes to position 9999 or to the end, whichever comes first.
// characterCount includes the final paragraph separator, hence the −1: a 120-character text has a
// count of 121, and min(9999, 120) puts the caret at 120, the end.
void MainWindow::quickHide() {
    if (declineWhileTextBusy()) return;
    const QString shown = m_document->plainText();
    setEditorText(m_coverText, [this] {
        QTextCursor caret = m_editor->textCursor();
        caret.setPosition(std::min(9999, m_editor->document()->characterCount() - 1));
        m_editor->setTextCursor(caret);
    });
    // The text shown before the swap was taken before setEditorText, so the next call restores it.
    m_coverText = shown;
}

// The context items are not updated between openings, so each one is enabled from the state at the
// moment the menu opens.
void MainWindow::showEditorContextMenu(const QPoint& globalPosition) {
    const Commands& c = m_commands;
    const bool selection = m_editor->textCursor().hasSelection();
    const bool empty = m_editor->document()->isEmpty();
    const bool hasText = clipboardHasText();
    c.contextCut->setEnabled(selection);
    c.contextCopy->setEnabled(selection);
    c.contextDelete->setEnabled(selection);
    c.contextPaste->setEnabled(hasText);
    // Paste-all is off when it would change nothing, that is, when the clipboard's text equals the
    // editor's.
    c.contextPasteAll->setEnabled(hasText &&
                                  QGuiApplication::clipboard()->text() != m_editor->toPlainText());
    for (QAction* wholeText :
         {c.contextCopyAll, c.contextCutAll, c.contextClearAll, c.contextSelectAll})
        wholeText->setEnabled(!empty);
    // Context undo mirrors the main undo action's state.
    c.contextUndo->setEnabled(c.undo->isEnabled());
    c.contextMenu->popup(globalPosition);
}

// Replaces on the whole document text and ignores case. An empty find string returns before the
// busy check runs. setEditorText is skipped when nothing matched: finding "ab" in "xyz" leaves
// replaced equal to text.
void MainWindow::replaceAll() {
    const QString find = m_findReplaceBar->findField->text();
    if (find.isEmpty() || declineWhileTextBusy()) return;
    const QString text = m_document->plainText();
    QString replaced = text;
    replaced.replace(find, m_findReplaceBar->replacementField->text(), Qt::CaseInsensitive);
    if (replaced != text) setEditorText(replaced);
}

// The always-on-top suspension lasts for both dialogs. Cancelling the font dialog skips the colour
// dialog and leaves m_editorFont as it was. applyEditorFont runs in either case.
void MainWindow::chooseFont() {
    const AlwaysOnTopSuspension suspended(this);
    bool chosen = false;
    QFont current(QString::fromStdString(m_editorFont.faceName));
    current.setPointSize(static_cast<int>(m_editorFont.size));
    const QFont font = QFontDialog::getFont(&chosen, current, this, QStringLiteral("字体"));
    if (chosen) {
        config::EditorFont record = m_editorFont;
        record.faceName = font.family().toStdString();
        record.size = font.pointSize();
        // Italic wins when both are chosen; neither leaves the effects as they were.
        if (font.italic())
            record.effects = 2;
        else if (font.bold())
            record.effects = 1;
        // The font dialog has no colour: the colour dialog follows it.
        const auto rgb = static_cast<unsigned long long>(m_editorFont.colour);
        // The stored colour keeps red in the low byte, then green, then blue. 0x0000FF gives red
        // 255, green 0, blue 0. Cancelling this dialog gives an invalid colour, which keeps the
        // old one.
        const QColor colour =
            QColorDialog::getColor(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF), this,
                                   QStringLiteral("文本颜色"));
        if (colour.isValid())
            record.colour = colour.red() | (colour.green() << 8) | (colour.blue() << 16);
        m_editorFont = record;
    }
    applyEditorFont(m_editorFont);
}

}  // namespace lumetta::app
