/*
 * Builds the address of a page of the configured site and asks the desktop to open it. A message
 * box over the window tells the user when there is no address or the desktop does not open it.
 */
#include "app/web/sitelinks.h"

#include <QUrl>

#include "app/platform/addressopener.h"
#include "app/shell/alwaysontop.h"
#include "core/web/siteaddress.h"

namespace lumetta::app {

void openSitePage(QWidget* window, const QString& site, std::string_view path) {
    const std::string address = web::siteAddress(site.toStdString(), path);
    if (address.empty()) {
        showInformation(
            window, QStringLiteral("提示"),
            QStringLiteral("没有设置软件的网站：请在 config.ini 的“站点地址”中填写网址。"));
        return;
    }
    // TolerantMode lets stray characters in a configured site still form a usable URL.
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(address), QUrl::TolerantMode);
    if (!platform::openAddress(url))
        showWarning(window, QStringLiteral("提示"),
                    QStringLiteral("无法打开网页：%1").arg(url.toDisplayString()));
}

}  // namespace lumetta::app
