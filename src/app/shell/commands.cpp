/*
 * Builds every QAction of the main window and gathers pointers to them in one Commands record: the
 * menu bar, the navigation toolbar, the tools submenu, the editor's context menu and the
 * line-break menu. The builders fill that record step by step, and later builders read fields that
 * earlier ones set. The actions are owned by their menu, by the toolbar or by the window; Commands
 * only points at them. Each action's object name is its caption, & marker included.
 */
#include "app/shell/commands.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyle>

namespace lumetta::app {

namespace {

// The shortcut is set only when a key is given, so the empty default leaves the action without
// one.
QAction* addCommand(QMenu* menu, const char* caption, bool checkable = false,
                    QKeySequence key = {}) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(action->text());
    action->setCheckable(checkable);
    if (!key.isEmpty()) action->setShortcut(key);
    return action;
}

// The action is owned by `owner` but added nowhere here; buildToolbar places it through its
// buttons table.
QAction* toolbarOnly(QWidget* owner, const char* caption) {
    auto* action = new QAction(QString::fromUtf8(caption), owner);
    action->setObjectName(action->text());
    return action;
}

// The theme's icon, else the style's where it has one.
QIcon themeIcon(const char* name, QStyle::StandardPixmap fallback) {
    // SP_CustomBase serves as "no fallback": a button given it has an empty icon when the theme
    // lacks one.
    const QIcon fallbackIcon =
        fallback == QStyle::SP_CustomBase ? QIcon() : qApp->style()->standardIcon(fallback);
    return QIcon::fromTheme(QString::fromLatin1(name), fallbackIcon);
}

// The top menus are built in the order they appear. Word wrap starts ticked, and undo and redo
// start disabled.
void buildMenuBar(QMenuBar* bar, Commands& c) {
    QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
    c.newDocument = addCommand(file, "新建(&N)", false, QKeySequence(Qt::CTRL | Qt::Key_N));
    c.openDocument = addCommand(file, "打开(&O)... ", false, QKeySequence(Qt::CTRL | Qt::Key_O));
    c.openWebPage = addCommand(file, "打开网页(&H)...");
    c.saveDocument = addCommand(file, "保存(&S)", false, QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    c.font = addCommand(file, "字体(&F)...");
    c.wordWrap = addCommand(file, "自动换行(&W)", true);
    c.wordWrap->setChecked(true);
    c.alwaysOnTop = addCommand(file, "置顶(&U)", true);
    file->addSeparator();
    c.exit = addCommand(file, "退出(&X)");

    QMenu* edit = bar->addMenu(QStringLiteral("编辑(&E)"));
    c.undo = addCommand(edit, "撤销(&U)", false, QKeySequence(Qt::CTRL | Qt::Key_Z));
    c.redo = addCommand(edit, "重做(&R)", false, QKeySequence(Qt::CTRL | Qt::Key_Y));
    c.undo->setEnabled(false);
    c.redo->setEnabled(false);
    edit->addSeparator();
    c.cutAll = addCommand(edit, "全文剪切(&T)");
    c.copyAll = addCommand(edit, "全文复制(&C)");
    c.pasteAll = addCommand(edit, "全文替换粘贴(&P)");
    c.clearAll = addCommand(edit, "全文清空(&D)");
    edit->addSeparator();
    c.enterIndents = addCommand(edit, "按回车键缩进换行", true);
    c.quickHide =
        addCommand(edit, "快速隐藏编辑内容(再按则恢复)", false, QKeySequence(Qt::CTRL | Qt::Key_M));
    edit->addSeparator();
    c.findReplaceBar = addCommand(edit, "文本替换(&F)", true, QKeySequence(Qt::CTRL | Qt::Key_F));
    edit->addSeparator();
    c.signatures = addCommand(edit, "首尾签名(&Q)...");

    QMenu* typeset = bar->addMenu(QStringLiteral("排版(&R)"));
    // F5 is the one key here without a modifier. The toolbar's typeset button is a separate action
    // and gets no shortcut of its own.
    c.typeset = addCommand(typeset, "执行(&G)", false, QKeySequence(Qt::Key_F5));
    c.batchTypesetting = addCommand(typeset, "批量排版(&L)...");
    typeset->addSeparator();
    c.typesetOptions =
        addCommand(typeset, "排版设置(&O)...", false, QKeySequence(Qt::CTRL | Qt::Key_P));
    typeset->addSeparator();
    c.oneKeyTypesetting = addCommand(typeset, "一键排版(&Q)", true);
    // Checkable: MainWindow::toggleCopyToTypeset sets its tick with setTickedQuietly and mirrors
    // it on the quick-bar button.
    c.copyToTypeset = addCommand(typeset, "复制即排版(&N)", true);
    typeset->addSeparator();
    c.saveEditingState = addCommand(typeset, "关闭时保存编辑现场(&S)", true);

    QMenu* show = bar->addMenu(QStringLiteral("显示(&S)"));
    c.hideToTray = addCommand(show, "最小化时隐藏主窗口到托盘", true);
    show->addSeparator();
    c.toolbar = addCommand(show, "显示导航按钮", true);
    c.upperQuickBar = addCommand(show, "显示功能快捷栏(上)", true);
    c.lowerQuickBar = addCommand(show, "显示功能快捷栏(下)", true);
    show->addSeparator();
    // Its toggled signal turns the chapter list and its dock on or off together, as
    // connectChapterList connects it.
    c.chapterList = addCommand(show, "章节列表", true);

    QMenu* other = bar->addMenu(QStringLiteral("其它(&A)"));
    c.about = addCommand(other, "关于&ZEMBRA VAREZIROVE...");
    other->addSeparator();
    c.visitWebSite = addCommand(other, "访问官方网站...");
    c.discussion = addCommand(other, "参与排版软件的讨论(&C)...");
    c.support = addCommand(other, "捐助...");
    other->addSeparator();
    c.checkForUpdates = addCommand(other, "联网时检查新版本", true);
    other->addSeparator();
    c.restoreDefaults = addCommand(other, "恢复默认配置(&R)");
}

// Must run after buildMenuBar: the buttons table reads newDocument, undo, alwaysOnTop and other
// actions that builder set, and a null action there would be taken as a separator.
void buildToolbar(QToolBar* toolbar, Commands& c) {
    // QMainWindow tells toolbars apart by object name when it saves and restores its state.
    toolbar->setObjectName(QStringLiteral("导航按钮"));
    // The positions share the 416 pixels before the news box: small captions under
    // small icons fit them, and the 39 pixels of the row.
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(16, 16));
    // Captions use 0.8 of the toolbar's font size: a 10-point font gives 8-point captions.
    QFont small = toolbar->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    toolbar->setFont(small);
    toolbar->setStyleSheet(QStringLiteral("QToolButton { padding: 0px 1px; }"));
    toolbar->setMovable(false);
    c.cutSelection = toolbarOnly(toolbar, "剪切");
    c.copySelection = toolbarOnly(toolbar, "复制");
    c.paste = toolbarOnly(toolbar, "粘贴");
    c.typesetButton = toolbarOnly(toolbar, "排版");
    // Cut and copy start disabled, as undo and redo do in the menu bar.
    c.cutSelection->setEnabled(false);
    c.copySelection->setEnabled(false);
    // The positions in order; a null action stands for a separator.
    struct Button {
        QAction* action;
        const char* caption;
        const char* tip;
        const char* icon;
        QStyle::StandardPixmap fallback;
    };
    // A row with a null action puts a separator at that place; its other fields are not read.
    const Button buttons[] = {
        {c.newDocument, "新建", "新建文本文件", "document-new", QStyle::SP_FileIcon},
        {c.openDocument, "打开", "打开文本文件", "document-open", QStyle::SP_DialogOpenButton},
        {c.saveDocument, "保存", "保存当前文本", "document-save", QStyle::SP_DialogSaveButton},
        {nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {c.cutSelection, "剪切", "全文剪切", "edit-cut", QStyle::SP_CustomBase},
        {c.copySelection, "复制", "复制", "edit-copy", QStyle::SP_CustomBase},
        {c.paste, "粘贴", "粘贴", "edit-paste", QStyle::SP_CustomBase},
        {c.undo, "撤消", "撤消到上一步", "edit-undo", QStyle::SP_ArrowBack},
        {c.redo, "恢复", "恢复撤消", "edit-redo", QStyle::SP_ArrowForward},
        {nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {c.typesetButton, "排版", "开始排版(快捷键F5)", "format-justify-fill",
         QStyle::SP_MediaPlay},
        {nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {c.openWebPage, "网页", "打开网页", "internet-web-browser", QStyle::SP_DriveNetIcon},
        {c.alwaysOnTop, "置顶", "总在最前", "go-top", QStyle::SP_TitleBarShadeButton},
        {nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {c.typesetOptions, "选项", "排版选项", "preferences-system",
         QStyle::SP_FileDialogDetailedView},
    };
    // Icon text, tip and icon are set on the action itself, so an action shared with a menu
    // carries the same icon and tip there too.
    for (const Button& button : buttons) {
        if (!button.action) {
            toolbar->addSeparator();
            continue;
        }
        button.action->setIconText(QString::fromUtf8(button.caption));
        button.action->setToolTip(QString::fromUtf8(button.tip));
        button.action->setIcon(themeIcon(button.icon, button.fallback));
        toolbar->addAction(button.action);
    }
    // The one-key button keeps its place in the row but is never shown.
    c.oneKeyTypesetting->setIconText(QStringLiteral("一键"));
    c.oneKeyTypesetting->setToolTip(QStringLiteral("一键排版(ALT+Q)"));
}

// The tools menu is owned by `owner` but placed nowhere here; buildContextMenu adds it as a
// submenu, so it must be built first.
void buildToolsMenu(QWidget* owner, Commands& c) {
    c.toolsMenu = new QMenu(QStringLiteral("排版小工具"), owner);
    c.toolsMenu->setObjectName(QStringLiteral("排版小工具"));
    QMenu* m = c.toolsMenu;
    c.statistics = addCommand(m, "文字统计信息");
    m->addSeparator();
    c.randomStrings = addCommand(m, "生成随机字符串...");
    m->addSeparator();
    c.removeHtml = addCommand(m, "去掉HTML代码");
    c.removeForumCodes = addCommand(m, "去掉UBB代码");
    m->addSeparator();
    c.toTraditionalNow = addCommand(m, "立即转换成繁体字");
    c.toSimplifiedNow = addCommand(m, "立即转换成简体字");
    m->addSeparator();
    c.removeLeadingSpaces = addCommand(m, "删除段首空格");
    c.removeBlankLines = addCommand(m, "去掉空换行");
    c.removeSpaces = addCommand(m, "去掉文中所有空格");
    m->addSeparator();
    // The letter-case commands sit in their own submenu, which the tools menu owns.
    QMenu* letters = m->addMenu(QStringLiteral("大小写字母转换"));
    c.allToSmall = addCommand(letters, "[全文]大写字母→小写字母");
    c.allToCapital = addCommand(letters, "[全文]小写字母→大写字母");
    c.selectionToSmall = addCommand(letters, "[选中文字]大写字母→小写字母");
    c.selectionToCapital = addCommand(letters, "[选中文字]小写字母→大写字母");
}

// Reads c.toolsMenu, so it runs after buildToolsMenu. The cut, copy, paste and whole-text entries
// are separate QActions, not the menu bar's, and need their own connections.
void buildContextMenu(QWidget* owner, Commands& c) {
    c.contextMenu = new QMenu(owner);
    c.contextMenu->setObjectName(QStringLiteral("编辑框菜单"));
    QMenu* m = c.contextMenu;
    c.contextTypeset = addCommand(m, "开始排版");
    m->addSeparator();
    m->addMenu(c.toolsMenu);
    m->addSeparator();
    c.contextCut = addCommand(m, "剪切(&T)");
    c.contextCopy = addCommand(m, "复制(&C)");
    c.contextPaste = addCommand(m, "粘贴(&P)");
    c.contextDelete = addCommand(m, "删除(&D)");
    m->addSeparator();
    c.contextPasteAll = addCommand(m, "全文替换粘贴");
    c.contextCopyAll = addCommand(m, "复制(全文操作)");
    c.contextCutAll = addCommand(m, "剪切(全文操作)");
    c.contextClearAll = addCommand(m, "删除(全文操作)");
    m->addSeparator();
    c.contextSelectAll = addCommand(m, "全选(&A)");
    m->addSeparator();
    c.contextUndo = addCommand(m, "撤销(&Z)");
}

// The four choices join one QActionGroup, which is exclusive by default, so ticking one unticks
// the others; none starts ticked here.
void buildLineBreakMenu(QWidget* owner, Commands& c) {
    c.lineBreakMenu = new QMenu(owner);
    c.lineBreakMenu->setObjectName(QStringLiteral("换行菜单"));
    auto* exclusive = new QActionGroup(c.lineBreakMenu);
    c.singleBreak = addCommand(c.lineBreakMenu, "单换行", true);
    c.doubleBreak = addCommand(c.lineBreakMenu, "双换行", true);
    c.tripleBreak = addCommand(c.lineBreakMenu, "三换行", true);
    c.lineBreakMenu->addSeparator();
    c.keepBreaks = addCommand(c.lineBreakMenu, "不修正换行", true);
    for (QAction* item : {c.singleBreak, c.doubleBreak, c.tripleBreak, c.keepBreaks})
        exclusive->addAction(item);
}

}  // namespace

Commands createCommands(QMainWindow* window, QToolBar* toolbar) {
    // The braces zero every pointer first, so a field no builder sets stays null.
    Commands c{};
    // The order is needed: buildToolbar uses the menu bar's actions, and buildContextMenu uses the
    // tools menu.
    buildMenuBar(window->menuBar(), c);
    buildToolbar(toolbar, c);
    buildToolsMenu(window, c);
    buildContextMenu(window, c);
    buildLineBreakMenu(window, c);
    return c;
}

}  // namespace lumetta::app
