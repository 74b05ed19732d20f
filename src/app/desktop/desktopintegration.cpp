#include "app/desktop/desktopintegration.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "app/desktop/hotkeytriggers.h"
#include "app/shell/appicon.h"

namespace lumetta::app {

DesktopIntegration::DesktopIntegration(QWidget* window) : QObject(window), m_window(window) {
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
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    emit showWindowRequested();
            });
}

void DesktopIntegration::registerHotKeys() {
    auto* keys = new HotKeyTriggers(createGlobalHotKeys(), this);
    if (!keys->available()) {
        // A desktop without X11 (Wayland) is told; a display-less run has nobody to tell.
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            emit statusMessage(QStringLiteral("系统热键不可用：需要 X11 桌面"));
        return;
    }
    connectSource(keys, true);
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

void DesktopIntegration::hideIntoTray() {
    // Without a tray to come back from, the window stays a normal minimised window.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    // After the state change has been handled: hiding inside it confuses window managers.
    QTimer::singleShot(0, this, [this] {
        if (!m_window->isMinimized()) return;
        m_window->hide();
        m_trayIcon->show();
    });
}

void DesktopIntegration::leaveTray() {
    m_trayIcon->hide();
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
