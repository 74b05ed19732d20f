/*
 * Tests OptionsDialog, which shows an engine::TypesetOptions through named checkboxes, radios, a
 * combo box and a line edit, and reports what they stand for through chosenOptions. Some tests
 * build the dialog alone from options plus two callables. Others open it from the main window
 * through withOptionsDialog, where "确定" writes the options back to the window and its quick bars.
 * init and cleanup give each test a freshly started window. The checks cover how the controls
 * enable and untick each other, "重置" and restore-defaults, the fixed places of the older controls,
 * the traditional-variant combo, the "增强" switches, the chapter-heading pattern and the rules
 * editor.
 */
#include "app/dialogs/optionsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/shell/editor.h"
#include "app/shell/quickbars.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;

namespace {

using testing::control;

// A single lookup serves both checkboxes and radios, since both are QAbstractButton.
QAbstractButton* box(QDialog& d, const char* name) {
    return control<QAbstractButton>(d, name);
}

// Opens the main window's options dialog and lets `act` work in it before it closes.
void withOptionsDialog(MainWindow& window, std::function<void(OptionsDialog&)> act) {
    // The dialog runs modally inside trigger(), so the work is queued to run once its event loop
    // is going. A failing QVERIFY here returns only from this lambda, not from the test.
    QTimer::singleShot(0, &window, [act] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(*dialog);
    });
    // This blocks until the dialog closes, so each act must close it with "确定" or "取消".
    window.commands().typesetOptions->trigger();
}

}  // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsAndStoresThroughItsWidgets();
    void okSyncsTheQuickBarsCancelChangesNothing();
    void restoreDefaultsAsksFirst();
    void controlsAreNotSqueezed();
    void traditionalVariantFollowsTheTraditionalRadio();
    void enhancementsRoundTrip_data();
    void enhancementsRoundTrip();
    void enhancementsReachTheConfiguration();
    void chapterHeadingPattern();
    void editRulesOpensTheRulesFile();

private:
    // It is recreated in init and reset in cleanup, so no test sees another's window or
    // configuration.
    std::unique_ptr<testing::StartedWindow> m_started;
};

void OptionsDialogTest::init() {
    m_started = std::make_unique<testing::StartedWindow>();
}

void OptionsDialogTest::cleanup() {
    m_started.reset();
}

void OptionsDialogTest::showsAndStoresThroughItsWidgets() {
    engine::TypesetOptions o;
    o.joinBrokenLines = true;  // alone: shown as paragraph processing with no blank line
    o.trimParagraphs = o.indentParagraphs = true;
    OptionsDialog d(
        nullptr, o, [] {}, [o] { return o; });
    // joinBrokenLines alone shows paragraph processing ticked with no blank line. chosenOptions
    // then reports fixLineBreaks too, because it reads the widgets back rather than copying the
    // input.
    QVERIFY(box(d, "选择框3")->isChecked());
    QVERIFY(box(d, "单选框3")->isChecked());
    QVERIFY(box(d, "选择框4")->isChecked() && box(d, "选择框4")->isEnabled());
    QVERIFY(box(d, "单选框2")->isChecked());  // half-width indentation
    QVERIFY(d.chosenOptions().fixLineBreaks);

    // Unticking "删除空段落" disables the paragraph controls and switches the flags off.
    box(d, "选择框3")->click();
    // A disabled radio keeps its check, but chosenOptions turns the paragraph flags off anyway.
    QVERIFY(!box(d, "单选框3")->isEnabled() && box(d, "单选框3")->isChecked());
    engine::TypesetOptions stored = d.chosenOptions();
    QVERIFY(!stored.fixLineBreaks && !stored.joinBrokenLines);
    // Unticking trimming unticks indentation; copy and cut exclude each other.
    box(d, "选择框1")->click();
    // Unticking trimming also unticks indentation and disables its radios.
    QVERIFY(!box(d, "选择框2")->isChecked() && !box(d, "单选框1")->isEnabled());
    box(d, "选择框11")->click();
    box(d, "选择框10")->click();
    // Ticking "选择框11" then "选择框10" leaves only the second. The stored flags show that "选择框10"
    // stands for cutAfterRun.
    QVERIFY(box(d, "选择框10")->isChecked() && !box(d, "选择框11")->isChecked());
    box(d, "单选框7")->click();
    stored = d.chosenOptions();
    QVERIFY(stored.cutAfterRun && !stored.copyAfterRun && stored.toTraditional);
    QVERIFY(!stored.trimParagraphs && !stored.indentParagraphs);
    // "重置" shows the options in force again.
    control<QPushButton>(d, "按钮3")->click();
    // "重置" reads the options in force again, here o, which converts nothing, so "单选框6" is chosen.
    QVERIFY(box(d, "选择框1")->isChecked() && box(d, "选择框4")->isChecked());
    QVERIFY(box(d, "单选框6")->isChecked() && !box(d, "单选框7")->isChecked());
}

void OptionsDialogTest::okSyncsTheQuickBarsCancelChangesNothing() {
    MainWindow& w = *m_started->window;
    const engine::TypesetOptions before = w.options();
    withOptionsDialog(w, [](OptionsDialog& d) {
        box(d, "选择框7")->click();
        box(d, "选择框8")->click();
        // Cancelling after changing two boxes leaves the window's options equal to the snapshot.
        control<QPushButton>(d, "按钮2")->click();  // 取消
    });
    QCOMPARE(w.options() == before, true);
    withOptionsDialog(w, [](OptionsDialog& d) {
        box(d, "选择框7")->click();
        box(d, "选择框8")->click();
        box(d, "单选框8")->click();
        control<QPushButton>(d, "按钮1")->click();  // 确定
    });
    // "选择框7" and "选择框8" map to stripLeadingNoise and stripTrailingNoise, and "单选框8" maps to
    // simplified. "确定" also updates the upper noise button and the lower simplified radio.
    QVERIFY(w.options().stripLeadingNoise && w.options().stripTrailingNoise);
    QVERIFY(w.options().toSimplified);
    QVERIFY(w.upperQuickBar()->noiseButton->isChecked());
    QVERIFY(w.lowerQuickBar()->simplifiedRadio->isChecked());
}

void OptionsDialogTest::restoreDefaultsAsksFirst() {
    MainWindow& w = *m_started->window;
    w.options().fixQuotes = true;
    w.options().trimParagraphs = false;
    w.options().chapterHeadingPattern = "^第.+回$";
    // The options are edited in place, so the controls are synced before the dialog opens with
    // them.
    w.syncOptionControls();
    const auto releaseOnLink = [](OptionsDialog& d) {
        // Only a release event is sent to the link label, at (5, 5) inside it.
        QLabel* link = d.restoreDefaultsLink();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                            link->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(link, &release);
    };
    m_started->answers.answers = {QMessageBox::No};
    withOptionsDialog(w, [&](OptionsDialog& d) {
        releaseOnLink(d);
        // Answering No keeps the dialog's controls as they were, so fixQuotes stays ticked.
        QVERIFY(box(d, "选择框6")->isChecked());
        control<QPushButton>(d, "按钮2")->click();
    });
    // Exactly one question is asked, with this text.
    QCOMPARE(m_started->answers.texts,
             QStringList{QStringLiteral("此操作不能撤消，要恢复默认吗？")});
    QVERIFY(w.options().fixQuotes);
    m_started->answers.answers = {QMessageBox::Yes};
    withOptionsDialog(w, [&](OptionsDialog& d) {
        releaseOnLink(d);
        QVERIFY(!box(d, "选择框6")->isChecked() && box(d, "选择框1")->isChecked());
        QVERIFY(control<QLineEdit>(d, "编辑框1")->text().isEmpty());  // the built-in rule
        control<QPushButton>(d, "按钮2")->click();  // 取消 does not bring the old options back
    });
    // Answering Yes writes the defaults into the window's options at once, so the later "取消"
    // cannot undo it.
    QVERIFY(!w.options().fixQuotes && w.options().trimParagraphs);
    QVERIFY(w.options().chapterHeadingPattern.empty());
}

void OptionsDialogTest::controlsAreNotSqueezed() {
    OptionsDialog d(
        nullptr, engine::defaultOptions(), [] {}, [] { return engine::TypesetOptions{}; });
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Every button, label and combo box must be at least its size hint and lie inside both the
    // dialog and its parent.
    for (QWidget* widget : d.findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QLabel*>(widget) &&
            !qobject_cast<QComboBox*>(widget))
            continue;
        QVERIFY2(widget->width() >= widget->sizeHint().width() &&
                     widget->height() >= widget->sizeHint().height(),
                 qPrintable(widget->objectName()));
        // mapTo gives dialog coordinates, because the controls sit inside group boxes.
        const QRect inDialog(widget->mapTo(&d, QPoint(0, 0)), widget->size());
        QVERIFY2(d.rect().contains(inDialog), qPrintable(widget->objectName()));
        QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()),
                 qPrintable(widget->objectName()));
    }

    // The older controls stand where they always stood; the "增强" group overlaps none of them.
    const std::pair<const char*, QPoint> places[] = {
        {"选择框1", {32, 40}},    {"选择框2", {32, 64}},    {"单选框1", {152, 64}},
        {"单选框2", {200, 64}},   {"选择框3", {32, 128}},   {"单选框3", {32, 152}},
        {"单选框4", {32, 176}},   {"单选框5", {32, 200}},   {"选择框4", {32, 224}},
        {"单选框6", {32, 287}},   {"单选框7", {32, 311}},   {"单选框8", {32, 335}},
        {"单选框9", {296, 35}},   {"单选框10", {296, 59}},  {"单选框11", {296, 83}},
        {"选择框5", {292, 147}},  {"选择框6", {404, 147}},  {"选择框7", {291, 213}},
        {"选择框8", {291, 237}},  {"选择框9", {291, 261}},  {"选择框11", {291, 290}},
        {"选择框10", {291, 315}}, {"选择框12", {291, 339}}, {"标签1", {16, 384}},
        {"按钮1", {215, 380}},    {"按钮2", {311, 380}},    {"按钮3", {407, 380}},
    };
    QGroupBox* enhanced = nullptr;
    for (QGroupBox* group : d.findChildren<QGroupBox*>())
        if (group->title() == QStringLiteral("增强")) enhanced = group;
    QVERIFY(enhanced);
    const QRect enhancedArea(enhanced->mapTo(&d, QPoint(0, 0)), enhanced->size());
    for (const auto& [name, place] : places) {
        QWidget* widget = control<QWidget>(d, name);
        QCOMPARE(widget->mapTo(&d, QPoint(0, 0)), place);
        // Each old control, at its expected place and size, must not overlap the "增强" group.
        QVERIFY2(!enhancedArea.intersects(QRect(place, widget->size())), name);
    }
}

void OptionsDialogTest::traditionalVariantFollowsTheTraditionalRadio() {
    engine::TypesetOptions o;
    o.toTraditional = true;
    o.traditionalVariant = engine::TraditionalVariant::TaiwanPhrases;
    OptionsDialog d(
        nullptr, o, [] {}, [o] { return o; });
    auto* variant = control<QComboBox>(d, "组合框1");
    QCOMPARE(variant->toolTip(), QStringLiteral("繁体字标准"));
    // Four entries. TaiwanPhrases shows at index 2, Taiwan at 1 and HongKong at 3, as the later
    // steps rely on.
    QCOMPARE(variant->count(), 4);
    QCOMPARE(variant->currentText(), QStringLiteral("台湾（含常用词）"));
    QVERIFY(variant->isEnabled());
    // Beside "转换到繁体字", in the same row and group, overlapping nothing.
    QAbstractButton* traditional = box(d, "单选框7");
    QCOMPARE(variant->parentWidget(), traditional->parentWidget());
    // The combo starts right of the radio and above the radio's bottom, so it sits in the same
    // row.
    QVERIFY(variant->geometry().left() > traditional->geometry().right());
    QVERIFY(variant->geometry().top() < traditional->geometry().bottom());
    QVERIFY(variant->parentWidget()->rect().contains(variant->geometry()));
    for (const char* other : {"单选框6", "单选框8"})
        QVERIFY2(!variant->geometry().intersects(box(d, other)->geometry()), other);

    variant->setCurrentIndex(3);
    QCOMPARE(d.chosenOptions().traditionalVariant, engine::TraditionalVariant::HongKong);
    box(d, "单选框6")->click();  // 不转换
    // Choosing no conversion disables the combo, but the chosen variant is kept.
    QVERIFY(!variant->isEnabled());
    QCOMPARE(d.chosenOptions().traditionalVariant, engine::TraditionalVariant::HongKong);
    box(d, "单选框7")->click();
    QVERIFY(variant->isEnabled());
    // "重置" shows the forms in force again.
    control<QPushButton>(d, "按钮3")->click();
    // "重置" brings back TaiwanPhrases at index 2.
    QCOMPARE(variant->currentIndex(), 2);

    MainWindow& w = *m_started->window;
    withOptionsDialog(w, [](OptionsDialog& dialog) {
        // The started window does not convert to traditional, so the combo opens disabled.
        QVERIFY(!control<QComboBox>(dialog, "组合框1")->isEnabled());
        box(dialog, "单选框7")->click();
        control<QComboBox>(dialog, "组合框1")->setCurrentIndex(1);  // 台湾
        control<QPushButton>(dialog, "按钮1")->click();
    });
    QVERIFY(w.options().toTraditional);
    QCOMPARE(w.options().traditionalVariant, engine::TraditionalVariant::Taiwan);
}

void OptionsDialogTest::enhancementsRoundTrip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("configKey");
    QTest::newRow("keepChapterHeadings") << "选择框13"
                                         << "保留章节标题";
    QTest::newRow("latinSpaceAtJoins") << "选择框14"
                                       << "合并换行时保留英文空格";
    QTest::newRow("spaceBetweenChineseAndLatin") << "选择框15"
                                                 << "中英文之间加空格";
    QTest::newRow("cornerQuotes") << "选择框16"
                                  << "使用直角引号";
    QTest::newRow("applyReplacementRules") << "选择框17"
                                           << "应用替换规则";
}

// Each switch shows its own flag and stores into it alone.
void OptionsDialogTest::enhancementsRoundTrip() {
    QFETCH(QString, name);
    QFETCH(QString, configKey);
    // Maps a configuration key to its flag, which holds a pointer to the matching TypesetOptions
    // member. An unknown key gives null.
    const engine::OptionFlag* flag = engine::findOptionFlag(configKey.toStdString());
    QVERIFY(flag);
    const auto ticked = [](OptionsDialog& d) {
        QStringList names;
        for (const char* other : {"选择框13", "选择框14", "选择框15", "选择框16", "选择框17"})
            if (box(d, other)->isChecked()) names << QString::fromUtf8(other);
        return names;
    };
    engine::TypesetOptions o = engine::defaultOptions();
    // Sets only that one member on top of the defaults.
    o.*flag->member = true;
    OptionsDialog d(
        nullptr, o, [] {}, [o] { return o; });
    QAbstractButton* check = box(d, name.toUtf8().constData());
    // Each switch is labelled with its own configuration key.
    QCOMPARE(check->text(), configKey);
    QCOMPARE(ticked(d), QStringList{name});
    // The round trip is exact. Unticking then gives back the defaults, so the switch touches no
    // other flag.
    QCOMPARE(d.chosenOptions() == o, true);
    check->click();
    QVERIFY(ticked(d).isEmpty());
    QCOMPARE(d.chosenOptions() == engine::defaultOptions(), true);
    control<QPushButton>(d, "按钮3")->click();  // 重置
    // "重置" ticks it again from the options in force.
    QCOMPARE(ticked(d), QStringList{name});
}

void OptionsDialogTest::enhancementsReachTheConfiguration() {
    MainWindow& w = *m_started->window;
    withOptionsDialog(w, [](OptionsDialog& d) {
        // Each click turns its switch on, because the started window's options have all five off.
        for (const char* name : {"选择框13", "选择框14", "选择框15", "选择框16", "选择框17"})
            box(d, name)->click();
        control<QPushButton>(d, "按钮1")->click();  // 确定
    });
    const engine::TypesetOptions& o = w.options();
    QVERIFY(o.keepChapterHeadings && o.latinSpaceAtJoins && o.spaceBetweenChineseAndLatin &&
            o.cornerQuotes && o.applyReplacementRules);
    // Saving writes "1" under each of the five keys in the private configuration.
    w.saveConfiguration();
    for (const char* key : {"保留章节标题", "合并换行时保留英文空格", "中英文之间加空格",
                            "使用直角引号", "应用替换规则"})
        QVERIFY2(m_started->config.value(key) == QStringLiteral("1"), key);
    // Shown again as stored when the dialog opens next.
    withOptionsDialog(w, [](OptionsDialog& d) {
        QVERIFY(box(d, "选择框14")->isChecked() && box(d, "选择框17")->isChecked());
        control<QPushButton>(d, "按钮2")->click();
    });
}

void OptionsDialogTest::chapterHeadingPattern() {
    engine::TypesetOptions inForce = engine::defaultOptions();
    // With no pattern in force, the dialog reports the empty string.
    QCOMPARE(OptionsDialog(
                 nullptr, inForce, [] {}, [] { return engine::defaultOptions(); })
                 .chosenOptions()
                 .chapterHeadingPattern,
             std::string());
    inForce.chapterHeadingPattern = "^第.+回$";
    OptionsDialog d(
        nullptr, inForce, [] {}, [] { return engine::defaultOptions(); });
    auto* edit = control<QLineEdit>(d, "编辑框1");
    auto* problem = control<QLabel>(d, "标签3");
    QCOMPARE(edit->text(), QStringLiteral("^第.+回$"));
    QVERIFY(problem->text().isEmpty());

    // A pattern that does not compile is told at once, and stays what the dialog stands for.
    edit->setText(QStringLiteral("^(第.+回"));
    // The problem label fills at once, but chosenOptions still returns the pattern as typed.
    QVERIFY(!problem->text().isEmpty());
    QCOMPARE(d.chosenOptions().chapterHeadingPattern, std::string("^(第.+回"));
    // A pattern that compiles clears the label.
    edit->setText(QStringLiteral("^卷[一二三]"));
    QVERIFY(problem->text().isEmpty());
    QCOMPARE(d.chosenOptions().chapterHeadingPattern, std::string("^卷[一二三]"));
    // "重置" shows the one in force again.
    control<QPushButton>(d, "按钮3")->click();
    QCOMPARE(d.chosenOptions().chapterHeadingPattern, std::string("^第.+回$"));
}

void OptionsDialogTest::editRulesOpensTheRulesFile() {
    MainWindow& w = *m_started->window;
    w.editor()->setPlainText(QStringLiteral("正文\n本页广告\n"));
    const QString rulesPath = m_started->config.folder() + QStringLiteral("/rules.txt");
    // The rules file holds a single "re:" rule whose replacement after "=>" is empty.
    testing::writeBytes(rulesPath, "re:^本页广告\\r\\n =>\n");
    QString preview;
    withOptionsDialog(w, [&preview](OptionsDialog& d) {
        // Queued before "按钮4" so that it runs inside the rules editor's modal loop. It reads the
        // preview and then closes the editor.
        QTimer::singleShot(0, &d, [&preview] {
            QWidget* editor = QApplication::activeModalWidget();
            QVERIFY(editor && editor->objectName() == QStringLiteral("RulesEditor"));
            preview = control<QPlainTextEdit>(*editor, "预览")->toPlainText();
            control<QPushButton>(*editor, "关闭")->click();
        });
        control<QPushButton>(d, "按钮4")->click();
        // Closing with "取消" lets trigger() return once the rules editor has been closed.
        control<QPushButton>(d, "按钮2")->click();
    });
    // The preview is the editor text with the line matching the rule removed.
    QCOMPARE(preview, QStringLiteral("正文\n"));
    // Without the window's file and text the button cannot open anything.
    OptionsDialog alone(
        nullptr, engine::defaultOptions(), [] {}, [] { return engine::defaultOptions(); });
    QVERIFY(!control<QPushButton>(alone, "按钮4")->isEnabled());
}

QTEST_MAIN(OptionsDialogTest)
#include "optionsdialog_test.moc"
