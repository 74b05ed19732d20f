/*
 * Tests the client side of the single-instance handover over a Unix-domain socket. FakeInstance
 * listens at a temporary path on its own thread. It records the request up to the first newline,
 * writes back a canned reply and hangs up. handOver's result is then compared with what that reply
 * should mean. A missing path, an empty path and a bound socket that nobody listens on must each
 * make handOver return no value, rather than Failed.
 */
#include "app/desktop/singleinstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <thread>

using namespace lumetta::app;

namespace {

// A socket bound at `path`; listening when asked, else as a crashed instance leaves it.
int boundSocket(const QString& path, bool listening) {
    // No error check here: a failed socket() makes bind fail below, which ends the test through
    // qFatal.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = path.toLocal8Bit();
    // The +1 also copies the terminating zero that constData provides after the path bytes.
    std::memcpy(address.sun_path, name.constData(), name.size() + 1);
    // A socket that is bound but never listened on refuses connections, as one left behind by a
    // crashed instance does.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (listening && ::listen(fd, 1) != 0))
        qFatal("cannot make the socket %s: %s", name.constData(), std::strerror(errno));
    return fd;
}

// The other side of one connection: reads the request line, answers `reply` and hangs up.
class FakeInstance {
public:
    FakeInstance(const QString& path, QByteArray reply)
        : m_listening(boundSocket(path, true)), m_thread([this, reply = std::move(reply)] {
              // accept blocks until handOver connects, and only this one connection is served.
              const int connection = ::accept(m_listening, nullptr, nullptr);
              char byte = 0;
              while (::read(connection, &byte, 1) == 1) {
                  m_received += byte;
                  // Reads a byte at a time and stops at the newline, so nothing past the request
                  // line is consumed.
                  if (byte == '\n') break;
              }
              // An empty reply means closing the connection without answering.
              if (!reply.isEmpty() && ::write(connection, reply.constData(), reply.size()) < 0)
                  qWarning("the fake instance could not answer: %s", std::strerror(errno));
              ::close(connection);
          }) {}
    ~FakeInstance() {
        // The thread is still joinable only if received was never called. Joining before closing
        // keeps the thread from using a closed descriptor.
        if (m_thread.joinable()) m_thread.join();
        ::close(m_listening);
    }
    QByteArray received() {
        // The join waits until the connection is done, so m_received holds the whole request line.
        m_thread.join();
        return m_received;
    }

private:
    int m_listening;
    QByteArray m_received;
    std::thread m_thread;
};

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void handOverTellsWhatTheInstanceAnswered_data();
    void handOverTellsWhatTheInstanceAnswered();
    void handOverFindsNoInstance();
};

void SingleInstanceTest::handOverTellsWhatTheInstanceAnswered_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("taken") << QByteArray("ok\n") << true;
    QTest::newRow("hung up") << QByteArray() << false;
    QTest::newRow("another answer") << QByteArray("no\n") << false;
    // "ok" without its newline counts as not delivered: only the whole line "ok\n" means the
    // instance took the message.
    QTest::newRow("an answer cut short") << QByteArray("ok") << false;
}

void SingleInstanceTest::handOverTellsWhatTheInstanceAnswered() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, delivered);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("instance.socket"));
    FakeInstance instance(path, reply);
    const InstanceMessage message{InstanceAction::Open, QStringLiteral("/home/me/一个 文件.txt"),
                                  QStringLiteral("token")};
    // handOver runs on the test thread while the fake instance serves it on its own thread.
    const std::optional<SingleInstance::Start> start = SingleInstance(path).handOver(message);
    // A path with a space and non-ASCII characters must arrive exactly as serialiseInstanceMessage
    // writes it.
    QCOMPARE(instance.received(), serialiseInstanceMessage(message));
    QVERIFY(start.has_value());
    QCOMPARE(*start, delivered ? SingleInstance::Start::Delivered : SingleInstance::Start::Failed);
}

void SingleInstanceTest::handOverFindsNoInstance() {
    const QTemporaryDir folder;
    const InstanceMessage message{InstanceAction::TypesetClipboard, {}, {}};
    // No socket at all, and no socket path.
    QCOMPARE(SingleInstance(folder.filePath(QStringLiteral("none.socket"))).handOver(message),
             std::nullopt);
    // An empty socket path gives no value, the same as a path with no socket behind it.
    QCOMPARE(SingleInstance(QString()).handOver(message), std::nullopt);
    // The socket of a crashed instance: nobody listens on it.
    const QString stale = folder.filePath(QStringLiteral("stale.socket"));
    // The descriptor stays open during the call, so the path is still bound but not listening.
    const int fd = boundSocket(stale, false);
    QCOMPARE(SingleInstance(stale).handOver(message), std::nullopt);
    ::close(fd);
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "singleinstance_test.moc"
