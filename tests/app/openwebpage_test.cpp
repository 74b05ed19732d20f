#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>
#include <memory>

#include "app/shell/editor.h"
#include "app/web/openwebpagewindow.h"
#include "localwebserver.h"
#include "windowtesting.h"

using namespace lumetta::app;
using testing::control;
using testing::LocalWebServer;

namespace {

// "中文网页" and "第二段" in GBK; the same words in UTF-8 are written as they read.
const QByteArray kGbkPage =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
    "<title>t</title><style>p{}</style></head>\r\n<body><p>\xD6\xD0\xCE\xC4\xCD\xF8\xD2\xB3</p>"
    "\xB5\xDA\xB6\xFE\xB6\xCE<br>end</body></html>";
const QByteArray kUtf8Page =
    "<html><head><title>t</title></head><body><p>中文网页</p>第二段<br>end</body></html>";
// Entities, blocks, a table, a <pre> and what a browser does not show, laid out in the source
// with line breaks and indents of its own.
const QByteArray kRichPage =
    "<!DOCTYPE html>\n<html><head><title>标题</title>\n"
    "<script>var s = \"<p>script</p>\";</script></head>\n<body>\n"
    "  <h1>标题</h1>\n"
    "  <p>A &amp; B &lt;C> &#20013;&#x6587;\n    &ldquo;引&rdquo;</p>\n"
    "  <!-- <p>comment</p> -->\n"
    "  <ul>\n    <li>一</li>\n    <li>二</li>\n  </ul>\n"
    "  <table>\n    <tr><td>甲</td> <td>乙</td></tr>\n  </table>\n"
    "<pre>\n  x\n  y</pre>\n"
    "</body></html>";
const QString kRichText = QStringLiteral("标题\nA & B <C> 中文 “引”\n一\n二\n甲\t乙\n  x\n  y");
// A GBK page that says so only by <meta charset>: "中文" and "第二段".
const QByteArray kGbkMetaCharsetPage =
    "<meta charset=gbk><p>\xD6\xD0\xCE\xC4 &amp; &#x6587;</p>\r\n"
    "<p>\xB5\xDA\xB6\xFE\xB6\xCE</p>";

// The window with a server that serves the test pages, and what it handed to the editor.
struct WindowOnServer {
    LocalWebServer server;
    QStringList handed;
    OpenWebPageWindow window{nullptr, [this](const QString& text) { handed << text; }};

    WindowOnServer() {
        server.answer("/gbk-header.html", {200, "text/html; charset=GBK", kGbkPage});
        server.answer("/gbk-meta.html", {200, "text/html", kGbkPage});
        server.answer("/utf8.html", {200, "text/html; charset=utf-8", kUtf8Page});
        server.answer("/rich.html", {200, "text/html; charset=utf-8", kRichPage});
        server.answer("/gbk-meta-charset.html", {200, "text/html", kGbkMetaCharsetPage});
        window.show();
    }
    // Types `address`, presses "打开" and waits for the window to close or to report.
    void open(const QString& address) {
        control<QLineEdit>(window, "网址文本框")->setText(address);
        control<QPushButton>(window, "打开")->click();
    }
    QLabel* status() { return control<QLabel>(window, "状态标签"); }
    bool waitForFailure() {
        return QTest::qWaitFor([this] { return control<QPushButton>(window, "打开")->isEnabled(); },
                               10000);
    }
};

// Keeps every thread of the global pool waiting, so that work handed to it cannot start before
// release(); released when it goes at the latest, so that a failed check leaves none waiting.
class HeldThreadPool {
public:
    HeldThreadPool() : m_held(QThreadPool::globalInstance()->maxThreadCount()) {
        for (int i = 0; i < m_held; ++i)
            QThreadPool::globalInstance()->start([this] { m_goOn.acquire(); });
    }
    ~HeldThreadPool() { release(); }
    // Lets the pool go and waits until all its work is done.
    void release() {
        m_goOn.release(m_held);
        m_held = 0;
        QThreadPool::globalInstance()->waitForDone();
    }

private:
    QSemaphore m_goOn;
    int m_held;
};

}  // namespace

class OpenWebPageTest : public QObject {
    Q_OBJECT
private slots:
    void handsThePageToTheEditor_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("wholeHtml");
        QTest::addColumn<QString>("expected");
        const QString text = QStringLiteral("中文网页\n第二段\nend");
        QTest::newRow("GBK by header, text") << "/gbk-header.html" << false << text;
        QTest::newRow("GBK by meta, text") << "/gbk-meta.html" << false << text;
        QTest::newRow("GBK by meta charset, text")
            << "/gbk-meta-charset.html" << false << QStringLiteral("中文 & 文\n第二段");
        QTest::newRow("UTF-8, text") << "/utf8.html" << false << text;
        QTest::newRow("UTF-8 as a browser shows it, text") << "/rich.html" << false << kRichText;
        QTest::newRow("GBK by header, HTML")
            << "/gbk-header.html" << true
            << QString::fromUtf8(
                   "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                   "charset=gb2312\"><title>t</title><style>p{}</style></head>\n"
                   "<body><p>中文网页</p>第二段<br>end</body></html>");
        QTest::newRow("UTF-8, HTML") << "/utf8.html" << true << QString::fromUtf8(kUtf8Page);
    }
    void handsThePageToTheEditor() {
        QFETCH(QString, path);
        QFETCH(bool, wholeHtml);
        QFETCH(QString, expected);
        WindowOnServer w;
        if (wholeHtml) control<QRadioButton>(w.window, "读取完整HTML")->click();
        QSignalSpy closed(&w.window, &QDialog::finished);
        w.open(w.server.address() + path);
        QVERIFY(closed.wait(10000));
        QCOMPARE(w.handed, QStringList{expected});
    }

    void loadingStateWhileThePageComes() {
        WindowOnServer w;
        QCOMPARE(w.window.height(), OpenWebPageWindow::kReadyHeight);
        QVERIFY(!w.status()->isVisible());
        QVERIFY(control<QRadioButton>(w.window, "只获取页面中的文本")->isChecked());
        w.open(w.server.address() + "/utf8.html");
        // Before the event loop has run the page cannot have come yet.
        QCOMPARE(w.window.height(), OpenWebPageWindow::kLoadingHeight);
        QVERIFY(w.status()->isVisible());
        QCOMPARE(w.status()->text(), QStringLiteral("正在读取网页..."));
        QVERIFY(!control<QLineEdit>(w.window, "网址文本框")->isEnabled());
        QVERIFY(!control<QPushButton>(w.window, "打开")->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(w.handed.size(), 1, 10000);
    }

    void emptyAddressDoesNothing() {
        WindowOnServer w;
        w.open(QString());
        QCOMPARE(w.window.height(), OpenWebPageWindow::kReadyHeight);
        QVERIFY(!w.status()->isVisible());
        QVERIFY(control<QPushButton>(w.window, "打开")->isEnabled());
        QVERIFY(w.window.isVisible());
    }

    void addressWithoutSchemeIsTriedWithHttp() {
        WindowOnServer w;
        QSignalSpy closed(&w.window, &QDialog::finished);
        w.open(QStringLiteral("127.0.0.1:%1/utf8.html").arg(w.server.port()));
        QVERIFY(closed.wait(10000));
        QCOMPARE(w.handed.size(), 1);
        QCOMPARE(w.server.requests, QList<QByteArray>{"/utf8.html"});
    }

    void pageThatCannotBeLoadedIsToldAndChangesNothing_data() {
        QTest::addColumn<bool>("unreachable");
        QTest::newRow("nothing listens") << true;
        QTest::newRow("not found") << false;
    }
    void pageThatCannotBeLoadedIsToldAndChangesNothing() {
        QFETCH(bool, unreachable);
        WindowOnServer w;
        w.open(unreachable ? testing::unreachableAddress() : w.server.address() + "/missing.html");
        QVERIFY(w.waitForFailure());
        QVERIFY(w.handed.isEmpty());
        QVERIFY(w.window.isVisible());
        QVERIFY(w.status()->isVisible());
        QVERIFY2(w.status()->text().startsWith(QStringLiteral("无法读取网页：")),
                 qPrintable(w.status()->text()));
        QVERIFY(control<QLineEdit>(w.window, "网址文本框")->isEnabled());
    }

    void closedWhileLoadingChangesNothing() {
        WindowOnServer w;
        w.open(w.server.address() + "/utf8.html");
        w.window.reject();
        QTest::qWait(300);
        QVERIFY(w.handed.isEmpty());
    }

    // The page's text is read on a worker thread, held back here until the window has been
    // closed or destroyed: what it reads then goes nowhere.
    void closedWhileReadingChangesNothing_data() {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }
    void closedWhileReadingChangesNothing() {
        QFETCH(bool, destroyed);
        LocalWebServer server;
        server.answer("/utf8.html", {200, "text/html; charset=utf-8", kUtf8Page});
        QStringList handed;
        auto window = std::make_unique<OpenWebPageWindow>(
            nullptr, [&handed](const QString& text) { handed << text; });
        window->show();
        HeldThreadPool workers;
        control<QLineEdit>(*window, "网址文本框")->setText(server.address() + "/utf8.html");
        control<QPushButton>(*window, "打开")->click();
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QFutureWatcherBase*>(), 10000);
        if (destroyed) {
            window.reset();
        } else {
            window->reject();
        }
        workers.release();
        QCoreApplication::sendPostedEvents();
        QVERIFY(handed.isEmpty());
    }

    // From the real main window: the toolbar's "网页", then an ordinary, undoable change.
    void replacesTheEditorTextFromTheMainWindow() {
        WindowOnServer w;
        testing::StartedWindow started;
        MainWindow& window = *started.window;
        window.setEditorText(QStringLiteral("旧文字"));
        QTRY_COMPARE(window.editor()->toPlainText(), QStringLiteral("旧文字"));
        const QString address = w.server.address() + "/gbk-header.html";
        QTimer::singleShot(0, [address] {
            auto* opened = qobject_cast<OpenWebPageWindow*>(QApplication::activeModalWidget());
            QVERIFY(opened);
            control<QLineEdit>(*opened, "网址文本框")->setText(address);
            control<QPushButton>(*opened, "打开")->click();
        });
        window.commands().openWebPage->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(window.editor()->toPlainText(),
                                  QStringLiteral("中文网页\n第二段\nend"), 10000);
        window.undo();
        QTRY_COMPARE(window.editor()->toPlainText(), QStringLiteral("旧文字"));
    }
};

QTEST_MAIN(OpenWebPageTest)
#include "openwebpage_test.moc"
