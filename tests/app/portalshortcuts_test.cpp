/*
 * Tests PortalShortcuts against a fake desktop portal program on the session bus. The fake logs
 * each call it receives to calls.log and keeps bindings in bindings.state, both in a fresh
 * temporary folder. Each test starts FakePortal, builds a PortalShortcuts on the same bus, records
 * its four signals with a Recorder, calls start() and then compares both the signals and the
 * fake's call log. FakePortal::control drives the fake from the test side, making it activate or
 * rebind shortcuts, and returns only after the fake replies. The tests need a session bus where no
 * other portal owns the name.
 */
#include "app/desktop/portalshortcuts.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace lumetta::app;

namespace {

// Well-known bus name the fake takes and PortalShortcuts looks for; whether it is owned tells
// whether a portal runs.
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
// The log line the fake writes when the application registers its id, the first call of a normal
// start.
const QString kRegister = QStringLiteral("Register org.example.lumetta.Lumetta");
// Upper bound for every wait in these tests, in milliseconds: name release, the fake's ready line,
// its exit and each QTRY comparison.
constexpr int kWaitMs = 10000;

QDBusConnection bus() {
    return QDBusConnection::sessionBus();
}

bool portalOnBus() {
    return bus().interface()->isServiceRegistered(kPortal).value();
}

// The fake portal program on the test's private bus, with its log and remembered bindings.
class FakePortal {
public:
    explicit FakePortal(const QString& folder) : m_folder(folder) {}
    ~FakePortal() { stop(); }

    // Starts it with `options`; whether it owns the portal's name.
    bool start(const QStringList& options = {}) {
        // The name of a fake just stopped is free only once the bus has seen it go.
        if (!QTest::qWaitFor([] { return !portalOnBus(); }, kWaitMs)) return false;
        // FAKE_PORTAL names the program to run; `options` come after the log and state paths, so a
        // test can switch off interfaces or refuse sessions.
        m_process.start(
            FAKE_PORTAL,
            QStringList{"--log", m_folder + "/calls.log", "--state", m_folder + "/bindings.state"}
                << options);
        // The fake writes a line once it is set up; if no output comes within kWaitMs, start fails
        // and the fake's error output is printed to explain why.
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(kWaitMs)) {
                qWarning("fake portal: %s", m_process.readAllStandardError().constData());
                return false;
            }
        // Any first line other than "ready" counts as failure to own the portal name.
        return m_process.readLine() == "ready\n";
    }

    void stop() {
        // A test's own stop() followed by the destructor's makes the second call do nothing.
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        // Waiting for the exit lets the next start() find the name released sooner, though start()
        // still checks the bus itself.
        m_process.waitForFinished(kWaitMs);
    }

    QStringList log() const {
        QFile file(m_folder + "/calls.log");
        // With no log file, as when the fake never ran, the log is an empty list rather than a
        // failure.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        // One entry per log line, empty lines dropped, in the order the fake received the calls.
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Calls a method of its control interface and waits for the answer, so that whatever it
    // sent before has reached this process.
    void control(const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kPortal, "/org/freedesktop/portal/desktop", "org.example.lumetta.FakePortal", method);
        call.setArguments(arguments);
        const QDBusMessage reply = bus().call(call);
        // A failed call fails the current test with the bus's error text.
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }

private:
    QString m_folder;
    QProcess m_process;
};

// What one PortalShortcuts said.
struct Recorder {
    // The spies are connected before start() is called, so no early signal is lost.
    explicit Recorder(PortalShortcuts& shortcuts)
        : bound(&shortcuts, &PortalShortcuts::bound),
          unavailable(&shortcuts, &PortalShortcuts::unavailable),
          typeset(&shortcuts, &PortalShortcuts::typesetClipboardRequested),
          toggle(&shortcuts, &PortalShortcuts::toggleWindowRequested) {}
    QSignalSpy bound;
    QSignalSpy unavailable;
    QSignalSpy typeset;
    QSignalSpy toggle;
};

// The first two arguments of the bound signal at index `at`: in these tests the typeset-clipboard
// key, then the toggle-window key.
QStringList keys(const QSignalSpy& bound, int at) {
    return {bound.at(at).at(0).toString(), bound.at(at).at(1).toString()};
}

}  // namespace

class PortalShortcutsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void bindsBothShortcutsWithTheirPreferredKeys();
    void aRememberedBindingIsNotAskedForAgain();
    void activationsReachTheirRequestsInTheirSessionOnly();
    void keysTheUserChangesAreToldAgain();
    void withoutASessionNothingIsRequested_data();
    void withoutASessionNothingIsRequested();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

void PortalShortcutsTest::initTestCase() {
    // No session bus is a failure, not a skip, since no test here can run without one.
    QVERIFY2(bus().isConnected(), "no session bus: run under dbus-run-session");
    if (portalOnBus())
        QSKIP("a desktop portal already runs on this bus; run under dbus-run-session");
}

void PortalShortcutsTest::init() {
    // A fresh folder before every test function and data row keeps each one's log and remembered
    // bindings apart.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void PortalShortcutsTest::bindsBothShortcutsWithTheirPreferredKeys() {
    FakePortal portal(m_folder->path());
    QVERIFY(portal.start());
    auto shortcuts = std::make_unique<PortalShortcuts>(bus());
    Recorder said(*shortcuts);
    shortcuts->start();
    QTRY_COMPARE_WITH_TIMEOUT(said.bound.count(), 1, kWaitMs);
    // The portal was asked for ALT+q and SHIFT+F12, and bound reports them once as Alt+Q and
    // Shift+F12.
    QCOMPARE(keys(said.bound, 0), (QStringList{"Alt+Q", "Shift+F12"}));
    QCOMPARE(said.unavailable.count(), 0);
    QCOMPARE(portal.log(), (QStringList{kRegister, "CreateSession", "ListShortcuts",
                                        "BindShortcuts typeset-clipboard=ALT+q "
                                        "toggle-window=SHIFT+F12"}));

    // Going away closes the session: an activation afterwards reaches no one.
    shortcuts.reset();
    portal.control("Activate", {"typeset-clipboard"});
    // mid(4) skips the four calls of the start checked above; Close must be logged before the
    // activation.
    QCOMPARE(portal.log().mid(4), (QStringList{"Close", "Activate typeset-clipboard"}));
}

void PortalShortcutsTest::aRememberedBindingIsNotAskedForAgain() {
    FakePortal portal(m_folder->path());
    QVERIFY(portal.start());
    {
        PortalShortcuts first(bus());
        Recorder said(first);
        first.start();
        QTRY_COMPARE_WITH_TIMEOUT(said.bound.count(), 1, kWaitMs);
    }
    // The desktop restarts; it remembers the binding, and the next start finds it.
    portal.stop();
    QVERIFY(portal.start());
    // The log is kept across the restart, so only entries after this count belong to the second
    // start.
    const int before = portal.log().size();
    PortalShortcuts second(bus());
    Recorder said(second);
    second.start();
    QTRY_COMPARE_WITH_TIMEOUT(said.bound.count(), 1, kWaitMs);
    QCOMPARE(keys(said.bound, 0), (QStringList{"Alt+Q", "Shift+F12"}));
    // No BindShortcuts this time: ListShortcuts found the remembered bindings, and bound still
    // carries the same keys.
    QCOMPARE(portal.log().mid(before), (QStringList{kRegister, "CreateSession", "ListShortcuts"}));
}

void PortalShortcutsTest::activationsReachTheirRequestsInTheirSessionOnly() {
    FakePortal portal(m_folder->path());
    QVERIFY(portal.start());
    // Two sessions on one connection: the portal's signals reach both objects.
    PortalShortcuts first(bus());
    PortalShortcuts second(bus());
    Recorder firstSaid(first);
    Recorder secondSaid(second);
    first.start();
    QTRY_COMPARE_WITH_TIMEOUT(firstSaid.bound.count(), 1, kWaitMs);
    // A connection registers once; the second one's refusal is no reason to give up.
    second.start();
    QTRY_COMPARE_WITH_TIMEOUT(secondSaid.bound.count(), 1, kWaitMs);
    // The refused registration does not make the second object report itself unavailable.
    QCOMPARE(secondSaid.unavailable.count(), 0);

    struct Step {
        const char* id;
        int typeset;  // the requests each object has made after the step
        int toggle;
    };
    // Both objects see every activation signal, yet each counts only its own session's: after the
    // first step each has one typeset request, not two. The unknown id changes nothing, and the
    // fourth step brings typeset to 2 in both.
    for (const Step& step : {Step{"typeset-clipboard", 1, 0}, Step{"toggle-window", 1, 1},
                             Step{"some-other-id", 1, 1}, Step{"typeset-clipboard", 2, 1}}) {
        portal.control("Activate", {QString::fromLatin1(step.id)});
        // Delivers the queued signals before counts that should stay unchanged are compared, since
        // such QTRY checks pass at once.
        QCoreApplication::processEvents();
        for (Recorder* said : {&firstSaid, &secondSaid}) {
            QTRY_COMPARE_WITH_TIMEOUT(said->typeset.count(), step.typeset, kWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(said->toggle.count(), step.toggle, kWaitMs);
        }
    }
}

void PortalShortcutsTest::keysTheUserChangesAreToldAgain() {
    FakePortal portal(m_folder->path());
    QVERIFY(portal.start());
    PortalShortcuts shortcuts(bus());
    Recorder said(shortcuts);
    shortcuts.start();
    QTRY_COMPARE_WITH_TIMEOUT(said.bound.count(), 1, kWaitMs);

    struct Step {
        const char* id;
        const char* keys;
        QStringList told;
    };
    // Each rebind reports both keys again: moving toggle-window to Ctrl+F11 gives Alt+Q and
    // Ctrl+F11, and clearing typeset-clipboard gives an empty first key with Ctrl+F11 kept.
    const QList<Step> steps = {{"toggle-window", "Ctrl+F11", {"Alt+Q", "Ctrl+F11"}},
                               {"typeset-clipboard", "", {"", "Ctrl+F11"}}};
    for (const Step& step : steps) {
        // Index of the bound signal this rebind should add.
        const int before = said.bound.count();
        portal.control("Rebind", {QString::fromLatin1(step.id), QString::fromLatin1(step.keys)});
        QTRY_COMPARE_WITH_TIMEOUT(said.bound.count(), before + 1, kWaitMs);
        QCOMPARE(keys(said.bound, before), step.told);
    }
}

void PortalShortcutsTest::withoutASessionNothingIsRequested_data() {
    // calls is the log the fake must hold after start; with no portal at all no log file exists,
    // so the expected list is empty.
    QTest::addColumn<bool>("portalRuns");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("calls");
    // Without GlobalShortcuts the start ends after Register; without Registry as well nothing is
    // called; a refused session ends after CreateSession.
    QTest::newRow("no GlobalShortcuts")
        << true << QStringList{"--without-global-shortcuts"} << QStringList{kRegister};
    QTest::newRow("no GlobalShortcuts, no Registry")
        << true << QStringList{"--without-global-shortcuts", "--without-registry"} << QStringList{};
    QTest::newRow("session refused")
        << true << QStringList{"--refuse-session"} << QStringList{kRegister, "CreateSession"};
    QTest::newRow("no portal") << false << QStringList{} << QStringList{};
}

void PortalShortcutsTest::withoutASessionNothingIsRequested() {
    QFETCH(bool, portalRuns);
    QFETCH(QStringList, options);
    QFETCH(QStringList, calls);
    FakePortal portal(m_folder->path());
    if (portalRuns) QVERIFY(portal.start(options));
    PortalShortcuts shortcuts(bus());
    Recorder said(shortcuts);
    shortcuts.start();
    QTRY_COMPARE_WITH_TIMEOUT(said.unavailable.count(), 1, kWaitMs);
    // unavailable carries a non-empty reason as its first argument.
    QVERIFY(!said.unavailable.at(0).at(0).toString().isEmpty());
    QCOMPARE(portal.log(), calls);
    if (portalRuns) {
        // Activations sent after the object gave up must not become requests, so typeset and
        // toggle stay at zero.
        portal.control("Activate", {QStringLiteral("typeset-clipboard")});
        portal.control("Activate", {QStringLiteral("toggle-window")});
        QCoreApplication::processEvents();
    }
    QCOMPARE(said.bound.count(), 0);
    QCOMPARE(said.typeset.count(), 0);
    QCOMPARE(said.toggle.count(), 0);
}

// No widgets are used, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(PortalShortcutsTest)
#include "portalshortcuts_test.moc"
