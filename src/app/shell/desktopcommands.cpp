// MainWindow's desktop family: what the tray and the trigger sources (the system-wide keys
// and others) ask of the window, and bringing the window back from the tray.
#include <QSystemTrayIcon>

#include "app/clipboard/clipboardtypesetter.h"
#include "app/desktop/desktopintegration.h"
#include "app/shell/editor.h"
#include "app/shell/mainwindow.h"

namespace lumetta::app {

void MainWindow::connectDesktop() {
    m_desktop = new DesktopIntegration(this);
    connect(m_desktop, &DesktopIntegration::typesetClipboardRequested, m_clipboardTypesetter,
            &ClipboardTypesetter::typesetClipboardNow);
    connect(m_desktop, &DesktopIntegration::showWindowRequested, this,
            &MainWindow::showEditorWindow);
    connect(m_desktop, &DesktopIntegration::oneKeyToggleRequested, this,
            &MainWindow::toggleOneKeyTypesetting);
    connect(m_desktop, &DesktopIntegration::exitRequested, this, &QWidget::close);
    connect(m_desktop, &DesktopIntegration::statusMessage, this, &MainWindow::showStatus);
}

void MainWindow::showEditorWindow() {
    if (isVisible() && !isMinimized() && !isMaximized()) {
        showMinimized();
        return;
    }
    show();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
    m_editor->setFocus();
    m_desktop->leaveTray();
}

}  // namespace lumetta::app
