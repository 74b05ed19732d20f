/*
 * Tests ChapterList, which keeps the heading lines of a QTextDocument as (block number, text)
 * pairs and follows the document's edits once it is switched on. Most cases check the list against
 * scanned, which applies the list's own isHeading to every block, so the test checks the
 * bookkeeping rather than the heading rule. Random edits are applied to a plain-text document,
 * both after the first reading and while a reading two blocks per turn is still running. Other
 * cases drive the main window: the dock panel, a click on an item that moves the cursor there, a
 * roughly ten-megabyte text, and a user-set heading rule.
 */
#include "app/chapters/chapterlist.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextDocumentLayout>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "app/chapters/chapterpanel.h"
#include "app/shell/editor.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;

namespace {

using Headings = QList<QPair<int, QString>>;

// Keeps the order that headings() gives, so a comparison also checks that the list is sorted by
// block.
Headings listed(const ChapterList& list) {
    Headings out;
    for (const ChapterList::Heading& heading : list.headings())
        out.append({heading.blockNumber, heading.text});
    return out;
}

// What a reading of the whole document finds: the list must always equal it.
Headings scanned(const QTextDocument& document, const ChapterList& list) {
    Headings out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (list.isHeading(block.text())) out.append({block.blockNumber(), block.text()});
    return out;
}

// A document as the editor keeps it: its plain-text layout is what makes it report changes.
struct EditorDocument {
    // The layout is parented to the document, so the document deletes it.
    EditorDocument() { document.setDocumentLayout(new QPlainTextDocumentLayout(&document)); }
    QTextDocument document;
};

const QString kFirst = QStringLiteral("第一章 初入山门");
const QString kSecond = QStringLiteral("第2章：下山");
const QString kBody = QStringLiteral("　　他走了很久，天色渐渐暗了下来。");

}  // namespace

class ChapterListTest : public QObject {
    Q_OBJECT
private slots:
    void followsEditsBlockByBlock();
    void randomEditsKeepTheListEqualToAFullReading();
    void editsDuringTheFirstReadingAreNotLost();
    void panelListsTheHeadingsAndAClickGoesThere();
    void tenMegabytesAreListedAndFollowed();
    void followsTheUsersHeadingRule();
};

void ChapterListTest::followsEditsBlockByBlock() {
    EditorDocument editorDocument;
    QTextDocument& document = editorDocument.document;
    // Blocks: 0 kFirst, 1 body, 2 kSecond, 3 body; the first test expects both kFirst and kSecond
    // to be read as headings.
    document.setPlainText(kFirst + "\n" + kBody + "\n" + kSecond + "\n" + kBody);
    ChapterList list(&document);
    QVERIFY(list.headings().empty());  // nothing is read before it is switched on
    list.setActive(true);
    QCOMPARE(listed(list), (Headings{{0, kFirst}, {2, kSecond}}));

    QTextCursor cursor(document.findBlockByNumber(1));
    // Inserting at the start of block 1 adds a new heading as block 1 and pushes the body to 2 and
    // kSecond from 2 to 3.
    cursor.insertText(QStringLiteral("第三章 夜\n"));  // a heading comes, the later ones move
    QCOMPARE(listed(list), (Headings{{0, kFirst}, {1, QStringLiteral("第三章 夜")}, {3, kSecond}}));
    // The cursor now sits at the start of the body block, so two more empty blocks come before it
    // and kSecond moves from 3 to 5.
    cursor.insertText(QStringLiteral("\n\n"));  // blank lines push the second heading down
    QCOMPARE(listed(list).last(), (QPair<int, QString>{5, kSecond}));
    // Typing a full stop at the end of a heading makes it body text.
    QTextCursor end(document.findBlockByNumber(0));
    end.movePosition(QTextCursor::EndOfBlock);
    end.insertText(QStringLiteral("。"));
    QCOMPARE(listed(list), (Headings{{1, QStringLiteral("第三章 夜")}, {5, kSecond}}));
    // Removing a line break that joins a heading to the body text above.
    QTextCursor join(document.findBlockByNumber(5));
    // At the start of block 5, this removes the break before kSecond, which merges it into the end
    // of the body line in block 4, so it is no longer a heading.
    join.deletePreviousChar();
    QCOMPARE(listed(list), (Headings{{1, QStringLiteral("第三章 夜")}}));
    QCOMPARE(listed(list), scanned(document, list));

    list.setActive(false);
    QVERIFY(list.headings().empty());
    cursor.insertText(kSecond + "\n");  // not followed while off
    list.setActive(true);
    // The test expects a document this small to be read in full by the time setActive returns.
    QCOMPARE(listed(list), scanned(document, list));
}

void ChapterListTest::randomEditsKeepTheListEqualToAFullReading() {
    const QStringList pieces = {kFirst,
                                kSecond,
                                kBody,
                                QStringLiteral("\n"),
                                QStringLiteral("第"),
                                QStringLiteral("章 "),
                                QStringLiteral("。"),
                                QStringLiteral("\n第9章\n")};
    // A fixed seed makes any failing sequence of edits repeat.
    QRandomGenerator random(20261214);
    EditorDocument editorDocument;
    QTextDocument& document = editorDocument.document;
    ChapterList list(&document);
    list.setActive(true);
    for (int step = 0; step < 2000; ++step) {
        QTextCursor cursor(&document);
        // characterCount includes the final paragraph separator, so length is the text length and
        // at ranges from 0 to length.
        const int length = document.characterCount() - 1;
        const int at = static_cast<int>(random.bounded(length + 1));
        cursor.setPosition(at);
        // About one step in three deletes up to 29 characters, clamped at the end; the length
        // check skips deletion on an empty document.
        if (random.bounded(3) == 0 && length > 0) {
            cursor.setPosition(std::min(length, at + static_cast<int>(random.bounded(30))),
                               QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else {
            // The fragments "第" and "章 " can make a neighbouring line a heading or stop it from
            // being one.
            cursor.insertText(pieces[static_cast<int>(random.bounded(pieces.size()))]);
        }
        QCOMPARE(listed(list), scanned(document, list));
    }
    QVERIFY(!list.headings().empty());
    // One change replaces every block, and the list must drop all its old headings.
    document.setPlainText(kBody + "\n" + kSecond);  // the whole text replaced at once
    QCOMPARE(listed(list), (Headings{{1, kSecond}}));
}

void ChapterListTest::editsDuringTheFirstReadingAreNotLost() {
    // A reading of two blocks per turn, so that edits land before, inside and after the part
    // read so far.
    const QStringList pieces = {kFirst + "\n",
                                kSecond,
                                kBody,
                                QStringLiteral("\n"),
                                QStringLiteral("。"),
                                QStringLiteral("\n第9章\n")};
    QRandomGenerator random(1214);
    for (int round = 0; round < 40; ++round) {
        EditorDocument editorDocument;
        QTextDocument& document = editorDocument.document;
        QStringList lines;
        for (int line = 0; line < 60; ++line) lines << (line % 7 == 0 ? kSecond : kBody);
        document.setPlainText(lines.join('\n'));
        ChapterList list(&document, nullptr, 2);
        list.setActive(true);
        // At two blocks per turn, 60 blocks cannot be read within setActive.
        QVERIFY(!list.complete());
        for (int step = 0; step < 30; ++step) {
            QTextCursor cursor(&document);
            const int length = document.characterCount() - 1;
            const int at = static_cast<int>(random.bounded(length + 1));
            cursor.setPosition(at);
            if (random.bounded(3) == 0) {
                cursor.setPosition(std::min(length, at + static_cast<int>(random.bounded(60))),
                                   QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            } else {
                cursor.insertText(pieces[static_cast<int>(random.bounded(pieces.size()))]);
            }
            // On about half the steps the event loop runs, so the reading moves on between edits.
            if (random.bounded(2) == 0) QCoreApplication::processEvents();
            // A partial list is missing the headings not yet reached, so it is compared only once
            // it is complete.
            if (list.complete()) QCOMPARE(listed(list), scanned(document, list));
        }
        QTRY_VERIFY(list.complete());
        QCOMPARE(listed(list), scanned(document, list));
    }
}

void ChapterListTest::panelListsTheHeadingsAndAClickGoesThere() {
    testing::StartedWindow started;
    MainWindow& w = *started.window;
    QStringList lines;
    for (int chapter = 1; chapter <= 3; ++chapter) {
        // Each heading is followed by 300 body lines, so the headings are blocks 0, 301 and 602.
        lines << QStringLiteral("第%1章 标题").arg(chapter);
        for (int line = 0; line < 300; ++line) lines << kBody;
    }
    bool filled = false;
    w.setEditorText(lines.join('\n'), [&filled] { filled = true; });
    QTRY_VERIFY_WITH_TIMEOUT(filled, 60000);

    auto* panel = w.findChild<ChapterPanel*>(QStringLiteral("章节列表"));
    QVERIFY(panel);
    QVERIFY(!panel->isVisible());
    w.commands().chapterList->trigger();
    QVERIFY(panel->isVisible() && w.commands().chapterList->isChecked());
    QTRY_COMPARE(panel->countLabel()->text(), QStringLiteral("共 3 章"));
    QCOMPARE(panel->listWidget()->count(), 3);
    QCOMPARE(panel->listWidget()->item(2)->text(), QStringLiteral("第3章 标题"));
    // The editor gives the dock its room and still fits in what is left.
    QTRY_VERIFY(w.editor()->geometry().right() < panel->geometry().left());

    QListWidget* items = panel->listWidget();
    const QRect third = items->visualItemRect(items->item(2));
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, third.center());
    // The third heading is block 2 × 301 = 602, with the cursor at its start.
    QCOMPARE(w.editor()->textCursor().blockNumber(), 602);
    QCOMPARE(w.editor()->textCursor().positionInBlock(), 0);
    QVERIFY(w.editor()->viewport()->rect().contains(w.editor()->cursorRect()));

    // Typing a heading into the editor lists it.
    QTextCursor cursor = w.editor()->textCursor();
    // Inserted before 第3章, the new line takes block 602 and the list position of item 2, and 第3章
    // moves to block 603.
    cursor.insertText(QStringLiteral("番外 插曲\n"));
    QTRY_COMPARE(panel->countLabel()->text(), QStringLiteral("共 4 章"));
    QCOMPARE(items->item(2)->text(), QStringLiteral("番外 插曲"));

    w.commands().chapterList->trigger();
    QVERIFY(!panel->isVisible());
}

void ChapterListTest::tenMegabytesAreListedAndFollowed() {
    testing::StartedWindow started;
    MainWindow& w = *started.window;
    QStringList lines;
    int chapters = 0;
    qsizetype bytes = 0;
    // A heading every 200 lines, with UTF-8 size plus one newline per line counted until at least
    // 10 MiB.
    while (bytes < 10 * 1024 * 1024) {
        const QString line =
            lines.size() % 200 == 0 ? QStringLiteral("第%1章 风起").arg(++chapters) : kBody;
        bytes += line.toUtf8().size() + 1;
        lines << line;
    }
    // With the panel on first, the list has to follow the text while it goes in rather than read
    // it afterwards.
    w.commands().chapterList->trigger();  // on before the text goes in: followed step by step
    bool filled = false;
    w.setEditorText(lines.join('\n'), [&filled] { filled = true; });
    QTRY_VERIFY_WITH_TIMEOUT(filled, 120000);
    auto* panel = w.findChild<ChapterPanel*>(QStringLiteral("章节列表"));
    QTRY_COMPARE(panel->countLabel()->text(), QStringLiteral("共 %1 章").arg(chapters));

    // A keystroke in the middle of the text moves the later headings by one line.
    auto* list = w.findChild<ChapterList*>();
    QVERIFY(list);
    QTRY_VERIFY(list->complete());
    // A line break at the start of this block moves every later block down by one; the first
    // heading, block 0, stays.
    const int middle = lines.size() / 2 + 1;
    QTextCursor cursor(w.editor()->document()->findBlockByNumber(middle));
    cursor.insertText(QStringLiteral("\n"));
    // The last heading was block (chapters − 1) × 200 and sits after the middle, so it moves by
    // exactly one.
    QCOMPARE(list->headings().back().blockNumber, (chapters - 1) * 200 + 1);
    QCOMPARE(list->headings().front().blockNumber, 0);
    QCOMPARE(static_cast<int>(list->headings().size()), chapters);
}

void ChapterListTest::followsTheUsersHeadingRule() {
    EditorDocument editorDocument;
    QTextDocument& document = editorDocument.document;
    // The user's rule may take lines far longer than the built-in rule would look at.
    const QString longTitle = QStringLiteral("【卷一】") + QString(90, QChar(0x5B57));
    document.setPlainText(kFirst + "\n" + kBody + "\n" + longTitle + "\n" + kBody);
    ChapterList list(&document);
    list.setActive(true);
    // The built-in rule does not take longTitle, so only block 0 is listed.
    QCOMPARE(listed(list), (Headings{{0, kFirst}}));

    list.setHeadingRule("^【.+】");  // the list being shown is read again
    // Under the new rule kFirst no longer matches, so block 2 is the only heading.
    QCOMPARE(listed(list), (Headings{{2, longTitle}}));
    QCOMPARE(listed(list), scanned(document, list));
    // An unbalanced group fails to compile, and the list goes back to the result of the built-in
    // rule.
    list.setHeadingRule("^【(");  // does not compile: the built-in rule
    QCOMPARE(listed(list), (Headings{{0, kFirst}}));
}

QTEST_MAIN(ChapterListTest)
#include "chapterlist_test.moc"
