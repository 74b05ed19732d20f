// MainWindow's tray and hot-key family: hiding into the notification area when minimised,
// the tray icon and its menu, and the system-wide keys ALT+Q and SHIFT+F12.
#include <QClipboard>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include "platform/globalhotkeys.h"
#include "shell/appicon.h"
#include "shell/editor.h"
#include "shell/enginetext.h"
#include "shell/findreplacebar.h"
#include "shell/mainwindow.h"
#include "shell/statusbar.h"

namespace lumetta::app {

void MainWindow::createTray() {
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("托盘菜单"));
    QAction* show = m_trayMenu->addAction(QStringLiteral("显示编辑窗口"));
    m_trayOneKey = m_trayMenu->addAction(QStringLiteral("一键排版"));
    m_trayOneKey->setCheckable(true);
    m_trayMenu->addSeparator();
    QAction* exit = m_trayMenu->addAction(QStringLiteral("退出"));
    connect(show, &QAction::triggered, this, &MainWindow::ShowEditorWindow);
    connect(m_trayOneKey, &QAction::triggered, this, &MainWindow::toggleOneKeyTypesetting);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    m_trayIcon = new QSystemTrayIcon(appIcon(), this);
    m_trayIcon->setToolTip(QStringLiteral("点击打开 ZEMBRA VAREZIROVE"));
    m_trayIcon->setContextMenu(m_trayMenu);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    ShowEditorWindow();
            });
}

void MainWindow::hideIntoTray() {
    // Without a tray to come back from, the window stays a normal minimised window.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    // After the state change has been handled: hiding inside it confuses window managers.
    QTimer::singleShot(0, this, [this] {
        if (!isMinimized()) return;
        hide();
        m_trayIcon->show();
    });
}

void MainWindow::ShowEditorWindow() {
    if (isVisible() && !isMinimized() && !isMaximized()) {
        showMinimized();
        return;
    }
    show();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
    m_editor->setFocus();
    m_trayIcon->hide();
}

void MainWindow::registerHotKeys() {
    m_hotKeys = createGlobalHotKeys();
    if (!m_hotKeys->available()) {
        // A desktop without X11 (Wayland) is told; a display-less run has nobody to tell.
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            showStatus(QStringLiteral("系统热键不可用：需要 X11 桌面"));
        return;
    }
    m_altQ = m_hotKeys->registerHotKey(QKeyCombination(Qt::AltModifier, Qt::Key_Q));
    m_shiftF12 = m_hotKeys->registerHotKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_F12));
    connect(m_hotKeys.get(), &GlobalHotKeys::activated, this, &MainWindow::HotKeyHandler);
}

void MainWindow::HotKeyHandler(int id) {
    if (id != 0 && id == m_altQ && m_oneKeyTypesetting) {
        // A working engine: the editor and the clipboard are left alone.
        if (engineBusy() || textBusy()) {
            startTypesetRun();  // declines, and says so
            return;
        }
        setEditorText(withLineFeeds(QGuiApplication::clipboard()->text()), [this] {
            if (m_findReplaceBar->autoReplaceBox->isChecked()) ReplaceAll();
            AfterRun afterRun = afterRunOf(m_options);
            afterRun.resultToClipboard = true;
            if (!startTypesetRun(afterRun)) return;
            showBalloon(QStringLiteral("<b>提示：</b><br />已成功排版，直接粘贴即可提取。"));
        });
    } else if (id != 0 && id == m_shiftF12) {
        setVisible(!isVisible());
    }
}

}  // namespace lumetta::app
