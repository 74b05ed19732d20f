/*
 * Tests the one-line format that carries an InstanceMessage to a running instance. Every kind of
 * message must come back equal after serialiseInstanceMessage and then parseInstanceMessage. Each
 * of a list of malformed lines must be refused with an error. instanceSocketName must give one
 * stable name per user, display and configuration. Each data function feeds its paired test row by
 * row through QFETCH.
 */
#include "app/desktop/instancemessage.h"

#include <QtTest>

#include "app/desktop/singleinstance.h"

using namespace lumetta::app;

// Needed so that InstanceMessage can be the type of a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(lumetta::app::InstanceMessage)

class InstanceMessageTest : public QObject {
    Q_OBJECT
private slots:
    void messagesGoThroughUnchanged_data();
    void messagesGoThroughUnchanged();
    void malformedMessagesAreRefused_data();
    void malformedMessagesAreRefused();
    void socketNamesSeparateUsersDisplaysAndConfigurations();
};

// The last row puts spaces, quotes, a line end, a backslash and non-ASCII text into the file. The
// serialised form must still be a single line that reads back to the same path.
void InstanceMessageTest::messagesGoThroughUnchanged_data() {
    QTest::addColumn<InstanceMessage>("message");
    QTest::newRow("show") << InstanceMessage{InstanceAction::Show, {}, {}};
    QTest::newRow("typeset-clipboard with a token")
        << InstanceMessage{InstanceAction::TypesetClipboard, {}, QStringLiteral("token_1 2")};
    QTest::newRow("toggle-window") << InstanceMessage{InstanceAction::ToggleWindow, {}, {}};
    QTest::newRow("a file with spaces, quotes, a line end and Chinese")
        << InstanceMessage{InstanceAction::Open, QStringLiteral("/home/me/新 文件 \"1\"\n\\x.txt"),
                           QStringLiteral("startup-id")};
}

void InstanceMessageTest::messagesGoThroughUnchanged() {
    QFETCH(InstanceMessage, message);
    const QByteArray line = serialiseInstanceMessage(message);
    // Exactly one newline, and it is the last byte. A line end inside the file name therefore has
    // to be escaped, not written as is.
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(line.count('\n'), 1);
    const ParsedInstanceMessage parsed = parseInstanceMessage(line);
    // When no message comes back, the parser's error text is printed as the failure message.
    QVERIFY2(parsed.message, qPrintable(parsed.error));
    QVERIFY(*parsed.message == message);
}

// Each row breaks one rule. It may not be a JSON object, or have a version that is missing or
// other than the number 1. Its action may be missing, unknown or not text. It may have an extra
// key, an open without an absolute, NUL-free file, a file on another action, a token that is not
// text, two lines, or too many bytes.
void InstanceMessageTest::malformedMessagesAreRefused_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("empty") << QByteArray("\n");
    QTest::newRow("not JSON") << QByteArray("garbage\n");
    QTest::newRow("cut short") << QByteArray(R"({"version":1,"action":"sh)");
    QTest::newRow("an array") << QByteArray(R"([1,"show"])");
    QTest::newRow("no version") << QByteArray(R"({"action":"show"})");
    QTest::newRow("another version") << QByteArray(R"({"version":2,"action":"show"})");
    QTest::newRow("version as text") << QByteArray(R"({"version":"1","action":"show"})");
    QTest::newRow("no action") << QByteArray(R"({"version":1})");
    QTest::newRow("unknown action") << QByteArray(R"({"version":1,"action":"quit"})");
    QTest::newRow("action as number") << QByteArray(R"({"version":1,"action":3})");
    QTest::newRow("unknown key") << QByteArray(R"({"version":1,"action":"show","x":1})");
    QTest::newRow("open without file") << QByteArray(R"({"version":1,"action":"open"})");
    QTest::newRow("open with a relative file")
        << QByteArray(R"({"version":1,"action":"open","file":"a.txt"})");
    QTest::newRow("open with a file as number")
        << QByteArray(R"({"version":1,"action":"open","file":7})");
    QTest::newRow("open with a NUL in the file")
        << QByteArray(R"({"version":1,"action":"open","file":"/a\u0000b"})");
    QTest::newRow("show with a file")
        << QByteArray(R"({"version":1,"action":"show","file":"/a.txt"})");
    QTest::newRow("token as number")
        << QByteArray(R"({"version":1,"action":"show","activationToken":5})");
    QTest::newRow("two lines") << QByteArray(
        "{\"version\":1,\"action\":\"show\"}\n{\"version\":1,\"action\":\"show\"}\n");
    // Well formed but one byte too long.
    const QByteArray head = R"({"version":1,"action":"show","activationToken":")";
    const QByteArray tail = "\"}\n";
    QTest::newRow("longer than 64 KiB")
        << head + QByteArray(kMaxInstanceMessageBytes + 1 - head.size() - tail.size(), 'a') + tail;
}

// A refusal must both give no message and say why.
void InstanceMessageTest::malformedMessagesAreRefused() {
    QFETCH(QByteArray, line);
    const ParsedInstanceMessage parsed = parseInstanceMessage(line);
    QVERIFY(!parsed.message);
    QVERIFY(!parsed.error.isEmpty());
}

// The same three inputs must give the same name twice. Changing the user, the display or the
// configuration alone must each give a different name.
void InstanceMessageTest::socketNamesSeparateUsersDisplaysAndConfigurations() {
    const QString name =
        instanceSocketName(QStringLiteral("1000"), QStringLiteral("x11::0"), QStringLiteral("/c"));
    QCOMPARE(name, instanceSocketName(QStringLiteral("1000"), QStringLiteral("x11::0"),
                                      QStringLiteral("/c")));
    const QStringList others{
        instanceSocketName(QStringLiteral("1001"), QStringLiteral("x11::0"), QStringLiteral("/c")),
        instanceSocketName(QStringLiteral("1000"), QStringLiteral("x11::1"), QStringLiteral("/c")),
        instanceSocketName(QStringLiteral("1000"), QStringLiteral("x11::0"), QStringLiteral("/d")),
        // The parts are kept apart: moving a character from one to the next changes the name.
        instanceSocketName(QStringLiteral("1000x"), QStringLiteral("11::0"), QStringLiteral("/c")),
    };
    for (const QString& other : others) QVERIFY(other != name);
    // Every name carries the program's prefix.
    QVERIFY(name.startsWith(QStringLiteral("lumetta-")));
}

QTEST_MAIN(InstanceMessageTest)
#include "instancemessage_test.moc"
