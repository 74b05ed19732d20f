/*
 * Tests two tool windows. StatisticsWindow counts a GBK text in the background, since the tests
 * wait on the global thread pool for it. It shows a waiting label and a disabled copy button until
 * the report arrives. The copy button then puts the report on the clipboard and closes the window,
 * and closing during the count must leave the late result nothing to write to. RandomStringWindow
 * makes a string at opening and on each refresh from the ticked character sets, with a length
 * between two bounds whose spin boxes constrain each other. It hands that string to a callback or
 * to the clipboard. Other tests check that both windows copy their parent's always-on-top flag and
 * that no visible control is squeezed or sticks out of its window.
 */
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QThreadPool>
#include <QtTest>
#include <memory>
#include <string>

#include "app/shell/alwaysontop.h"
#include "app/tools/randomstringwindow.h"
#include "app/tools/statisticswindow.h"
#include "windowtesting.h"

using namespace lumetta::app;

namespace {

using testing::control;

QPushButton* button(QWidget& window, const char* caption) {
    return control<QPushButton>(window, caption);
}

QString resultText(RandomStringWindow& window) {
    return control<QLineEdit>(window, "结果")->text();
}

// Types `text` over the whole content of a bound box and ends the input with Enter.
void typeInto(QSpinBox* box, const QString& text) {
    // selectAll makes the typed text replace the whole value rather than join it. Enter ends the
    // input, so the box applies its value and the window's rules run.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Enter);
}

// The window's own controls (not the parts inside a spin box) that show: each at least as
// large as it asks to be, and wholly inside the window.
void verifyNotSqueezed(QWidget& window) {
    int checked = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // A QLineEdit inside a spin box is that box's own editor and is measured as part of the
        // spin box, so it is left out.
        const bool isControl = qobject_cast<QAbstractButton*>(widget) ||
                               qobject_cast<QLabel*>(widget) || qobject_cast<QGroupBox*>(widget) ||
                               qobject_cast<QAbstractSpinBox*>(widget) ||
                               qobject_cast<QPlainTextEdit*>(widget) ||
                               (qobject_cast<QLineEdit*>(widget) &&
                                !qobject_cast<QAbstractSpinBox*>(widget->parentWidget()));
        // Only visible controls are checked, so a hidden one, such as the waiting label once the
        // report shows, does not fail the size rule.
        if (!isControl || !widget->isVisibleTo(&window)) continue;
        // A failure names the widget by object name, or by class name when it has none.
        const QString name = widget->objectName().isEmpty()
                                 ? QString::fromLatin1(widget->metaObject()->className())
                                 : widget->objectName();
        QVERIFY2(widget->width() >= widget->sizeHint().width() &&
                     widget->height() >= widget->sizeHint().height(),
                 qPrintable(name));
        // The widget's rectangle, mapped into window coordinates, must lie wholly inside the
        // window's own rectangle.
        const QRect inWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        QVERIFY2(window.rect().contains(inWindow), qPrintable(name));
        ++checked;
    }
    // Makes sure the loop found controls at all, so a window with none cannot pass by default.
    QVERIFY(checked > 0);
}

// About 20 MB of GBK text, long enough to count that the window can close in the middle.
std::string largeText() {
    // The line is appended until the text reaches 20 MiB (20,971,520 bytes). Reserving that size
    // plus one line lets the final append fit without growing the buffer again.
    const std::string line = "\xD6\xD0\xCE\xC4 text, \xA1\xA1\xA3\xA1\r\n";  // 中文 … 　！
    std::string text;
    text.reserve(20 * 1024 * 1024 + line.size());
    while (text.size() < 20 * 1024 * 1024) text += line;
    return text;
}

}  // namespace

class ToolWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void statisticsShowsAndCopiesTheReport_data();
    void statisticsShowsAndCopiesTheReport();
    void statisticsClosedWhileCounting_data();
    void statisticsClosedWhileCounting();
    void randomStringOpensWithTheDefaults();
    void randomStringFollowsSetsAndBounds_data();
    void randomStringFollowsSetsAndBounds();
    void lowerBoundRule_data();
    void lowerBoundRule();
    void upperBoundTypedBelowTheLowerOne();
    void randomStringButtonsHandOverAndClose_data();
    void randomStringButtonsHandOverAndClose();
    void windowsTakeOverAlwaysOnTop();
    void controlsAreNotSqueezed();
};

void ToolWindowsTest::statisticsShowsAndCopiesTheReport_data() {
    QTest::addColumn<QByteArray>("engineText");
    QTest::addColumn<QString>("report");
    // 6 bytes are "a", "b", CR, LF and the two bytes of one Chinese character. The total of 3 is
    // that character plus "a" and "b", and the two lines count as 2 paragraphs.
    QTest::newRow("two lines") << QByteArray("ab\r\n\xD6\xD0")  // ab / 中
                               << QStringLiteral(
                                      "文本大小:6 字节\n中文字数:1 个\n非中文字数:2 个\n"
                                      "全角字数:2 个\n总字数:3 个\n段落数:2 行");
    // Empty text counts zero paragraphs, not one.
    QTest::newRow("empty") << QByteArray()
                           << QStringLiteral(
                                  "文本大小:0 字节\n中文字数:0 个\n非中文字数:0 个\n"
                                  "全角字数:0 个\n总字数:0 个\n段落数:0 行");
    // 3 bytes are the tab and the two-byte full-width space; neither counts as Chinese, and the
    // tab counts as one non-Chinese character.
    QTest::newRow("tab and full-width space")
        << QByteArray("\t\xA1\xA1")
        << QStringLiteral(
               "文本大小:3 字节\n中文字数:0 个\n非中文字数:1 个\n"
               "全角字数:1 个\n总字数:1 个\n段落数:1 行");
}

void ToolWindowsTest::statisticsShowsAndCopiesTheReport() {
    QFETCH(QByteArray, engineText);
    QFETCH(QString, report);
    // The clipboard is preset, so an equal result afterwards shows the copy really happened.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // toStdString passes the bytes through as they are, to be counted as GBK text.
    StatisticsWindow window(nullptr, engineText.toStdString());
    QCOMPARE(window.windowTitle(), QStringLiteral("文字统计信息"));
    window.show();
    QPushButton* copy = button(window, "复制统计信息并关闭");
    // The copy button is enabled only once the report has arrived.
    QTRY_VERIFY(copy->isEnabled());
    auto* box = control<QPlainTextEdit>(window, "统计信息");
    QVERIFY(box->isVisible() && box->isReadOnly());
    QVERIFY(!control<QLabel>(window, "处理中")->isVisible());
    QCOMPARE(box->toPlainText(), report);
    copy->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), report);
    // Copying also closes the window.
    QVERIFY(!window.isVisible());
}

void ToolWindowsTest::statisticsClosedWhileCounting_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("close box") << false;
    QTest::newRow("Esc") << true;
}

void ToolWindowsTest::statisticsClosedWhileCounting() {
    QFETCH(bool, byEscape);
    // Made on the heap so it can be destroyed in the middle of its count with reset.
    auto window = std::make_unique<StatisticsWindow>(nullptr, largeText());
    window->show();
    // The count cannot have been delivered yet: that needs the event loop, which has not run.
    QVERIFY(control<QLabel>(*window, "处理中")->isVisible());
    QVERIFY(!button(*window, "复制统计信息并关闭")->isEnabled());
    if (byEscape)
        QTest::keyClick(window.get(), Qt::Key_Escape);
    else
        window->close();
    QVERIFY(!window->isVisible());
    // The window is gone while its 20 MiB count may still be running.
    window.reset();
    // The count ends after its window is gone; its result must find nothing to write to.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    // A later window counts as usual.
    StatisticsWindow again(nullptr, "a");
    // A short text shows that counting still works after an abandoned count.
    again.show();
    QTRY_VERIFY(button(again, "复制统计信息并关闭")->isEnabled());
    QVERIFY(control<QPlainTextEdit>(again, "统计信息")
                ->toPlainText()
                .startsWith(QStringLiteral("文本大小:1 字节\n")));
}

void ToolWindowsTest::randomStringOpensWithTheDefaults() {
    RandomStringWindow window(nullptr, [](const QString&) {});
    QCOMPARE(window.windowTitle(), QStringLiteral("生成随机字符串"));
    QVERIFY(control<QCheckBox>(window, "数字")->isChecked());
    QVERIFY(control<QCheckBox>(window, "大写字母")->isChecked());
    QVERIFY(control<QCheckBox>(window, "小写字母")->isChecked());
    QVERIFY(!control<QCheckBox>(window, "符号")->isChecked());
    auto* lower = control<QSpinBox>(window, "下限");
    auto* upper = control<QSpinBox>(window, "上限");
    // Defaults: length 6 to 10. The lower box allows 3 to 128 and the upper box 3 to 256.
    QCOMPARE(lower->text(), QStringLiteral("6"));
    QCOMPARE(upper->text(), QStringLiteral("10"));
    QCOMPARE(lower->minimum(), 3);
    QCOMPARE(lower->maximum(), 128);
    QCOMPARE(upper->minimum(), 3);
    QCOMPARE(upper->maximum(), 256);
    // The first string is there at opening.
    const QString first = resultText(window);
    QVERIFY2(first.size() >= 6 && first.size() <= 10, qPrintable(first));
    // Only digits and letters are ticked by default, so the first string holds nothing else.
    static const QRegularExpression letterOrDigit(QStringLiteral("^[0-9A-Za-z]+$"));
    QVERIFY2(letterOrDigit.match(first).hasMatch(), qPrintable(first));
}

void ToolWindowsTest::randomStringFollowsSetsAndBounds_data() {
    QTest::addColumn<QStringList>("unticked");
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::addColumn<QString>("allowed");  // a character class; empty: the empty string only
    const QStringList letters{QStringLiteral("大写字母"), QStringLiteral("小写字母")};
    // With both letter sets unticked and nothing else ticked, only digits remain.
    QTest::newRow("digits only") << letters << QString() << 20 << 30 << QStringLiteral("[0-9]");
    QTest::newRow("digits and symbols, equal bounds")
        << letters << QStringLiteral("符号") << 12 << 12 << QStringLiteral("[0-9@#$%^&*=+-]");
    QTest::newRow("capitals only")
        << QStringList{QStringLiteral("数字"), QStringLiteral("小写字母")} << QString() << 3 << 256
        << QStringLiteral("[A-Z]");
    // With every set unticked, each refresh must give the empty string.
    QTest::newRow("nothing ticked")
        << QStringList{QStringLiteral("数字"), QStringLiteral("大写字母"),
                       QStringLiteral("小写字母")}
        << QString() << 6 << 10 << QString();
}

void ToolWindowsTest::randomStringFollowsSetsAndBounds() {
    QFETCH(QStringList, unticked);
    QFETCH(QString, ticked);
    QFETCH(int, lower);
    QFETCH(int, upper);
    QFETCH(QString, allowed);
    RandomStringWindow window(nullptr, [](const QString&) {});
    for (const QString& name : unticked)
        control<QCheckBox>(window, name.toUtf8().constData())->setChecked(false);
    if (!ticked.isEmpty())
        control<QCheckBox>(window, ticked.toUtf8().constData())->setChecked(true);
    control<QSpinBox>(window, "下限")->setValue(lower);
    control<QSpinBox>(window, "上限")->setValue(upper);
    // The class is wrapped as "^%1*$", so "[0-9]" becomes "^[0-9]*$" and the whole string must be
    // made of it. When allowed is empty the pattern is never used.
    const QRegularExpression onlyAllowed(QStringLiteral("^%1*$").arg(allowed));
    QPushButton* refresh = button(window, "刷新(&X)");
    QSet<QString> seen;
    // 40 refreshes, each checked for length and characters and collected to measure how often they
    // repeat.
    for (int i = 0; i < 40; ++i) {
        refresh->click();
        const QString text = resultText(window);
        seen.insert(text);
        if (allowed.isEmpty()) {
            QCOMPARE(text, QString());
            continue;
        }
        QVERIFY2(text.size() >= lower && text.size() <= upper, qPrintable(text));
        QVERIFY2(onlyAllowed.match(text).hasMatch(), qPrintable(text));
    }
    // Every refresh is seeded anew, so the strings differ.
    if (!allowed.isEmpty()) QVERIFY(seen.size() > 30);
}

void ToolWindowsTest::lowerBoundRule_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    // Typing 2 below the minimum of 3 leaves 3, and the upper bound stays 10. Typing 20 above the
    // upper bound of 10 pulls the upper bound up to 20. Typing 128, the lower box's maximum, pulls
    // the upper bound to 128.
    QTest::newRow("below the range") << QStringLiteral("2") << 3 << 10;
    QTest::newRow("above the upper bound") << QStringLiteral("20") << 20 << 20;
    QTest::newRow("within the bounds") << QStringLiteral("8") << 8 << 10;
    QTest::newRow("highest") << QStringLiteral("128") << 128 << 128;
}

void ToolWindowsTest::lowerBoundRule() {
    QFETCH(QString, typed);
    QFETCH(int, lower);
    QFETCH(int, upper);
    RandomStringWindow window(nullptr, [](const QString&) {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* lowerBox = control<QSpinBox>(window, "下限");
    auto* upperBox = control<QSpinBox>(window, "上限");
    typeInto(lowerBox, typed);
    QCOMPARE(lowerBox->text(), QString::number(lower));
    QCOMPARE(upperBox->text(), QString::number(upper));
    // The upper box's minimum follows the new lower bound.
    QCOMPARE(upperBox->minimum(), lower);
    // The string made at the end of the rule already keeps the new bounds.
    const QString text = resultText(window);
    QVERIFY2(text.size() >= lower && text.size() <= upper, qPrintable(text));
    // The upper box's spin buttons stop at the lower bound.
    upperBox->setValue(upper);
    // Steps down two more times than the gap, which would pass the lower bound if the box did not
    // stop there. For example, with lower 8 and upper 10, four steps from 10 end at 8.
    for (int i = 0; i < upper - lower + 2; ++i) upperBox->stepDown();
    QCOMPARE(upperBox->value(), lower);
}

void ToolWindowsTest::upperBoundTypedBelowTheLowerOne() {
    // Before the lower box first changes, the upper box still allows 3, below the lower 6.
    RandomStringWindow window(nullptr, [](const QString&) {});
    // The window must be shown and exposed so the typed keys reach the spin box.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    typeInto(control<QSpinBox>(window, "上限"), QStringLiteral("4"));
    QCOMPARE(control<QSpinBox>(window, "上限")->value(), 4);
    for (int i = 0; i < 10; ++i) {
        button(window, "刷新(&X)")->click();
        // The lower bound wins: every string is 6 long, although the upper box says 4.
        QCOMPARE(resultText(window).size(), 6);
    }
}

void ToolWindowsTest::randomStringButtonsHandOverAndClose_data() {
    QTest::addColumn<bool>("insert");
    // Row names are the captions of the buttons clicked.
    QTest::newRow("插入到Lumetta(&D)") << true;
    QTest::newRow("复制并关闭(&C)") << false;
}

void ToolWindowsTest::randomStringButtonsHandOverAndClose() {
    QFETCH(bool, insert);
    // Preset, so the test can tell a copy from no copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QStringList appended;
    RandomStringWindow window(nullptr, [&appended](const QString& text) { appended << text; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    control<QCheckBox>(window, "符号")->setChecked(true);
    // The string shown just before the click is the one that must be handed over.
    const QString shown = resultText(window);
    QVERIFY(!shown.isEmpty());
    button(window, insert ? "插入到Lumetta(&D)" : "复制并关闭(&C)")->click();
    QVERIFY(!window.isVisible());
    // Insert passes the string to the callback and leaves the clipboard alone. Copy puts it on the
    // clipboard and calls nothing.
    QCOMPARE(appended, insert ? QStringList{shown} : QStringList{});
    QCOMPARE(QGuiApplication::clipboard()->text(), insert ? QStringLiteral("before") : shown);
}

void ToolWindowsTest::windowsTakeOverAlwaysOnTop() {
    for (const bool onTop : {false, true}) {
        QWidget main;
        // A plain widget stands in for the main window, with the flag set before the tool windows
        // are built.
        setAlwaysOnTop(&main, onTop);
        StatisticsWindow statistics(&main, "a");
        RandomStringWindow random(&main, [](const QString&) {});
        QCOMPARE(isAlwaysOnTop(&statistics), onTop);
        QCOMPARE(isAlwaysOnTop(&random), onTop);
        // Waits for the statistics count to end before this round's windows are destroyed.
        QThreadPool::globalInstance()->waitForDone();
    }
}

void ToolWindowsTest::controlsAreNotSqueezed() {
    {
        StatisticsWindow statistics(nullptr, largeText());
        statistics.show();
        // Checked right after show, while the 20 MiB count is still running.
        verifyNotSqueezed(statistics);  // counting: the waiting label shows
        // Allows up to 60 seconds for the 20 MiB count to finish.
        QTRY_VERIFY_WITH_TIMEOUT(button(statistics, "复制统计信息并关闭")->isEnabled(), 60000);
        verifyNotSqueezed(statistics);  // the report
    }
    RandomStringWindow random(nullptr, [](const QString&) {});
    random.show();
    QVERIFY(QTest::qWaitForWindowExposed(&random));
    verifyNotSqueezed(random);
}

QTEST_MAIN(ToolWindowsTest)
#include "toolwindows_test.moc"
