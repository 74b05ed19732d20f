#pragma once
// DesktopIntegration: the program's place on the desktop outside its window. It keeps the
// tray icon and its menu, hides the window into the tray, and takes the requests of trigger
// sources (the system-wide keys and whatever is added later): typesetting the clipboard and
// hiding or showing the window. Requests from the keys are taken while one-key typesetting is
// on; those of other sources, which the user set up on purpose, always.
//
// The keys are the X11 grab in an X11 session and the desktop portal's shortcuts in a Wayland
// one. A Wayland window is never told that it was minimised, so there the tray icon stands
// while hiding into the tray is chosen, and a click on it hides or shows the window.

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace lumetta::app {

class TriggerSource;

class DesktopIntegration : public QObject {
    Q_OBJECT
public:
    // `window` is the main window that the tray and SHIFT+F12 hide and show.
    explicit DesktopIntegration(QWidget* window);

    // Registers the system-wide keys the session offers; statusMessage says which keys are
    // bound or, where there are none, how to bind the program's remote actions instead.
    void registerHotKeys();
    // Takes the requests of `source` from now on, whatever one-key typesetting says.
    void addTriggerSource(TriggerSource* source);

    bool oneKeyTypesetting() const { return m_oneKeyTypesetting; }
    void setOneKeyTypesetting(bool on);

    // "最小化时隐藏主窗口到托盘".
    void setHideIntoTray(bool on);
    // The window has been minimised: into the tray, where that is chosen.
    void windowMinimised();
    // The window is back: the tray icon goes.
    void leaveTray();
    // Shows the window, out of the tray or minimisation, raised and active; where the desktop
    // keeps the focus elsewhere, the window asks for attention instead.
    void bringWindowForward();

    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }
    QMenu* trayMenu() const { return m_trayMenu; }

signals:
    void typesetClipboardRequested();
    // The tray icon was clicked or its "显示编辑窗口" chosen.
    void showWindowRequested();
    // The tray menu's "一键排版".
    void oneKeyToggleRequested();
    // The tray menu's "退出".
    void exitRequested();
    void statusMessage(const QString& text);

private:
    void connectSource(TriggerSource* source, bool keys);
    void usePortalShortcuts();
    void tellHowToBindActions();
    void toggleWindow();
    void showTrayIcon();

    QWidget* m_window;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QMenu* m_trayMenu = nullptr;
    QAction* m_trayOneKey = nullptr;  // "一键排版", ticked with "一键排版(&Q)"
    bool m_oneKeyTypesetting = false;
    bool m_hideIntoTray = false;
    // Minimising is not reported (Wayland): the icon stands while hiding into the tray is on.
    const bool m_minimisingUnseen;
};

}  // namespace lumetta::app
