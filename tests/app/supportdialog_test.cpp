/*
 * Checks the support dialog: its title, a read-only message box, and an amount list that opens
 * with nothing chosen. The donate button passes an address to a replaceable opener, with the
 * amount's position appended. Other tests check that the dialog takes over the main window's
 * always-on-top state and that the support command opens it modally. The last test reads the built
 * program file, named by the LUMETTA_PROGRAM macro, and searches it for the deciphered texts, in
 * GBK and in UTF-8.
 */
#include "app/dialogs/supportdialog.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/platform/addressopener.h"
#include "app/shell/alwaysontop.h"
#include "core/text/codec.h"
#include "core/text/textprimitives.h"
#include "core/web/supporttexts.h"
#include "windowtesting.h"

using namespace lumetta::app;
using testing::control;

class SupportDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheDecipheredMessageAndTheAmounts() {
        SupportDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("支持 ZembraDoradevozi 开发"));
        auto* message = control<QPlainTextEdit>(dialog, "捐助信息");
        QVERIFY(message->isReadOnly());
        QVERIFY(message->toPlainText().startsWith(QStringLiteral("　　Lumetta")));
        // The message's source lines end in "\r\n", as the first-line split below shows, but the
        // box holds only bare line feeds.
        QVERIFY(!message->toPlainText().contains('\r'));
        auto* amounts = control<QComboBox>(dialog, "金额");
        QStringList items;
        for (int i = 0; i < amounts->count(); ++i) items << amounts->itemText(i);
        QCOMPARE(items,
                 (QStringList{"9.99元", "19.99元", "29.99元", "39.99元", "49.99元", "99.99元"}));
        // Index -1 means no amount is selected at opening, and the label asks for one.
        QCOMPARE(amounts->currentIndex(), -1);
        QVERIFY(dialog.findChild<QLabel*>()->text() == QStringLiteral("请选择金额"));
    }

    void donateOpensTheAddressWithTheAmountsPosition() {
        QList<QUrl> opened;
        // For this scope every address goes to the recorder, which keeps it and reports success,
        // so no browser is started.
        const lumetta::platform::ScopedAddressOpener recorder([&opened](const QUrl& address) {
            opened << address;
            return true;
        });
        SupportDialog dialog(nullptr);
        auto* donate = control<QPushButton>(dialog, "捐助");
        // Even with no amount chosen the click opens an address, ending in "0". Index 0 then gives
        // "1" and index 5 gives "6", so the value is the position plus one and 0 means none.
        donate->click();  // no amount chosen
        control<QComboBox>(dialog, "金额")->setCurrentIndex(0);
        donate->click();
        control<QComboBox>(dialog, "金额")->setCurrentIndex(5);
        donate->click();
        const QString address =
            QStringLiteral("https://lumetta.example.org/support/donate?amount=");
        QCOMPARE(opened,
                 (QList<QUrl>{QUrl(address + "0"), QUrl(address + "1"), QUrl(address + "6")}));
    }

    void takesOverTheMainWindowsAlwaysOnTop() {
        testing::StartedWindow started;
        SupportDialog normal(started.window.get());
        QVERIFY(!isAlwaysOnTop(&normal));
        // Each dialog is built after the state it is checked against: the first before the toggle,
        // the second after it.
        started.window->toggleAlwaysOnTop();
        SupportDialog onTop(started.window.get());
        QVERIFY(isAlwaysOnTop(&onTop));
    }

    void supportCommandOpensTheDialog() {
        testing::StartedWindow started;
        bool opened = false;
        // The command runs the dialog modally. This zero timer fires inside that loop, notes
        // whether the dialog is the active modal widget, and clicks its close button so trigger
        // returns.
        QTimer::singleShot(0, [&opened] {
            auto* dialog = qobject_cast<SupportDialog*>(QApplication::activeModalWidget());
            opened = dialog != nullptr;
            if (dialog) control<QPushButton>(*dialog, "关闭")->click();
        });
        started.window->commands().support->trigger();
        QVERIFY(opened);
    }

    // The program file must not show the message or the address as plain text, in UTF-8 or
    // in GBK; the deciphered texts are what is looked for.
    void programFileHoldsNeitherTextInPlain() {
        QFile program(QStringLiteral(LUMETTA_PROGRAM));
        QVERIFY2(program.open(QIODevice::ReadOnly), LUMETTA_PROGRAM);
        const QByteArray bytes = program.readAll();
        // Guards against reading an empty or wrong file, which would make every "not contained"
        // check below pass for nothing.
        QVERIFY(bytes.size() > 100000);
        const std::string message = lumetta::web::supportMessage();
        const std::string firstLine = message.substr(0, message.find("\r\n"));
        const std::string address = lumetta::web::donationAddress();
        // The same address with the former donation domain in place of the current one; the next
        // line makes sure the replacement changed something.
        const std::string formerAddress = lumetta::text::replaceAll(
            address, lumetta::web::kCurrentDonationDomain, lumetta::web::kFormerDonationDomain);
        QVERIFY(formerAddress != address);
        for (const std::string& gbk : {message, firstLine, address, formerAddress}) {
            for (const std::string& form : {gbk, lumetta::text::gb18030ToUtf8(gbk)}) {
                // Each probe must be longer than 20 bytes, so a match cannot be a short, common
                // fragment.
                QVERIFY(form.size() > 20);
                QVERIFY2(!bytes.contains(QByteArray::fromStdString(form)), form.c_str());
            }
        }
        // The search itself works: a text the program holds in plain is found.
        QVERIFY(bytes.contains(
            QByteArray::fromStdString(std::string(lumetta::web::kFormerDonationDomain))));
    }
};

QTEST_MAIN(SupportDialogTest)
#include "supportdialog_test.moc"
