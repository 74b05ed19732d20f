#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include "localwebserver.h"
#include "shell/editor.h"
#include "web/openwebpagewindow.h"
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

// The window with a server that serves the test pages, and what it handed to the editor.
struct WindowOnServer {
    LocalWebServer server;
    QStringList handed;
    OpenWebPageWindow window{nullptr, [this](const QString& text) { handed << text; }};

    WindowOnServer() {
        server.answer("/gbk-header.html", {200, "text/html; charset=GBK", kGbkPage});
        server.answer("/gbk-meta.html", {200, "text/html", kGbkPage});
        server.answer("/utf8.html", {200, "text/html; charset=utf-8", kUtf8Page});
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

}  // namespace

class OpenWebPageTest : public QObject {
    Q_OBJECT
private slots:
    void handsThePageToTheEditor_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("wholeHtml");
        QTest::addColumn<QString>("expected");
        const QString text = QStringLiteral("中文网页\n\n第二段\nend");
        QTest::newRow("GBK by header, text") << "/gbk-header.html" << false << text;
        QTest::newRow("GBK by meta, text") << "/gbk-meta.html" << false << text;
        QTest::newRow("UTF-8, text") << "/utf8.html" << false << text;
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
                                  QStringLiteral("中文网页\n\n第二段\nend"), 10000);
        window.Undo();
        QTRY_COMPARE(window.editor()->toPlainText(), QStringLiteral("旧文字"));
    }
};

QTEST_MAIN(OpenWebPageTest)
#include "openwebpage_test.moc"
