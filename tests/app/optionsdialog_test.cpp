#include "app/dialogs/optionsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/shell/quickbars.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;

namespace {

using testing::control;

QAbstractButton* box(QDialog& d, const char* name) {
    return control<QAbstractButton>(d, name);
}

// Opens the main window's options dialog and lets `act` work in it before it closes.
void withOptionsDialog(MainWindow& window, std::function<void(OptionsDialog&)> act) {
    QTimer::singleShot(0, &window, [act] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(*dialog);
    });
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

private:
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
    QVERIFY(box(d, "选择框3")->isChecked());
    QVERIFY(box(d, "单选框3")->isChecked());
    QVERIFY(box(d, "选择框4")->isChecked() && box(d, "选择框4")->isEnabled());
    QVERIFY(box(d, "单选框2")->isChecked());  // half-width indentation
    QVERIFY(d.chosenOptions().fixLineBreaks);

    // Unticking "删除空段落" disables the paragraph controls and switches the flags off.
    box(d, "选择框3")->click();
    QVERIFY(!box(d, "单选框3")->isEnabled() && box(d, "单选框3")->isChecked());
    engine::TypesetOptions stored = d.chosenOptions();
    QVERIFY(!stored.fixLineBreaks && !stored.joinBrokenLines);
    // Unticking trimming unticks indentation; copy and cut exclude each other.
    box(d, "选择框1")->click();
    QVERIFY(!box(d, "选择框2")->isChecked() && !box(d, "单选框1")->isEnabled());
    box(d, "选择框11")->click();
    box(d, "选择框10")->click();
    QVERIFY(box(d, "选择框10")->isChecked() && !box(d, "选择框11")->isChecked());
    box(d, "单选框7")->click();
    stored = d.chosenOptions();
    QVERIFY(stored.cutAfterRun && !stored.copyAfterRun && stored.toTraditional);
    QVERIFY(!stored.trimParagraphs && !stored.indentParagraphs);
    // "重置" shows the options in force again.
    control<QPushButton>(d, "按钮3")->click();
    QVERIFY(box(d, "选择框1")->isChecked() && box(d, "选择框4")->isChecked());
    QVERIFY(box(d, "单选框6")->isChecked() && !box(d, "单选框7")->isChecked());
}

void OptionsDialogTest::okSyncsTheQuickBarsCancelChangesNothing() {
    MainWindow& w = *m_started->window;
    const engine::TypesetOptions before = w.options();
    withOptionsDialog(w, [](OptionsDialog& d) {
        box(d, "选择框7")->click();
        box(d, "选择框8")->click();
        control<QPushButton>(d, "按钮2")->click();  // 取消
    });
    QCOMPARE(w.options() == before, true);
    withOptionsDialog(w, [](OptionsDialog& d) {
        box(d, "选择框7")->click();
        box(d, "选择框8")->click();
        box(d, "单选框8")->click();
        control<QPushButton>(d, "按钮1")->click();  // 确定
    });
    QVERIFY(w.options().stripLeadingNoise && w.options().stripTrailingNoise);
    QVERIFY(w.options().toSimplified);
    QVERIFY(w.upperQuickBar()->noiseButton->isChecked());
    QVERIFY(w.lowerQuickBar()->simplifiedRadio->isChecked());
}

void OptionsDialogTest::restoreDefaultsAsksFirst() {
    MainWindow& w = *m_started->window;
    w.options().fixQuotes = true;
    w.options().trimParagraphs = false;
    w.syncOptionControls();
    const auto releaseOnLink = [](OptionsDialog& d) {
        QLabel* link = d.restoreDefaultsLink();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                            link->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(link, &release);
    };
    m_started->answers.answers = {QMessageBox::No};
    withOptionsDialog(w, [&](OptionsDialog& d) {
        releaseOnLink(d);
        QVERIFY(box(d, "选择框6")->isChecked());
        control<QPushButton>(d, "按钮2")->click();
    });
    QCOMPARE(m_started->answers.texts,
             QStringList{QStringLiteral("此操作不能撤消，要恢复默认吗？")});
    QVERIFY(w.options().fixQuotes);
    m_started->answers.answers = {QMessageBox::Yes};
    withOptionsDialog(w, [&](OptionsDialog& d) {
        releaseOnLink(d);
        QVERIFY(!box(d, "选择框6")->isChecked() && box(d, "选择框1")->isChecked());
        control<QPushButton>(d, "按钮2")->click();  // 取消 does not bring the old options back
    });
    QVERIFY(!w.options().fixQuotes && w.options().trimParagraphs);
}

void OptionsDialogTest::controlsAreNotSqueezed() {
    OptionsDialog d(
        nullptr, engine::defaultOptions(), [] {}, [] { return engine::TypesetOptions{}; });
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    for (QWidget* widget : d.findChildren<QWidget*>()) {
        if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QLabel*>(widget) &&
            !qobject_cast<QComboBox*>(widget))
            continue;
        QVERIFY2(widget->width() >= widget->sizeHint().width() &&
                     widget->height() >= widget->sizeHint().height(),
                 qPrintable(widget->objectName()));
        const QRect inDialog(widget->mapTo(&d, QPoint(0, 0)), widget->size());
        QVERIFY2(d.rect().contains(inDialog), qPrintable(widget->objectName()));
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
    QCOMPARE(variant->count(), 4);
    QCOMPARE(variant->currentText(), QStringLiteral("台湾（含常用词）"));
    QVERIFY(variant->isEnabled());
    // Beside "转换到繁体字", in the same row and group, overlapping nothing.
    QAbstractButton* traditional = box(d, "单选框7");
    QCOMPARE(variant->parentWidget(), traditional->parentWidget());
    QVERIFY(variant->geometry().left() > traditional->geometry().right());
    QVERIFY(variant->geometry().top() < traditional->geometry().bottom());
    QVERIFY(variant->parentWidget()->rect().contains(variant->geometry()));
    for (const char* other : {"单选框6", "单选框8"})
        QVERIFY2(!variant->geometry().intersects(box(d, other)->geometry()), other);

    variant->setCurrentIndex(3);
    QCOMPARE(d.chosenOptions().traditionalVariant, engine::TraditionalVariant::HongKong);
    box(d, "单选框6")->click();  // 不转换
    QVERIFY(!variant->isEnabled());
    QCOMPARE(d.chosenOptions().traditionalVariant, engine::TraditionalVariant::HongKong);
    box(d, "单选框7")->click();
    QVERIFY(variant->isEnabled());
    // "重置" shows the forms in force again.
    control<QPushButton>(d, "按钮3")->click();
    QCOMPARE(variant->currentIndex(), 2);

    MainWindow& w = *m_started->window;
    withOptionsDialog(w, [](OptionsDialog& dialog) {
        QVERIFY(!control<QComboBox>(dialog, "组合框1")->isEnabled());
        box(dialog, "单选框7")->click();
        control<QComboBox>(dialog, "组合框1")->setCurrentIndex(1);  // 台湾
        control<QPushButton>(dialog, "按钮1")->click();
    });
    QVERIFY(w.options().toTraditional);
    QCOMPARE(w.options().traditionalVariant, engine::TraditionalVariant::Taiwan);
}

QTEST_MAIN(OptionsDialogTest)
#include "optionsdialog_test.moc"
