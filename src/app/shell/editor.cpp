#include "app/shell/editor.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include "app/shell/droppedfiles.h"
#include "app/shell/editorlayout.h"
#include "app/shell/enginetext.h"

namespace lumetta::app {

Editor::Editor(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("超级编辑框1"));
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new EditorLayout(text));
    setDocument(text);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The window keeps its own history of every change; the editor's would double the memory.
    setUndoRedoEnabled(false);
    connect(document(), &QTextDocument::contentsChange, this, &Editor::reportChange);
    // The editor takes the keyboard focus whenever the mouse moves over it.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void Editor::keyPressEvent(QKeyEvent* event) {
    // Ctrl+B would otherwise move the caret on some platforms; here it does nothing.
    if (event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_B)) {
        event->accept();
        return;
    }
    // The keypad's Enter is the same key as Return.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::ShiftModifier) {
        // Not the soft line break (U+2028) the editor would insert: the text has only one kind
        // of line break, which a save writes and the byte count counts as such.
        insertPlainText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    if (enter && m_enterIndents && modifiers == Qt::NoModifier)
        insertPlainText(QStringLiteral("　　"));
}

void Editor::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuWanted(event->globalPos());
    event->accept();
}

void Editor::mouseMoveEvent(QMouseEvent* event) {
    if (!hasFocus() && isEnabled()) setFocus(Qt::MouseFocusReason);
    QPlainTextEdit::mouseMoveEvent(event);
}

void Editor::reportChange(int position, int removedCount, int addedCount) {
    if (m_quiet > 0) return;
    // The document counts its final paragraph end, which the text does not hold.
    const int end = std::min(position + addedCount, document()->characterCount() - 1);
    QTextCursor range(document());
    range.setPosition(position);
    range.setPosition(std::max(position, end), QTextCursor::KeepAnchor);
    emit textEdited(position, removedCount,
                    range.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

void Editor::replaceQuietly(int position, int removedCount, const QString& inserted) {
    ++m_quiet;
    QTextCursor range(document());
    range.setPosition(position);
    range.setPosition(position + removedCount, QTextCursor::KeepAnchor);
    range.insertText(inserted);
    --m_quiet;
}

bool Editor::event(QEvent* event) {
    // The window's undo and redo, not the editor's own (switched off), take these keys.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) {
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void Editor::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QPlainTextEdit::dragEnterEvent(event);
}

void Editor::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QPlainTextEdit::dragMoveEvent(event);
}

void Editor::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedLocalFiles(event->mimeData());
    if (paths.isEmpty()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}

void Editor::applyFont(const config::EditorFont& record) {
    QFont font(QString::fromStdString(record.faceName));
    if (record.size > 0) font.setPointSize(static_cast<int>(record.size));
    font.setBold(record.effects & 1);
    font.setItalic(record.effects & 2);
    setFont(font);
    QPalette colours = palette();
    const auto rgb = static_cast<unsigned long long>(record.colour);
    colours.setColor(QPalette::Text, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    setPalette(colours);
}

std::string Editor::engineText() const {
    return toEngineText(toPlainText());
}

namespace {

// About 50 ms of work for the editor on this kind of machine.
constexpr qsizetype kCharactersPerStep = 256 * 1024;

void insertFrom(Editor* editor, QString text, qsizetype start, std::function<void()> done) {
    qsizetype end = std::min(text.size(), start + kCharactersPerStep);
    // Whole lines per piece: no surrogate pair is ever cut in two.
    if (const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), end); lineEnd >= 0)
        end = lineEnd + 1;
    else
        end = text.size();
    const int position = editor->document()->characterCount() - 1;
    editor->replaceQuietly(position, 0, QStringView(text).mid(start, end - start).toString());
    if (start > 0 || end < text.size())
        emit editor->fillProgressed(static_cast<int>(end * 100 / text.size()));
    if (end >= text.size()) {
        // After a long text, in a turn of its own: what follows it may take long too.
        if (start > 0)
            QTimer::singleShot(0, editor, std::move(done));
        else
            done();
        return;
    }
    // `done` moves from step to step: it may hold a long text (an undo's edit), and a copy per
    // step would cost as much as the step itself.
    QTimer::singleShot(0, editor,
                       [editor, text = std::move(text), end, done = std::move(done)]() mutable {
                           insertFrom(editor, std::move(text), end, std::move(done));
                       });
}

// Removes the text before `end` from the back, whole lines and about as much as one insertion
// step per turn: removing a text of many megabytes at once stalled the window for seconds.
void removeBefore(Editor* editor, int end, std::function<void()> done) {
    if (end <= 0) {
        done();
        return;
    }
    const int from = std::max(0, end - static_cast<int>(kCharactersPerStep));
    const int start = editor->document()->findBlock(from).position();
    editor->replaceQuietly(start, end - start, QString());
    if (start == 0) {
        done();  // a short text goes in the same turn, as the callers of short texts expect
        return;
    }
    QTimer::singleShot(0, editor, [editor, start, done = std::move(done)]() mutable {
        removeBefore(editor, start, std::move(done));
    });
}

}  // namespace

void Editor::replaceTextInSteps(const QString& text, std::function<void()> done) {
    const bool wasEnabled = isEnabled();
    // Disabling passes the focus on to the next widget, which would keep the user's typing.
    const bool hadFocus = window()->focusWidget() == this;
    setEnabled(false);
    m_filling = true;
    removeBefore(this, document()->characterCount() - 1,
                 [this, text, wasEnabled, hadFocus, done = std::move(done)]() mutable {
                     insertFrom(this, std::move(text), 0,
                                [this, wasEnabled, hadFocus, done = std::move(done)] {
                                    m_filling = false;
                                    setEnabled(wasEnabled);
                                    if (hadFocus) setFocus();
                                    done();
                                });
                 });
}

int Editor::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

void Editor::scrollToFirstVisibleLine(int line) {
    verticalScrollBar()->setValue(line);
}

void installFontSubstitutions() {
    // The Windows face names that config.ini stores, mapped to the CJK fonts a Debian
    // desktop has, so that stored settings keep showing Chinese.
    const QStringList cjkFonts = {QStringLiteral("WenQuanYi Micro Hei"),
                                  QStringLiteral("Noto Sans CJK SC"),
                                  QStringLiteral("AR PL UMing CN")};
    for (const char* face : {"宋体", "新宋体", "黑体", "微软雅黑", "楷体", "仿宋"})
        QFont::insertSubstitutions(QString::fromUtf8(face), cjkFonts);
}

}  // namespace lumetta::app
