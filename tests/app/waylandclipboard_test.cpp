// The data-control clipboard in a real compositor, with other real clients: wl-copy and
// wl-paste, and a selection source of the test's own for what wl-copy cannot offer (several
// types at once, a source that answers late). waylandclipboard_test.sh starts the compositor.

#include "app/clipboard/waylandclipboard.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>
#include <wayland-client.h>

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <thread>
#include <vector>

#include "app/clipboard/clipboardformats.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

using lumetta::app::kPasswordManagerHintFormat;
using lumetta::app::WaylandClipboard;

namespace {

constexpr int kTimeoutMs = 20000;

// Runs wl-copy or wl-paste while the event loop keeps going, since the clipboard under test
// may have to answer the tool; returns what it printed.
QByteArray runTool(const QString& program, const QStringList& arguments,
                   const QByteArray& input = QByteArray()) {
    QProcess process;
    // wl-copy leaves a child behind that serves the copy and keeps inherited pipes open.
    if (program == QLatin1String("wl-copy")) process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted()) qFatal("%s does not start", qPrintable(program));
    process.write(input);
    process.closeWriteChannel();
    QByteArray output;
    QObject::connect(&process, &QProcess::readyReadStandardOutput,
                     [&] { output += process.readAllStandardOutput(); });
    QSignalSpy finished(&process, &QProcess::finished);
    if (!finished.wait(kTimeoutMs)) qFatal("%s does not finish", qPrintable(program));
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return output + process.readAllStandardOutput();
}

void wlCopy(const QByteArray& text) {
    runTool(QStringLiteral("wl-copy"), {}, text);
}

QByteArray wlPaste() {
    return runTool(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
}

QByteArray fiveMegabytes() {
    QByteArray text;
    for (int line = 0; text.size() < 5 * 1024 * 1024; ++line)
        text += QByteArray::number(line) + " 排版测试的第一行，足够长的一行文字。\n";
    return text;
}

// Another program's selection, set on a connection of its own and served from a thread of its
// own: it offers several types at once, and a late one answers only once it is replaced.
class ForeignSelection {
public:
    struct Type {
        QByteArray mimeType;
        QByteArray bytes;
    };
    enum class Answer { AtOnce, WhenReplaced };

    ForeignSelection(std::vector<Type> types, Answer answer)
        : m_types(std::move(types)), m_answer(answer), m_display(wl_display_connect(nullptr)) {
        QVERIFY(m_display);
        wl_registry* registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(registry, &kRegistryListener, this);
        QVERIFY(wl_display_roundtrip(m_display) >= 0);
        wl_registry_destroy(registry);
        QVERIFY(m_seat && m_manager);
        m_device = zwlr_data_control_manager_v1_get_data_device(m_manager, m_seat);
        m_source = zwlr_data_control_manager_v1_create_data_source(m_manager);
        zwlr_data_control_source_v1_add_listener(m_source, &kSourceListener, this);
        for (const Type& type : m_types)
            zwlr_data_control_source_v1_offer(m_source, type.mimeType.constData());
        zwlr_data_control_device_v1_set_selection(m_device, m_source);
        QVERIFY(wl_display_roundtrip(m_display) >= 0);
        m_serving = std::thread([this] { serve(); });
    }

    ~ForeignSelection() {
        m_stop = true;
        if (m_serving.joinable()) m_serving.join();
        for (int fd : m_heldFds) close(fd);
        if (m_source) zwlr_data_control_source_v1_destroy(m_source);
        if (m_device) zwlr_data_control_device_v1_destroy(m_device);
        if (m_manager) zwlr_data_control_manager_v1_destroy(m_manager);
        if (m_seat) wl_seat_destroy(m_seat);
        if (m_display) wl_display_disconnect(m_display);
    }

    // Whether the compositor told the source that another selection replaced it, and a late
    // source wrote its answers.
    bool replaced() const { return m_replaced; }

private:
    static void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t) {
        auto* self = static_cast<ForeignSelection*>(data);
        if (strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat)
            self->m_seat =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        if (strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
            self->m_manager = static_cast<zwlr_data_control_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
    }
    static constexpr wl_registry_listener kRegistryListener = {
        onGlobal, [](void*, wl_registry*, uint32_t) {}};

    static void onSend(void* data, zwlr_data_control_source_v1*, const char* mimeType, int32_t fd) {
        auto* self = static_cast<ForeignSelection*>(data);
        self->m_heldFds.push_back(fd);
        self->m_heldTypes.push_back(mimeType);
        if (self->m_answer == Answer::AtOnce) self->answer();
    }
    static void onCancelled(void* data, zwlr_data_control_source_v1*) {
        auto* self = static_cast<ForeignSelection*>(data);
        self->answer();
        self->m_replaced = true;
    }
    static constexpr zwlr_data_control_source_v1_listener kSourceListener = {onSend, onCancelled};

    void answer() {
        for (size_t i = 0; i < m_heldFds.size(); ++i) {
            for (const Type& type : m_types) {
                if (type.mimeType == m_heldTypes[i]) writeAll(m_heldFds[i], type.bytes);
            }
            close(m_heldFds[i]);
        }
        m_heldFds.clear();
        m_heldTypes.clear();
    }

    static void writeAll(int fd, const QByteArray& bytes) {
        for (qsizetype written = 0; written < bytes.size();) {
            const ssize_t n = write(fd, bytes.constData() + written, bytes.size() - written);
            if (n > 0) {
                written += n;
            } else if (errno == EAGAIN) {
                pollfd writable{fd, POLLOUT, 0};
                poll(&writable, 1, 100);
            } else if (errno != EINTR) {
                return;
            }
        }
    }

    void serve() {
        // A late answer goes to a reader that is gone: EPIPE for this thread, not SIGPIPE for
        // the whole test.
        sigset_t sigpipe;
        sigemptyset(&sigpipe);
        sigaddset(&sigpipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &sigpipe, nullptr);
        while (!m_stop) {
            while (wl_display_prepare_read(m_display) != 0) wl_display_dispatch_pending(m_display);
            wl_display_flush(m_display);
            pollfd readable{wl_display_get_fd(m_display), POLLIN, 0};
            if (poll(&readable, 1, 50) > 0) {
                if (wl_display_read_events(m_display) < 0) return;
            } else {
                wl_display_cancel_read(m_display);
            }
            if (wl_display_dispatch_pending(m_display) < 0) return;
        }
    }

    const std::vector<Type> m_types;
    const Answer m_answer;
    wl_display* m_display = nullptr;
    wl_seat* m_seat = nullptr;
    zwlr_data_control_manager_v1* m_manager = nullptr;
    zwlr_data_control_device_v1* m_device = nullptr;
    zwlr_data_control_source_v1* m_source = nullptr;
    std::vector<int> m_heldFds;
    std::vector<QByteArray> m_heldTypes;
    std::atomic<bool> m_replaced = false;
    std::atomic<bool> m_stop = false;
    std::thread m_serving;
};

}  // namespace

class WaylandClipboardTest : public QObject {
    Q_OBJECT

private:
    // Waits for the next changed(), counted from the last call.
    bool changedAgain() {
        const bool changed = QTest::qWaitFor([this] { return m_changed->count() > 0; }, kTimeoutMs);
        m_changed->clear();
        return changed;
    }

    std::unique_ptr<WaylandClipboard> m_clipboard;
    std::unique_ptr<QSignalSpy> m_changed;

private slots:
    void initTestCase() {
        QVERIFY(WaylandClipboard::compositorOffersDataControl());
        m_clipboard = WaylandClipboard::connect();
        QVERIFY(m_clipboard);
        m_changed = std::make_unique<QSignalSpy>(m_clipboard.get(), &WaylandClipboard::changed);
        // The selection at start, whatever it is, is read once; a known one follows it.
        wlCopy("start");
        QVERIFY(QTest::qWaitFor([this] { return m_clipboard->text() == "start"; }, kTimeoutMs));
        m_changed->clear();
    }

    void anotherProgramsCopy_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("multi-line") << QByteArray("第一段文字。\n第二段文字，\tand ASCII.\n\n");
        QTest::newRow("5 MB") << fiveMegabytes();
    }

    // Also the same text copied again is a copy, which the program must hear of.
    void anotherProgramsCopy() {
        QFETCH(QByteArray, text);
        for (int copy = 1; copy <= 2; ++copy) {
            wlCopy(text);
            QVERIFY2(changedAgain(), qPrintable(QStringLiteral("copy %1").arg(copy)));
            QCOMPARE(m_clipboard->text().toUtf8(), text);
            QVERIFY(!m_clipboard->holdsOwnText());
            QVERIFY(!m_clipboard->holdsSecret());
        }
    }

    void ownText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("multi-line") << QByteArray("排版结果，\n第二行。\n");
        QTest::newRow("5 MB") << fiveMegabytes();
    }

    void ownText() {
        QFETCH(QByteArray, text);
        m_clipboard->putOwnText(QString::fromUtf8(text));
        QCOMPARE(m_clipboard->text().toUtf8(), text);
        QVERIFY(m_clipboard->holdsOwnText());
        // The compositor tells of the program's own selection too; it is read back intact.
        QVERIFY(changedAgain());
        QCOMPARE(m_clipboard->text().toUtf8(), text);
        QVERIFY(m_clipboard->holdsOwnText());
        QCOMPARE(wlPaste(), text);

        wlCopy("another program's copy");
        QVERIFY(changedAgain());
        QVERIFY(!m_clipboard->holdsOwnText());
        QCOMPARE(m_clipboard->text(), QStringLiteral("another program's copy"));
    }

    void passwordManagerHint_data() {
        QTest::addColumn<QByteArray>("hint");
        QTest::addColumn<bool>("secret");
        QTest::newRow("secret") << QByteArray("secret") << true;
        QTest::newRow("secret with a line feed") << QByteArray("secret\n") << true;
        QTest::newRow("another value") << QByteArray("public") << false;
    }

    void passwordManagerHint() {
        QFETCH(QByteArray, hint);
        QFETCH(bool, secret);
        const QByteArray password = "hunter2\nsecond line";
        ForeignSelection selection(
            {{"text/plain;charset=utf-8", password}, {kPasswordManagerHintFormat.toUtf8(), hint}},
            ForeignSelection::Answer::AtOnce);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(changedAgain());
        QCOMPARE(m_clipboard->holdsSecret(), secret);
        QCOMPARE(m_clipboard->text().toUtf8(), secret ? QByteArray() : password);
        QVERIFY(!m_clipboard->holdsOwnText());

        wlCopy("after the password");
        QVERIFY(changedAgain());
        QVERIFY(!m_clipboard->holdsSecret());
        QCOMPARE(m_clipboard->text(), QStringLiteral("after the password"));
    }

    // A selection still being read when the next one comes is dropped, even when its source
    // answers after all.
    void newerSelectionWins() {
        ForeignSelection late({{"text/plain;charset=utf-8", "the replaced selection"}},
                              ForeignSelection::Answer::WhenReplaced);
        QVERIFY(!QTest::currentTestFailed());
        wlCopy("the newer selection");
        QVERIFY(QTest::qWaitFor([&] { return late.replaced(); }, kTimeoutMs));
        QVERIFY(QTest::qWaitFor([this] { return m_changed->count() > 0; }, kTimeoutMs));
        // Time for a wrongly kept read of the late answer to arrive as well.
        QTest::qWait(500);
        QCOMPARE(m_changed->count(), 1);
        m_changed->clear();
        QCOMPARE(m_clipboard->text(), QStringLiteral("the newer selection"));
    }

    void clearedSelection() {
        runTool(QStringLiteral("wl-copy"), {QStringLiteral("--clear")});
        QVERIFY(changedAgain());
        QCOMPARE(m_clipboard->text(), QString());
        QVERIFY(!m_clipboard->holdsOwnText());
        QVERIFY(!m_clipboard->holdsSecret());
    }

    // Last: it ends the compositor.
    void compositorGoesAway() {
        const qint64 compositor = qEnvironmentVariableIntValue("LUMETTA_TEST_COMPOSITOR_PID");
        if (compositor <= 0) QSKIP("LUMETTA_TEST_COMPOSITOR_PID does not name the compositor");
        wlCopy("the last copy");
        QVERIFY(changedAgain());

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("connection to the Wayland compositor is lost"));
        QCOMPARE(kill(pid_t(compositor), SIGTERM), 0);
        QVERIFY(QTest::qWaitFor([&] { return kill(pid_t(compositor), 0) != 0; }, kTimeoutMs));
        // Time for the connection's end to reach the clipboard's event handling.
        QTest::qWait(500);
        QCOMPARE(m_clipboard->text(), QStringLiteral("the last copy"));
        QCOMPARE(m_changed->count(), 0);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot go onto the clipboard"));
        m_clipboard->putOwnText(QStringLiteral("nowhere to go"));
        QCOMPARE(m_clipboard->text(), QStringLiteral("the last copy"));

        QVERIFY(!WaylandClipboard::compositorOffersDataControl());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no connection to the Wayland"));
        QVERIFY(!WaylandClipboard::connect());
    }
};

QTEST_GUILESS_MAIN(WaylandClipboardTest)
#include "waylandclipboard_test.moc"
