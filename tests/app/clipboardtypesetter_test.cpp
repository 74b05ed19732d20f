#include "app/clipboard/clipboardtypesetter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

#include "app/clipboard/clipboardformats.h"
#include "app/clipboard/qtclipboard.h"

using namespace lumetta::app;

namespace {

// The window as the typesetter sees it, recording what it is asked to do.
class RecordingTarget : public ClipboardTypesetter::Target {
public:
    bool busy = false;
    bool runsAccepted = true;
    QStringList calls;

    bool typesettingBusy() const override { return busy; }
    void declineWhileBusy() override { calls << QStringLiteral("decline"); }
    void putText(const QString& text, std::function<void()> inEditor) override {
        calls << QStringLiteral("put ") + text;
        inEditor();
    }
    bool typesetOntoClipboard() override {
        calls << QStringLiteral("typeset");
        return runsAccepted;
    }
    void showBalloon(const QString&) override { calls << QStringLiteral("balloon"); }
};

void copyAsAnotherProgram(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

// A password manager's copy: the text with its hint next to it.
void copySecret(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(kPasswordManagerHintFormat, QByteArray("secret"));
    QGuiApplication::clipboard()->setMimeData(data);
}

// Gives the typesetter time to look at the clipboard, also again after a busy window.
void letItLook() {
    QTest::qWait(350);
}

}  // namespace

class ClipboardTypesetterTest : public QObject {
    Q_OBJECT
private slots:
    void watchingTakesLaterMultiLineCopiesOfOthers();
    void aBusyWindowIsWaitedFor();
    void aCopyIsTakenOnTheEventLoopsNextTurn();
    void oneKeyTypesetsTheClipboardAtOnce();
};

void ClipboardTypesetterTest::watchingTakesLaterMultiLineCopiesOfOthers() {
    RecordingTarget target;
    const std::unique_ptr<SessionClipboard> clipboard = createQtClipboard();
    ClipboardTypesetter typesetter(*clipboard, target);
    copyAsAnotherProgram(QStringLiteral("未开启时\n复制的"));
    letItLook();
    QVERIFY(target.calls.isEmpty());

    // The text on the clipboard when the mode comes on is not taken.
    typesetter.setWatching(true);
    letItLook();
    QVERIFY(target.calls.isEmpty());

    // A single line only goes into the editor; several lines (CR LF too) are typeset.
    copyAsAnotherProgram(QStringLiteral("只有一行"));
    QTRY_COMPARE(target.calls, QStringList{QStringLiteral("put 只有一行")});
    target.calls.clear();
    copyAsAnotherProgram(QStringLiteral("第一行\r\n第二行"));
    QTRY_COMPARE(target.calls, (QStringList{QStringLiteral("put 第一行\n第二行"),
                                            QStringLiteral("typeset"), QStringLiteral("balloon")}));
    target.calls.clear();

    // Until that run has finished, nothing more is taken; its result, which the program
    // itself puts on the clipboard, never is.
    copyAsAnotherProgram(QStringLiteral("运行中\n复制的"));
    letItLook();
    QVERIFY(target.calls.isEmpty());
    typesetter.runFinished();
    QCOMPARE(target.calls, QStringList{QStringLiteral("balloon")});
    target.calls.clear();
    clipboard->putOwnText(QStringLiteral("排版的\n结果"));
    letItLook();
    QVERIFY(target.calls.isEmpty());
    // Nor is a password.
    copySecret(QStringLiteral("hunter2\nsecond line"));
    letItLook();
    QVERIFY(target.calls.isEmpty());

    // A declined run re-arms at once.
    target.runsAccepted = false;
    copyAsAnotherProgram(QStringLiteral("被拒绝\n的运行"));
    QTRY_COMPARE(target.calls.size(), 2);
    target.runsAccepted = true;
    target.calls.clear();
    copyAsAnotherProgram(QStringLiteral("再一次\n复制"));
    QTRY_COMPARE(target.calls.size(), 3);
    target.calls.clear();

    typesetter.setWatching(false);
    typesetter.runFinished();
    copyAsAnotherProgram(QStringLiteral("关闭后\n复制的"));
    letItLook();
    QVERIFY(target.calls.isEmpty());
}

void ClipboardTypesetterTest::aBusyWindowIsWaitedFor() {
    RecordingTarget target;
    const std::unique_ptr<SessionClipboard> clipboard = createQtClipboard();
    ClipboardTypesetter typesetter(*clipboard, target);
    typesetter.setWatching(true);
    target.busy = true;
    copyAsAnotherProgram(QStringLiteral("忙的时候\n复制的"));
    letItLook();
    QVERIFY(target.calls.isEmpty());
    target.busy = false;
    QTRY_COMPARE(target.calls.value(0), QStringLiteral("put 忙的时候\n复制的"));
}

void ClipboardTypesetterTest::aCopyIsTakenOnTheEventLoopsNextTurn() {
    RecordingTarget target;
    const std::unique_ptr<SessionClipboard> clipboard = createQtClipboard();
    ClipboardTypesetter typesetter(*clipboard, target);
    typesetter.setWatching(true);
    // The user waits for the result: no timer's period may stand between the copy and it.
    copyAsAnotherProgram(QStringLiteral("马上\n排版"));
    QCoreApplication::processEvents();
    QCOMPARE(target.calls, (QStringList{QStringLiteral("put 马上\n排版"), QStringLiteral("typeset"),
                                        QStringLiteral("balloon")}));
}

void ClipboardTypesetterTest::oneKeyTypesetsTheClipboardAtOnce() {
    RecordingTarget target;
    const std::unique_ptr<SessionClipboard> clipboard = createQtClipboard();
    ClipboardTypesetter typesetter(*clipboard, target);
    copyAsAnotherProgram(QStringLiteral("一键\r\n排版"));
    typesetter.typesetClipboardNow();
    QCOMPARE(target.calls, (QStringList{QStringLiteral("put 一键\n排版"), QStringLiteral("typeset"),
                                        QStringLiteral("balloon")}));
    target.calls.clear();
    // A single line is typeset too: the user asked for it.
    copyAsAnotherProgram(QStringLiteral("一行"));
    typesetter.typesetClipboardNow();
    QCOMPARE(target.calls.size(), 3);
    target.calls.clear();
    // A working engine: the editor and the clipboard are left alone, and the user told.
    target.busy = true;
    typesetter.typesetClipboardNow();
    QCOMPARE(target.calls, QStringList{QStringLiteral("decline")});
}

QTEST_MAIN(ClipboardTypesetterTest)
#include "clipboardtypesetter_test.moc"
