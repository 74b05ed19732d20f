/*
 * Exercises the main window's text tools submenu. It checks the captions and separators in order,
 * and that the context menu shares the same menu object. Each whole-text command is run on a
 * sample, its result checked, and one undo must bring back the original. Also checked are the
 * selection case change, which must leave the undo history unchanged when nothing is selected, and
 * the immediate script conversions with their status message. init starts a fresh window for each
 * test and cleanup destroys it.
 */
#include <QMenu>
#include <QtTest>

#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "app/shell/statusbar.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;

class TextToolsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void submenuInItsOrder();
    void wholeTextCommands_data();
    void wholeTextCommands();
    void selectionCaseIsOneUndoableEdit();
    void scriptNowSaysSo();

private:
    std::unique_ptr<testing::StartedWindow> m_started;
};

void TextToolsTest::init() {
    m_started = std::make_unique<testing::StartedWindow>();
}

void TextToolsTest::cleanup() {
    m_started.reset();
}

void TextToolsTest::submenuInItsOrder() {
    QStringList captions;
    // Separators are recorded as "-", so their positions are compared along with the captions.
    for (QAction* item : m_started->window->commands().toolsMenu->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    const QStringList expected = {"文字统计信息",
                                  "-",
                                  "生成随机字符串...",
                                  "-",
                                  "去掉HTML代码",
                                  "去掉UBB代码",
                                  "-",
                                  "立即转换成繁体字",
                                  "立即转换成简体字",
                                  "-",
                                  "删除段首空格",
                                  "去掉空换行",
                                  "去掉文中所有空格",
                                  "-",
                                  "大小写字母转换"};
    QCOMPARE(captions, expected);
    // The context menu carries the same submenu right after "开始排版".
    const QList<QAction*> context = m_started->window->commands().contextMenu->actions();
    // Compared by pointer: the context menu holds the very same QMenu object, not a copy of it.
    QCOMPARE(context.at(2)->menu(), m_started->window->commands().toolsMenu);
}

void TextToolsTest::wholeTextCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // A GBK character whose second byte is "a" must survive the case and bracket commands.
    const QString trailA = fromEngineText("\xB0\x61");
    QTest::newRow("HTML") << "去掉HTML代码"
                          << "<p>第一段</p><script>x()</script>"
                          << "第一段\n\n";  // a closing paragraph mark ends in a blank line
    // The source's own line ends go whole, leaving no stray CR behind.
    QTest::newRow("HTML lines") << "去掉HTML代码"
                                << "<p>一\n二</p>\n三<br>\n四\n"
                                << "一二\n\n三\n四";
    // [b], [url] and [/url] are dropped while the text between the tags stays, so
    // "a[b]c[url]x[/url]" becomes "acx". The trailing GBK character must come through whole.
    QTest::newRow("UBB") << "去掉UBB代码"
                         << "a[b]c[url]x[/url]" + trailA << "acx" + trailA;
    // ASCII and ideographic spaces at a line's start are removed, but removal stops at a tab: " \t
    // c" keeps "\t c".
    QTest::newRow("leading spaces") << "删除段首空格"
                                    << "  a\n　b\n \t c"
                                    << "a\nb\n\t c";
    // The lines holding a single ASCII or ideographic space are removed; the line of three spaces
    // stays.
    QTest::newRow("blank lines") << "去掉空换行"
                                 << "a\n \n　\nb\n   \nc"
                                 << "a\nb\n   \nc";
    // Only ASCII spaces go; the ideographic space between "b" and "c" stays.
    QTest::newRow("spaces") << "去掉文中所有空格"
                            << "a b　c"
                            << "ab　c";
    // The full-width capital is lowered too, along with the ASCII ones.
    QTest::newRow("to small") << "[全文]大写字母→小写字母"
                              << "ABC Ｄ" + trailA << "abc ｄ" + trailA;
    QTest::newRow("to capital") << "[全文]小写字母→大写字母"
                                << "abc"
                                << "ABC";
}

void TextToolsTest::wholeTextCommands() {
    QFETCH(QString, command);
    QFETCH(QString, before);
    QFETCH(QString, after);
    MainWindow& w = *m_started->window;
    w.editor()->setPlainText(before);
    // findChild looks up the action by object name and searches recursively, so actions inside the
    // nested case submenu are found too.
    QAction* action = w.commands().toolsMenu->findChild<QAction*>(command);
    QVERIFY2(action, qPrintable(command));
    action->trigger();
    // QTRY_COMPARE runs the event loop while it waits, so a command whose result arrives later
    // still passes.
    QTRY_COMPARE(w.editor()->toPlainText(), after);
    // Once the result is in, the editor must be usable again.
    QVERIFY(w.editor()->isEnabled());
    // A single undo brings back the whole original, so each command is exactly one undo step.
    w.undo();
    QCOMPARE(w.editor()->toPlainText(), before);
}

void TextToolsTest::selectionCaseIsOneUndoableEdit() {
    MainWindow& w = *m_started->window;
    w.editor()->setPlainText(QStringLiteral("abc def"));
    // The undo position is recorded to show that a trigger with an empty selection adds no step.
    const int slot = w.document()->undoHistory().position();
    w.commands().selectionToCapital->trigger();  // nothing selected: nothing changes
    QCOMPARE(w.document()->undoHistory().position(), slot);
    QTextCursor cursor = w.editor()->textCursor();
    // Selects "def", characters 4 to 7, with the anchor at 4.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    w.editor()->setTextCursor(cursor);
    w.commands().selectionToCapital->trigger();
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("abc DEF"));
    w.undo();
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("abc def"));
}

void TextToolsTest::scriptNowSaysSo() {
    MainWindow& w = *m_started->window;
    w.editor()->setPlainText(QStringLiteral("汉字转换"));
    w.commands().toTraditionalNow->trigger();
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("漢字轉換"));
    // Field 0 of the status panel reports which conversion ran.
    QCOMPARE(w.statusPanel()->text(0), QStringLiteral("已将文本转换成繁体中文"));
    w.commands().toSimplifiedNow->trigger();
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("汉字转换"));
    QCOMPARE(w.statusPanel()->text(0), QStringLiteral("已将文本转换成简体中文"));
}

QTEST_MAIN(TextToolsTest)
#include "texttools_test.moc"
