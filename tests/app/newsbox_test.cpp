/*
 * Tests NewsBox. It asks a site's /soft/qv.asp with a six-field query and shows the answer in its
 * QTextBrowser only when the answer is a successful, not oversized page whose title equals the
 * agreed one exactly. Each test serves answers from a LocalWebServer and waits on answerHandled,
 * which the box emits after looking at an answer, shown or not. The tests also cover the retry
 * timer named "时钟2", which asks again only while the box is hidden, how links are handed to an
 * address opener, and how the main window starts the box from its configuration.
 */
#include "app/web/newsbox.h"

#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>
#include <memory>

#include "app/platform/addressopener.h"
#include "app/shell/mainwindow.h"
#include "localwebserver.h"
#include "windowtesting.h"

using namespace lumetta::app;
using testing::LocalWebServer;

// Registers Answer with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(LocalWebServer::Answer)

namespace {

// The agreed title in UTF-8 bytes, ready to put into a UTF-8 page.
const QByteArray kAgreedTitle = QStringLiteral("Lumetta内嵌页").toUtf8();

QByteArray pageTitled(const QByteArray& title) {
    return "<html><head><title>" + title + "</title></head><body><p>news</p></body></html>";
}

lumetta::web::NewsQuery fixedQuery() {
    return {.machineCode = "3C2B1A",
            .launchCount = "7",
            .hardwareIdentifier = "0123456789ABCDEF",
            .checkForUpdates = true};
}

// A news box on its own browser, fed by a server of the test's.
struct NewsBoxOnServer {
    LocalWebServer server;
    QTextBrowser browser;
    // Members are destroyed in reverse order, so the box goes before the browser it writes to and
    // before the server.
    NewsBox news{&browser, nullptr};

    // Starts the box and waits until it has looked at the first answer.
    bool startAndWait() {
        // The spy is connected before start, so an answer handled quickly is not missed.
        QSignalSpy handled(&news, &NewsBox::answerHandled);
        news.start(server.address(), fixedQuery);
        // This returns false if no answer is handled within 10 seconds, which fails the caller's
        // QVERIFY.
        return handled.wait(10000);
    }
    bool tickAndWait() {
        QSignalSpy handled(&news, &NewsBox::answerHandled);
        news.tick();
        return handled.wait(10000);
    }
};

}  // namespace

class NewsBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsOnlyAPageWithTheAgreedTitle_data() {
        QTest::addColumn<LocalWebServer::Answer>("answer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("agreed title")
            << LocalWebServer::Answer{200, "text/html; charset=utf-8", pageTitled(kAgreedTitle)}
            << true;
        // The title arrives as bytes in the charset the header declares, so the box must decode by
        // that charset before comparing.
        QTest::newRow("agreed title, GBK page")
            << LocalWebServer::Answer{200, "text/html; charset=gbk",
                                      pageTitled("Lumetta\xC4\xDA\xC7\xB6\xD2\xB3")}
            << true;
        // The title comparison is exact, so two trailing spaces are enough to reject the page.
        QTest::newRow("trailing spaces")
            << LocalWebServer::Answer{200, "text/html", pageTitled(kAgreedTitle + "  ")} << false;
        QTest::newRow("another title")
            << LocalWebServer::Answer{200, "text/html", pageTitled("Lumetta")} << false;
        // The agreed words appear only in the body, with no title element.
        QTest::newRow("no title") << LocalWebServer::Answer{200, "text/html",
                                                            "<p>Lumetta内嵌页</p>"}
                                  << false;
        // 2 << 20 appends 2,097,152 spaces, and the box then refuses the page despite its right
        // title.
        QTest::newRow("more than a news page can be")
            << LocalWebServer::Answer{200, "text/html",
                                      pageTitled(kAgreedTitle) + QByteArray(2 << 20, ' ')}
            << false;
        // A 500 status is refused whatever its body says.
        QTest::newRow("error page with the title")
            << LocalWebServer::Answer{500, "text/html", pageTitled(kAgreedTitle)} << false;
    }
    void showsOnlyAPageWithTheAgreedTitle() {
        QFETCH(LocalWebServer::Answer, answer);
        QFETCH(bool, shown);
        NewsBoxOnServer box;
        box.server.answer("/soft/qv.asp", answer);
        QSignalSpy changes(&box.news, &NewsBox::shownChanged);
        QVERIFY(box.startAndWait());
        QCOMPARE(box.news.shown(), shown);
        // shownChanged fires once when the page is shown and not at all when the box stays hidden.
        QCOMPARE(changes.count(), shown ? 1 : 0);
        QCOMPARE(box.browser.toPlainText().contains(QStringLiteral("news")), shown);
    }

    void stayHiddenWhenTheSiteIsUnreachable() {
        QTextBrowser browser;
        NewsBox news(&browser, nullptr);
        QSignalSpy handled(&news, &NewsBox::answerHandled);
        // section keeps the text up to the third slash, that is scheme and host. The box is given
        // a site, not a page address.
        news.start(testing::unreachableAddress().section('/', 0, 2), fixedQuery);
        QVERIFY(handled.wait(10000));
        QVERIFY(!news.shown());
    }

    void requestCarriesTheSixFieldsInOrder() {
        NewsBoxOnServer box;
        QVERIFY(box.startAndWait());
        QCOMPARE(box.server.requests,
                 QList<QByteArray>{"/soft/qv.asp?3C2B1A,3.0.8.4,7,0123456789ABCDEF,%D5%E6,1"});
    }

    void timerAsksAgainOnlyWhileTheBoxIsHidden() {
        NewsBoxOnServer box;
        // The timer is found by its object name, so renaming it breaks these lookups.
        auto* timer = box.news.findChild<QTimer*>(QStringLiteral("时钟2"));
        QVERIFY(timer);
        box.server.answer("/soft/qv.asp", {200, "text/html", pageTitled("maintenance")});
        QVERIFY(box.startAndWait());
        QVERIFY(timer->isActive());
        // 100000 ms, so a hidden box asks again every 100 seconds.
        QCOMPARE(timer->interval(), 100000);
        QVERIFY(!box.news.shown());

        box.server.answer("/soft/qv.asp", {200, "text/html", pageTitled(kAgreedTitle)});
        // tick stands in for the timer firing. While hidden, the box sends a second request and
        // shows the new answer.
        QVERIFY(box.tickAndWait());
        QCOMPARE(box.server.requests.size(), 2);
        QVERIFY(box.news.shown());

        box.news.tick();  // shown: no request
        // The wait gives a request, had one been sent, time to reach the server.
        QTest::qWait(200);
        QCOMPARE(box.server.requests.size(), 2);
    }

    void noSiteMeansNoRequestAndNoTimer() {
        QTextBrowser browser;
        NewsBox news(&browser, nullptr);
        bool asked = false;
        // A site of spaces only counts as no site. The query function is never called and the
        // timer stays inactive even after tick.
        news.start(QStringLiteral("  "), [&asked] {
            asked = true;
            return fixedQuery();
        });
        news.tick();
        QVERIFY(!asked);
        QVERIFY(!news.findChild<QTimer*>(QStringLiteral("时钟2"))->isActive());
    }

    void linksGoToTheUsersBrowserOnlyForWebAddresses() {
        NewsBoxOnServer box;
        box.server.answer("/soft/qv.asp", {200, "text/html", pageTitled(kAgreedTitle)});
        QVERIFY(box.startAndWait());
        QList<QUrl> opened;
        // Records each address handed to the opener instead of opening it. Returning true reports
        // success.
        const lumetta::platform::ScopedAddressOpener recorder([&opened](const QUrl& address) {
            opened << address;
            return true;
        });
        // A relative link is resolved against the site address. An https link is passed on as it
        // is. The file: link is not passed on at all.
        emit box.browser.anchorClicked(QUrl(QStringLiteral("/soft/new.html")));
        emit box.browser.anchorClicked(QUrl(QStringLiteral("https://lumetta.example.org/x")));
        emit box.browser.anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
        QCOMPARE(opened, (QList<QUrl>{QUrl(box.server.address() + "/soft/new.html"),
                                      QUrl(QStringLiteral("https://lumetta.example.org/x"))}));
        QVERIFY(box.news.shown());  // the box keeps its page
    }

    // The main window asks at start-up with its own fields and shows the box in the toolbar row.
    void mainWindowAsksAtStartAndShowsTheBox() {
        LocalWebServer server;
        server.answer("/soft/qv.asp", {200, "text/html", pageTitled(kAgreedTitle)});
        testing::PrivateConfig config;
        // 3.0.8 is the configured version, yet the request carries 3.0.8.4. CONFIG1=41 becomes 42
        // because this start is counted before the request.
        config.write({QStringLiteral("版本=3.0.8"), QStringLiteral("站点地址=") + server.address(),
                      QStringLiteral("显示导航按钮=1"), QStringLiteral("CONFIG1=41"),
                      QStringLiteral("升级提示=0")});
        testing::MessageBoxAnswerer answers;
        auto window = testing::startWindow();
        auto* news = window->findChild<NewsBox*>();
        QVERIFY(news);
        QTRY_VERIFY_WITH_TIMEOUT(news->shown(), 10000);

        QCOMPARE(server.requests.size(), 1);
        // Drops the path prefix and splits the rest on commas into the six fields.
        const QList<QByteArray> fields =
            server.requests[0].mid(QByteArray("/soft/qv.asp?").size()).split(',');
        QVERIFY(server.requests[0].startsWith("/soft/qv.asp?"));
        QCOMPARE(fields.size(), 6);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{6}$")).match(fields[0]).hasMatch());
        QCOMPARE(fields[1], QByteArray("3.0.8.4"));
        QCOMPARE(fields[2], QByteArray("42"));  // counted at this start before the request
        QVERIFY(
            QRegularExpression(QStringLiteral("^([0-9A-F]{16})?$")).match(fields[3]).hasMatch());
        QCOMPARE(fields[4], QByteArray("%BC%D9"));  // "假": update check unticked
        QCOMPARE(fields[5], QByteArray("1"));

        auto* box = testing::control<QTextBrowser>(*window, "超文本浏览框1");
        QVERIFY(box->isVisibleTo(window.get()));
        // 416 is where the toolbar ends when the news box is shown, as in the layout tests.
        QCOMPARE(box->x(), 416);
    }

    void mainWindowWithoutSiteMakesNoRequest() {
        testing::StartedWindow started;
        auto* news = started.window->findChild<NewsBox*>();
        // Without a site in the configuration the timer never starts and the box stays hidden.
        QVERIFY(!news->findChild<QTimer*>(QStringLiteral("时钟2"))->isActive());
        QVERIFY(!testing::control<QTextBrowser>(*started.window, "超文本浏览框1")
                     ->isVisibleTo(started.window.get()));
    }
};

QTEST_MAIN(NewsBoxTest)
#include "newsbox_test.moc"
