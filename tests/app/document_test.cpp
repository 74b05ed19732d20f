#include "app/document/document.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>
#include <functional>
#include <vector>

#include "app/shell/editor.h"
#include "filesizelimit.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;
using testing::readBytes;
using testing::writeBytes;
using State = Document::State;

namespace {

// Lines of ASCII, long enough that reading, filling, recording and saving all take the long
// way (on a thread, in steps).
QString longText(char letter) {
    const QString line = QString(79, QLatin1Char(letter)) + QLatin1Char('\n');
    return line.repeated((5 << 20) / line.size());
}

QList<State> statesIn(const QSignalSpy& spy) {
    QList<State> states;
    for (const QList<QVariant>& signal : spy) states << signal[0].value<State>();
    return states;
}

void waitUntilIdle(const Document& document) {
    QTRY_VERIFY_WITH_TIMEOUT(!document.busy(), 60000);
}

}  // namespace

class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void statesOfALoadAFillAndASave();
    void failedSaveKeepsTheFileAndTheText_data();
    void failedSaveKeepsTheFileAndTheText();
    void textsAskedForMeanwhileFollowInOrder();
    void undoAndRedoOfALongChange();
    void changesWaitWhileTheTextIsLent();
    void heldTextFollowsTheEditor();
    void closingWaitsForALongSave_data();
    void closingWaitsForALongSave();

private:
    QString path(const QString& name) const { return m_folder->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Editor> m_editor;
    std::unique_ptr<Document> m_document;
};

void DocumentTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    m_editor = std::make_unique<Editor>();
    m_document = std::make_unique<Document>(m_editor.get());
    connect(m_editor.get(), &Editor::textEdited, m_document.get(), &Document::recordEdit);
}

void DocumentTest::cleanup() {
    m_document.reset();
    m_editor.reset();
    m_folder.reset();
}

void DocumentTest::statesOfALoadAFillAndASave() {
    Document& document = *m_document;
    const QString text = longText('a');
    writeBytes(path("long.txt"), text.toLatin1().replace("\n", "\r\n"));
    QSignalSpy states(&document, &Document::stateChanged);
    document.load(path("long.txt"));
    QVERIFY(document.busy());
    waitUntilIdle(document);
    // Read on a thread; the old text cleared and the file's put in, each recorded; the history
    // restarted above the empty text.
    QCOMPARE(statesIn(states), (QList<State>{State::Reading, State::Filling, State::Recording,
                                             State::Filling, State::Recording, State::Idle}));
    QVERIFY(m_editor->toPlainText() == text);
    QCOMPARE(document.filePath(), path("long.txt"));
    QCOMPARE(document.undoHistory().position(), 2);
    QVERIFY(!document.modifiedMarkShown());

    states.clear();
    const QString other = longText('b');
    bool done = false;
    document.setText(other, [&done] { done = true; });
    QVERIFY(!done);
    QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
    QCOMPARE(statesIn(states), (QList<State>{State::Filling, State::Recording, State::Idle}));
    QVERIFY(document.modifiedMarkShown());
    QCOMPARE(document.byteLength(), qint64(other.size() + other.count(QLatin1Char('\n'))));

    states.clear();
    QSignalSpy finished(&document, &Document::saveFinished);
    QCOMPARE(document.save(path("long.txt")), Document::SaveResult::Pending);
    QVERIFY(document.busy());
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(statesIn(states), (QList<State>{State::Saving, State::Idle}));
    QVERIFY(readBytes(path("long.txt")) == other.toLatin1().replace("\n", "\r\n"));
    QVERIFY(!document.modifiedMarkShown());
}

void DocumentTest::failedSaveKeepsTheFileAndTheText_data() {
    QTest::addColumn<bool>("longText");
    QTest::addColumn<bool>("folderInTheWay");
    QTest::newRow("short text, disk full") << false << false;
    QTest::newRow("long text, disk full") << true << false;
    QTest::newRow("long text, folder in the way") << true << true;
}

void DocumentTest::failedSaveKeepsTheFileAndTheText() {
    QFETCH(bool, longText);
    QFETCH(bool, folderInTheWay);
    Document& document = *m_document;
    writeBytes(path("old.txt"), "old text");
    document.load(path("old.txt"));
    waitUntilIdle(document);
    const QString text = longText ? ::longText('c') : QString(64 * 1024, QLatin1Char('x'));
    document.setText(text);
    waitUntilIdle(document);
    QVERIFY(document.modifiedMarkShown());
    if (folderInTheWay) QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("folder.txt")));
    const QString target = path(folderInTheWay ? "folder.txt" : "old.txt");

    QSignalSpy failed(&document, &Document::saveFailed);
    QSignalSpy finished(&document, &Document::saveFinished);
    {
        std::optional<testing::FileSizeLimit> limit;
        if (!folderInTheWay) limit.emplace(4096);
        const Document::SaveResult result = document.save(target);
        QCOMPARE(result, longText ? Document::SaveResult::Pending : Document::SaveResult::Failed);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);  // the limit holds till the end
    }
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), target);
    QVERIFY(!failed.at(0).at(1).toString().isEmpty());  // the reason is told
    QCOMPARE(readBytes(path("old.txt")), QByteArray("old text"));
    QVERIFY(m_editor->toPlainText() == text);
    QCOMPARE(document.filePath(), path("old.txt"));
    QVERIFY(document.modifiedMarkShown());
    QVERIFY(!document.busy());
}

// Texts and a file asked for while a long text goes in wait and follow it in the order asked,
// each its own change.
void DocumentTest::textsAskedForMeanwhileFollowInOrder() {
    Document& document = *m_document;
    writeBytes(path("third.txt"), "\xC8\xFD");  // 三 in GBK
    // Each records the text the editor holds when it is done.
    QStringList order;
    document.setText(longText('d'), [&order, this] { order << m_editor->toPlainText().left(1); });
    QCOMPARE(document.state(), State::Filling);
    document.setText(QStringLiteral("一"), [&order, this] { order << m_editor->toPlainText(); });
    document.setText(QStringLiteral("二"), [&order, this] { order << m_editor->toPlainText(); });
    document.load(path("third.txt"));
    QVERIFY(order.isEmpty());
    waitUntilIdle(document);
    QCOMPARE(order, (QStringList{"d", "一", "二"}));
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("三"));
    QCOMPARE(document.filePath(), path("third.txt"));
    document.undo();
    waitUntilIdle(document);
    QCOMPARE(m_editor->toPlainText(), QString());  // the load's own slot above the empty text
}

void DocumentTest::undoAndRedoOfALongChange() {
    Document& document = *m_document;
    const QString text = longText('e');
    document.setText(text);
    waitUntilIdle(document);
    document.setText(QStringLiteral("短"));
    waitUntilIdle(document);
    const int slot = document.undoHistory().position();
    QSignalSpy states(&document, &Document::stateChanged);
    document.undo();
    QVERIFY(document.busy());
    document.redo();  // declined while the undo goes on
    waitUntilIdle(document);
    QVERIFY(m_editor->toPlainText() == text);
    QCOMPARE(document.byteLength(), qint64(text.size() + text.count(QLatin1Char('\n'))));
    QCOMPARE(statesIn(states), (QList<State>{State::Filling, State::Recording, State::Idle}));
    QVERIFY(document.undoHistory().canRedo());
    document.redo();
    waitUntilIdle(document);
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("短"));
    QCOMPARE(document.byteLength(), qint64(2));
    QCOMPARE(document.undoHistory().position(), slot);
}

// While a reader on another thread holds the text, the editor takes no edit, changes wait and
// follow once it is given back, undo is declined, and a long save, a reader too, goes on
// without starting them.
void DocumentTest::changesWaitWhileTheTextIsLent() {
    Document& document = *m_document;
    document.setText(QStringLiteral("短"));
    waitUntilIdle(document);
    const QString text = longText('f');
    document.setText(text);
    waitUntilIdle(document);

    const std::u16string_view lent = document.lendText();
    QVERIFY(!document.busy());
    // The menu's cut and paste act on a disabled editor too; a read-only one takes neither.
    QGuiApplication::clipboard()->setText(QStringLiteral("贴"));
    m_editor->paste();
    m_editor->selectAll();
    m_editor->cut();
    QStringList order;
    document.setText(QStringLiteral("新"), [&order, this] { order << m_editor->toPlainText(); });
    document.undo();
    QSignalSpy finished(&document, &Document::saveFinished);
    QCOMPARE(document.save(path("lent.txt")), Document::SaveResult::Pending);
    QVERIFY(finished.wait(60000));
    QVERIFY(readBytes(path("lent.txt")) == text.toLatin1().replace("\n", "\r\n"));
    QVERIFY(!document.busy());
    QVERIFY(order.isEmpty());
    QVERIFY(m_editor->toPlainText() == text);
    QVERIFY(lent == text.toStdU16String());

    document.returnText();
    QVERIFY(!m_editor->isReadOnly());
    waitUntilIdle(document);
    QCOMPARE(order, QStringList{QStringLiteral("新")});
    document.undo();
    waitUntilIdle(document);
    QVERIFY(m_editor->toPlainText() == text);  // the declined undo took nothing away
}

// The text the document hands out instead of asking the editor equals what the editor would
// give, after each kind of change, short and long, and undoing and redoing them.
void DocumentTest::heldTextFollowsTheEditor() {
    Document& document = *m_document;
    Editor& editor = *m_editor;
    const auto moveCaret = [&editor](int position, int anchor = -1) {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(anchor < 0 ? position : anchor);
        if (anchor >= 0) cursor.setPosition(position, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    };
    // Typing any text, as an input method's keys give it.
    const auto type = [&editor](const QString& text) {
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"typed", [&] { type(QStringLiteral("ab中文")); }},
        {"line breaks typed",
         [&] {
             QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
             QTest::keyClick(&editor, Qt::Key_Return);
             type(QStringLiteral("cd"));
         }},
        // The editor gives these as spaces and line feeds, though it keeps them.
        {"no-break spaces and separators pasted",
         [&] {
             editor.insertPlainText(QString::fromUtf16(u"x\u00A0y\u2028z\u2029w\r\nv\u00A0\u00A0"));
         }},
        {"a selection deleted",
         [&] {
             moveCaret(1, 4);
             QTest::keyClick(&editor, Qt::Key_Backspace);
         }},
        {"undone", [&] { document.undo(); }},
        {"redone", [&] { document.redo(); }},
        {"a long text set", [&] { document.setText(longText('g') + QChar(0x2028)); }},
        {"typed into the long text",
         [&] {
             moveCaret(1000);
             type(QStringLiteral("e\u00A0f"));
         }},
        {"replaced by a short text", [&] { document.setText(QStringLiteral("短\u00A0")); }},
        {"the long text undone", [&] { document.undo(); }},
        {"the short text redone", [&] { document.redo(); }},
        {"every kind of line break set",
         [&] { document.setText(QString::fromUtf16(u"a\r\nb\rc\u2029d\n\r\ne\uFDD0f")); }},
        {"typed after them",
         [&] {
             moveCaret(7);
             type(QStringLiteral("g"));
         }},
        {"a new document", [&] { document.startNew(); }},
    };
    QString before = editor.toPlainText();
    for (const auto& [name, step] : steps) {
        step();
        waitUntilIdle(document);
        const QString shown = editor.toPlainText();
        QVERIFY2(shown != before, name);  // each step changes the text
        before = shown;
        QVERIFY2(document.plainText() == shown, name);
        QVERIFY2(document.plainText(3) == shown.left(3), name);
    }
}

void DocumentTest::closingWaitsForALongSave_data() {
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("saved, then closed") << false;
    QTest::newRow("save failed, kept open") << true;
}

// Closing with changed text of many megabytes and answering Yes writes it on a thread: the
// window closes once it is in its file, and stays open with the text when the write fails.
void DocumentTest::closingWaitsForALongSave() {
    QFETCH(bool, diskFull);
    testing::StartedWindow started;
    MainWindow& w = *started.window;
    writeBytes(path("doc.txt"), "old\n");
    w.loadFile(path("doc.txt"));
    waitUntilIdle(*w.document());
    const QString text = longText('f');
    w.setEditorText(text);
    waitUntilIdle(*w.document());
    QVERIFY(w.document()->modifiedMarkShown());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    started.answers.answers = {QMessageBox::Yes};
    QSignalSpy finished(w.document(), &Document::saveFinished);
    {
        std::optional<testing::FileSizeLimit> limit;
        if (diskFull) limit.emplace(4096);
        QVERIFY(!w.close());  // not yet: the text is still being written
        QVERIFY(w.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
    }
    QCOMPARE(started.answers.texts.first(), QStringLiteral("文件已被改动，想保存该文件吗？"));
    if (diskFull) {
        QCOMPARE(readBytes(path("doc.txt")), QByteArray("old\n"));
        QVERIFY(w.isVisible());
        QVERIFY(w.editor()->toPlainText() == text);
        QVERIFY(w.document()->modifiedMarkShown());
    } else {
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(readBytes(path("doc.txt")) == text.toLatin1());
    }
}

QTEST_MAIN(DocumentTest)
#include "document_test.moc"
