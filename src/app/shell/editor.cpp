#include "shell/editor.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTimer>

#include "shell/enginetext.h"

namespace lumetta::app {

Editor::Editor(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("超级编辑框1"));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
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

void Editor::setEngineText(std::string_view engineText) {
    setPlainText(fromEngineText(engineText));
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
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringView(text).mid(start, end - start).toString());
    if (end >= text.size()) {
        editor->document()->setUndoRedoEnabled(true);
        done();
        return;
    }
    QTimer::singleShot(0, editor, [editor, text = std::move(text), end, done = std::move(done)] {
        insertFrom(editor, text, end, done);
    });
}

}  // namespace

void Editor::replaceTextInSteps(const QString& text, std::function<void()> done) {
    document()->setUndoRedoEnabled(false);
    clear();
    insertFrom(this, text, 0, std::move(done));
}

int Editor::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

void Editor::scrollToFirstVisibleLine(int line) {
    verticalScrollBar()->setValue(line);
}

void installFontSubstitutions() {
    // The faces that the configuration of the Windows ancestors names, mapped to the CJK
    // fonts a Debian desktop has, so that stored settings keep showing Chinese.
    const QStringList cjkFonts = {QStringLiteral("WenQuanYi Micro Hei"),
                                  QStringLiteral("Noto Sans CJK SC"),
                                  QStringLiteral("AR PL UMing CN")};
    for (const char* face : {"宋体", "新宋体", "黑体", "微软雅黑", "楷体", "仿宋"})
        QFont::insertSubstitutions(QString::fromUtf8(face), cjkFonts);
}

}  // namespace lumetta::app
