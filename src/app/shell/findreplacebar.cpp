#include "app/shell/findreplacebar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace lumetta::app {

FindReplaceBar::FindReplaceBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("文本替换"));
    setFrameStyle(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    // The frame reaches 5 pixels past the client area on the left; keep the fields inside.
    row->setContentsMargins(9, 0, 24, 0);
    row->setSpacing(6);
    findField = new QLineEdit(this);
    findField->setObjectName(QStringLiteral("将"));
    replacementField = new QLineEdit(this);
    replacementField->setObjectName(QStringLiteral("替换为"));
    replaceAllButton = new QPushButton(QStringLiteral("全部替换(&R)"), this);
    replaceAllButton->setObjectName(QStringLiteral("全部替换"));
    replaceAllButton->setFixedHeight(24);
    autoReplaceBox = new QCheckBox(QStringLiteral("一键排版中自动替换"), this);
    autoReplaceBox->setObjectName(QStringLiteral("一键排版中自动替换"));
    // The strip is 30 pixels high: fields a little lower than their usual height fit it.
    for (QLineEdit* field : {findField, replacementField}) field->setFixedHeight(24);
    row->addWidget(new QLabel(QStringLiteral("将:"), this));
    row->addWidget(findField, 1);
    row->addWidget(new QLabel(QStringLiteral("替换为:"), this));
    row->addWidget(replacementField, 1);
    row->addWidget(replaceAllButton);
    row->addWidget(autoReplaceBox);

    // Keep the underlined letter but not its window-wide shortcut.
    replaceAllButton->setShortcut(QKeySequence());
    connect(replaceAllButton, &QPushButton::clicked, this, &FindReplaceBar::replaceAllRequested);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

bool FindReplaceBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::AltModifier ||
        (key->key() != Qt::Key_R && key->key() != Qt::Key_F && key->key() != Qt::Key_L))
        return QFrame::eventFilter(watched, event);
    // Taking the override keeps the menus' Alt+R and Alt+F from firing in here.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        if (key->key() == Qt::Key_R) {
            replaceAllButton->click();
        } else if (key->key() == Qt::Key_F) {
            replaceAllButton->setDefault(true);
            replaceAllButton->setFocus();
        } else {
            emit clearRequested();
        }
    }
    return true;
}

}  // namespace lumetta::app
