/*
 * Drives the main window's typeset run from start to finish, using a started window that has its
 * own config.ini and has its message boxes answered. Each test starts a run with startTypesetRun,
 * which returns false when the run is refused, and waits for typesetRunFinished. The expected text
 * comes from calling the engine directly with the window's current options, so the editor must
 * match the engine exactly. The tests cover the locking during a run, the clipboard actions after
 * a run, the run counter in the config, requests refused mid-run, closing mid-run, the one-key
 * toggle and the rules.txt file next to config.ini.
 */
#include <QClipboard>
#include <QRegularExpression>
#include <QtTest>

#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "app/shell/findreplacebar.h"
#include "app/shell/statusbar.h"
#include "core/engine/typeset.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;

namespace {

// Hard-wrapped web copy: stray spaces, half-width punctuation, quotes, blank lines.
const QString kWebCopy = QStringLiteral(
    "  第一段的开头,被硬换行\n切断了。\n\n\n"
    "   \"引号里的话\"他说.   \n"
    "第二段 还有 空格\t\n"
    "最后一行");

// Builds the expected text by calling the engine synchronously with a fresh EngineState and silent
// progress, so no state carries over from one expectation to the next.
QString typesetLikeTheEngine(const QString& text, const engine::TypesetOptions& options) {
    engine::EngineState state;
    engine::SilentProgress silent;
    return fromEngineText(engine::typesetText(toEngineText(text), options, state, silent));
}

// The spy exists before the run starts, so an early finish is still caught. A refused start
// short-circuits and returns false without waiting, and ten seconds bounds each run.
bool runAndWait(MainWindow& window, const AfterRun& afterRun = {}) {
    QSignalSpy finished(&window, &MainWindow::typesetRunFinished);
    return window.startTypesetRun(afterRun) && finished.wait(10000);
}

}  // namespace

class TypesetRunTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void runTypesetsTheEditorText();
    void afterRunActions_data();
    void afterRunActions();
    void runCounterCountsEveryRun();
    void requestDuringARunChangesNothing();
    void closeDuringARunWaitsForIt();
    void oneKeyToggleTellsItsHotKey();
    void rulesBesideTheConfigApplyAndTheirProblemsAreToldOnce();

private:
    // Made anew in init() and dropped in cleanup(), so every test function and every data row gets
    // a fresh window, config and answerer.
    std::unique_ptr<testing::StartedWindow> m_started;
};

void TypesetRunTest::init() {
    m_started = std::make_unique<testing::StartedWindow>();
}

void TypesetRunTest::cleanup() {
    m_started.reset();
}

void TypesetRunTest::runTypesetsTheEditorText() {
    MainWindow& w = *m_started->window;
    // Both fixes are on so that the result visibly differs from kWebCopy; for example, the
    // half-width comma becomes full-width.
    w.options().fixPunctuation = w.options().fixQuotes = true;
    w.editor()->setPlainText(kWebCopy);
    QSignalSpy finished(&w, &MainWindow::typesetRunFinished);
    QVERIFY(w.startTypesetRun());
    // Locked while the run works.
    QVERIFY(!w.editor()->isEnabled());
    QVERIFY(!w.commands().typeset->isEnabled());
    QVERIFY(!w.commands().typesetButton->isEnabled());
    QVERIFY(!w.findReplaceBar()->isEnabled());
    // The busy text is already shown when startTypesetRun returns, before any waiting.
    QCOMPARE(w.statusPanel()->text(0), QStringLiteral("正在排版，稍等……"));
    QVERIFY(finished.wait(10000));

    // Both sides use the same options object, so any option set above applies to the expectation
    // as well.
    QCOMPARE(w.editor()->toPlainText(), typesetLikeTheEngine(kWebCopy, w.options()));
    // The leading ASCII spaces give way to two full-width spaces, and the comma becomes the
    // full-width one.
    QVERIFY(w.editor()->toPlainText().startsWith(QStringLiteral("　　第一段的开头，被硬换行")));
    QCOMPARE(w.statusPanel()->text(0), QStringLiteral("就绪"));
    // The elapsed time varies from run to run, so only its form is matched: whole milliseconds.
    QVERIFY(QRegularExpression(QStringLiteral("^排版耗时\\d+毫秒$"))
                .match(w.statusPanel()->text(1))
                .hasMatch());
    QVERIFY(w.editor()->isEnabled());
    QVERIFY(w.commands().typeset->isEnabled());
    QVERIFY(w.commands().typesetButton->isEnabled());
    QVERIFY(w.findReplaceBar()->isEnabled());
    // The test uses isVisibleTo rather than isVisible because this window is never shown, and
    // isVisible would be false regardless.
    QVERIFY(!w.progressLabel()->isVisibleTo(&w));
    QVERIFY(!w.progressBar()->isVisibleTo(&w));

    // The quote pairing starts afresh at every run: a second run gives the same text again.
    const QString once = w.editor()->toPlainText();
    QVERIFY(runAndWait(w));
    QCOMPARE(w.editor()->toPlainText(), typesetLikeTheEngine(once, w.options()));
}

// The rows show that any cut empties the editor, that any of copy, cut or resultToClipboard puts
// the result on the clipboard, and that with none of them the earlier clipboard text stays.
void TypesetRunTest::afterRunActions_data() {
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("resultToClipboard");
    QTest::addColumn<bool>("editorKeepsResult");
    QTest::addColumn<bool>("clipboardHoldsResult");
    QTest::newRow("none") << false << false << false << true << false;
    QTest::newRow("copy") << true << false << false << true << true;
    QTest::newRow("cut") << false << true << false << false << true;
    QTest::newRow("copy and cut") << true << true << false << false << true;
    QTest::newRow("result to clipboard") << false << false << true << true << true;
    QTest::newRow("cut and result") << false << true << true << false << true;
}

void TypesetRunTest::afterRunActions() {
    QFETCH(bool, copy);
    QFETCH(bool, cut);
    QFETCH(bool, resultToClipboard);
    QFETCH(bool, editorKeepsResult);
    QFETCH(bool, clipboardHoldsResult);
    MainWindow& w = *m_started->window;
    // A known clipboard text is set first, so a row that must leave the clipboard alone can be
    // told apart from one that wrote to it.
    QGuiApplication::clipboard()->setText(QStringLiteral("之前的剪贴板"));
    w.options().copyAfterRun = copy;
    w.options().cutAfterRun = cut;
    // resultToClipboard is set only on the AfterRun passed to this one run, not in the options.
    AfterRun afterRun = afterRunOf(w.options());
    afterRun.resultToClipboard = resultToClipboard;
    w.editor()->setPlainText(kWebCopy);
    QVERIFY(runAndWait(w, afterRun));
    const QString result = typesetLikeTheEngine(kWebCopy, w.options());
    // After a cut the editor is empty, so the row's flag chooses between the result and an empty
    // string.
    QCOMPARE(w.editor()->toPlainText(), editorKeepsResult ? result : QString());
    QCOMPARE(QGuiApplication::clipboard()->text(),
             clipboardHoldsResult ? result : QStringLiteral("之前的剪贴板"));
    QVERIFY(w.editor()->isEnabled());
    // The result to the clipboard was asked for that run alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("之前的剪贴板"));
    w.options().copyAfterRun = w.options().cutAfterRun = false;
    // This AfterRun is built from the options alone, so resultToClipboard keeps its default.
    QVERIFY(runAndWait(w, afterRunOf(w.options())));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("之前的剪贴板"));
}

void TypesetRunTest::runCounterCountsEveryRun() {
    MainWindow& w = *m_started->window;
    // A fresh private config lacks the key, so value() reports <missing> before any run.
    QCOMPARE(m_started->config.value("CONFIG2"), QStringLiteral("<missing>"));
    QVERIFY(runAndWait(w));  // an empty editor counts too
    // The value is read back from config.ini each time, so the count goes to the file after every
    // run: 1, then 2.
    QCOMPARE(m_started->config.value("CONFIG2"), QStringLiteral("1"));
    QCOMPARE(w.editor()->toPlainText(), QString());
    QVERIFY(runAndWait(w));
    QCOMPARE(m_started->config.value("CONFIG2"), QStringLiteral("2"));
}

void TypesetRunTest::requestDuringARunChangesNothing() {
    MainWindow& w = *m_started->window;
    // With copy off, the finished run cannot touch the clipboard, so the clipboard check below
    // concerns only the refused cut.
    w.options().copyAfterRun = false;
    QGuiApplication::clipboard()->setText(QStringLiteral("之前的剪贴板"));
    w.editor()->setPlainText(kWebCopy);
    QSignalSpy finished(&w, &MainWindow::typesetRunFinished);
    QVERIFY(w.startTypesetRun());
    QVERIFY(!w.startTypesetRun({.resultToClipboard = true}));  // as the clipboard monitor asks
    QVERIFY(!w.startTypesetRun());
    // The refusal replaces the busy text shown at the start with this message.
    QCOMPARE(w.statusPanel()->text(0), QStringLiteral("正在排版，请等本次排版完成后再试"));
    // The menu's edits reach a disabled editor: they are declined too.
    w.statusPanel()->setText(0, QString());
    w.commands().paste->trigger();
    QCOMPARE(w.statusPanel()->text(0), QStringLiteral("正在排版，请等本次排版完成后再试"));
    w.editor()->selectAll();
    w.commands().cutSelection->trigger();
    // The cut is declined, so both the editor text and the clipboard are unchanged while the run
    // works.
    QCOMPARE(w.editor()->toPlainText(), kWebCopy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("之前的剪贴板"));
    QVERIFY(finished.wait(10000));
    // A further 300 ms without a second signal shows that no refused request was queued to run
    // later.
    QVERIFY(!finished.wait(300));  // one run only
    QCOMPARE(finished.count(), 1);
    // Refused requests are not counted; only the one real run is.
    QCOMPARE(m_started->config.value("CONFIG2"), QStringLiteral("1"));
    QCOMPARE(w.editor()->toPlainText(), typesetLikeTheEngine(kWebCopy, w.options()));
}

void TypesetRunTest::closeDuringARunWaitsForIt() {
    MainWindow& w = *m_started->window;
    QString big;
    // The 20000 lines keep the run working long enough that close() arrives while it is still in
    // progress.
    for (int i = 0; i < 20000; ++i) big += QStringLiteral("很长的一行文字，没有结束\n");
    w.editor()->setPlainText(big);
    // The window is shown so that its closing can be seen through isVisible.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy finished(&w, &MainWindow::typesetRunFinished);
    QVERIFY(w.startTypesetRun());
    // close() is refused during the run; the window then closes by itself once the run finishes.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QVERIFY(finished.wait(30000));
    // QTRY_VERIFY is needed because the close comes after typesetRunFinished rather than with it.
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(m_started->config.value("窗口全屏"), QStringLiteral("0"));  // saved on the way out
}

void TypesetRunTest::oneKeyToggleTellsItsHotKey() {
    MainWindow& w = *m_started->window;
    w.commands().oneKeyTypesetting->trigger();
    QVERIFY(w.commands().oneKeyTypesetting->isChecked());
    // The answerer records the box's text; QTRY_COMPARE is used because the box opens after
    // trigger returns.
    QTRY_COMPARE(m_started->answers.texts, QStringList{QStringLiteral("一键排版快捷键: ALT+Q")});
    w.commands().oneKeyTypesetting->trigger();
    QVERIFY(!w.commands().oneKeyTypesetting->isChecked());
    QTest::qWait(50);
    // Turning the toggle off opens no box, so after 50 ms the answerer still holds only the first
    // text.
    QCOMPARE(m_started->answers.texts.size(), 1);
}

void TypesetRunTest::rulesBesideTheConfigApplyAndTheirProblemsAreToldOnce() {
    MainWindow& w = *m_started->window;
    // Written with a time of its own, so that a rewrite within the same second is seen.
    int edits = 0;
    const auto writeRules = [this, &edits](const QByteArray& rules) {
        // rules.txt sits in the same folder as config.ini.
        QFile file(m_started->config.folder() + QStringLiteral("/rules.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rules);
        // Each write sets its modification time ++edits seconds past now, so successive writes get
        // distinct, increasing times.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(++edits),
                                 QFileDevice::FileModificationTime));
    };
    // A comment line comes first, then a literal rule whose empty right side removes the junk,
    // then a regular expression with an unclosed group that does not compile.
    writeRules("# junk of a novel site\n本章未完，请点击下一页 =>\nre:(\n");
    w.editor()->setPlainText(QStringLiteral("正文第一句。本章未完，请点击下一页"));

    // Off: the rules are not read.
    QVERIFY(runAndWait(w));
    QVERIFY(w.editor()->toPlainText().contains(QStringLiteral("本章未完")));
    QCOMPARE(w.statusPanel()->text(0), QStringLiteral("就绪"));

    // On: the junk goes, and the rule that does not compile is told with its line.
    w.options().applyReplacementRules = true;
    QVERIFY(runAndWait(w));
    QVERIFY(!w.editor()->toPlainText().contains(QStringLiteral("本章未完")));
    // The line number counts from the top of the file, the comment line included, hence 3.
    QVERIFY2(w.statusPanel()->text(0).startsWith(QStringLiteral("替换规则第3行：")),
             qPrintable(w.statusPanel()->text(0)));
    // Once.
    QVERIFY(runAndWait(w));
    // The same file on a second run reports ready: its problem is not told again.
    QCOMPARE(w.statusPanel()->text(0), QStringLiteral("就绪"));

    // An edit of the file takes effect at the next run.
    writeRules("正文 => 全文\n");
    QVERIFY(runAndWait(w));
    // The editor already holds the earlier result, which still contains 正文, so 全文第一句 appears only
    // if the new rule was applied.
    QVERIFY2(w.editor()->toPlainText().contains(QStringLiteral("全文第一句")),
             qPrintable(w.editor()->toPlainText()));
}

QTEST_MAIN(TypesetRunTest)
#include "typesetrun_test.moc"
