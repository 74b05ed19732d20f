/*
 * Runs the main window's document handling end to end, on a fresh started window that answers its
 * questions from a script. The tests load files in several encodings, undo and redo through
 * commands and keys, and save back in the file's own encoding and line endings. They also check
 * the questions asked before changes are dropped, the names offered for unnamed saves, refused
 * files, dropped files, and what declines while a multi-megabyte text goes in. Most checks first
 * wait for the document to go idle, because long texts go in step by step.
 */
#include <QMimeData>
#include <QtTest>

#include "app/shell/apptitle.h"
#include "app/shell/editor.h"
#include "app/shell/statusbar.h"
#include "filesizelimit.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;
using testing::readBytes;
using testing::writeBytes;

namespace {

// Builds the expected title: an optional "* " mark for modified text, the file name, " - ", then
// AppTitle; for example titleFor("a.txt", true) begins with "* a.txt - ".
QString titleFor(const QString& name, bool modified) {
    return (modified ? QStringLiteral("* ") : QString()) + name + QStringLiteral(" - ") +
           QString::fromUtf8(AppTitle);
}

// Waits until the document has taken a text given in steps (and recorded it).
void waitForEditor(MainWindow& window) {
    // QTRY_VERIFY polls only up to its default timeout, so the long texts below use explicit 60000
    // ms waits instead.
    QTRY_VERIFY(!window.document()->busy());
}

}  // namespace

class DocumentsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadUndoRedo();
    void keysEditAndUndo();
    void encodingsRoundTrip_data();
    void encodingsRoundTrip();
    void charactersOutsideGbkAreKept();
    void questionsBeforeNew_data();
    void questionsBeforeNew();
    void unnamedSaveOffersTheTitle();
    void failedSaveKeepsTheOldFile();
    void binaryFileIsRefused();
    void fileHandedOverDuringAFailureReportOpens();
    void twoDroppedFiles();
    void longTextWhileItGoesIn();

private:
    // Paths lie in the started window's own config folder, so each test works in the folder of its
    // own window.
    QString path(const QString& name) const { return m_started->config.folder() + '/' + name; }
    std::unique_ptr<testing::StartedWindow> m_started;
};

void DocumentsTest::init() {
    // A new window for each test keeps the history, scripted answers and file paths of one test
    // from reaching the next.
    m_started = std::make_unique<testing::StartedWindow>();
}

void DocumentsTest::cleanup() {
    m_started.reset();
}

void DocumentsTest::loadUndoRedo() {
    MainWindow& w = *m_started->window;
    writeBytes(path("a.txt"), "\xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7");  // 你好 / 世界
    w.loadFile(path("a.txt"));
    waitForEditor(w);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("你好\n世界"));
    QCOMPARE(w.windowTitle(), titleFor("a.txt", false));
    QVERIFY(!w.document()->modifiedMarkShown());
    // Ten bytes are the file as written above: two characters of two bytes each on each line, plus
    // the CR LF between them.
    QCOMPARE(w.statusPanel()->text(3), QStringLiteral("文本长度：10字节"));
    // Position 2: the load records clearing the old text and then putting the file's text in, both
    // above the empty start.
    QCOMPARE(w.document()->undoHistory().position(), 2);
    QVERIFY(w.commands().undo->isEnabled());
    QVERIFY(!w.commands().redo->isEnabled());

    w.commands().undo->trigger();
    waitForEditor(w);
    // Undo from position 2 lands on the cleared, empty text, so only redo stays enabled.
    QCOMPARE(w.editor()->toPlainText(), QString());
    QVERIFY(!w.commands().undo->isEnabled());
    QVERIFY(w.commands().redo->isEnabled());
    QVERIFY(w.document()->modifiedMarkShown());  // undoing is a change of the file's text
    QCOMPARE(w.windowTitle(), titleFor("a.txt", true));
    // Undo is disabled at position 1, so this trigger leaves the position unchanged.
    w.commands().undo->trigger();
    QCOMPARE(w.document()->undoHistory().position(), 1);
    w.commands().redo->trigger();
    waitForEditor(w);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("你好\n世界"));
    QCOMPARE(w.document()->undoHistory().position(), 2);
    QVERIFY(!w.commands().redo->isEnabled());
}

// Typed keys reach the history; Ctrl+Z and Ctrl+Y reach the window's undo, not the editor's.
void DocumentsTest::keysEditAndUndo() {
    MainWindow& w = *m_started->window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.editor()->setFocus();
    QTest::keyClicks(w.editor(), "abc");
    QCOMPARE(w.document()->undoHistory().position(), 4);  // one slot per keystroke
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(w.editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("a"));
    // The caret sits after the kept "a", where the undone text began.
    QCOMPARE(w.editor()->textCursor().position(), 1);
    QCOMPARE(w.document()->undoHistory().redoCount(), 2);
    QTest::keyClicks(w.editor(), "x");
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("ax"));
    // Typing "x" left the redo slots in place, and one redo remains after this one.
    QTest::keyClick(w.editor(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("abc"));  // the older slot above
    QCOMPARE(w.document()->undoHistory().redoCount(), 1);
    QVERIFY(!w.document()->modifiedMarkShown());  // no file: no mark
}

void DocumentsTest::encodingsRoundTrip_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("saved");  // after appending "改" at the end
    // Each saved value is its original with the appended character in the same encoding, keeping
    // the BOM and line endings as they were.
    QTest::newRow("GBK, CR LF") << QByteArray("\xC4\xE3\r\nA")
                                << QByteArray("\xC4\xE3\r\nA\xB8\xC4");
    QTest::newRow("UTF-8, LF") << QByteArray("\xE4\xBD\xA0\nA")
                               << QByteArray("\xE4\xBD\xA0\nA\xE6\x94\xB9");
    QTest::newRow("UTF-8 with BOM, CR LF")
        << QByteArray("\xEF\xBB\xBF\xE4\xBD\xA0\r\nA")
        << QByteArray("\xEF\xBB\xBF\xE4\xBD\xA0\r\nA\xE6\x94\xB9");
    // The UTF-16 rows pass explicit lengths because their data holds zero bytes, which would end a
    // plain C string early.
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE\x60\x4F\n\0A\0", 8)
                              << QByteArray("\xFF\xFE\x60\x4F\n\0A\0\x39\x65", 10);
    QTest::newRow("UTF-16BE, CR LF") << QByteArray("\xFE\xFF\x4F\x60\0\r\0\n\0A", 10)
                                     << QByteArray("\xFE\xFF\x4F\x60\0\r\0\n\0A\x65\x39", 12);
}

void DocumentsTest::encodingsRoundTrip() {
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, saved);
    MainWindow& w = *m_started->window;
    writeBytes(path("doc.txt"), original);
    w.loadFile(path("doc.txt"));
    waitForEditor(w);
    QTextCursor end = w.editor()->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("改"));
    QVERIFY(w.document()->modifiedMarkShown());
    QCOMPARE(w.windowTitle(), titleFor("doc.txt", true));
    // A short text is saved at once, so the bytes can be read right after the call returns.
    QVERIFY(w.saveDocument());
    QCOMPARE(readBytes(path("doc.txt")), saved);
    QVERIFY(!w.document()->modifiedMarkShown());
    QCOMPARE(w.windowTitle(), titleFor("doc.txt", false));
}

void DocumentsTest::charactersOutsideGbkAreKept() {
    MainWindow& w = *m_started->window;
    writeBytes(path("new.txt"), "\xC4\xE3");
    w.loadFile(path("new.txt"));
    waitForEditor(w);
    w.editor()->setPlainText(QStringLiteral("€ 𠀀"));
    QVERIFY(w.saveDocument());
    // GB18030: the euro sign A2 E3 and U+20000 as four bytes, never "?".
    QCOMPARE(readBytes(path("new.txt")), QByteArray("\xA2\xE3 \x95\x32\x82\x36"));
}

void DocumentsTest::questionsBeforeNew_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("emptied");
    // Yes saves and then empties the editor, No empties it without saving, and Cancel keeps both
    // the file and the text.
    QTest::newRow("yes") << int(QMessageBox::Yes) << true << true;
    QTest::newRow("no") << int(QMessageBox::No) << false << true;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
}

void DocumentsTest::questionsBeforeNew() {
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(bool, emptied);
    MainWindow& w = *m_started->window;
    writeBytes(path("q.txt"), "old");
    w.loadFile(path("q.txt"));
    waitForEditor(w);
    w.editor()->setPlainText(QStringLiteral("new"));
    // The one scripted answer goes to the single question newDocument asks, and answers.texts
    // records what was asked.
    m_started->answers.answers = {QMessageBox::StandardButton(answer)};
    w.newDocument();
    waitForEditor(w);
    QCOMPARE(m_started->answers.texts,
             QStringList{QStringLiteral("当前文本文件已被改动，想保存该文件吗？")});
    QCOMPARE(readBytes(path("q.txt")), saved ? QByteArray("new") : QByteArray("old"));
    QCOMPARE(w.editor()->toPlainText(), emptied ? QString() : QStringLiteral("new"));
    QCOMPARE(w.document()->filePath().isEmpty(), emptied);
    // An emptied window holds a new unnamed document, whose title is the bare AppTitle with no
    // mark.
    QCOMPARE(w.windowTitle(), emptied ? QString::fromUtf8(AppTitle) : titleFor("q.txt", true));
}

void DocumentsTest::unnamedSaveOffersTheTitle() {
    MainWindow& w = *m_started->window;
    w.editor()->setPlainText(QStringLiteral("\n\n《老街书店》记事，其一\n正文"));
    // The chosen name has no extension; the save adds ".txt", as the file path check shows.
    m_started->answers.fileDialogAnswer = path("chosen");
    QVERIFY(w.saveDocument());
    // The offered name comes from the bracketed title on the first line that has text; the blank
    // lines before it are skipped.
    QCOMPARE(m_started->answers.proposedFileName, QStringLiteral("《老街书店》.txt"));
    QCOMPARE(w.document()->filePath(), path("chosen.txt"));
    QCOMPARE(readBytes(path("chosen.txt")).left(4), QByteArray("\r\n\r\n"));  // GBK, CR LF
    QCOMPARE(w.windowTitle(), titleFor("chosen.txt", false));

    // A cancelled dialog writes nothing and leaves the document unnamed.
    w.newDocument();
    w.editor()->setPlainText(QStringLiteral("无名"));
    m_started->answers.fileDialogAnswer.clear();
    QVERIFY(!w.saveDocument());
    QVERIFY(w.document()->filePath().isEmpty());
    QVERIFY(!QFileInfo::exists(path("无名.txt")));

    // A text with nothing to name it after is offered a plain name, never the hidden ".txt".
    w.editor()->setPlainText(QStringLiteral("（一）第一章"));
    QVERIFY(!w.saveDocument());
    QCOMPARE(m_started->answers.proposedFileName, QStringLiteral("未命名.txt"));
}

void DocumentsTest::failedSaveKeepsTheOldFile() {
    MainWindow& w = *m_started->window;
    writeBytes(path("big.txt"), "old text");
    w.loadFile(path("big.txt"));
    waitForEditor(w);
    // 64 KiB of text, far above the 4096 passed to FileSizeLimit below, so this save cannot finish
    // while the limit is in scope.
    w.editor()->setPlainText(QString(64 * 1024, QLatin1Char('x')));
    bool savedOk = false;
    {
        // The limit is scoped to the save alone and ends before the checks read the file.
        const testing::FileSizeLimit limit(4096);
        savedOk = w.saveDocument();
    }
    QVERIFY(!savedOk);
    QCOMPARE(readBytes(path("big.txt")), QByteArray("old text"));
    // A single message reports the failure, and it names the file.
    QCOMPARE(m_started->answers.texts.size(), 1);
    QVERIFY(m_started->answers.texts[0].contains(path("big.txt")));
    QVERIFY(w.document()->modifiedMarkShown());
    QCOMPARE(w.windowTitle(), titleFor("big.txt", true));
    // Closing asks; Yes tries to save again, fails again, and the window stays open.
    w.show();
    m_started->answers.answers = {QMessageBox::Yes};
    bool closed = true;
    {
        const testing::FileSizeLimit limit(4096);
        closed = w.close();
    }
    QVERIFY(!closed);
    QVERIFY(w.isVisible());
}

void DocumentsTest::binaryFileIsRefused() {
    MainWindow& w = *m_started->window;
    w.editor()->setPlainText(QStringLiteral("留着"));
    // The literal is split because a hex escape takes every hex digit that follows it, so "E" and
    // "F" would run into "\x7F". The length 8 keeps the zero bytes.
    writeBytes(path("data.bin"), QByteArray("\x7F"
                                            "ELF\0\0\x01\x02",
                                            8));
    w.loadFile(path("data.bin"));
    // The refusal is checked with no wait: the editor keeps its text and the document stays
    // unnamed.
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("留着"));
    QVERIFY(w.document()->filePath().isEmpty());
    QCOMPARE(m_started->answers.texts.size(), 1);
    QVERIFY(m_started->answers.texts[0].contains(QStringLiteral("二进制")));
    // A missing file is also refused, with a second message, and the text is kept.
    w.loadFile(path("missing.txt"));
    QCOMPARE(m_started->answers.texts.size(), 2);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("留着"));
}

void DocumentsTest::fileHandedOverDuringAFailureReportOpens() {
    MainWindow& w = *m_started->window;
    writeBytes(path("next.txt"), "next");
    // Another start hands a file over while the window tells that the first cannot be read.
    const QMetaObject::Connection handOver =
        connect(w.document(), &Document::loadFailed, this, [&] { w.openFile(path("next.txt")); });
    w.openFile(path("missing.txt"));
    // Disconnected at once, so no later load failure opens next.txt again.
    disconnect(handOver);
    waitForEditor(w);
    QCOMPARE(w.document()->filePath(), path("next.txt"));
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("next"));
    // One message only, for missing.txt; next.txt opened without a report.
    QCOMPARE(m_started->answers.texts.size(), 1);
}

void DocumentsTest::twoDroppedFiles() {
    MainWindow& w = *m_started->window;
    writeBytes(path("own.txt"), "own");
    w.loadFile(path("own.txt"));
    waitForEditor(w);
    writeBytes(path("1.txt"), "\xD2\xBB");      // 一
    writeBytes(path("2.txt"), "\xE4\xBA\x8C");  // 二 in UTF-8
    const int slotBefore = w.document()->undoHistory().position();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("1.txt")), QUrl::fromLocalFile(path("2.txt"))});
    // Both events go to the viewport, where the editor's scroll area gets its drag and drop, and
    // the enter must be accepted before the drop.
    QWidget* target = w.editor()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    waitForEditor(w);
    // The files go in one after the other, so only the second one's text remains. The path stays
    // own.txt, now marked as modified.
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("二"));
    QCOMPARE(w.document()->undoHistory().position(), slotBefore + 2);  // two changes
    QCOMPARE(w.document()->filePath(), path("own.txt"));
    QCOMPARE(w.windowTitle(), titleFor("own.txt", true));
}

// A text of megabytes goes into the editor in steps and its history is recorded on a thread of
// its own. Meanwhile nothing may read half of it: saving, typesetting and closing decline, and a
// text that arrives meanwhile follows it instead of being mixed into it; the status bar shows how
// far it has gone. Undo and redo of the long change take the long path and keep the length
// shown right.
void DocumentsTest::longTextWhileItGoesIn() {
    MainWindow& w = *m_started->window;
    QByteArray file;
    QString text;
    // Lines are added until the file passes 5 MiB, so the load takes the long, stepped path. text
    // holds what the editor should show for the same lines, with LF endings.
    for (int line = 0; file.size() < (5 << 20); ++line) {
        file += QByteArray::number(line) + "\xB5\xDA\xD2\xBB\xD0\xD0\r\n";
        text += QString::number(line) + QStringLiteral("第一行\n");
    }
    writeBytes(path("long.txt"), file);
    QSignalSpy states(w.document(), &Document::stateChanged);
    w.loadFile(path("long.txt"));
    while (w.document()->state() != Document::State::Filling) QVERIFY(states.wait(60000));
    QVERIFY(w.editor()->filling());
    QVERIFY(w.statusPanel()->text(0).startsWith(QStringLiteral("正在放入文本……")));
    const QString busy = QStringLiteral("正在向编辑器中放入文本，请稍后再试");
    QVERIFY(!w.saveDocument());
    QCOMPARE(w.statusPanel()->text(0), busy);
    // Clearing the message between tries shows that each refusal writes it again.
    w.statusPanel()->setText(0, QString());
    QVERIFY(!w.startTypesetRun());
    QCOMPARE(w.statusPanel()->text(0), busy);
    w.statusPanel()->setText(0, QString());
    QVERIFY(!w.close());  // the editing environment would keep half of the text
    QCOMPARE(w.statusPanel()->text(0), busy);
    bool replaced = false;
    // The new text waits behind the long one and goes in after it, and the callback marks when it
    // is in.
    w.setEditorText(QStringLiteral("后来的"), [&replaced] { replaced = true; });
    QTRY_VERIFY_WITH_TIMEOUT(replaced, 60000);
    QCOMPARE(w.statusPanel()->text(0), QStringLiteral("就绪"));
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("后来的"));
    // The file is unchanged, because every save was declined.
    QCOMPARE(readBytes(path("long.txt")), file);
    // Position 3: the load's two recorded changes, then the replacement.
    QCOMPARE(w.document()->undoHistory().position(), 3);

    w.undo();
    QTRY_VERIFY_WITH_TIMEOUT(!w.document()->busy(), 60000);
    QVERIFY(w.editor()->toPlainText() == text);
    // The length shown equals the file's byte count, so it counts the file's encoding and CR LF
    // endings, not the editor's characters.
    QCOMPARE(w.statusPanel()->text(3), QStringLiteral("文本长度：%1字节").arg(file.size()));
    w.redo();
    QTRY_VERIFY_WITH_TIMEOUT(!w.document()->busy(), 60000);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("后来的"));
    // 6 bytes: three characters at two bytes each in the file's encoding.
    QCOMPARE(w.statusPanel()->text(3), QStringLiteral("文本长度：6字节"));
}

QTEST_MAIN(DocumentsTest)
#include "documents_test.moc"
