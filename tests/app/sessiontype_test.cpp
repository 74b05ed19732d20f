/*
 * Checks that the session detection and the platform choice follow the environment. Each table row
 * sets four environment variables through apply. It then expects an answer from isWaylandSession
 * and a final state of QT_QPA_PLATFORM after choosePlatformForSession. QTEST_APPLESS_MAIN builds
 * no application object, so both functions run before any Qt platform is loaded.
 */
#include "app/desktop/sessiontype.h"

#include <QtTest>

using namespace lumetta::app;

namespace {

// The environment variables that decide the session and the platform, set (a value) or unset
// (a null QByteArray).
struct Environment {
    QByteArray sessionType, waylandDisplay, display, platform;
};

// A null value unsets the variable rather than setting it to an empty string, so a row can tell
// "unset" apart from "set to nothing".
void put(const char* name, const QByteArray& value) {
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

void apply(const Environment& e) {
    put("XDG_SESSION_TYPE", e.sessionType);
    put("WAYLAND_DISPLAY", e.waylandDisplay);
    put("DISPLAY", e.display);
    put("QT_QPA_PLATFORM", e.platform);
}

}  // namespace

class SessionTypeTest : public QObject {
    Q_OBJECT
private slots:
    void platformFollowsTheSession_data();
    void platformFollowsTheSession();
};

void SessionTypeTest::platformFollowsTheSession_data() {
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("chosenPlatform");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<QByteArray>("platform");
    // A default-built QByteArray is null, so in every column this stands for an unset variable.
    const QByteArray unset;
    // No compositor answers on this name, so it offers no data-control protocol either.
    const QByteArray absent = "lumetta-test-no-such-compositor";
    // An x11 session is not Wayland, and with no platform chosen QT_QPA_PLATFORM stays unset.
    QTest::newRow("x11 session") << QByteArray("x11") << unset << QByteArray(":1") << unset << false
                                 << unset;
    QTest::newRow("wayland without data control, xwayland there")
        << QByteArray("wayland") << absent << QByteArray(":1") << unset << true
        << QByteArray("xcb");
    // With XDG_SESSION_TYPE unset, WAYLAND_DISPLAY alone still makes the session count as Wayland,
    // and since DISPLAY is set the platform becomes xcb.
    QTest::newRow("wayland display alone counts")
        << unset << absent << QByteArray(":1") << unset << true << QByteArray("xcb");
    QTest::newRow("the user's platform is kept")
        << QByteArray("wayland") << absent << QByteArray(":1") << QByteArray("wayland") << true
        << QByteArray("wayland");
    // Without DISPLAY the variable is left unset, even in a Wayland session.
    QTest::newRow("no xwayland to go to")
        << QByteArray("wayland") << absent << unset << unset << true << unset;
}

void SessionTypeTest::platformFollowsTheSession() {
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, chosenPlatform);
    QFETCH(bool, wayland);
    QFETCH(QByteArray, platform);
    apply({sessionType, waylandDisplay, display, chosenPlatform});
    QCOMPARE(isWaylandSession(), wayland);
    choosePlatformForSession();
    // Checked on its own because qgetenv returns an empty array for an unset variable too, so only
    // this line tells unset from set-but-empty.
    QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), !platform.isNull());
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platform.isNull() ? QByteArray() : platform);
}

QTEST_APPLESS_MAIN(SessionTypeTest)
#include "sessiontype_test.moc"
