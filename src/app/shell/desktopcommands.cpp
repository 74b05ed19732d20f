// MainWindow's desktop family: what the tray and the trigger sources (the system-wide keys,
// later starts of the program and others) ask of the window, and bringing the window forward.
#include "app/clipboard/clipboardtypesetter.h"
#include "app/desktop/desktopintegration.h"
#include "app/desktop/singleinstance.h"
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
    connect(m_commands.hideToTray, &QAction::toggled, m_desktop,
            &DesktopIntegration::setHideIntoTray);
}

void MainWindow::showEditorWindow() {
    if (isVisible() && !isMinimized() && !isMaximized()) {
        showMinimized();
        return;
    }
    bringForward();
}

void MainWindow::bringForward() {
    m_desktop->bringWindowForward();
    m_editor->setFocus();
}

void MainWindow::takeRequestsFrom(SingleInstance* instance) {
    m_desktop->addTriggerSource(instance);
    connect(instance, &SingleInstance::showWindowRequested, this, &MainWindow::bringForward);
    // Forward first: the question about unsaved changes must not stand behind other windows.
    connect(instance, &SingleInstance::openFileRequested, this, [this](const QString& path) {
        bringForward();
        openFile(path);
    });
}

}  // namespace lumetta::app
