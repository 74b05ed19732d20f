#include "shell/commands.h"

#include <QMenuBar>

namespace lumetta::app {

namespace {

QAction* addCommand(QMenu* menu, const char* caption, bool checkable = false,
                    QKeySequence key = {}) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(action->text());
    action->setCheckable(checkable);
    if (!key.isEmpty()) action->setShortcut(key);
    return action;
}

}  // namespace

Commands createCommands(QMainWindow* window, QToolBar* toolbar) {
    Commands c{};
    QMenuBar* bar = window->menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
    c.newDocument = addCommand(file, "新建(&N)", false, QKeySequence(Qt::CTRL | Qt::Key_N));
    c.openDocument = addCommand(file, "打开(&O)... ", false, QKeySequence(Qt::CTRL | Qt::Key_O));
    c.saveDocument = addCommand(file, "保存(&S)", false, QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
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
    c.enterIndents = addCommand(edit, "按回车键缩进换行", true);
    c.findReplaceBar = addCommand(edit, "文本替换(&F)", true, QKeySequence(Qt::CTRL | Qt::Key_F));
    edit->addSeparator();

    QMenu* typeset = bar->addMenu(QStringLiteral("排版(&R)"));
    c.typeset = addCommand(typeset, "执行(&G)", false, QKeySequence(Qt::Key_F5));
    c.oneKeyTypesetting = addCommand(typeset, "一键排版(&Q)", true);
    c.copyToTypeset = addCommand(typeset, "复制即排版(&N)", true);
    typeset->addSeparator();
    c.saveEditingState = addCommand(typeset, "关闭时保存编辑现场(&S)", true);

    QMenu* show = bar->addMenu(QStringLiteral("显示(&S)"));
    c.hideToTray = addCommand(show, "最小化时隐藏主窗口到托盘", true);
    show->addSeparator();
    c.toolbar = addCommand(show, "显示导航按钮", true);
    c.upperQuickBar = addCommand(show, "显示功能快捷栏(上)", true);
    c.lowerQuickBar = addCommand(show, "显示功能快捷栏(下)", true);

    QMenu* other = bar->addMenu(QStringLiteral("其它(&A)"));
    c.checkForUpdates = addCommand(other, "联网时检查新版本", true);
    other->addSeparator();
    c.restoreDefaults = addCommand(other, "恢复默认配置(&R)");

    toolbar->setObjectName(QStringLiteral("导航按钮"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->setMovable(false);
    // The document buttons; a null action stands for a separator.
    struct Button {
        QAction* action;
        const char* caption;
        const char* tip;
    };
    const Button buttons[] = {
        {c.newDocument, "新建", "新建文本文件"},  {c.openDocument, "打开", "打开文本文件"},
        {c.saveDocument, "保存", "保存当前文本"}, {nullptr, nullptr, nullptr},
        {c.undo, "撤消", "撤消到上一步"},         {c.redo, "恢复", "恢复撤消"}};
    for (const Button& button : buttons) {
        if (!button.action) {
            toolbar->addSeparator();
            continue;
        }
        button.action->setIconText(QString::fromUtf8(button.caption));
        button.action->setToolTip(QString::fromUtf8(button.tip));
        toolbar->addAction(button.action);
    }
    toolbar->addSeparator();
    c.typesetButton = toolbar->addAction(QStringLiteral("排版"));
    c.typesetButton->setObjectName(QStringLiteral("排版"));
    c.typesetButton->setToolTip(QStringLiteral("开始排版(快捷键F5)"));
    toolbar->addSeparator();
    c.alwaysOnTop->setIconText(QStringLiteral("置顶"));
    c.alwaysOnTop->setToolTip(QStringLiteral("总在最前"));
    toolbar->addAction(c.alwaysOnTop);
    return c;
}

}  // namespace lumetta::app
