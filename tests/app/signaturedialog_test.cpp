/*
 * Drives the signature dialog as a user would: it is opened from the main window's command, its
 * boxes are filled, and it is closed in each of three ways. The texts typed in it land in the
 * window's options as GB18030 bytes with CRLF line ends. The enable box changes the options and
 * the quick bar button at once, not on closing. Menu macros go into whichever box the mouse last
 * moved over. init gives every test a freshly started window, and cleanup destroys it.
 */
#include "app/dialogs/signaturedialog.h"

#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>

#include "app/shell/quickbars.h"
#include "core/text/codec.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;

namespace {

// Depth-first search through nested submenus. It returns the first action whose text matches
// exactly, including any & mnemonic, or nullptr.
QAction* findItem(QMenu* menu, const QString& caption) {
    for (QAction* item : menu->actions()) {
        if (item->text() == caption) return item;
        if (item->menu())
            if (QAction* inner = findItem(item->menu(), caption)) return inner;
    }
    return nullptr;
}

void moveMouseOver(QWidget* widget) {
    // A buttonless move at (10,10) in widget coordinates, delivered synchronously with sendEvent.
    // The focus test relies on this event to give focus to the box under the mouse.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Opens the window from the main window's menu, lets `act` work in it and closes it by `close`.
void withSignatureDialog(MainWindow& window, std::function<void(SignatureDialog&)> act) {
    // trigger opens the dialog modally and does not return until it closes. This zero timer fires
    // inside that nested loop, when the dialog is the active modal widget, so act must close the
    // dialog itself.
    QTimer::singleShot(0, &window, [act] {
        auto* dialog = qobject_cast<SignatureDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(*dialog);
    });
    window.commands().signatures->trigger();
}

}  // namespace

class SignatureDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyWayOfClosingKeepsTheTexts_data();
    void everyWayOfClosingKeepsTheTexts();
    void enableIsLive();
    void macrosGoToTheBoxUnderTheMouse();

private:
    std::unique_ptr<testing::StartedWindow> m_started;
};

void SignatureDialogTest::init() {
    m_started = std::make_unique<testing::StartedWindow>();
}

void SignatureDialogTest::cleanup() {
    m_started.reset();
}

void SignatureDialogTest::everyWayOfClosingKeepsTheTexts_data() {
    QTest::addColumn<int>("way");
    // The value picks how the dialog is closed: 0 clicks the button whose object name is this
    // row's name, 1 presses Escape, 2 closes the window as the close box would.
    QTest::newRow("确定") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
}

void SignatureDialogTest::everyWayOfClosingKeepsTheTexts() {
    QFETCH(int, way);
    MainWindow& w = *m_started->window;
    withSignatureDialog(w, [way](SignatureDialog& d) {
        d.headBox()->setPlainText(QStringLiteral("转自网友\n第二行"));
        d.tailBox()->setPlainText(QStringLiteral("完"));
        if (way == 0)
            d.findChild<QPushButton*>(QStringLiteral("确定"))->click();
        else if (way == 1)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
    });
    // Whichever way the dialog closed, the editor's "\n" is stored as "\r\n" and the text is kept
    // as GB18030 bytes.
    QCOMPARE(w.options().headSignature, text::utf8ToGb18030("转自网友\r\n第二行"));
    QCOMPARE(w.options().tailSignature, text::utf8ToGb18030("完"));
}

void SignatureDialogTest::enableIsLive() {
    MainWindow& w = *m_started->window;
    // The options are set directly and pushed into the controls with syncOptionControls, so the
    // dialog opens with its enable box ticked.
    w.options().tailSignature = "x";
    w.options().signaturesEnabled = true;
    w.syncOptionControls();
    withSignatureDialog(w, [&w](SignatureDialog& d) {
        auto* enable = d.findChild<QCheckBox*>(QStringLiteral("启用"));
        QVERIFY(enable->isChecked());
        enable->click();
        QVERIFY(!w.options().signaturesEnabled);
        QVERIFY(!w.upperQuickBar()->signaturesButton->isChecked());  // shown at once
        d.close();
    });
    QVERIFY(!w.options().signaturesEnabled);
    // Unticking the box and closing leaves the signature text itself unchanged.
    QCOMPARE(w.options().tailSignature, std::string("x"));
}

void SignatureDialogTest::macrosGoToTheBoxUnderTheMouse() {
    // Built without a main window: empty head and tail texts, unticked, and a callback that
    // ignores the bool it gets.
    SignatureDialog d(nullptr, QString(), QString(), false, [](bool) {});
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.headBox()->setFocus();
    moveMouseOver(d.tailBox()->viewport());
    // QTRY_VERIFY keeps processing events until focus has moved or the timeout runs out.
    QTRY_VERIFY(d.tailBox()->hasFocus());
    QAction* dots = findItem(d.menu(), QStringLiteral("插入DD.MM.YYYY(效果为:02.01.2000)"));
    QVERIFY(dots);
    dots->trigger();
    // The macro text went only to the tail box, which has focus; the head box stays empty.
    QCOMPARE(d.tailBox()->toPlainText(), QStringLiteral("#YYYY.#MM.#DD"));
    QCOMPARE(d.headBox()->toPlainText(), QString());
    moveMouseOver(d.headBox()->viewport());
    QTRY_VERIFY(d.headBox()->hasFocus());
    findItem(d.menu(), QStringLiteral("插入当前时间(&A)   (效果为:2000年01月02日 13:20:59)"))
        ->trigger();
    QCOMPARE(d.headBox()->toPlainText(), QStringLiteral("#YYYY年#MM月#DD日 #HH:#II:#SS"));
}

QTEST_MAIN(SignatureDialogTest)
#include "signaturedialog_test.moc"
