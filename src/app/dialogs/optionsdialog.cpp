/*
 * Builds the typesetting options window at fixed pixel positions and keeps its widgets in step
 * with a config::OptionsForm. Each check box or radio is recorded in m_controls with the
 * OptionsForm member it mirrors, so readForm copies checked and enabled state into a form and
 * showForm copies a form back out. Loading, storing and the interlocks between controls are core
 * config functions: a click on certain controls reads the form, lets the matching interlock
 * rewrite it, and shows the result. The heading-pattern field, the traditional-variant combo and
 * the rules-editor button sit outside that table and are handled beside it.
 */
#include "app/dialogs/optionsdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "app/dialogs/ruleseditor.h"
#include "app/shell/alwaysontop.h"
#include "app/shell/placement.h"
#include "core/engine/chapterheadings.h"

namespace lumetta::app {

namespace {

using Form = config::OptionsForm;

// Makes a titled group box at a fixed geometry in the dialog's pixels; the controls added to it
// are then its children.
QGroupBox* groupBox(QWidget* parent, const char* title, int left, int top, int width, int height) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    box->setGeometry(left, top, width, height);
    return box;
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* parent, const engine::TypesetOptions& options,
                             std::function<void()> restoreDefaults,
                             std::function<engine::TypesetOptions()> optionsNow)
    : QDialog(parent),
      m_options(options),
      m_restoreDefaults(std::move(restoreDefaults)),
      m_optionsNow(std::move(optionsNow)) {
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(QStringLiteral("排版时将执行以下选中的过程:"));
    // The main window's always-on-top state carries over to the dialog.
    inheritAlwaysOnTop(this, parent);

    QGroupBox* spaces = groupBox(this, "空格", 16, 16, 248, 80);
    // Each addControl call both creates the widget and records its member in m_controls; the flag
    // picks QRadioButton over QCheckBox, and radios become exclusive only through the button
    // groups made further down.
    addControl(spaces, &Form::trim, "选择框1", "删除段首尾空格", false, 16, 24, 112, 16);
    addControl(spaces, &Form::indent, "选择框2", "增加段首缩进空格", false, 16, 48, 128, 16);
    addControl(spaces, &Form::fullWidth, "单选框1", "全角", true, 136, 48, 96, 16);
    addControl(spaces, &Form::halfWidth, "单选框2", "半角", true, 184, 48, 56, 16);

    QGroupBox* paragraphs = groupBox(this, "段落", 16, 104, 248, 152);
    addControl(paragraphs, &Form::paragraphs, "选择框3", "删除空段落", false, 16, 24, 112, 16);
    addControl(paragraphs, &Form::noBlankLine, "单选框3", "段落之间无空行", true, 16, 48, 104, 16);
    addControl(paragraphs, &Form::oneBlankLine, "单选框4", "段落之间空一行", true, 16, 72, 104, 16);
    addControl(paragraphs, &Form::twoBlankLines, "单选框5", "段落之间空两行", true, 16, 96, 104,
               16);
    addControl(paragraphs, &Form::joinLines, "选择框4", "删除非段落换行", false, 16, 120, 112, 16);

    QGroupBox* script = groupBox(this, "繁简转换", 16, 263, 248, 104);
    addControl(script, &Form::noScript, "单选框6", "不转换", true, 16, 24, 72, 16);
    QAbstractButton* traditional =
        addControl(script, &Form::traditional, "单选框7", "转换到繁体字", true, 16, 48, 112, 16);
    // The traditional forms stand beside the radio that asks for them.
    m_traditionalVariant = new QComboBox(script);
    m_traditionalVariant->setObjectName(QStringLiteral("组合框1"));
    m_traditionalVariant->setToolTip(QStringLiteral("繁体字标准"));
    m_traditionalVariant->setAccessibleName(QStringLiteral("繁体字标准"));
    m_traditionalVariant->addItems({QStringLiteral("标准"), QStringLiteral("台湾"),
                                    QStringLiteral("台湾（含常用词）"), QStringLiteral("香港")});
    // The row leaves it about 110 pixels: a smaller face keeps its longest choice whole there.
    QFont small = m_traditionalVariant->font();
    // For example, a 10 pt face becomes 8.5 pt.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_traditionalVariant->setFont(small);
    // The x comes from the radio's geometry after it has been placed, so the combo starts 4 pixels
    // past the radio's right edge whatever width placing gave it.
    place(m_traditionalVariant, traditional->geometry().right() + 4, 45, 96, 22);
    addControl(script, &Form::simplified, "单选框8", "转换到简体字", true, 16, 72, 120, 16);

    QGroupBox* width = groupBox(this, "半角/全角", 272, 16, 224, 104);
    addControl(width, &Form::noWidth, "单选框9", "不转换", true, 24, 19, 136, 24);
    addControl(width, &Form::halfToFull, "单选框10", "半角转全角", true, 24, 43, 136, 24);
    addControl(width, &Form::fullToHalf, "单选框11", "全角转半角", true, 24, 67, 136, 24);

    QGroupBox* punctuation = groupBox(this, "标点", 272, 128, 224, 56);
    addControl(punctuation, &Form::fixPunctuation, "选择框5", "标点修正", false, 20, 19, 96, 24);
    addControl(punctuation, &Form::fixQuotes, "选择框6", "引号修正", false, 132, 19, 76, 24);

    QGroupBox* special = groupBox(this, "特殊功能(选用)", 272, 192, 224, 176);
    addControl(special, &Form::stripLeading, "选择框7", "去段首干扰符(仅半角字符)", false, 19, 21,
               168, 24);
    addControl(special, &Form::stripTrailing, "选择框8", "去段尾干扰符(仅半角字符)", false, 19, 45,
               168, 24);
    addControl(special, &Form::indentBlank, "选择框9", "在空行中增加空格", false, 19, 69, 168, 24);
    addControl(special, &Form::copyAfter, "选择框11", "排版后拷贝全文", false, 19, 98, 112, 16);
    addControl(special, &Form::cutAfter, "选择框10", "排版后剪切全文", false, 19, 123, 112, 16);
    addControl(special, &Form::minimize, "选择框12", "排版后最小化窗口", false, 19, 147, 149, 16);

    QGroupBox* enhanced = groupBox(this, "增强", 504, 16, 240, 352);
    addControl(enhanced, &Form::keepChapterHeadings, "选择框13", "保留章节标题", false, 16, 24, 208,
               24);
    addControl(enhanced, &Form::latinSpaceAtJoins, "选择框14", "合并换行时保留英文空格", false, 16,
               48, 208, 24);
    addControl(enhanced, &Form::spaceCjkLatin, "选择框15", "中英文之间加空格", false, 16, 72, 208,
               24);
    addControl(enhanced, &Form::cornerQuotes, "选择框16", "使用直角引号", false, 16, 96, 208, 24);
    addControl(enhanced, &Form::replacementRules, "选择框17", "应用替换规则", false, 16, 120, 208,
               24);
    auto* headingLabel = new QLabel(QStringLiteral("章节标题规则（正则表达式）："), enhanced);
    headingLabel->setObjectName(QStringLiteral("标签2"));
    place(headingLabel, 16, 160, 208, 16);
    m_headingPatternEdit = new QLineEdit(enhanced);
    m_headingPatternEdit->setObjectName(QStringLiteral("编辑框1"));
    m_headingPatternEdit->setAccessibleName(QStringLiteral("章节标题规则"));
    m_headingPatternEdit->setPlaceholderText(QStringLiteral("留空则用内置规则"));
    place(m_headingPatternEdit, 16, 180, 208, 24);
    // A pattern that does not compile is told while it is written, not at the next run.
    m_headingPatternProblem = new QLabel(enhanced);
    m_headingPatternProblem->setObjectName(QStringLiteral("标签3"));
    m_headingPatternProblem->setWordWrap(true);
    m_headingPatternProblem->setStyleSheet(QStringLiteral("color: #b00020;"));
    place(m_headingPatternProblem, 16, 208, 208, 48);
    // Connected before load() runs at the end of the constructor, so the setText there already
    // fills the problem label for the pattern in force.
    connect(m_headingPatternEdit, &QLineEdit::textChanged, this,
            &OptionsDialog::showHeadingPatternProblem);
    m_editRules = new QPushButton(QStringLiteral("编辑替换规则..."), enhanced);
    m_editRules->setObjectName(QStringLiteral("按钮4"));
    // Stays disabled until enableRulesEditing supplies the path and the text source, so the click
    // handler below never calls an empty m_editorText.
    m_editRules->setEnabled(false);
    place(m_editRules, 16, 272, 136, 24);
    // m_editorText is called at click time, so the editor previews the main text as it is then,
    // not as it was when the dialog opened.
    connect(m_editRules, &QPushButton::clicked, this,
            [this] { editReplacementRules(this, m_rulesPath, m_editorText()); });

    // Radios of one group box exclude each other.
    for (QGroupBox* box : {spaces, paragraphs, script, width}) {
        auto* group = new QButtonGroup(box);
        for (QRadioButton* radio : box->findChildren<QRadioButton*>()) group->addButton(radio);
    }
    // toggled fires on setChecked as well as on clicks, and on turning off as well as on, so this
    // also runs while showForm rewrites the radios; the core decides from the whole form whether
    // the variant may be chosen.
    connect(traditional, &QAbstractButton::toggled, this, [this] {
        m_traditionalVariant->setEnabled(config::traditionalVariantEnabled(readForm()));
    });

    m_restoreLink = new QLabel(QStringLiteral("恢复成默认设置"), this);
    m_restoreLink->setObjectName(QStringLiteral("标签1"));
    m_restoreLink->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
    m_restoreLink->setCursor(Qt::PointingHandCursor);
    place(m_restoreLink, 16, 384, 128, 16);
    // The label has no click signal of its own; eventFilter turns a mouse release on it into
    // restoreDefaults.
    m_restoreLink->installEventFilter(this);

    // Names, captions and x positions share one index: 确定, 取消 and 重置 at x 215, 311 and 407, each
    // 88 wide with an 8-pixel gap.
    const std::pair<const char*, const char*> buttons[] = {
        {"按钮1", "确定"}, {"按钮2", "取消"}, {"按钮3", "重置"}};
    const int lefts[] = {215, 311, 407};
    QPushButton* made[3];
    for (int i = 0; i < 3; ++i) {
        made[i] = new QPushButton(QString::fromUtf8(buttons[i].second), this);
        made[i]->setObjectName(QString::fromUtf8(buttons[i].first));
        place(made[i], lefts[i], 380, 88, 24);
    }
    // Being the default button, 确定 is what Enter triggers.
    made[0]->setDefault(true);
    connect(made[0], &QPushButton::clicked, this, &QDialog::accept);
    connect(made[1], &QPushButton::clicked, this, &QDialog::reject);
    // 重置 reloads the options in force into the widgets and leaves the dialog open, dropping edits
    // not yet accepted.
    connect(made[2], &QPushButton::clicked, this, &OptionsDialog::load);

    // Finds the control built for a member and hooks its clicked signal to afterClick with that
    // member's interlock. clicked comes from the user, not from setChecked, so showForm's
    // rewriting does not fire the interlocks again.
    const auto onClick = [this](config::Choice Form::*member, void (*interlock)(Form&)) {
        for (const Control& control : m_controls)
            if (control.member == member)
                connect(control.button, &QAbstractButton::clicked, this,
                        [this, interlock] { afterClick(interlock); });
    };
    // indent passes no interlock: afterClick then runs config::indentationClicked, the one rule
    // here that also takes m_options.
    onClick(&Form::indent, nullptr);
    onClick(&Form::trim, &config::trimmingClicked);
    onClick(&Form::paragraphs, &config::paragraphsClicked);
    onClick(&Form::copyAfter, &config::copyAfterClicked);
    onClick(&Form::cutAfter, &config::cutAfterClicked);

    // 760 by 420 leaves room for the right-hand group, which ends at x 744, and for the button
    // row, which ends at y 404.
    setFixedSize(760, 420);
    // Runs last, once the button groups and click hooks exist, so the first fill already goes
    // through them.
    load();
}

// Returns the button so the caller can place neighbours or connect signals; m_controls keeps
// creation order, the order readForm and showForm walk.
QAbstractButton* OptionsDialog::addControl(QWidget* parent, config::Choice Form::*member,
                                           const char* name, const char* caption, bool radio,
                                           int left, int top, int width, int height) {
    QAbstractButton* button = radio ? static_cast<QAbstractButton*>(new QRadioButton(parent))
                                    : static_cast<QAbstractButton*>(new QCheckBox(parent));
    button->setText(QString::fromUtf8(caption));
    button->setObjectName(QString::fromUtf8(name));
    place(button, left, top, width, height);
    m_controls.push_back({button, member});
    return button;
}

// Any field with no recorded control keeps what a default-made OptionsForm holds; the combo's
// index maps to TraditionalVariant by position.
Form OptionsDialog::readForm() const {
    Form form;
    for (const Control& control : m_controls)
        form.*control.member = {control.button->isChecked(), control.button->isEnabled()};
    form.traditionalVariant =
        static_cast<engine::TraditionalVariant>(m_traditionalVariant->currentIndex());
    return form;
}

void OptionsDialog::showForm(const Form& form) {
    // Within one group, the radio that goes off first must not be refused by the group.
    for (const Control& control : m_controls) {
        auto* radio = qobject_cast<QRadioButton*>(control.button);
        if (radio && radio->group()) radio->group()->setExclusive(false);
    }
    // Enabled is written along with checked, so an interlock that greys a control out takes effect
    // here.
    for (const Control& control : m_controls) {
        control.button->setChecked((form.*control.member).checked);
        control.button->setEnabled((form.*control.member).enabled);
    }
    // Exclusivity comes back only once every radio holds its final state, so the groups end with
    // the radios the form marks.
    for (const Control& control : m_controls) {
        auto* radio = qobject_cast<QRadioButton*>(control.button);
        if (radio && radio->group()) radio->group()->setExclusive(true);
    }
    m_traditionalVariant->setCurrentIndex(static_cast<int>(form.traditionalVariant));
    // Uses the same core rule as the traditional radio's toggled hook.
    m_traditionalVariant->setEnabled(config::traditionalVariantEnabled(form));
}

// Both 重置 and restoreDefaults land here: the widgets become a form, the core refills it from
// m_options, and the result is shown. Setting the pattern text fires textChanged, which refreshes
// the problem label.
void OptionsDialog::load() {
    Form form = readForm();
    config::loadOptionsIntoDialog(m_options, form);
    showForm(form);
    m_headingPatternEdit->setText(QString::fromStdString(m_options.chapterHeadingPattern));
}

// Reads the form after the click has already changed the widget, applies that control's rule to
// the whole form, and shows it, so dependent controls are checked, cleared or greyed in the same
// step.
void OptionsDialog::afterClick(void (*interlock)(Form&)) {
    Form form = readForm();
    if (interlock)
        interlock(form);
    else
        config::indentationClicked(form, m_options);
    showForm(form);
}

// The core merges the form with m_options; the heading pattern is then taken as typed, converted
// to UTF-8, whatever the problem label shows.
engine::TypesetOptions OptionsDialog::chosenOptions() const {
    engine::TypesetOptions chosen = config::storeDialogIntoOptions(readForm(), m_options);
    chosen.chapterHeadingPattern = m_headingPatternEdit->text().toStdString();
    return chosen;
}

// An empty label means the core reported no error for the current text; otherwise the core's
// message follows the 规则无效 prefix.
void OptionsDialog::showHeadingPatternProblem() {
    const std::optional<std::string> error =
        engine::chapterHeadingPatternError(m_headingPatternEdit->text().toStdString());
    m_headingPatternProblem->setText(
        error ? QStringLiteral("规则无效：%1").arg(QString::fromStdString(*error)) : QString());
}

// Until this is called the button stays disabled, so the path and text source are always set
// before a click can use them.
void OptionsDialog::enableRulesEditing(QString rulesPath, std::function<QString()> editorText) {
    m_rulesPath = std::move(rulesPath);
    m_editorText = std::move(editorText);
    m_editRules->setEnabled(true);
}

// Only a release on the restore link is consumed; a press passes through, and every other object
// and event goes on to QDialog.
bool OptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_restoreLink && event->type() == QEvent::MouseButtonRelease) {
        restoreDefaults();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Any answer but Yes leaves everything as it was. m_options is refetched only after
// m_restoreDefaults has run, so load shows the new defaults rather than the set the dialog opened
// with.
void OptionsDialog::restoreDefaults() {
    if (askQuestion(this, QStringLiteral("恢复确认"),
                    QStringLiteral("此操作不能撤消，要恢复默认吗？"),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_restoreDefaults();
    m_options = m_optionsNow();
    load();
}

}  // namespace lumetta::app
