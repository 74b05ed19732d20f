#pragma once
// The main window's menu bar, toolbar, editor context menu and line-break menu. Each action is
// created here with its caption, key, tick and tooltip; MainWindow connects them to their
// commands. A command reachable from the menu and the toolbar shares one action, so that their
// ticks and enabled states cannot differ — except "排版", which a run disables apart from
// "执行(&G)".

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

namespace lumetta::app {

struct Commands {
    // "文件(&F)"
    QAction* newDocument;   // "新建(&N)", Ctrl+N, also the toolbar's "新建"
    QAction* openDocument;  // "打开(&O)... ", Ctrl+O, also the toolbar's "打开"
    QAction* openWebPage;  // "打开网页(&H)...", also the toolbar's "网页": the open-web-page window
    QAction* saveDocument;  // "保存(&S)", Ctrl+S, also the toolbar's "保存"
    QAction* font;          // "字体(&F)..."
    QAction* wordWrap;      // "自动换行(&W)", ticked at start
    QAction* alwaysOnTop;   // "置顶(&U)", also the toolbar's "置顶"
    QAction* exit;          // "退出(&X)"
    // "编辑(&E)"
    QAction* undo;            // "撤销(&U)", Ctrl+Z, also the toolbar's "撤消"
    QAction* redo;            // "重做(&R)", Ctrl+Y, also the toolbar's "恢复"
    QAction* cutAll;          // "全文剪切(&T)"
    QAction* copyAll;         // "全文复制(&C)"
    QAction* pasteAll;        // "全文替换粘贴(&P)"
    QAction* clearAll;        // "全文清空(&D)"
    QAction* enterIndents;    // "按回车键缩进换行"
    QAction* quickHide;       // "快速隐藏编辑内容(再按则恢复)", Ctrl+M
    QAction* findReplaceBar;  // "文本替换(&F)", Ctrl+F
    QAction* signatures;      // "首尾签名(&Q)..."
    // "排版(&R)"
    QAction* typeset;            // "执行(&G)", F5
    QAction* batchTypesetting;   // "批量排版(&L)...": the batch window
    QAction* typesetOptions;     // "排版设置(&O)...", Ctrl+P, also the toolbar's "选项"
    QAction* oneKeyTypesetting;  // "一键排版(&Q)", also the toolbar's hidden "一键"
    QAction* copyToTypeset;      // "复制即排版(&N)"
    QAction* saveEditingState;   // "关闭时保存编辑现场(&S)"
    // "显示(&S)"
    QAction* hideToTray;     // "最小化时隐藏主窗口到托盘"
    QAction* toolbar;        // "显示导航按钮"
    QAction* upperQuickBar;  // "显示功能快捷栏(上)"
    QAction* lowerQuickBar;  // "显示功能快捷栏(下)"
    QAction* chapterList;    // "章节列表": the chapter headings in a dock at the right
    // "其它(&A)"
    QAction* about;            // "关于&ZEMBRA VAREZIROVE...": the about window
    QAction* visitWebSite;     // "访问官方网站..."
    QAction* discussion;       // "参与排版软件的讨论(&C)..."
    QAction* support;          // "捐助...": the support dialog
    QAction* checkForUpdates;  // "联网时检查新版本"
    QAction* restoreDefaults;  // "恢复默认配置(&R)"
    // toolbar only
    QAction* cutSelection;   // "剪切": follows the selection
    QAction* copySelection;  // "复制": follows the selection
    QAction* paste;          // "粘贴": follows the clipboard
    QAction* typesetButton;  // "排版", index 10

    // The editor's context menu
    QMenu* contextMenu;
    QAction* contextTypeset;    // "开始排版"
    QAction* contextCut;        // "剪切(&T)"
    QAction* contextCopy;       // "复制(&C)"
    QAction* contextPaste;      // "粘贴(&P)"
    QAction* contextDelete;     // "删除(&D)"
    QAction* contextPasteAll;   // "全文替换粘贴"
    QAction* contextCopyAll;    // "复制(全文操作)"
    QAction* contextCutAll;     // "剪切(全文操作)"
    QAction* contextClearAll;   // "删除(全文操作)"
    QAction* contextSelectAll;  // "全选(&A)"
    QAction* contextUndo;       // "撤销(&Z)"

    // The submenu "排版小工具" (the context menu's and the quick bar's button's)
    QMenu* toolsMenu;
    QAction* statistics;           // "文字统计信息"
    QAction* randomStrings;        // "生成随机字符串..."
    QAction* removeHtml;           // "去掉HTML代码"
    QAction* removeForumCodes;     // "去掉UBB代码"
    QAction* toTraditionalNow;     // "立即转换成繁体字"
    QAction* toSimplifiedNow;      // "立即转换成简体字"
    QAction* removeLeadingSpaces;  // "删除段首空格"
    QAction* removeBlankLines;     // "去掉空换行"
    QAction* removeSpaces;         // "去掉文中所有空格"
    QAction* allToSmall;           // "[全文]大写字母→小写字母"
    QAction* allToCapital;         // "[全文]小写字母→大写字母"
    QAction* selectionToSmall;     // "[选中文字]大写字母→小写字母"
    QAction* selectionToCapital;   // "[选中文字]小写字母→大写字母"

    // The line-break menu of the quick bar's "合并换行": exactly one item ticked
    QMenu* lineBreakMenu;
    QAction* singleBreak;  // "单换行"
    QAction* doubleBreak;  // "双换行"
    QAction* tripleBreak;  // "三换行"
    QAction* keepBreaks;   // "不修正换行"
};

// Ticks or unticks `action` without firing it: for showing a state, not changing it.
inline void setTickedQuietly(QAction* action, bool ticked) {
    const QSignalBlocker quiet(action);
    action->setChecked(ticked);
}

// Builds the menu bar of `window`, fills `toolbar` and makes the two pop-up menus.
Commands createCommands(QMainWindow* window, QToolBar* toolbar);

}  // namespace lumetta::app
