#include "app/desktop/desktopintegration.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDebug>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "app/desktop/hotkeytriggers.h"
#include "app/desktop/portalshortcuts.h"
#include "app/desktop/sessiontype.h"
#include "app/shell/appicon.h"

namespace lumetta::app {

namespace {

// A display-less run has no keys and nobody to tell.
bool runsWithoutDisplay() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

QString keysOrUnbound(const QString& keys) {
    return keys.isEmpty() ? QStringLiteral("未绑定") : keys;
}

}  // namespace

DesktopIntegration::DesktopIntegration(QWidget* window)
    : QObject(window),
      m_window(window),
      m_minimisingUnseen(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    m_trayMenu = new QMenu(window);
    m_trayMenu->setObjectName(QStringLiteral("托盘菜单"));
    QAction* show = m_trayMenu->addAction(QStringLiteral("显示编辑窗口"));
    m_trayOneKey = m_trayMenu->addAction(QStringLiteral("一键排版"));
    m_trayOneKey->setCheckable(true);
    m_trayMenu->addSeparator();
    QAction* exit = m_trayMenu->addAction(QStringLiteral("退出"));
    connect(show, &QAction::triggered, this, &DesktopIntegration::showWindowRequested);
    connect(m_trayOneKey, &QAction::triggered, this, [this] {
        m_trayOneKey->setChecked(m_oneKeyTypesetting);  // the program's state decides the tick
        emit oneKeyToggleRequested();
    });
    connect(exit, &QAction::triggered, this, &DesktopIntegration::exitRequested);

    m_trayIcon = new QSystemTrayIcon(appIcon(), this);
    m_trayIcon->setToolTip(QStringLiteral("点击打开 ZEMBRA VAREZIROVE"));
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
                    return;
                if (m_minimisingUnseen)
                    toggleWindow();
                else
                    emit showWindowRequested();
            });
}

void DesktopIntegration::registerHotKeys() {
    if (runsWithoutDisplay()) return;
    // Under XWayland a grab succeeds but fires only while an X11 window has the focus.
    if (isWaylandSession()) {
        usePortalShortcuts();
        return;
    }
    auto* keys = new HotKeyTriggers(createGlobalHotKeys(), this);
    if (keys->available())
        connectSource(keys, true);
    else
        tellHowToBindActions();
}

void DesktopIntegration::usePortalShortcuts() {
    // A connection of its own: the portal accepts the application id only before any other
    // call on a connection, and Qt may already have asked the portal for settings on the
    // shared one.
    auto* portal = new PortalShortcuts(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal")), this);
    connect(portal, &PortalShortcuts::bound, this,
            [this](const QString& typesetKeys, const QString& toggleKeys) {
                emit statusMessage(QStringLiteral("系统热键：排版剪贴板 %1，显示/隐藏窗口 %2")
                                       .arg(keysOrUnbound(typesetKeys), keysOrUnbound(toggleKeys)));
            });
    connect(portal, &PortalShortcuts::unavailable, this, [this](const QString& reason) {
        qInfo().noquote() << "system-wide keys through the desktop portal:" << reason;
        tellHowToBindActions();
    });
    connectSource(portal, true);
    portal->start();
}

void DesktopIntegration::tellHowToBindActions() {
    emit statusMessage(
        QStringLiteral("系统热键不可用：请在桌面的快捷键设置中绑定 "
                       "lumetta --action typeset-clipboard 与 lumetta --action toggle-window"));
}

void DesktopIntegration::addTriggerSource(TriggerSource* source) {
    connectSource(source, false);
}

void DesktopIntegration::connectSource(TriggerSource* source, bool keys) {
    connect(source, &TriggerSource::typesetClipboardRequested, this, [this, keys] {
        if (!keys || m_oneKeyTypesetting) emit typesetClipboardRequested();
    });
    connect(source, &TriggerSource::toggleWindowRequested, this, &DesktopIntegration::toggleWindow);
}

void DesktopIntegration::setOneKeyTypesetting(bool on) {
    m_oneKeyTypesetting = on;
    m_trayOneKey->setChecked(on);
}

void DesktopIntegration::toggleWindow() {
    m_window->setVisible(!m_window->isVisible());
}

void DesktopIntegration::setHideIntoTray(bool on) {
    m_hideIntoTray = on;
    if (m_minimisingUnseen) m_trayIcon->setVisible(on);
}

void DesktopIntegration::windowMinimised() {
    // Without a tray to come back from, the window stays a normal minimised window.
    if (!m_hideIntoTray || !QSystemTrayIcon::isSystemTrayAvailable()) return;
    // After the state change has been handled: hiding inside it confuses window managers.
    QTimer::singleShot(0, this, [this] {
        if (!m_window->isMinimized()) return;
        m_window->hide();
        m_trayIcon->show();
    });
}

void DesktopIntegration::leaveTray() {
    if (!m_minimisingUnseen) m_trayIcon->hide();
}

void DesktopIntegration::bringWindowForward() {
    m_window->show();
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->raise();
    m_window->activateWindow();
    leaveTray();
    // Activation may come later, or never where the desktop refuses it; an alert is withdrawn
    // once the window is active.
    if (!m_window->isActiveWindow()) QApplication::alert(m_window);
}

}  // namespace lumetta::app
