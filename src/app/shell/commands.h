#pragma once
// The main window's menu bar and toolbar actions. Each action is created here with its
// caption, key, tick and tooltip; MainWindow connects them to their commands. A command
// reachable from the menu and the toolbar shares one action, so their ticks cannot differ —
// except "排版", which a run disables apart from "执行(&G)".

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

namespace lumetta::app {

struct Commands {
    // "文件(&F)"
    QAction* newDocument;   // "新建(&N)", Ctrl+N, also the toolbar's "新建"
    QAction* openDocument;  // "打开(&O)... ", Ctrl+O, also the toolbar's "打开"
    QAction* saveDocument;  // "保存(&S)", Ctrl+S, also the toolbar's "保存"
    QAction* wordWrap;      // "自动换行(&W)", ticked at start
    QAction* alwaysOnTop;   // "置顶(&U)", also the toolbar's "置顶"
    QAction* exit;          // "退出(&X)"
    // "编辑(&E)"
    QAction* undo;            // "撤销(&U)", Ctrl+Z, also the toolbar's "撤消"
    QAction* redo;            // "重做(&R)", Ctrl+Y, also the toolbar's "恢复"
    QAction* enterIndents;    // "按回车键缩进换行"
    QAction* findReplaceBar;  // "文本替换(&F)"
    // "排版(&R)"
    QAction* typeset;            // "执行(&G)", F5
    QAction* oneKeyTypesetting;  // "一键排版(&Q)", also the toolbar's hidden "一键"
    QAction* copyToTypeset;      // "复制即排版(&N)"
    QAction* saveEditingState;   // "关闭时保存编辑现场(&S)"
    // "显示(&S)"
    QAction* hideToTray;     // "最小化时隐藏主窗口到托盘"
    QAction* toolbar;        // "显示导航按钮"
    QAction* upperQuickBar;  // "显示功能快捷栏(上)"
    QAction* lowerQuickBar;  // "显示功能快捷栏(下)"
    // "其它(&A)"
    QAction* checkForUpdates;  // "联网时检查新版本"
    QAction* restoreDefaults;  // "恢复默认配置(&R)"
    // toolbar only
    QAction* typesetButton;  // "排版", index 10
};

// Builds the menu bar of `window` and fills `toolbar`.
Commands createCommands(QMainWindow* window, QToolBar* toolbar);

}  // namespace lumetta::app
