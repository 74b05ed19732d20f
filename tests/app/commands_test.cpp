/*
 * Drives a started main window through its commands with QtTest: the menus' contents and order,
 * keyboard access, the quick bars' two-way link with the typeset options, context-menu enabling,
 * find and replace, Enter indenting, quick hide, and the whole-text clipboard commands. Each test
 * gets a fresh window from init and loses it in cleanup, so only the system clipboard is shared
 * between tests, and the tests that depend on it set or clear it first. Controls are reached
 * through the window's Commands set and bar accessors, and results are read back from
 * TypesetOptions, the editor text or the undo history. Modal windows are inspected and closed by
 * zero-delay timers, which run inside the modal window's own event loop.
 */
#include <QClipboard>
#include <QMenuBar>
#include <QtTest>

#include "app/dialogs/signaturedialog.h"
#include "app/shell/editor.h"
#include "app/shell/enginetext.h"
#include "app/shell/findreplacebar.h"
#include "app/shell/quickbars.h"
#include "windowtesting.h"

using namespace lumetta;
using namespace lumetta::app;

// Each private slot is one test case, run by QTEST_MAIN with init before it and cleanup after it.
class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menusListTheirItemsInOrder();
    void altFThenHOpensTheWebPageWindow();
    void quickBarsFollowAndChangeTheOptions();
    void contextMenuEnablesWhatApplies();
    void replaceAllIgnoresCaseOfLettersOnly();
    void findReplaceKeysActOnlyInsideTheBar();
    void enterIndentsWithoutTouchingTheClipboard();
    void quickHideTwiceRestoresTheText();
    void wholeTextClipboardCommands();
    void ctrlBDoesNothing();
    void quickBarControlsAreNotSqueezed();

private:
    // Owns the window under test for the length of one test case; null between cases.
    std::unique_ptr<testing::StartedWindow> m_started;
};

void CommandsTest::init() {
    m_started = std::make_unique<testing::StartedWindow>();
    // Tests send key clicks and open popups, so the window must be on screen before any of them
    // runs.
    QVERIFY(QTest::qWaitForWindowExposed(m_started->window.get()));
}

void CommandsTest::cleanup() {
    // Destroys the window before the next init builds a new one, so option and editor changes
    // never leak into later cases.
    m_started.reset();
}

namespace {

// A menu's items in order, "-" for a separator, a submenu's title followed by " >".
QStringList itemsOf(const QMenu* menu) {
    QStringList items;
    // Separators are checked before submenus, so a separator can never be listed by its title.
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            items << QStringLiteral("-");
        else if (action->menu())
            items << action->menu()->title() + QStringLiteral(" >");
        else
            items << action->text();
    }
    return items;
}

QStringList split(const char* items) {
    // For example "a|-|b" gives three items. An empty input gives one empty item, not an empty
    // list.
    return QString::fromUtf8(items).split(QLatin1Char('|'));
}

}  // namespace

void CommandsTest::menusListTheirItemsInOrder() {
    MainWindow& w = *m_started->window;
    const Commands& c = w.commands();
    QStringList menuTitles;
    // Every menu-bar action is taken to carry a menu. Because the title is appended first, the
    // list's size is the menu's 1-based position, which selects the expected items.
    for (const QAction* action : w.menuBar()->actions()) {
        menuTitles << action->menu()->title();
        const char* expected = nullptr;
        switch (menuTitles.size()) {
            case 1:
                expected =
                    "新建(&N)|打开(&O)... |打开网页(&H)...|保存(&S)|-|字体(&F)...|自动换行(&W)|"
                    "置顶(&U)|-|退出(&X)";
                break;
            case 2:
                expected =
                    "撤销(&U)|重做(&R)|-|全文剪切(&T)|全文复制(&C)|全文替换粘贴(&P)|"
                    "全文清空(&D)|-|按回车键缩进换行|快速隐藏编辑内容(再按则恢复)|-|"
                    "文本替换(&F)|-|首尾签名(&Q)...";
                break;
            case 3:
                expected =
                    "执行(&G)|批量排版(&L)...|-|排版设置(&O)...|-|一键排版(&Q)|复制即排版(&N)|-|"
                    "关闭时保存编辑现场(&S)";
                break;
            case 4:
                expected =
                    "最小化时隐藏主窗口到托盘|-|显示导航按钮|显示功能快捷栏(上)|显示功能快捷栏(下)|"
                    "-|"
                    "章节列表";
                break;
            case 5:
                expected =
                    "关于&ZEMBRA "
                    "VAREZIROVE...|-|访问官方网站...|参与排版软件的讨论(&C)...|捐助...|-|"
                    "联网时检查新版本|-|恢复默认配置(&R)";
                break;
        }
        // A sixth menu leaves expected null, so the test fails and reports that menu's title.
        QVERIFY2(expected, qPrintable(menuTitles.last()));
        QCOMPARE(itemsOf(action->menu()), split(expected));
    }
    // Checked after the loop so that a missing or reordered top-level menu also fails, not only a
    // wrong item list.
    QCOMPARE(menuTitles, split("文件(&F)|编辑(&E)|排版(&R)|显示(&S)|其它(&A)"));

    QCOMPARE(itemsOf(c.contextMenu),
             split("开始排版|-|排版小工具 >|-|剪切(&T)|复制(&C)|粘贴(&P)|删除(&D)|-|全文替换粘贴|"
                   "复制(全文操作)|剪切(全文操作)|删除(全文操作)|-|全选(&A)|-|撤销(&Z)"));
    QCOMPARE(
        itemsOf(c.toolsMenu),
        split("文字统计信息|-|生成随机字符串...|-|去掉HTML代码|去掉UBB代码|-|立即转换成繁体字|"
              "立即转换成简体字|-|删除段首空格|去掉空换行|去掉文中所有空格|-|大小写字母转换 >"));
    // The last action of the tools menu is the letter-case submenu, matching the trailing " >"
    // entry just compared.
    const QMenu* letters = c.toolsMenu->actions().last()->menu();
    QCOMPARE(itemsOf(letters),
             split("[全文]大写字母→小写字母|[全文]小写字母→大写字母|[选中文字]大写字母→小写字母|"
                   "[选中文字]小写字母→大写字母"));
    QCOMPARE(itemsOf(c.lineBreakMenu), split("单换行|双换行|三换行|-|不修正换行"));

    // The toolbar's "网页" is the menu's command under its short caption.
    QCOMPARE(c.openWebPage->iconText(), QStringLiteral("网页"));
    // The same QAction object must be shared by the toolbar and the menu, not a copy with the same
    // text.
    QVERIFY(w.toolbar()->actions().contains(c.openWebPage));
}

void CommandsTest::altFThenHOpensTheWebPageWindow() {
    MainWindow& w = *m_started->window;
    w.editor()->setFocus();
    // Alt+F opens the file menu as a popup; H is the mnemonic of its web-page item.
    QTest::keyClick(w.editor(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    QString opened;
    // The window is modal: look at it and close it from inside its own event loop.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        opened = QApplication::activeModalWidget()->windowTitle();
        QApplication::activeModalWidget()->close();
    });
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_H);
    // Retries until the timer has recorded the title, which happens only after the modal window
    // has opened.
    QTRY_COMPARE(opened, QStringLiteral("打开网址"));
}

void CommandsTest::quickBarsFollowAndChangeTheOptions() {
    MainWindow& w = *m_started->window;
    engine::TypesetOptions& o = w.options();
    UpperQuickBar* up = w.upperQuickBar();
    LowerQuickBar* low = w.lowerQuickBar();
    const Commands& c = w.commands();

    // All three line-break options off: only "不修正换行" ticked, "合并换行" released.
    o.fixLineBreaks = o.blankLineBetween = o.twoBlankLinesBetween = false;
    // Pushes the options into every menu tick and quick-bar button; without it the checks below
    // would see old states.
    w.syncOptionControls();
    QVERIFY(c.keepBreaks->isChecked());
    QVERIFY(!c.singleBreak->isChecked() && !c.doubleBreak->isChecked() &&
            !c.tripleBreak->isChecked());
    QVERIFY(!up->lineBreaksButton->isChecked());

    // "删除非段落换行" with fixLineBreaks off also chooses "单换行".
    up->joinLinesButton->click();
    QVERIFY(o.joinBrokenLines && o.fixLineBreaks && !o.blankLineBetween);
    QVERIFY(c.singleBreak->isChecked());
    QVERIFY(up->lineBreaksButton->isChecked());

    // The line-break menu: exactly one tick; "不修正换行" also ends joining.
    c.tripleBreak->trigger();
    QVERIFY(o.fixLineBreaks && o.twoBlankLinesBetween && !o.blankLineBetween);
    QVERIFY(c.tripleBreak->isChecked() && !c.singleBreak->isChecked());
    c.doubleBreak->trigger();
    QVERIFY(o.blankLineBetween && !o.twoBlankLinesBetween);
    c.keepBreaks->trigger();
    // Keeping breaks clears joinBrokenLines as well, because joining is tied to fixing.
    QVERIFY(!o.fixLineBreaks && !o.blankLineBetween && !o.joinBrokenLines);
    QVERIFY(!up->lineBreaksButton->isChecked() && !up->joinLinesButton->isChecked());

    // "合并换行" only mirrors the options; pressing it offers the menu.
    up->lineBreaksButton->click();
    // The button stays unchecked after the click because its state follows the options, which the
    // click does not change.
    QVERIFY(!up->lineBreaksButton->isChecked());
    QTRY_VERIFY(c.lineBreakMenu->isVisible());
    c.lineBreakMenu->close();

    // setChecked emits toggled like a click does, and one button controls both trimming and
    // indenting.
    up->indentButton->setChecked(false);
    QVERIFY(!o.trimParagraphs && !o.indentParagraphs);
    up->noiseButton->click();
    QVERIFY(o.stripLeadingNoise && o.stripTrailingNoise);

    // After-run buttons exclude each other.
    low->copyAfterRunButton->click();
    QVERIFY(o.copyAfterRun && !o.cutAfterRun);
    low->cutAfterRunButton->click();
    QVERIFY(o.cutAfterRun && !o.copyAfterRun);
    QVERIFY(!low->copyAfterRunButton->isChecked());
    // Clicking the checked cut button again turns both after-run actions off.
    low->cutAfterRunButton->click();
    QVERIFY(!o.cutAfterRun && !o.copyAfterRun);
    low->minimizeButton->click();
    QVERIFY(o.minimizeAfterRun);

    // The conversion radios.
    low->simplifiedRadio->click();
    QVERIFY(o.toSimplified && !o.toTraditional);
    low->traditionalRadio->click();
    QVERIFY(o.toTraditional && !o.toSimplified);
    low->unchangedRadio->click();
    QVERIFY(!o.toTraditional && !o.toSimplified);

    // With no signature written the button opens the signature window instead of switching.
    bool windowOpened = false;
    // Uses w as the context object so the timer is dropped if the window goes first; it runs
    // inside the dialog's exec loop.
    QTimer::singleShot(0, &w, [&windowOpened] {
        auto* dialog = qobject_cast<SignatureDialog*>(QApplication::activeModalWidget());
        windowOpened = dialog != nullptr;
        if (dialog) dialog->reject();
    });
    up->signaturesButton->click();
    // click returns only after the modal loop has ended, so the flag is already set here without
    // waiting.
    QVERIFY(windowOpened);
    QVERIFY(!o.signaturesEnabled && !up->signaturesButton->isChecked());
    // The signature is stored as engine-encoded bytes, not as a QString.
    o.tailSignature = "\xCD\xEA";  // "完"
    up->signaturesButton->click();
    QVERIFY(o.signaturesEnabled && up->signaturesButton->isChecked());

    // Options changed elsewhere (the options dialog) show after a sync, normalised.
    o.toTraditional = o.toSimplified = true;
    w.syncOptionControls();
    QVERIFY(!o.toSimplified);
    QVERIFY(low->traditionalRadio->isChecked());
}

void CommandsTest::contextMenuEnablesWhatApplies() {
    MainWindow& w = *m_started->window;
    const Commands& c = w.commands();
    // Empty clipboard and empty editor: every entry that needs text or a selection must be off.
    QGuiApplication::clipboard()->clear();
    w.editor()->clear();
    // Invoked by name through the meta-object system, as the editor's context request would be, so
    // the member must keep this name and stay invokable.
    QMetaObject::invokeMethod(w.editor(), "contextMenuWanted", Q_ARG(QPoint, QPoint(50, 50)));
    QTRY_VERIFY(c.contextMenu->isVisible());
    for (QAction* off :
         {c.contextCut, c.contextCopy, c.contextDelete, c.contextPaste, c.contextPasteAll,
          c.contextCopyAll, c.contextCutAll, c.contextClearAll, c.contextSelectAll})
        QVERIFY2(!off->isEnabled(), qPrintable(off->text()));
    // Typesetting stays enabled even when the editor is empty.
    QVERIFY(c.contextTypeset->isEnabled());
    c.contextMenu->close();

    w.editor()->setPlainText(QStringLiteral("一段文字"));
    w.editor()->selectAll();
    // Clipboard text differs from the editor text, so whole-text paste is allowed.
    QGuiApplication::clipboard()->setText(QStringLiteral("别的文字"));
    QMetaObject::invokeMethod(w.editor(), "contextMenuWanted", Q_ARG(QPoint, QPoint(50, 50)));
    for (QAction* on :
         {c.contextCut, c.contextCopy, c.contextDelete, c.contextPaste, c.contextPasteAll,
          c.contextCopyAll, c.contextCutAll, c.contextClearAll, c.contextSelectAll})
        QVERIFY2(on->isEnabled(), qPrintable(on->text()));
    // The context-menu undo only mirrors the main undo command.
    QCOMPARE(c.contextUndo->isEnabled(), c.undo->isEnabled());
    c.contextMenu->close();

    // Same text on the clipboard and in the editor: whole-text paste is disabled.
    QGuiApplication::clipboard()->setText(QStringLiteral("一段文字"));
    QMetaObject::invokeMethod(w.editor(), "contextMenuWanted", Q_ARG(QPoint, QPoint(50, 50)));
    QVERIFY(!c.contextPasteAll->isEnabled());  // it would change nothing
    c.contextMenu->close();
    // The toolbar's selection buttons follow the selection.
    QVERIFY(c.cutSelection->isEnabled() && c.copySelection->isEnabled());
    // Moving the cursor to the end clears the selection, which must disable both toolbar buttons
    // at once, without reopening a menu.
    w.editor()->moveCursor(QTextCursor::End);
    QVERIFY(!c.cutSelection->isEnabled() && !c.copySelection->isEnabled());
}

void CommandsTest::replaceAllIgnoresCaseOfLettersOnly() {
    MainWindow& w = *m_started->window;
    // A GBK character whose second byte is the letter "a" (0x61) must stay.
    const QString trailA = fromEngineText("\xB0\x61");
    QCOMPARE(trailA.size(), 1);
    w.editor()->setPlainText(QStringLiteral("ABC abc Abc ") + trailA);
    FindReplaceBar* bar = w.findReplaceBar();
    bar->findField->setText(QStringLiteral("abc"));
    bar->replacementField->setText(QStringLiteral("甲"));
    // Case is ignored, so "ABC", "abc" and "Abc" all become "甲".
    bar->replaceAllButton->click();
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("甲 甲 甲 ") + trailA);
    bar->findField->setText(QStringLiteral("a"));
    bar->replaceAllButton->click();
    // "a" matches nothing: the byte inside the two-byte character is not taken as a letter.
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("甲 甲 甲 ") + trailA);
    // The undo position shows whether a replace recorded a change.
    const int slot = w.document()->undoHistory().position();
    bar->findField->clear();
    bar->replaceAllButton->click();  // an empty field replaces nothing
    // An unchanged position means the empty search added no undo step.
    QCOMPARE(w.document()->undoHistory().position(), slot);
}

void CommandsTest::findReplaceKeysActOnlyInsideTheBar() {
    MainWindow& w = *m_started->window;
    // The bar takes focus, possibly after a queued event, hence the wait below.
    w.toggleFindReplaceBar();
    FindReplaceBar* bar = w.findReplaceBar();
    QVERIFY(bar->findField->hasFocus() ||
            QTest::qWaitFor([&] { return bar->findField->hasFocus(); }));
    w.editor()->setPlainText(QStringLiteral("xyz XYZ"));
    bar->findField->setText(QStringLiteral("xyz"));
    bar->replacementField->setText(QStringLiteral("0"));
    // Inside the bar, Alt+R replaces here: both "xyz" and "XYZ" become "0".
    QTest::keyClick(bar->findField, Qt::Key_R, Qt::AltModifier);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("0 0"));
    QVERIFY(!QApplication::activePopupWidget());  // the menu "排版(&R)" stayed shut
    QTest::keyClick(bar->findField, Qt::Key_F, Qt::AltModifier);
    // Alt+F moves focus to the replace-all button and makes it the default button.
    QVERIFY(bar->replaceAllButton->isDefault());
    QVERIFY(bar->replaceAllButton->hasFocus());
    QTest::keyClick(bar->replaceAllButton, Qt::Key_L, Qt::AltModifier);
    // Alt+L pressed on the button leaves the editor empty.
    QCOMPARE(w.editor()->toPlainText(), QString());

    // Outside the bar Alt+R belongs to the menu bar again.
    w.editor()->setPlainText(QStringLiteral("xyz"));
    w.editor()->setFocus();
    // With focus in the editor, Alt+R opens the typesetting menu and leaves the text unchanged.
    QTest::keyClick(w.editor(), Qt::Key_R, Qt::AltModifier);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("xyz"));
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("排版(&R)"));
    QApplication::activePopupWidget()->close();
}

void CommandsTest::enterIndentsWithoutTouchingTheClipboard() {
    MainWindow& w = *m_started->window;
    // Preset so any use of the clipboard by the indenting Enter would show as a changed text.
    QGuiApplication::clipboard()->setText(QStringLiteral("剪贴板"));
    w.commands().enterIndents->setChecked(true);
    w.editor()->setFocus();
    QTest::keyClicks(w.editor(), "ab");
    QTest::keyClick(w.editor(), Qt::Key_Return);
    QTest::keyClicks(w.editor(), "c");
    // Return inserts a line break and two full-width spaces, U+3000, before "c".
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("ab\n　　c"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("剪贴板"));
    // The keypad's Enter indents too; Shift+Enter is a plain line break in either case.
    QTest::keyClick(w.editor(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(w.editor(), Qt::Key_Return, Qt::ShiftModifier);
    // Trace: keypad Enter adds "\n" plus two U+3000, then Shift+Return adds a bare "\n".
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("ab\n　　c\n　　\n"));
    w.commands().enterIndents->setChecked(false);
    QTest::keyClick(w.editor(), Qt::Key_Return);
    QTest::keyClick(w.editor(), Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier);
    // With indenting off, Return and Shift+keypad Enter each add a plain "\n", giving five line
    // breaks in all.
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("ab\n　　c\n　　\n\n\n"));
    // No soft line break (U+2028), which the byte count and a save would see differently.
    QCOMPARE(w.editor()->document()->toRawText().count(QChar::LineSeparator), 0);
    // Five line breaks give six blocks; a soft break would not have started a new block.
    QCOMPARE(w.editor()->blockCount(), 6);
}

void CommandsTest::quickHideTwiceRestoresTheText() {
    MainWindow& w = *m_started->window;
    const QString mine = QStringLiteral("我自己的文字\n第二行");
    w.editor()->setPlainText(mine);
    // The undo position before hiding, compared with the position after both toggles.
    const int slot = w.document()->undoHistory().position();
    QTest::keyClick(w.editor(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(w.editor()->toPlainText() != mine);
    // The hidden text begins with two full-width spaces, so it cannot equal the original.
    QVERIFY(w.editor()->toPlainText().startsWith(QStringLiteral("　　")));
    w.commands().quickHide->trigger();
    QCOMPARE(w.editor()->toPlainText(), mine);
    // Hiding and restoring each add one undo step; neither is silent.
    QCOMPARE(w.document()->undoHistory().position(), slot + 2);  // both swaps are changes
    w.undo();
    // Undoing the restore brings back the hidden text, not the original.
    QVERIFY(w.editor()->toPlainText() != mine);
}

void CommandsTest::wholeTextClipboardCommands() {
    MainWindow& w = *m_started->window;
    w.editor()->setPlainText(QStringLiteral("全文"));
    // Copying the whole text leaves the editor unchanged.
    w.commands().copyAll->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("全文"));
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("全文"));
    w.editor()->setPlainText(QStringLiteral("剪走"));
    w.commands().cutAll->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("剪走"));
    QCOMPARE(w.editor()->toPlainText(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("一\r\n二"));
    w.commands().pasteAll->trigger();
    // A CR LF pair from the clipboard arrives as a single "\n".
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("一\n二"));
    QGuiApplication::clipboard()->clear();
    w.commands().pasteAll->trigger();  // no text: the editor is emptied
    QCOMPARE(w.editor()->toPlainText(), QString());
    w.editor()->setPlainText(QStringLiteral("清空"));
    w.commands().clearAll->trigger();
    QCOMPARE(w.editor()->toPlainText(), QString());
}

void CommandsTest::ctrlBDoesNothing() {
    MainWindow& w = *m_started->window;
    w.editor()->setPlainText(QStringLiteral("abc"));
    // Puts the cursor at position 3, after "c", so any edit or cursor move would show.
    w.editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(w.editor(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(w.editor()->toPlainText(), QStringLiteral("abc"));
    // The cursor must not move either, so Ctrl+B is not bound to any cursor motion.
    QCOMPARE(w.editor()->textCursor().position(), 3);
}

void CommandsTest::quickBarControlsAreNotSqueezed() {
    MainWindow& w = *m_started->window;
    // A fixed small size to check that the quick bars' layout still fits at it.
    w.resize(783, 518);
    // Gives the resize time to be laid out before the geometries are read.
    QTest::qWait(50);
    for (QWidget* bar :
         {static_cast<QWidget*>(w.upperQuickBar()), static_cast<QWidget*>(w.lowerQuickBar())}) {
        // findChildren searches recursively, so nested widgets are checked too.
        for (QWidget* control : bar->findChildren<QWidget*>()) {
            // Controls hidden on purpose have no useful geometry and are skipped.
            if (!control->isVisibleTo(bar)) continue;
            QVERIFY2(control->width() >= control->sizeHint().width() &&
                         control->height() >= control->sizeHint().height(),
                     qPrintable(control->objectName()));
            QVERIFY2(bar->rect().contains(control->geometry()), qPrintable(control->objectName()));
        }
    }
}

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
