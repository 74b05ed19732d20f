#include "app/typesetting/progressbarfeed.h"

#include <QProgressBar>
#include <QtTest>

#include "app/typesetting/progressreporter.h"

using namespace lumetta::app;

class ProgressBarFeedTest : public QObject {
    Q_OBJECT
private slots:
    void stepsThatComeTogetherAreShownTogether();
    void aNewPassStartsAtZero();
};

void ProgressBarFeedTest::stepsThatComeTogetherAreShownTogether() {
    ProgressReporter progress;
    QProgressBar bar;
    bar.setRange(0, 200);
    bar.setValue(0);
    ProgressBarFeed feed(progress, &bar, nullptr);
    QSignalSpy shown(&bar, &QProgressBar::valueChanged);

    for (int step = 0; step < 250; ++step) progress.advance();
    // The first step shows at once, the rest together a moment later, never past the end.
    QCOMPARE(bar.value(), 1);
    QTRY_COMPARE(bar.value(), 200);
    QCOMPARE(shown.count(), 2);
}

void ProgressBarFeedTest::aNewPassStartsAtZero() {
    ProgressReporter progress;
    QProgressBar bar;
    bar.setRange(0, 200);
    ProgressBarFeed feed(progress, &bar, nullptr);
    for (int step = 0; step < 30; ++step) progress.advance();
    progress.restart();
    QCOMPARE(bar.value(), 0);
    // Steps of the pass before are not shown after the restart.
    QTest::qWait(3 * ProgressBarFeed::kRepaintMs);
    QCOMPARE(bar.value(), 0);
    progress.advance();
    QTRY_COMPARE(bar.value(), 1);
}

QTEST_MAIN(ProgressBarFeedTest)
#include "progressbarfeed_test.moc"
