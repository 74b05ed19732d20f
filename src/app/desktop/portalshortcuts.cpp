/*
 * Sets up the two global shortcuts through the portal as a chain of asynchronous steps, each
 * started from the answer of the one before. The steps are: registering the application id,
 * checking that GlobalShortcuts exists, creating a session, listing its shortcuts, and binding
 * them only if one is missing. Steps answered through a Request go through ask, which hands a
 * successful result map to the next member function. Any failure reaches fail, which closes the
 * session and emits unavailable, while success emits bound. Once a session exists, its Activated
 * and ShortcutsChanged signals become requests and refreshed key texts.
 */
#include "app/desktop/portalshortcuts.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <algorithm>

#include "app/desktop/applicationid.h"
#include "app/desktop/portalrequest.h"

namespace lumetta::app {

namespace {

const QString kGlobalShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRegistry = QStringLiteral("org.freedesktop.host.portal.Registry");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
const QString kTypesetClipboard = QStringLiteral("typeset-clipboard");
const QString kToggleWindow = QStringLiteral("toggle-window");

// The keys the user knows from the X11 session; the desktop may give others.
PortalShortcutList ourShortcuts() {
    // Each entry carries the properties BindShortcuts reads: a description the desktop shows and
    // the trigger it is asked to prefer.
    auto shortcut = [](const QString& id, const QString& description, const QString& trigger) {
        return PortalShortcut{id,
                              {{QStringLiteral("description"), description},
                               {QStringLiteral("preferred_trigger"), trigger}}};
    };
    return {shortcut(kTypesetClipboard, QStringLiteral("排版剪贴板"), QStringLiteral("ALT+q")),
            shortcut(kToggleWindow, QStringLiteral("显示/隐藏窗口"), QStringLiteral("SHIFT+F12"))};
}

QString refusal(const QString& method, uint response) {
    // For example, BindShortcuts answered with 2 gives "the desktop portal refused BindShortcuts
    // (response 2)", while 1 reads as a cancellation.
    if (response == uint(PortalResponse::Cancelled))
        return QStringLiteral("the user cancelled %1").arg(method);
    return QStringLiteral("the desktop portal refused %1 (response %2)").arg(method).arg(response);
}

// The portal documents session_handle as a string; some send an object path.
QString objectPathIn(const QVariant& value) {
    // Either form yields the same path text, so comparisons with m_session work whichever form the
    // portal sent.
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

bool holds(const PortalShortcutList& list, const QString& id) {
    return std::any_of(list.begin(), list.end(),
                       [&](const PortalShortcut& shortcut) { return shortcut.id == id; });
}

}  // namespace

PortalShortcuts::PortalShortcuts(const QDBusConnection& bus, QObject* parent)
    : TriggerSource(parent), m_bus(bus) {
    // The types are registered here, before start, so they exist before any list is marshalled or
    // read.
    registerPortalShortcutList();
}

PortalShortcuts::~PortalShortcuts() {
    closeSession();
}

void PortalShortcuts::start() {
    if (!m_bus.isConnected()) {
        emit unavailable(QStringLiteral("no session bus"));
        return;
    }
    // A program started outside a sandbox is known to the portal only by its systemd unit, if
    // at all; registering names it, and must come before any other portal call.
    QDBusMessage message =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kRegistry, "Register");
    message << kApplicationId << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<> reply = *finished;
                // A failed Register is only logged, and the chain still moves on to the
                // GlobalShortcuts check.
                if (reply.isError())
                    qDebug("lumetta: the desktop portal did not register %s: %s",
                           qUtf8Printable(kApplicationId), qUtf8Printable(reply.error().message()));
                checkGlobalShortcuts();
            });
}

void PortalShortcuts::checkGlobalShortcuts() {
    QDBusMessage message = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                          "org.freedesktop.DBus.Properties", "Get");
    // Reading the interface's version property fails when the portal lacks GlobalShortcuts, which
    // is all this step tests; the value itself is ignored.
    message << kGlobalShortcuts << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *finished;
                if (reply.isError()) {
                    fail(QStringLiteral("the desktop portal has no GlobalShortcuts (%1)")
                             .arg(reply.error().message()));
                    return;
                }
                createSession();
            });
}

void PortalShortcuts::ask(const QString& method, const QVariantList& arguments,
                          const QVariantMap& options,
                          void (PortalShortcuts::*then)(const QVariantMap& results)) {
    // Each request is owned by this object and is deleted later from whichever of its two signals
    // fires.
    auto* request = new PortalRequest(m_bus, this);
    connect(request, &PortalRequest::answered, this,
            [this, request, method, then](uint response, const QVariantMap& results) {
                request->deleteLater();
                if (response != uint(PortalResponse::Success)) {
                    fail(refusal(method, response));
                    return;
                }
                (this->*then)(results);
            });
    connect(request, &PortalRequest::failed, this, [this, request](const QString& reason) {
        request->deleteLater();
        fail(reason);
    });
    request->call(kGlobalShortcuts, method, arguments, options);
}

void PortalShortcuts::createSession() {
    // The session gets its own token, separate from the handle_token that PortalRequest adds for
    // the request.
    ask("CreateSession", {}, {{QStringLiteral("session_handle_token"), newPortalToken()}},
        &PortalShortcuts::takeSession);
}

void PortalShortcuts::takeSession(const QVariantMap& results) {
    // m_session is set before the signal connections are made, so any failure from here on still
    // closes the session in closeSession.
    m_session = objectPathIn(results.value(QStringLiteral("session_handle")));
    if (m_session.isEmpty()) {
        fail(QStringLiteral("the desktop portal gave no shortcut session"));
        return;
    }
    // Both subscriptions must succeed, and subscribing before listing or binding means activations
    // are heard as soon as the shortcuts exist.
    if (!m_bus.connect(kPortalService, kPortalPath, kGlobalShortcuts, "Activated", this,
                       SLOT(takeActivation(QDBusMessage))) ||
        !m_bus.connect(kPortalService, kPortalPath, kGlobalShortcuts, "ShortcutsChanged", this,
                       SLOT(takeShortcutsChange(QDBusMessage)))) {
        fail(QStringLiteral("cannot listen for the shortcuts' activations"));
        return;
    }
    listShortcuts();
}

void PortalShortcuts::listShortcuts() {
    // The session is wrapped in QDBusObjectPath so that it travels as an object path rather than a
    // string.
    ask("ListShortcuts", {QVariant::fromValue(QDBusObjectPath(m_session))}, {},
        &PortalShortcuts::takeList);
}

void PortalShortcuts::takeList(const QVariantMap& results) {
    // The desktop remembers a binding; binding again would ask the user at every start.
    const auto list = portalShortcutListFrom(results.value(QStringLiteral("shortcuts")));
    // Any missing piece leads to binding both shortcuts again: no list, a list of another form, or
    // either id absent.
    if (!list || !holds(*list, kTypesetClipboard) || !holds(*list, kToggleWindow)) {
        bindShortcuts();
        return;
    }
    takeDescriptions(*list);
    m_bound = true;
    emit bound(m_typesetClipboardKeys, m_toggleWindowKeys);
}

void PortalShortcuts::bindShortcuts() {
    // The third argument, the parent window identifier, is left empty; the list marshals through
    // the registered a(sa{sv}) type.
    ask("BindShortcuts",
        {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(ourShortcuts()),
         QString()},
        {}, &PortalShortcuts::takeBinding);
}

void PortalShortcuts::takeBinding(const QVariantMap& results) {
    // A shortcut missing from the answer is one the user left without keys.
    m_typesetClipboardKeys.clear();
    m_toggleWindowKeys.clear();
    const auto list = portalShortcutListFrom(results.value(QStringLiteral("shortcuts")));
    if (list)
        takeDescriptions(*list);
    else
        qWarning("lumetta: the desktop portal bound the shortcuts without saying their keys");
    // bound is emitted even when the answer carried no list; both texts are then empty.
    m_bound = true;
    emit bound(m_typesetClipboardKeys, m_toggleWindowKeys);
}

void PortalShortcuts::takeDescriptions(const PortalShortcutList& list) {
    // For example, an entry with id "toggle-window" and trigger_description "Shift+F12" sets only
    // m_toggleWindowKeys; entries with other ids change nothing.
    for (const PortalShortcut& shortcut : list) {
        const QString keys =
            shortcut.properties.value(QStringLiteral("trigger_description")).toString();
        if (shortcut.id == kTypesetClipboard) m_typesetClipboardKeys = keys;
        if (shortcut.id == kToggleWindow) m_toggleWindowKeys = keys;
    }
}

void PortalShortcuts::takeActivation(const QDBusMessage& message) {
    // The portal's signals reach every session of this connection; only ours counts.
    const QVariantList arguments = message.arguments();
    // Checking the "os" prefix ensures at(0) and at(1) exist before they are read; later arguments
    // are not looked at.
    if (!message.signature().startsWith(QLatin1String("os")) ||
        objectPathIn(arguments.at(0)) != m_session)
        return;
    const QString id = arguments.at(1).toString();
    if (id == kTypesetClipboard) emit typesetClipboardRequested();
    if (id == kToggleWindow) emit toggleWindowRequested();
}

void PortalShortcuts::takeShortcutsChange(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // The exact signature guarantees that both arguments are present and that the second is a
    // shortcut list before it is read.
    if (message.signature() != QLatin1String("oa(sa{sv})") ||
        objectPathIn(arguments.at(0)) != m_session)
        return;
    const auto list = portalShortcutListFrom(arguments.at(1));
    if (!list) {
        qWarning("lumetta: ignored a change of the shortcuts of unknown form");
        return;
    }
    takeDescriptions(*list);
    // Before the binding is answered, its Response tells the keys.
    if (m_bound) emit bound(m_typesetClipboardKeys, m_toggleWindowKeys);
}

void PortalShortcuts::fail(const QString& reason) {
    // closeSession returns at once when no session exists yet, so fail can be called from every
    // step of the chain.
    closeSession();
    emit unavailable(reason);
}

void PortalShortcuts::closeSession() {
    // Without a session there are no signal subscriptions either, since takeSession connects them
    // only after setting a non-empty m_session.
    if (m_session.isEmpty()) return;
    m_bus.disconnect(kPortalService, kPortalPath, kGlobalShortcuts, "Activated", this,
                     SLOT(takeActivation(QDBusMessage)));
    m_bus.disconnect(kPortalService, kPortalPath, kGlobalShortcuts, "ShortcutsChanged", this,
                     SLOT(takeShortcutsChange(QDBusMessage)));
    QDBusMessage close =
        QDBusMessage::createMethodCall(kPortalService, m_session, kSessionInterface, "Close");
    // A portal that is gone has no session to close; starting one for it would be waste.
    close.setAutoStartService(false);
    // send does not wait for a reply; only a failure to queue the message is logged.
    if (!m_bus.send(close))
        qWarning("lumetta: cannot close the shortcut session %s", qUtf8Printable(m_session));
    m_session.clear();
    m_bound = false;
}

}  // namespace lumetta::app
