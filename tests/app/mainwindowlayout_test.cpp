/*
 * Tests layoutMainWindow, a pure function from a LayoutInput to a MainWindowLayout, and then the
 * real main window that applies it. The data-driven tests feed one row per case into QFETCH
 * columns. The rows cover visibility thresholds by window width, editor and bar positions for each
 * combination of shown bars, fixed offsets and how far the toolbar reaches. The last test shows
 * and resizes the window and compares widget geometry with the same numbers.
 */
#include "app/shell/mainwindowlayout.h"

#include <QtTest>

#include "app/shell/editor.h"
#include "app/shell/findreplacebar.h"
#include "app/shell/quickbars.h"
#include "windowtesting.h"

using namespace lumetta::app;

class MainWindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void widthThresholds_data();
    void widthThresholds();
    void editorAndBars_data();
    void editorAndBars();
    void fixedOffsets();
    void toolbarEndsAtWhatIsShownBesideIt_data();
    void toolbarEndsAtWhatIsShownBesideIt();
    void windowAppliesTheLayout();
};

void MainWindowLayoutTest::widthThresholds_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("radios");
    QTest::addColumn<bool>("advertisement");
    QTest::addColumn<bool>("toolsButton");
    // The rows sit one pixel either side of each threshold: radios appear at 620, the
    // advertisement at 645 and the tools button at 646.
    QTest::newRow("619") << 619 << false << false << false;
    QTest::newRow("620") << 620 << true << false << false;
    QTest::newRow("644") << 644 << true << false << false;
    QTest::newRow("645") << 645 << true << true << false;
    QTest::newRow("646") << 646 << true << true << true;
    QTest::newRow("783") << 783 << true << true << true;
}

void MainWindowLayoutTest::widthThresholds() {
    QFETCH(int, windowWidth);
    QFETCH(bool, radios);
    QFETCH(bool, advertisement);
    QFETCH(bool, toolsButton);
    LayoutInput in;
    in.windowWidth = windowWidth;
    // Like every width test here, this takes the client as 8 narrower than the window (783 gives
    // 775).
    in.clientWidth = windowWidth - 8;
    in.clientHeight = 480;
    const MainWindowLayout out = layoutMainWindow(in);
    QCOMPARE(out.conversionRadiosVisible, radios);
    QCOMPARE(out.advertisementVisible, advertisement);
    QCOMPARE(out.toolsButtonVisible, toolsButton);
}

void MainWindowLayoutTest::editorAndBars_data() {
    QTest::addColumn<bool>("toolbar");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<bool>("lower");
    QTest::addColumn<bool>("find");
    QTest::addColumn<int>("editorTop");
    QTest::addColumn<int>("editorHeight");
    QTest::addColumn<int>("upperTop");
    QTest::addColumn<int>("findTop");
    // Client 775 x 480: the editor starts with height 480 - 22.
    QTest::newRow("nothing") << false << false << false << false << 0 << 458 << -4 << 415;
    QTest::newRow("toolbar") << true << false << false << false << 39 << 419 << 35 << 415;
    QTest::newRow("all bars") << true << true << true << false << 70 << 358 << 35 << 383;
    QTest::newRow("upper alone") << false << true << false << false << 31 << 427 << -4 << 415;
    QTest::newRow("find bar") << false << false << false << true << 0 << 428 << -4 << 415;
    QTest::newRow("find above lower") << false << false << true << true << 0 << 398 << -4 << 383;
    QTest::newRow("everything") << true << true << true << true << 70 << 328 << 35 << 383;
}

void MainWindowLayoutTest::editorAndBars() {
    QFETCH(bool, toolbar);
    QFETCH(bool, upper);
    QFETCH(bool, lower);
    QFETCH(bool, find);
    QFETCH(int, editorTop);
    QFETCH(int, editorHeight);
    QFETCH(int, upperTop);
    QFETCH(int, findTop);
    // The braces fill LayoutInput in declaration order. This is the client 775 x 480 and window
    // width 783 from the data comment, the four shown flags, and two empty sizes.
    LayoutInput in{775, 480, 783, toolbar, upper, lower, find, {}, {}};
    const MainWindowLayout out = layoutMainWindow(in);
    QCOMPARE(out.editor, (Rect{0, editorTop, 775, editorHeight}));
    QCOMPARE(out.upperQuickBar.top, upperTop);
    QCOMPARE(out.upperQuickBar.width, 775);
    // The find bar always starts 5 left of the client and is 20 wider (775 + 20 = 795), whatever
    // else is shown.
    QCOMPARE(out.findReplaceBar, (Rect{-5, findTop, 795, 30}));
}

void MainWindowLayoutTest::fixedOffsets() {
    // The last two pairs are the progress label and bar sizes. Horizontally each is centred in the
    // 775 client: (775 - 201) / 2 = 287, and (775 - 300) / 2 = 237.5, truncated to 237.
    LayoutInput in{775, 481, 783, true, true, true, false, {201, 41}, {300, 20}};
    const MainWindowLayout out = layoutMainWindow(in);
    QCOMPARE(out.progressLabel, (Rect{287, 198, 201, 41}));  // halves truncated
    QCOMPARE(out.progressBar, (Rect{237, 217, 300, 20}));
    QCOMPARE(out.statusPart3Width, 587);
    QCOMPARE(out.toolsButtonLeft, 685);
    QCOMPARE(out.lowerQuickBar, (Rect{0, 426, 775, 30}));
    QCOMPARE(out.lowerControls, (LowerQuickBarControls{350, 436, 523, 648}));
    // 563 = 775 - 212. This is the same place where the toolbar stops in the "advertisement" row
    // below.
    QCOMPARE(out.advertisementLeft, 563);
    QCOMPARE(out.newsBoxWidth, 361);
}

void MainWindowLayoutTest::toolbarEndsAtWhatIsShownBesideIt_data() {
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("newsBox");
    QTest::addColumn<int>("toolbarWidth");
    QTest::newRow("advertisement") << 783 << false << 775 - 212;
    // Below 645 no advertisement is shown, so the toolbar takes the whole client: 640 - 8 = 632.
    QTest::newRow("no advertisement below 645") << 640 << false << 632;
    QTest::newRow("news box") << 783 << true << 416;
    // With the news box the toolbar ends at 416, but it never exceeds the client. A 292-wide
    // client caps it at 292.
    QTest::newRow("news box, narrow") << 300 << true << 292;
}

void MainWindowLayoutTest::toolbarEndsAtWhatIsShownBesideIt() {
    QFETCH(int, windowWidth);
    QFETCH(bool, newsBox);
    QFETCH(int, toolbarWidth);
    LayoutInput in;
    in.windowWidth = windowWidth;
    in.clientWidth = windowWidth - 8;
    in.clientHeight = 480;
    in.toolbarShown = true;
    in.newsBoxShown = newsBox;
    QCOMPARE(layoutMainWindow(in).toolbarWidth, toolbarWidth);
}

// The window places its widgets where the computation says, and a bar toggle re-lays it out.
void MainWindowLayoutTest::windowAppliesTheLayout() {
    testing::PrivateConfig config;
    testing::MessageBoxAnswerer answers;
    auto window = testing::startWindow();
    window->resize(783, 518);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QWidget* client = window->centralWidget();
    const int cw = client->width();
    const int ch = client->height();
    // The expectation implies that a started window shows the toolbar (39) and both quick bars (31
    // and 30) above the 22 taken at the bottom.
    QCOMPARE(window->editor()->geometry(), QRect(0, 70, cw, ch - 22 - 39 - 31 - 30));
    window->toggleFindReplaceBar();
    QVERIFY(window->findReplaceBar()->isVisible());
    // With the lower quick bar shown, the 30-high find bar sits 65 + 32 above the client's bottom
    // and is 20 wider than the client.
    QCOMPARE(window->findReplaceBar()->geometry(), QRect(-5, ch - 65 - 32, cw + 20, 30));
    QCOMPARE(window->editor()->height(), ch - 22 - 39 - 31 - 30 - 30);
    window->toggleLowerQuickBar();
    QVERIFY(!window->lowerQuickBar()->isVisible());
    // Hiding the lower quick bar lets the find bar move down by those 32.
    QCOMPARE(window->findReplaceBar()->y(), ch - 65);
    // 615 is below both the 620 radio threshold and the 646 tools-button threshold. QTRY_VERIFY
    // allows for the re-layout running after the resize event.
    window->resize(615, 518);
    QTRY_VERIFY(!window->lowerQuickBar()->traditionalRadio->isVisibleTo(window->lowerQuickBar()));
    QVERIFY(!window->upperQuickBar()->toolsButton->isVisibleTo(window->upperQuickBar()));
    // Without the advertisement the toolbar has the room it leaves: no button in an overflow.
    QCOMPARE(window->toolbar()->width(), client->width());
    // Every non-separator action must have a visible widget, which means none has been moved out
    // of sight.
    for (QAction* button : window->toolbar()->actions())
        if (!button->isSeparator())
            QVERIFY2(window->toolbar()->widgetForAction(button)->isVisible(),
                     qPrintable(button->iconText()));
}

QTEST_MAIN(MainWindowLayoutTest)
#include "mainwindowlayout_test.moc"
