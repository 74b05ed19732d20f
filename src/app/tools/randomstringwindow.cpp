/*
 * A modal dialog makes a random string from the chosen character sets and a length range. Ticking
 * a set or changing the upper bound regenerates at once. A lower-bound change first goes through
 * the core's rule, which adjusts the upper box, and then generates once. The result goes either to
 * the caller's append callback or to the session clipboard, and both choices close the dialog.
 */
#include "app/tools/randomstringwindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <chrono>
#include <random>

#include "app/clipboard/sessionclipboard.h"
#include "app/shell/alwaysontop.h"
#include "core/tools/randomstrings.h"

namespace lumetta::app {

namespace {

// The box is ticked before any signal is connected, so setting the start value never triggers
// generation.
QCheckBox* setBox(QWidget* parent, const char* caption, bool ticked) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(box->text());
    box->setChecked(ticked);
    return box;
}

// The range is set before the value, so the start value is clamped into the range rather than
// rejected.
QSpinBox* boundBox(QWidget* parent, const char* name, int lowest, int highest, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setRange(lowest, highest);
    box->setValue(value);
    // A number typed outside the range becomes the nearest allowed one ("2" becomes "3"),
    // rather than the value the box had before.
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return box;
}

// The object name keeps the mnemonic ampersand, so "刷新(&X)" is also the refresh button's name.
QPushButton* button(QWidget* parent, const char* caption) {
    auto* pushButton = new QPushButton(QString::fromUtf8(caption), parent);
    pushButton->setObjectName(pushButton->text());
    return pushButton;
}

}  // namespace

RandomStringWindow::RandomStringWindow(QWidget* parent,
                                       std::function<void(const QString&)> appendToEditor)
    : QDialog(parent) {
    setObjectName(QStringLiteral("RandomStringWindow"));
    setWindowTitle(QStringLiteral("生成随机字符串"));
    inheritAlwaysOnTop(this, parent);

    // A default-constructed CharacterSets supplies the initial ticks, keeping the dialog's start
    // state the same as the core's defaults.
    const tools::CharacterSets sets;
    auto* setsGroup = new QGroupBox(QStringLiteral("组成字符"), this);
    m_digits = setBox(setsGroup, "数字", sets.digits);
    m_capitals = setBox(setsGroup, "大写字母", sets.capitals);
    m_smallLetters = setBox(setsGroup, "小写字母", sets.smallLetters);
    m_symbols = setBox(setsGroup, "符号", sets.symbols);
    auto* setsRow = new QHBoxLayout(setsGroup);
    for (QCheckBox* box : {m_digits, m_capitals, m_smallLetters, m_symbols}) {
        setsRow->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &RandomStringWindow::generate);
    }
    setsRow->addStretch();

    // The upper box starts from the same lowest value as the lower one; the lower-bound rule
    // raises it to the lower bound from the first change of that box on.
    const tools::LengthBounds bounds;
    auto* lengthGroup = new QGroupBox(QStringLiteral("生成的字符串长度"), this);
    m_lower = boundBox(lengthGroup, "下限", tools::kLowestLowerBound, tools::kHighestLowerBound,
                       bounds.lower);
    m_upper = boundBox(lengthGroup, "上限", tools::kLowestLowerBound, tools::kHighestUpperBound,
                       bounds.upper);
    // Only the lower box goes through applyLowerBound. Upper-box changes generate directly,
    // because the lower box's rule already limits them through the upper box's minimum.
    connect(m_lower, &QSpinBox::valueChanged, this, &RandomStringWindow::applyLowerBound);
    connect(m_upper, &QSpinBox::valueChanged, this, &RandomStringWindow::generate);
    auto* lengthRow = new QHBoxLayout(lengthGroup);
    lengthRow->addWidget(m_lower);
    lengthRow->addWidget(new QLabel(QStringLiteral("——"), lengthGroup));
    lengthRow->addWidget(m_upper);
    lengthRow->addWidget(new QLabel(QStringLiteral("位的随机长度"), lengthGroup));
    lengthRow->addStretch();

    auto* resultGroup = new QGroupBox(QStringLiteral("生成结果"), this);
    m_result = new QLineEdit(resultGroup);
    m_result->setObjectName(QStringLiteral("结果"));
    // The field is at least 24 widths of 'W', so typical strings show without scrolling.
    m_result->setMinimumWidth(m_result->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 24);
    QPushButton* refresh = button(resultGroup, "刷新(&X)");
    connect(refresh, &QPushButton::clicked, this, &RandomStringWindow::generate);
    // Enter in a bound box makes a new string, never closes the window.
    refresh->setDefault(true);
    auto* resultRow = new QHBoxLayout(resultGroup);
    resultRow->addWidget(m_result, 1);
    resultRow->addWidget(refresh);

    QPushButton* insert = button(this, "插入到Lumetta(&D)");
    // The callback is moved into the lambda. accept closes the dialog and ends the exec call in
    // the caller.
    connect(insert, &QPushButton::clicked, this, [this, append = std::move(appendToEditor)] {
        append(m_result->text());
        accept();
    });
    QPushButton* copy = button(this, "复制并关闭(&C)");
    connect(copy, &QPushButton::clicked, this, [this] {
        sessionClipboard().putOwnText(m_result->text());
        accept();
    });
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(insert);
    buttonRow->addWidget(copy);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(setsGroup);
    layout->addWidget(lengthGroup);
    layout->addWidget(resultGroup);
    layout->addLayout(buttonRow);
    // SetFixedSize locks the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The only generation during construction, since every value was set before its signal was
    // connected. The result field is filled from the start.
    generate();
}

// The core returns the bounds the rule allows for the typed lower value. The upper minimum is
// raised before the value is set, so the new upper value already lies inside the range.
void RandomStringWindow::applyLowerBound() {
    const tools::LengthBounds bounds =
        tools::afterLowerBoundTyped(m_lower->value(), m_upper->value());
    {
        // One new string for the whole rule, made below, not one per box it touches.
        const QSignalBlocker quietUpper(m_upper);
        m_upper->setMinimum(bounds.lower);
        m_upper->setValue(bounds.upper);
    }
    generate();
}

// Each call builds a new engine seeded from the steady clock's tick count, reduced to the engine's
// seed type.
void RandomStringWindow::generate() {
    const tools::CharacterSets sets{m_digits->isChecked(), m_capitals->isChecked(),
                                    m_smallLetters->isChecked(), m_symbols->isChecked()};
    std::mt19937 engine(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::string text = tools::randomString(tools::characterPool(sets),
                                                 {m_lower->value(), m_upper->value()}, engine);
    // fromLatin1 maps each byte of the core's string to one character.
    m_result->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace lumetta::app
