/*
 * Two strips of buttons that mirror typesetting options without holding any state. UpperQuickBar
 * packs six checkable tool buttons into a row layout. Its tools button is left out of that layout
 * and is positioned through placeToolsButton. LowerQuickBar has no layout: its radios and buttons
 * stay where placeControls last put them, and the explanation label is fitted inside the
 * parentheses of the copy-to-typeset caption. Both showOptions methods set the pressed states with
 * signals blocked, so the window's handlers never run from mirroring.
 */
#include "app/shell/quickbars.h"

#include <QHBoxLayout>

namespace lumetta::app {

namespace {

// The object name copies the caption, so a button can be looked up by the text it first showed.
// Passing checkable as false gives a plain clicking button, as for the tools button.
QToolButton* toggleButton(QWidget* parent, const char* caption, bool checkable = true) {
    auto* button = new QToolButton(parent);
    button->setText(QString::fromUtf8(caption));
    button->setObjectName(button->text());
    button->setCheckable(checkable);
    button->setAutoRaise(false);
    return button;
}

void setPressed(QAbstractButton* button, bool pressed) {
    // Mirroring the options must not look like a click.
    const QSignalBlocker quiet(button);
    button->setChecked(pressed);
}

}  // namespace

UpperQuickBar::UpperQuickBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("功能快捷栏上"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    indentButton = toggleButton(this, "段首缩进");
    lineBreaksButton = toggleButton(this, "合并换行");
    noiseButton = toggleButton(this, "修正干扰符");
    joinLinesButton = toggleButton(this, "删除非段落换行");
    signaturesButton = toggleButton(this, "启用首尾签名");
    saveEditingButton = toggleButton(this, "保存编辑现场");
    saveEditingButton->setToolTip(QStringLiteral("自动保存当前的文字以及光标位置"));
    for (QToolButton* button : {indentButton, lineBreaksButton, noiseButton, joinLinesButton,
                                signaturesButton, saveEditingButton})
        row->addWidget(button);
    // The stretch keeps the six buttons packed to the left. toolsButton below is a child of the
    // bar but is never added to row, so the layout does not move it.
    row->addStretch();
    // Placed by the window's layout at a fixed distance from the right edge.
    toolsButton = toggleButton(this, "排版小工具", false);
}

// Some buttons stand for several options. Indent shows pressed only when trimming and indenting
// are both on. Line breaks shows pressed when any of its three options is on. Noise needs both
// strips on, so leading-only stripping shows it unpressed.
void UpperQuickBar::showOptions(const engine::TypesetOptions& o) {
    setPressed(indentButton, o.trimParagraphs && o.indentParagraphs);
    setPressed(lineBreaksButton, o.fixLineBreaks || o.blankLineBetween || o.twoBlankLinesBetween);
    setPressed(noiseButton, o.stripLeadingNoise && o.stripTrailingNoise);
    setPressed(joinLinesButton, o.joinBrokenLines);
    setPressed(signaturesButton, o.signaturesEnabled);
    setPressed(saveEditingButton, o.saveEditorState);
}

// adjustSize runs first so the button's height is current before centring. Centring uses the bar's
// own height: a 30 px bar and a 24 px button give y = 3. The bar must therefore be sized before
// this call.
void UpperQuickBar::placeToolsButton(int left, bool visible) {
    toolsButton->adjustSize();
    toolsButton->move(left, (height() - toolsButton->height()) / 2);
    toolsButton->setVisible(visible);
}

// With no layout, every child sits at (0,0) until placeControls runs.
LowerQuickBar::LowerQuickBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("功能快捷栏下"));
    traditionalRadio = new QRadioButton(QStringLiteral("繁體字"), this);
    simplifiedRadio = new QRadioButton(QStringLiteral("简体字"), this);
    unchangedRadio = new QRadioButton(QStringLiteral("无变化"), this);
    for (QRadioButton* radio : {traditionalRadio, simplifiedRadio, unchangedRadio})
        radio->setObjectName(radio->text());
    copyAfterRunButton = toggleButton(this, "排版后拷贝");
    cutAfterRunButton = toggleButton(this, "排版后剪切");
    minimizeButton = toggleButton(this, "排版后最小化窗口");
    // The spaces are a placeholder; the constructor replaces them below with a count fitted to the
    // label.
    copyToTypesetButton = toggleButton(this, "复制即排版(    )");
    explanationLabel = new QLabel(QStringLiteral("说明"), this);
    // The spaces of the caption hold the label: widen them to the label's width.
    const QFontMetrics metrics(copyToTypesetButton->font());
    // This is a ceiling division: the label's text width plus 4 px of slack, over the width of one
    // space, rounded up. The label text is measured in the button's font. A 24 px label and 4 px
    // spaces give (24 + 4 + 3) / 4 = 7 spaces, or 28 px.
    const int spaces = (metrics.horizontalAdvance(explanationLabel->text()) + 4 +
                        metrics.horizontalAdvance(QLatin1Char(' ')) - 1) /
                       metrics.horizontalAdvance(QLatin1Char(' '));
    // After this the button's text differs from its object name, which keeps the four-space
    // caption set by toggleButton.
    copyToTypesetButton->setText(QStringLiteral("复制即排版(%1)").arg(QString(spaces, ' ')));
    explanationLabel->setObjectName(QStringLiteral("说明"));
    // The colour, underline and hand cursor make the label look and feel like a link.
    explanationLabel->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
    explanationLabel->setCursor(Qt::PointingHandCursor);
}

// The unchanged radio is pressed exactly when neither conversion is on.
void LowerQuickBar::showOptions(const engine::TypesetOptions& o) {
    setPressed(traditionalRadio, o.toTraditional);
    setPressed(simplifiedRadio, o.toSimplified);
    setPressed(unchangedRadio, !o.toTraditional && !o.toSimplified);
    setPressed(copyAfterRunButton, o.copyAfterRun);
    setPressed(cutAfterRunButton, o.cutAfterRun);
    setPressed(minimizeButton, o.minimizeAfterRun);
}

// The radios are packed from x = 4 with 6 px gaps: widths of 60 each give lefts of 4, 70 and 136.
// They are placed even when hidden, so they are in position once shown. The four buttons go to the
// lefts the caller computed, each centred vertically in the bar.
void LowerQuickBar::placeControls(const LowerQuickBarControls& lefts, bool radiosVisible) {
    int radioLeft = 4;
    for (QRadioButton* radio : {traditionalRadio, simplifiedRadio, unchangedRadio}) {
        radio->adjustSize();
        radio->move(radioLeft, (height() - radio->height()) / 2);
        radio->setVisible(radiosVisible);
        radioLeft += radio->width() + 6;
    }
    const std::pair<QWidget*, int> placed[] = {{copyAfterRunButton, lefts.copyAfterRunLeft},
                                               {cutAfterRunButton, lefts.cutAfterRunLeft},
                                               {minimizeButton, lefts.minimizeAfterRunLeft},
                                               {copyToTypesetButton, lefts.copyToTypesetLeft}};
    for (const auto& [widget, left] : placed) {
        widget->adjustSize();
        widget->move(left, (height() - widget->height()) / 2);
    }
    // The label sits inside the parentheses of the copy-to-typeset caption. Its fixed offset
    // A fixed offset made for one font would miss them in another: the parenthesis decides.
    explanationLabel->adjustSize();
    const QFontMetrics metrics(copyToTypesetButton->font());
    // The caption is taken to be centred in the button, so its text starts half the spare width in
    // from the button's left edge.
    const int textLeft =
        copyToTypesetButton->x() +
        (copyToTypesetButton->width() - metrics.horizontalAdvance(copyToTypesetButton->text())) / 2;
    // Adding the width of the caption up to and including "(" gives the first x inside the
    // parentheses. The +2 below uses half of the 4 px slack added when counting spaces.
    const int insideLeft = textLeft + metrics.horizontalAdvance(QStringLiteral("复制即排版("));
    explanationLabel->move(insideLeft + 2, (height() - explanationLabel->height()) / 2);
    // The label overlaps the button, so it is raised to stay drawn and clickable above it.
    explanationLabel->raise();
}

}  // namespace lumetta::app
