// MainWindow's web family: the news box and its update check, the open-web-page window, the
// about window, the links to the product's site and the support dialog.
#include <QTextBrowser>

#include "app/dialogs/supportdialog.h"
#include "app/shell/alwaysontop.h"
#include "app/shell/mainwindow.h"
#include "app/web/aboutwindow.h"
#include "app/web/machineidentity.h"
#include "app/web/mousebuttonaction.h"
#include "app/web/newsbox.h"
#include "app/web/openwebpagewindow.h"
#include "app/web/sitelinks.h"
#include "core/config/optionsconfig.h"
#include "core/web/machinecode.h"

namespace lumetta::app {

void MainWindow::connectWebCommands() {
    const Commands& c = m_commands;
    m_news = new NewsBox(m_newsBox, this);
    connect(m_news, &NewsBox::shownChanged, this, &MainWindow::applyLayout);
    connect(c.about, &QAction::triggered, this, [this] {
        const AlwaysOnTopSuspension suspended(this);
        AboutWindow window(this, m_siteAddress);
        window.exec();
    });
    connect(c.visitWebSite, &QAction::triggered, this,
            [this] { openSitePage(this, m_siteAddress, kProductPagePath); });
    connect(c.discussion, &QAction::triggered, this,
            [this] { openSitePage(this, m_siteAddress, kForumPagePath); });
    onLeftMouseButton(m_advertisement, QEvent::MouseButtonRelease,
                      [this] { openSitePage(this, m_siteAddress, kProductPagePath); });
    connect(c.support, &QAction::triggered, this, [this] {
        SupportDialog dialog(this);
        dialog.exec();
    });
    connect(c.openWebPage, &QAction::triggered, this, [this] {
        OpenWebPageWindow window(this, [this](const QString& page) { setEditorText(page); });
        window.exec();
    });
}

void MainWindow::startNewsCheck() {
    if (m_siteAddress.trimmed().isEmpty()) return;  // no site: the machine is not even read
    const MachineIdentity identity = readMachineIdentity();
    const std::string machineCode = web::machineCode(identity.machineNumber);
    const std::string hardwareIdentifier = web::hardwareIdentifier(identity.identificationTexts);
    // Only the start counts the launches: the count read now holds for every later query.
    const auto count = m_config.read().value(config::kSection, config::kStartCounterKey);
    m_news->start(m_siteAddress, [this, machineCode, hardwareIdentifier,
                                  launchCount = count ? *count : std::string("0")] {
        return web::NewsQuery{.machineCode = machineCode,
                              .launchCount = launchCount,
                              .hardwareIdentifier = hardwareIdentifier,
                              .checkForUpdates = m_commands.checkForUpdates->isChecked()};
    });
}

}  // namespace lumetta::app
