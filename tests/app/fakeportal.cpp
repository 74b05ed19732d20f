// A desktop portal of our own for tests: GlobalShortcuts (and the host Registry) on a private
// session bus, answering through Request objects the way a real portal does, remembering
// bindings like a desktop does, and driven by the test through a control interface.
//
//   fakeportal --log FILE --state FILE [--refuse-session] [--without-global-shortcuts]
//              [--without-registry] [--status-notifier-watcher]
//
// It uses the bus in DBUS_SESSION_BUS_ADDRESS (e.g. under `dbus-run-session`), owns
// org.freedesktop.portal.Desktop at /org/freedesktop/portal/desktop, prints "ready" on stdout
// once it does and runs until it is stopped.
//   --log FILE                  one line per call: "Register APP_ID", "CreateSession",
//                               "ListShortcuts", "BindShortcuts ID=PREFERRED_TRIGGER ...",
//                               "Close", "Activate ID", "Rebind ID DESCRIPTION", and for a
//                               registered tray item "item SERVICE"; a call of the wrong form
//                               is logged as "malformed METHOD(SIGNATURE)"
//   --state FILE                the bindings, kept across runs (one "ID<TAB>KEYS" a line): a
//                               later session finds them in ListShortcuts
//   --refuse-session            CreateSession answers with response 2
//   --without-global-shortcuts  no GlobalShortcuts interface at all
//   --without-registry          no org.freedesktop.host.portal.Registry
//   --status-notifier-watcher   also owns org.kde.StatusNotifierWatcher at
//                               /StatusNotifierWatcher, with a tray host always present
//
// Control, on the same object, interface org.example.lumetta.FakePortal:
//   Activate(s id)               Activated and Deactivated of `id` on every open session
//   Rebind(s id, s keys)         the user gives `id` other keys (empty: none); ShortcutsChanged
//                                on every open session
// e.g. (one line)
//   dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop
//     /org/freedesktop/portal/desktop org.example.lumetta.FakePortal.Activate
//     string:typeset-clipboard

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <functional>

#include "app/desktop/portalshortcutlist.h"
#include "fakestatusnotifierwatcher.h"

using namespace lumetta::app;

namespace {

// The bus name and object path the portal answers on. Request and session handles are built
// beneath kPath, and the SubPath registration sends those paths to the same object.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kGlobalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRegistry = QStringLiteral("org.freedesktop.host.portal.Registry");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");
const QString kControl = QStringLiteral("org.example.lumetta.FakePortal");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Filled by parseOptions. globalShortcuts and registry stay true unless their --without flag is
// given. They decide which methods handleMessage offers and which version properties getProperty
// answers.
struct Options {
    QString logPath;
    QString statePath;
    bool refuseSession = false;
    bool globalShortcuts = true;
    bool registry = true;
    bool statusNotifierWatcher = false;
};

// "ALT+q" → "Alt+Q": how a desktop shows the keys it bound from a preferred trigger.
QString keysFromTrigger(const QString& trigger) {
    // Only these five upper-case names are renamed, and the lookup is case-sensitive. Any other
    // part of one character is upper-cased and a longer part is kept. So "CTRL+SHIFT+F5" gives
    // "Ctrl+Shift+F5" and "alt+q" gives "alt+Q".
    static const QMap<QString, QString> modifiers = {
        {"CTRL", "Ctrl"}, {"ALT", "Alt"}, {"SHIFT", "Shift"}, {"LOGO", "Meta"}, {"NUM", "Num"}};
    // Empty parts are dropped, so "ALT++q" gives "Alt+Q" and an empty trigger gives an empty
    // string.
    QStringList parts = trigger.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = modifiers.value(part, part.size() == 1 ? part.toUpper() : part);
    return parts.join(QLatin1Char('+'));
}

// The part of request and session paths that names the caller: ":1.42" → "1_42".
QString senderElement(const QString& uniqueName) {
    // Drops the leading colon and turns dots into underscores, so the name can stand as one
    // element of an object path. The copy leaves the argument untouched.
    return QString(uniqueName).remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
}

// Serves kPath and every path below it from handleMessage rather than through exported objects, so
// session paths made at run time need no registration. m_keys, m_sessions and m_callers carry the
// state from one call to the next.
class FakePortal : public QDBusVirtualObject {
public:
    // The log is opened for appending, so runs sharing one file add to it. The remembered bindings
    // are loaded before any call can arrive.
    FakePortal(const Options& options, QDBusConnection bus)
        : m_options(options), m_bus(std::move(bus)), m_log(options.logPath) {
        if (!m_log.open(QIODevice::Append | QIODevice::Text)) qFatal("cannot open the log");
        loadState();
    }

    // Flushed after each line, so a test reading the file while the portal runs sees each call as
    // soon as it is handled.
    void log(const QString& line) {
        m_log.write(line.toUtf8() + '\n');
        m_log.flush();
    }

    // Only kPath is described; session paths get an empty string. The GlobalShortcuts part is left
    // out when that interface is off, and the Registry is never described.
    QString introspect(const QString& path) const override {
        if (path != kPath) return {};
        QString xml = QStringLiteral(
            "<interface name=\"org.example.lumetta.FakePortal\">"
            "<method name=\"Activate\"><arg name=\"id\" type=\"s\" direction=\"in\"/></method>"
            "<method name=\"Rebind\"><arg name=\"id\" type=\"s\" direction=\"in\"/>"
            "<arg name=\"keys\" type=\"s\" direction=\"in\"/></method></interface>");
        if (m_options.globalShortcuts)
            xml += QStringLiteral(
                "<interface name=\"org.freedesktop.portal.GlobalShortcuts\">"
                "<property name=\"version\" type=\"u\" access=\"read\"/></interface>");
        return xml;
    }

    // Returns true for every message, so each one is answered from here. Off kPath, only
    // Session.Close on a path still in m_sessions is accepted; anything else gets UnknownObject.
    bool handleMessage(const QDBusMessage& call, const QDBusConnection&) override {
        // For example "org.freedesktop.portal.GlobalShortcuts.CreateSession". A call with no
        // interface becomes ".CreateSession" and matches no table entry.
        const QString method = call.interface() + QLatin1Char('.') + call.member();
        if (call.path() != kPath) {
            if (m_sessions.contains(call.path()) && method == kSession + ".Close")
                closeSession(call);
            else
                refuse(call, "org.freedesktop.DBus.Error.UnknownObject", "no such object");
            return true;
        }
        using Handler = std::function<void(const QDBusMessage&)>;
        // signature must match the call's signature exactly. offered false makes the method look
        // absent, which is how the --without options remove an interface.
        struct Method {
            QString signature;
            bool offered;
            Handler handler;
        };
        const QMap<QString, Method> methods = {
            {kProperties + ".Get", {"ss", true, [this](auto& c) { getProperty(c); }}},
            {"org.freedesktop.DBus.Introspectable.Introspect",
             {"", true,
              [this](auto& c) {
                  m_bus.send(c.createReply("<node>" + introspect(kPath) + "</node>"));
              }}},
            {kRegistry + ".Register",
             {"sa{sv}", m_options.registry, [this](auto& c) { registerApplication(c); }}},
            {kGlobalShortcuts + ".CreateSession",
             {"a{sv}", m_options.globalShortcuts, [this](auto& c) { createSession(c); }}},
            {kGlobalShortcuts + ".ListShortcuts",
             {"oa{sv}", m_options.globalShortcuts, [this](auto& c) { listShortcuts(c); }}},
            {kGlobalShortcuts + ".BindShortcuts",
             {"oa(sa{sv})sa{sv}", m_options.globalShortcuts,
              [this](auto& c) { bindShortcuts(c); }}},
            {kControl + ".Activate", {"s", true, [this](auto& c) { activate(c); }}},
            {kControl + ".Rebind", {"ss", true, [this](auto& c) { rebind(c); }}},
        };
        const auto found = methods.constFind(method);
        // An unknown or switched-off method is refused without logging. A known method with other
        // arguments is logged first, e.g. "malformed BindShortcuts(oa(sa{sv})a{sv})", so a test
        // can see the form the client used.
        if (found == methods.constEnd() || !found->offered) {
            refuse(call, "org.freedesktop.DBus.Error.UnknownMethod", "no method " + method);
        } else if (call.signature() != found->signature) {
            log(QStringLiteral("malformed %1(%2)").arg(call.member(), call.signature()));
            refuse(call, "org.freedesktop.DBus.Error.InvalidArgs", "expected " + found->signature);
        } else {
            found->handler(call);
        }
        return true;
    }

private:
    void refuse(const QDBusMessage& call, const QString& error, const QString& text) {
        m_bus.send(call.createErrorReply(error, text));
    }

    // The signature check guarantees both arguments. version is answered, always as 1 in a
    // variant, only on an interface that is turned on.
    void getProperty(const QDBusMessage& call) {
        const QString interface = call.arguments().at(0).toString();
        const QString name = call.arguments().at(1).toString();
        if (name == QLatin1String("version") &&
            ((interface == kGlobalShortcuts && m_options.globalShortcuts) ||
             (interface == kRegistry && m_options.registry))) {
            m_bus.send(call.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
            return;
        }
        refuse(call, "org.freedesktop.DBus.Error.UnknownProperty",
               "no property " + interface + "." + name);
    }

    // Like the real registry: once per connection, and only before any other portal call.
    void registerApplication(const QDBusMessage& call) {
        // Logged before the check, so a refused Register also shows in the log.
        log("Register " + call.arguments().at(0).toString());
        // Each registering connection and each one calling CreateSession enters m_callers and
        // never leaves. A second Register, or one after CreateSession, is therefore refused.
        if (m_callers.contains(call.service())) {
            refuse(call, "org.freedesktop.portal.Error.Failed", "already registered or in use");
            return;
        }
        m_callers.insert(call.service());
        m_bus.send(call.createReply());
    }

    // Replies with the request's handle, then answers on it: the order a real portal keeps.
    void answer(const QDBusMessage& call, const QVariantMap& options, uint response,
                const QVariantMap& results) {
        // made counts over the whole process and advances on every answer, even when a token is
        // given. So a tokenless request from ":1.42", answered third, gets
        // ".../request/1_42/fake3".
        static int made = 0;
        const QString token =
            options.value("handle_token", QStringLiteral("fake%1").arg(++made)).toString();
        const QString handle =
            QStringLiteral("%1/request/%2/%3").arg(kPath, senderElement(call.service()), token);
        m_bus.send(call.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
        // Targeted at the caller alone, from the request path, with response 0 on success or 2 for
        // a refused session, and the results map.
        QDBusMessage signal =
            QDBusMessage::createTargetedSignal(call.service(), handle, kRequest, "Response");
        signal << response << results;
        m_bus.send(signal);
    }

    // Every method using this ends in an a{sv} argument, and the signature has already been
    // checked, so the last argument is that map.
    static QVariantMap optionsOf(const QDBusMessage& call) {
        return qdbus_cast<QVariantMap>(call.arguments().constLast());
    }

    // The session named by the call's first argument, when the caller owns it.
    bool ownsSession(const QDBusMessage& call) {
        // A path not in m_sessions yields a default string that matches no unique name. An unknown
        // session and another connection's session are both refused as InvalidArgument.
        const QString path = call.arguments().at(0).value<QDBusObjectPath>().path();
        if (m_sessions.value(path) == call.service()) return true;
        refuse(call, "org.freedesktop.portal.Error.InvalidArgument", "no such session " + path);
        return false;
    }

    // The caller enters m_callers even when the session is refused, so a later Register from it
    // fails.
    void createSession(const QDBusMessage& call) {
        log("CreateSession");
        m_callers.insert(call.service());
        const QVariantMap options = optionsOf(call);
        if (m_options.refuseSession) {
            answer(call, options, 2, {});
            return;
        }
        // For example ":1.42" with token "s1" gives ".../session/1_42/s1". A token reused by the
        // same caller gives the same path, and the entry is replaced.
        const QString path = QStringLiteral("%1/session/%2/%3")
                                 .arg(kPath, senderElement(call.service()),
                                      options.value("session_handle_token").toString());
        m_sessions.insert(path, call.service());
        // Only an accepted session is recorded and handed back; with --refuse-session, m_sessions
        // stays unchanged.
        answer(call, options, 0, {{"session_handle", path}});
    }

    void listShortcuts(const QDBusMessage& call) {
        log("ListShortcuts");
        if (!ownsSession(call)) return;
        // m_keys is shared by all sessions and loaded from the state file. The list therefore
        // holds every remembered binding, including those bound in earlier runs or by other
        // sessions.
        answer(call, optionsOf(call), 0, {{"shortcuts", QVariant::fromValue(boundShortcuts())}});
    }

    void bindShortcuts(const QDBusMessage& call) {
        if (!ownsSession(call)) return;
        const auto asked = portalShortcutListFrom(call.arguments().at(1));
        if (!asked) {
            refuse(call, "org.freedesktop.DBus.Error.InvalidArgs", "unreadable shortcuts");
            return;
        }
        QStringList line{"BindShortcuts"};
        for (const PortalShortcut& shortcut : *asked) {
            // A shortcut without preferred_trigger reads as an empty string. It is logged as "ID="
            // and, if new, bound to no keys.
            const QString trigger = shortcut.properties.value("preferred_trigger").toString();
            // E.g. ids a with "ALT+q" and b with none log "BindShortcuts a=ALT+q b=".
            line << shortcut.id + "=" + trigger;
            // A binding the desktop already has keeps the user's keys.
            if (!m_keys.contains(shortcut.id)) m_keys.insert(shortcut.id, keysFromTrigger(trigger));
        }
        log(line.join(QLatin1Char(' ')));
        // Saved on every bind, so the file always matches m_keys when the reply goes out.
        saveState();
        PortalShortcutList bound;
        // Only the shortcuts asked for, in the order asked. Each carries its stored description,
        // which for a known id is the user's earlier keys, not this trigger.
        for (const PortalShortcut& shortcut : *asked) bound << described(shortcut.id);
        answer(call, optionsOf(call), 0, {{"shortcuts", QVariant::fromValue(bound)}});
    }

    // Reached only for a path in m_sessions. Afterwards Activate and Rebind skip it, and a second
    // Close gets UnknownObject.
    void closeSession(const QDBusMessage& call) {
        log("Close");
        m_sessions.remove(call.path());
        m_bus.send(call.createReply());
    }

    void activate(const QDBusMessage& call) {
        const QString id = call.arguments().at(0).toString();
        log("Activate " + id);
        // One timestamp is shared by both signals on every session.
        const auto now = quint64(QDateTime::currentMSecsSinceEpoch());
        // Each open session gets an Activated then a Deactivated, even if it never bound the id.
        // The signals go to the session's owner, with the session handle first. With no session
        // open, only the log line and the reply happen.
        for (auto session = m_sessions.cbegin(); session != m_sessions.cend(); ++session) {
            for (const char* name : {"Activated", "Deactivated"}) {
                QDBusMessage signal = QDBusMessage::createTargetedSignal(
                    session.value(), kPath, kGlobalShortcuts, QLatin1String(name));
                signal << QVariant::fromValue(QDBusObjectPath(session.key())) << id << now
                       << QVariantMap();
                m_bus.send(signal);
            }
        }
        m_bus.send(call.createReply());
    }

    // Any id is accepted, even one never bound, which then appears in later ListShortcuts. Empty
    // keys are stored as a binding with no keys, not removed.
    void rebind(const QDBusMessage& call) {
        const QString id = call.arguments().at(0).toString();
        const QString keys = call.arguments().at(1).toString();
        log(QStringLiteral("Rebind %1 %2").arg(id, keys));
        m_keys.insert(id, keys);
        saveState();
        for (auto session = m_sessions.cbegin(); session != m_sessions.cend(); ++session) {
            QDBusMessage signal = QDBusMessage::createTargetedSignal(
                session.value(), kPath, kGlobalShortcuts, "ShortcutsChanged");
            // Each session receives the whole list from m_keys, not only the changed shortcut.
            signal << QVariant::fromValue(QDBusObjectPath(session.key()))
                   << QVariant::fromValue(boundShortcuts());
            m_bus.send(signal);
        }
        m_bus.send(call.createReply());
    }

    PortalShortcut described(const QString& id) const {
        return {id, {{"trigger_description", m_keys.value(id)}}};
    }

    // Ordered by id, since m_keys is a QMap. An id missing from m_keys would get an empty
    // description from described.
    PortalShortcutList boundShortcuts() const {
        PortalShortcutList list;
        for (const QString& id : m_keys.keys()) list << described(id);
        return list;
    }

    // A missing or unreadable file leaves no bindings. Lines with no tab, or starting with one,
    // are skipped, and only the first tab splits. A later line for the same id replaces an earlier
    // one.
    void loadState() {
        QFile file(m_options.statePath);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
        QTextStream in(&file);
        for (QString line; in.readLineInto(&line);) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            if (tab > 0) m_keys.insert(line.left(tab), line.mid(tab + 1));
        }
    }

    // QSaveFile writes a temporary file and replaces the old one only on commit, so an aborted
    // write leaves the previous state whole. Any failure ends the process.
    void saveState() {
        QSaveFile file(m_options.statePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) qFatal("cannot write the state");
        for (auto key = m_keys.cbegin(); key != m_keys.cend(); ++key)
            file.write((key.key() + '\t' + key.value() + '\n').toUtf8());
        if (!file.commit()) qFatal("cannot write the state");
    }

    Options m_options;
    QDBusConnection m_bus;
    QFile m_log;
    QMap<QString, QString> m_keys;      // shortcut id → the keys' description
    QMap<QString, QString> m_sessions;  // session path → the unique name that made it
    QSet<QString> m_callers;            // connections that have called the portal
};

// --log and --state are required; without either, the help is printed and the process exits with
// 2. The braces follow the order of the Options fields, e.g. "--log l --state s
// --without-registry" gives registry false and globalShortcuts true.
Options parseOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    const QCommandLineOption log("log", "The call log.", "FILE");
    const QCommandLineOption state("state", "The remembered bindings.", "FILE");
    const QCommandLineOption refuse("refuse-session", "CreateSession answers 2.");
    const QCommandLineOption noShortcuts("without-global-shortcuts", "No GlobalShortcuts.");
    const QCommandLineOption noRegistry("without-registry", "No host Registry.");
    const QCommandLineOption watcher("status-notifier-watcher", "Also a tray watcher.");
    parser.addOptions({log, state, refuse, noShortcuts, noRegistry, watcher});
    parser.addHelpOption();
    parser.process(app);
    if (!parser.isSet(log) || !parser.isSet(state)) parser.showHelp(2);
    return {parser.value(log),          parser.value(state),       parser.isSet(refuse),
            !parser.isSet(noShortcuts), !parser.isSet(noRegistry), parser.isSet(watcher)};
}

// The bus error goes to stderr, and the caller then exits with 1 before "ready" is printed.
bool own(QDBusConnection& bus, const QString& name) {
    if (bus.registerService(name)) return true;
    std::fprintf(stderr, "fakeportal: cannot own %s: %s\n", qUtf8Printable(name),
                 qUtf8Printable(bus.lastError().message()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options = parseOptions(app);
    registerPortalShortcutList();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "fakeportal: no session bus\n");
        return 1;
    }
    FakePortal portal(options, bus);
    // portal lives on main's stack for the whole event loop. SubPath hands it kPath and every path
    // beneath it.
    bus.registerVirtualObject(kPath, &portal, QDBusConnection::SubPath);
    // Built in every run but exported only with --status-notifier-watcher. Its "item SERVICE"
    // lines go into the same log through portal.log.
    FakeStatusNotifierWatcher watcher([&portal](const QString& line) { portal.log(line); });
    if (options.statusNotifierWatcher) {
        bus.registerObject("/StatusNotifierWatcher", &watcher, QDBusConnection::ExportAllContents);
        // The watcher's name is owned before the portal's, so both exist by the time "ready"
        // appears.
        if (!own(bus, "org.kde.StatusNotifierWatcher")) return 1;
    }
    // "ready" comes only after the name is owned, so a waiting test can call at once. Stdout is
    // flushed because a pipe would otherwise buffer it.
    if (!own(bus, kService)) return 1;
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
