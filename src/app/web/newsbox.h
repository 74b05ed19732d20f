#pragma once
// The news box and update check: the site's update page is asked for at start-up and then
// every 100 seconds (`时钟2`) for as long as the box is hidden. The box shows itself only when
// the answer's title is exactly "Lumetta内嵌页"; any other answer, or none, keeps it hidden,
// without a word to the user. With no site configured nothing is ever requested.

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "core/web/newsquery.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTextBrowser;

namespace lumetta::app {

class NewsBox : public QObject {
    Q_OBJECT
public:
    static constexpr int kRetryIntervalMs = 100000;

    // `browser` shows the page; whether it is visible is the owner's to decide from shown().
    NewsBox(QTextBrowser* browser, QObject* parent);

    // Requests the update page of `site` now and then at every tick of the timer; `query`
    // gives the request's fields at each request. An empty `site` starts nothing.
    void start(const QString& site, std::function<web::NewsQuery()> query);

    // What a tick of `时钟2` does: a new request while the box is hidden and none is pending.
    void tick();

    bool shown() const { return m_shown; }  // `newsBoxShown`

signals:
    void shownChanged(bool shown);
    // Each answer, shown or not, has been looked at (tests wait for it).
    void answerHandled();

private:
    void request();
    void handleAnswer(QNetworkReply* reply);
    void setShown(bool shown);
    void openLink(const QUrl& link);

    QTextBrowser* m_browser;
    QNetworkAccessManager* m_network;
    QTimer* m_timer;  // `时钟2`
    QString m_site;
    std::function<web::NewsQuery()> m_query;
    QNetworkReply* m_pending = nullptr;
    QUrl m_pageAddress;  // where the shown page came from, for its relative links
    bool m_shown = false;
};

}  // namespace lumetta::app
