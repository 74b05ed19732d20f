#include "shell/editor.h"

#include <QFontDatabase>
#include <QScrollBar>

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
