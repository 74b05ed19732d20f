/*
 * Checks TypesetRunner alone and through the main window. A run holds the engine from start()
 * until finishRun(), even after its result callback has fired. The engine can be lent to a batch
 * only while idle and only once, until releaseEngineFromBatch returns it. idle is emitted each
 * time the runner is freed, and destroying a runner mid-run waits for the engine and drops the
 * result.
 */
#include "app/typesetting/typesetrunner.h"

#include <QtTest>

#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "app/shell/statusbar.h"
#include "core/engine/typeset.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;

class TypesetRunnerTest : public QObject {
    Q_OBJECT
private slots:
    void oneHolderAtATime();
    void batchLeaseBlocksEditorRuns();
    void destroyedWhileWorkingWaitsForTheEngine();
};

void TypesetRunnerTest::oneHolderAtATime() {
    TypesetRunner runner;
    QSignalSpy idle(&runner, &TypesetRunner::idle);
    const QString text = QStringLiteral("第一行\n\n 第二行");
    const engine::TypesetOptions options = engine::defaultOptions();
    QString result;
    // start takes a function that yields the text, the options, and a callback that receives the
    // typeset text.
    runner.start([text] { return text; }, options,
                 [&result](const QString& typeset) { result = typeset; });
    QVERIFY(runner.busy());
    QCOMPARE(runner.busyReason(), QStringLiteral("正在排版，请等本次排版完成后再试"));
    // While a run holds the engine, a batch cannot acquire it, so the call returns null.
    QCOMPARE(runner.acquireEngineForBatch(), nullptr);

    // The result has come, but the run holds the engine until its owner says it is done.
    QTRY_VERIFY(!result.isEmpty());
    engine::EngineState state;
    engine::SilentProgress silent;
    QCOMPARE(result,
             fromEngineText(engine::typesetText(toEngineText(text), options, state, silent)));
    QVERIFY(runner.busy());
    QCOMPARE(idle.count(), 0);
    runner.finishRun();
    QVERIFY(!runner.busy());
    // idle fires exactly once, on finishRun, not when the result arrives.
    QCOMPARE(idle.count(), 1);

    engine::EngineState* lent = runner.acquireEngineForBatch();
    QVERIFY(lent);
    // busyReason names whichever holder has the engine, here the batch.
    QCOMPARE(runner.busyReason(), QStringLiteral("正在批量排版，请等批量排版完成后再试"));
    QCOMPARE(runner.acquireEngineForBatch(), nullptr);  // lent once only
    runner.releaseEngineFromBatch();
    QVERIFY(!runner.busy());
    QCOMPARE(idle.count(), 2);
}

void TypesetRunnerTest::batchLeaseBlocksEditorRuns() {
    testing::StartedWindow started;
    MainWindow& w = *started.window;
    w.editor()->setPlainText(QStringLiteral("原文,未排版"));
    // The lease is taken straight from the window's runner, so the start below is refused and the
    // editor stays unchanged and enabled.
    QVERIFY(w.typesetRunner().acquireEngineForBatch());
    QVERIFY(!w.startTypesetRun());
    QCOMPARE(w.statusPanel()->text(0), QStringLiteral("正在批量排版，请等批量排版完成后再试"));
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("原文,未排版"));
    QVERIFY(w.editor()->isEnabled());

    w.typesetRunner().releaseEngineFromBatch();
    QSignalSpy finished(&w, &MainWindow::typesetRunFinished);
    QVERIFY(w.startTypesetRun());
    QVERIFY(finished.wait(10000));
    QVERIFY(w.editor()->toPlainText().startsWith(QStringLiteral("　　原文")));
}

void TypesetRunnerTest::destroyedWhileWorkingWaitsForTheEngine() {
    QString longText;
    // The 50000 lines keep the engine busy when the runner goes out of scope.
    for (int i = 0; i < 50000; ++i) longText += QStringLiteral("很长的一行文字，没有结束\n");
    bool called = false;
    {
        TypesetRunner runner;
        runner.start([longText] { return longText; }, engine::defaultOptions(),
                     [&called](const QString&) { called = true; });
    }
    // The engine finished inside the destructor; its result has no one left to go to.
    QTest::qWait(50);
    QVERIFY(!called);
}

QTEST_MAIN(TypesetRunnerTest)
#include "typesetrunner_test.moc"
