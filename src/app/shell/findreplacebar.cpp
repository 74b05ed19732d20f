#include "shell/findreplacebar.h"

#include <QHBoxLayout>
#include <QLabel>

namespace lumetta::app {

FindReplaceBar::FindReplaceBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("文本替换"));
    setFrameStyle(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    // The frame reaches 5 pixels past the client area on the left; keep the fields inside.
    row->setContentsMargins(9, 1, 20, 1);
    findField = new QLineEdit(this);
    findField->setObjectName(QStringLiteral("将"));
    replacementField = new QLineEdit(this);
    replacementField->setObjectName(QStringLiteral("替换为"));
    replaceAllButton = new QPushButton(QStringLiteral("全部替换(&R)"), this);
    replaceAllButton->setObjectName(QStringLiteral("全部替换"));
    autoReplaceBox = new QCheckBox(QStringLiteral("一键排版中自动替换"), this);
    autoReplaceBox->setObjectName(QStringLiteral("一键排版中自动替换"));
    row->addWidget(new QLabel(QStringLiteral("将:"), this));
    row->addWidget(findField, 1);
    row->addWidget(new QLabel(QStringLiteral("替换为:"), this));
    row->addWidget(replacementField, 1);
    row->addWidget(replaceAllButton);
    row->addWidget(autoReplaceBox);
}

}  // namespace lumetta::app
