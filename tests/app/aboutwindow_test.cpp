/*
 * Tests the about window and the links around it: the version labels, which addresses the site
 * links hand to the desktop, the messages shown when no site is configured, the contact link, the
 * quick bar's notice, and always-on-top being dropped while these are shown. Every test starts
 * with a fresh started window from init(). Addresses are caught by AddressRecorder and messages
 * land in the started window's answers, so neither a browser nor a real box is needed. writeSite
 * restarts the window so that it reads a new site.
 */
#include "app/web/aboutwindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

#include "app/platform/addressopener.h"
#include "app/shell/alwaysontop.h"
#include "app/shell/quickbars.h"
#include "localwebserver.h"
#include "windowtesting.h"

using namespace lumetta::app;
using testing::control;

namespace {

// Keeps every address handed to the desktop instead of starting a browser.
struct AddressRecorder {
    QList<QUrl> opened;
    // This member is declared after `opened`, so it is built after the list it appends to and
    // destroyed before it.
    lumetta::platform::ScopedAddressOpener recorder{[this](const QUrl& address) {
        opened << address;
        return true;
    }};
};

void sendLeftButton(QWidget* widget, QEvent::Type type) {
    // A press reports the left button as held. A release reports no button held, as a real release
    // does once the button is up.
    QMouseEvent event(type, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Runs `whileOpen` on the modal window that `open` opens, then closes that window.
void withModalWindow(const std::function<void()>& open,
                     const std::function<void(QWidget&)>& whileOpen) {
    bool seen = false;
    // A zero timer fires only once an event loop turns, and here that is the modal window's own
    // loop started inside `open()`. `seen` shows that a modal window appeared at all.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        seen = true;
        whileOpen(*modal);
        // Rejecting the dialog ends its modal loop, which lets `open()` return to the test.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    open();
    QVERIFY(seen);
}

// Whether `main` was always-on-top at the moment each message box showed.
class OnTopWhenBoxShows : public QObject {
public:
    // The filter sees the events of every object in the application; returning false lets each
    // event reach its target unchanged.
    explicit OnTopWhenBoxShows(QWidget* main) : m_main(main) { qApp->installEventFilter(this); }
    QList<bool> states;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
            states << isAlwaysOnTop(m_main);
        return false;
    }

private:
    QWidget* m_main;
};

}  // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each test function gets a new started window, so no test sees the state another one left;
    // cleanup() destroys it.
    void init() { m_started = std::make_unique<testing::StartedWindow>(); }
    void cleanup() { m_started.reset(); }

    void showsTheVersionBesideItsCaptions() {
        AboutWindow about(window(), QString());
        QCOMPARE(about.windowTitle(), QStringLiteral("关于Lumetta"));
        QCOMPARE(control<QLabel>(about, "产品名称")->text(),
                 QStringLiteral("Lumetta(Zembra Varezirove)"));
        const QStringList captions = control<QLabel>(about, "说明文字")->text().split('\n');
        QCOMPARE(captions.mid(0, 2), (QStringList{"内核版本：", "编译时间："}));
        auto* version = control<QLabel>(about, "版本");
        // The version and build time are one two-line label, set beside the captions at the same
        // height (checked below).
        QCOMPARE(version->text(), QStringLiteral("3.0.8\n2009-12-04 02:50:50"));
        about.show();
        QCOMPARE(version->mapTo(&about, QPoint()).y(),
                 control<QLabel>(about, "说明文字")->mapTo(&about, QPoint()).y());
        QVERIFY(!control<QLabel>(about, "横幅")->pixmap().isNull());
    }

    void siteLinksOpenTheSitesPaths() {
        // A site on 127.0.0.1: the window asks it for news at its start.
        testing::LocalWebServer server;
        // The site is given with a trailing slash; each expected address below is that site with a
        // path appended.
        const QString site = server.address() + QStringLiteral("/");
        writeSite(site);
        AddressRecorder addresses;
        // These four sources are expected to open, in order: "doradevozi/", "bbs/", "doradevozi/"
        // again for the ad label, and the site itself for the button.
        window()->commands().visitWebSite->trigger();
        window()->commands().discussion->trigger();
        // Only the release of the ad label acts; the no-site test sends the release alone and
        // still counts it.
        sendLeftButton(control<QLabel>(*window(), "广告"), QEvent::MouseButtonPress);  // no link
        sendLeftButton(control<QLabel>(*window(), "广告"), QEvent::MouseButtonRelease);
        AboutWindow about(window(), site);
        control<QPushButton>(about, "最新信息")->click();
        QCOMPARE(addresses.opened, (QList<QUrl>{QUrl(site + "doradevozi/"), QUrl(site + "bbs/"),
                                                QUrl(site + "doradevozi/"), QUrl(site)}));
        // With a site configured, no source shows a message.
        QVERIFY(m_started->answers.texts.isEmpty());
    }

    void withoutSiteTheLinksSaySoAndOpenNothing() {
        AddressRecorder addresses;
        window()->commands().visitWebSite->trigger();
        window()->commands().discussion->trigger();
        sendLeftButton(control<QLabel>(*window(), "广告"), QEvent::MouseButtonRelease);
        AboutWindow about(window(), QString());
        control<QPushButton>(about, "最新信息")->click();
        QVERIFY(addresses.opened.isEmpty());
        // One message for each of the four sources: the two commands, the ad label and the about
        // window's button.
        QCOMPARE(m_started->answers.texts.size(), 4);
        for (const QString& text : m_started->answers.texts)
            QVERIFY2(text.contains(QStringLiteral("站点地址")), qPrintable(text));
    }

    void contactLinkGoesToTheDesktop() {
        AddressRecorder addresses;
        AboutWindow about(window(), QString());
        emit control<QLabel>(about, "联系方式")->linkActivated("mailto:lumetta@example.org");
        QCOMPARE(addresses.opened, QList<QUrl>{QUrl("mailto:lumetta@example.org")});
    }

    void copyToTypesetNoticeHasItsText() {
        QLabel* label = window()->lowerQuickBar()->explanationLabel;
        // A release alone shows nothing; the notice appears on the press.
        sendLeftButton(label, QEvent::MouseButtonRelease);  // the press shows it, not the release
        QVERIFY(m_started->answers.texts.isEmpty());
        sendLeftButton(label, QEvent::MouseButtonPress);
        QCOMPARE(m_started->answers.texts,
                 QStringList{QStringLiteral(
                     "　　选中复制即排版后，软件会实时监控你系统的剪切板，当你复制了一段文字　\n"
                     "或者一篇文章后，软件会立即将该段文字按照软件设置好的方式进行排版，并自\n"
                     "动保存回剪切板。这时你直接粘贴即可。")});
    }

    // The about window and the notice come in front of an always-on-top main window, which is
    // always-on-top again afterwards; one that was not stays so.
    void alwaysOnTopIsSuspendedAroundThem_data() {
        QTest::addColumn<bool>("onTop");
        QTest::newRow("always on top") << true;
        QTest::newRow("normal") << false;
    }
    void alwaysOnTopIsSuspendedAroundThem() {
        QFETCH(bool, onTop);
        MainWindow* main = window();
        if (onTop) main->toggleAlwaysOnTop();
        QCOMPARE(isAlwaysOnTop(main), onTop);
        bool onTopWhileOpen = true;
        withModalWindow([main] { main->commands().about->trigger(); },
                        [&](QWidget& modal) {
                            QVERIFY(qobject_cast<AboutWindow*>(&modal));
                            onTopWhileOpen = isAlwaysOnTop(main);
                        });
        // While the about window is open the main window is not on top, even in the row where it
        // was on top before.
        QVERIFY(!onTopWhileOpen);
        QCOMPARE(isAlwaysOnTop(main), onTop);

        OnTopWhenBoxShows watcher(main);
        sendLeftButton(main->lowerQuickBar()->explanationLabel, QEvent::MouseButtonPress);
        // Exactly one message box appeared, and the main window was not on top at that moment.
        QCOMPARE(watcher.states, QList<bool>{false});
        QCOMPARE(isAlwaysOnTop(main), onTop);
    }

private:
    MainWindow* window() { return m_started->window.get(); }
    // The site as the configuration gives it; a new window reads it at its start.
    void writeSite(const QString& site) {
        // The old window goes first, so the configuration is written while no window is running;
        // the new window reads the site at its start.
        m_started->window.reset();
        m_started->config.write({QStringLiteral("站点地址=") + site});
        m_started->window = testing::startWindow();
    }

    std::unique_ptr<testing::StartedWindow> m_started;
};

QTEST_MAIN(AboutWindowTest)
#include "aboutwindow_test.moc"
