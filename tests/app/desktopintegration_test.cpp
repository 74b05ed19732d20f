/*
 * Checks a started main window's desktop integration. A trigger source added to the window is
 * tested first: its request typesets the clipboard and its toggle hides and shows the window. Then
 * the tray menu is tested: its items, and that its one-key typesetting entry shares one checked
 * state with the window's command. The expected typeset text is computed separately through the
 * engine with the window's options, so the run is judged by its result alone.
 */
#include "app/desktop/desktopintegration.h"

#include <QClipboard>
#include <QSystemTrayIcon>
#include <QtTest>

#include "app/desktop/triggersource.h"
#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "core/engine/typeset.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;

class DesktopIntegrationTest : public QObject {
    Q_OBJECT
private slots:
    void anAddedSourceReachesTheRun();
    void trayMenuOffersItsThreeItems();
};

void DesktopIntegrationTest::anAddedSourceReachesTheRun() {
    testing::StartedWindow started;
    MainWindow& w = *started.window;
    TriggerSource source;
    w.desktop().addTriggerSource(&source);
    QVERIFY(!w.desktop().oneKeyTypesetting());

    // The source's request is taken although one-key typesetting is off: the user set it up.
    const QString copied = QStringLiteral("别的程序,复制的\n两行文字");
    QGuiApplication::clipboard()->setText(copied);
    // The spy is set before the emit, so a finish that comes while wait spins the event loop is
    // still caught.
    QSignalSpy finished(&w, &MainWindow::typesetRunFinished);
    emit source.typesetClipboardRequested();
    QVERIFY(finished.wait(10000));
    // A fresh engine state and silent progress give a reference result; the run must match it in
    // both the editor and the clipboard.
    engine::EngineState state;
    engine::SilentProgress silent;
    const QString typeset =
        fromEngineText(engine::typesetText(toEngineText(copied), w.options(), state, silent));
    QCOMPARE(w.editor()->toPlainText(), typeset);
    QCOMPARE(QGuiApplication::clipboard()->text(), typeset);

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Each toggle flips visibility, checked from shown to hidden and back again.
    emit source.toggleWindowRequested();
    QVERIFY(!w.isVisible());
    emit source.toggleWindowRequested();
    QVERIFY(w.isVisible());
}

void DesktopIntegrationTest::trayMenuOffersItsThreeItems() {
    testing::StartedWindow started;
    MainWindow& w = *started.window;
    QStringList items;
    for (const QAction* item : w.desktop().trayMenu()->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(items, (QStringList{"显示编辑窗口", "一键排版", "-", "退出"}));

    // Its "一键排版" and the menu's "一键排版(&Q)" are one state.
    QAction* trayOneKey = w.desktop().trayMenu()->actions().at(1);
    trayOneKey->trigger();
    QVERIFY(w.desktop().oneKeyTypesetting());
    QVERIFY(w.commands().oneKeyTypesetting->isChecked());
    QVERIFY(trayOneKey->isChecked());
    w.commands().oneKeyTypesetting->trigger();
    QVERIFY(!w.desktop().oneKeyTypesetting());
    QVERIFY(!trayOneKey->isChecked());
    QCOMPARE(w.desktop().trayIcon()->contextMenu(), w.desktop().trayMenu());
}

QTEST_MAIN(DesktopIntegrationTest)
#include "desktopintegration_test.moc"
