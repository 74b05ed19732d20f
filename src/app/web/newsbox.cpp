#include "app/web/newsbox.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextBrowser>

#include "app/platform/addressopener.h"
#include "app/shell/alwaysontop.h"
#include "app/web/webpage.h"
#include "core/text/codec.h"
#include "core/web/pagetitle.h"

namespace lumetta::app {

namespace {

// An update page that has not come within this time is given up, so that the next tick can
// ask again.
constexpr int kTransferTimeoutMs = 30000;
// A news page is a few kilobytes; an answer far beyond that is no news page and is dropped
// before it fills the memory.
constexpr qint64 kLargestPageBytes = 1024 * 1024;

}  // namespace

NewsBox::NewsBox(QTextBrowser* browser, QObject* parent)
    : QObject(parent),
      m_browser(browser),
      m_network(new QNetworkAccessManager(this)),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("NewsBox"));
    m_timer->setObjectName(QStringLiteral("时钟2"));
    m_timer->setInterval(kRetryIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &NewsBox::tick);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &NewsBox::openLink);
}

void NewsBox::start(const QString& site, std::function<web::NewsQuery()> query) {
    if (site.trimmed().isEmpty()) return;
    m_site = site;
    m_query = std::move(query);
    request();
    m_timer->start();
}

void NewsBox::tick() {
    if (!m_shown && !m_pending && m_query) request();
}

void NewsBox::request() {
    const std::string address = web::newsRequestAddress(m_site.toStdString(), m_query());
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(address), QUrl::TolerantMode);
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    m_pending = m_network->get(request);
    QNetworkReply* reply = m_pending;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { handleAnswer(reply); });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received) {
        if (received > kLargestPageBytes) reply->abort();
    });
}

void NewsBox::handleAnswer(QNetworkReply* reply) {
    reply->deleteLater();
    m_pending = nullptr;
    bool agreed = false;
    const QByteArray body = reply->read(kLargestPageBytes + 1);
    if (reply->error() == QNetworkReply::NoError && body.size() <= kLargestPageBytes) {
        const std::string page = text::gb18030ToUtf8(
            webPageEngineText(body, reply->rawHeader(QByteArrayLiteral("Content-Type"))));
        agreed = web::pageTitle(page) == web::kNewsPageTitle;
        if (agreed) {
            m_pageAddress = reply->url();
            m_browser->setHtml(QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size())));
        }
    }
    if (!agreed) m_browser->clear();
    setShown(agreed);
    emit answerHandled();
}

void NewsBox::setShown(bool shown) {
    if (m_shown == shown) return;
    m_shown = shown;
    emit shownChanged(shown);
}

void NewsBox::openLink(const QUrl& link) {
    const QUrl address = m_pageAddress.resolved(link);
    // Only web addresses: a page from the network must not make the desktop open local files.
    if (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))
        return;
    if (!platform::openAddress(address))
        showWarning(m_browser->window(), QStringLiteral("提示"),
                    QStringLiteral("无法打开网页：%1").arg(address.toDisplayString()));
}

}  // namespace lumetta::app
