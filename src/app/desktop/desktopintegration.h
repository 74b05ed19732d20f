#pragma once
// DesktopIntegration: the program's place on the desktop outside its window. It keeps the
// tray icon and its menu, hides the window into the tray, and takes the requests of trigger
// sources (the system-wide keys and whatever is added later): typesetting the clipboard and
// hiding or showing the window. Requests from the keys are taken while one-key typesetting is
// on; those of other sources, which the user set up on purpose, always.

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

    // Registers the system-wide keys; where the session has none, says so through
    // statusMessage.
    void registerHotKeys();
    // Takes the requests of `source` from now on, whatever one-key typesetting says.
    void addTriggerSource(TriggerSource* source);

    bool oneKeyTypesetting() const { return m_oneKeyTypesetting; }
    void setOneKeyTypesetting(bool on);

    // The window has been minimised with hiding into the tray asked for.
    void hideIntoTray();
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
    void toggleWindow();

    QWidget* m_window;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QMenu* m_trayMenu = nullptr;
    QAction* m_trayOneKey = nullptr;  // "一键排版", ticked with "一键排版(&Q)"
    bool m_oneKeyTypesetting = false;
};

}  // namespace lumetta::app
