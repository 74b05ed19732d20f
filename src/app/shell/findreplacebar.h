#pragma once
// The find/replace bar below the editor: what to replace, its replacement, the button that
// replaces all and the switch that applies it before one-key and copy-to-typeset runs.

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace lumetta::app {

class FindReplaceBar : public QFrame {
    Q_OBJECT
public:
    explicit FindReplaceBar(QWidget* parent = nullptr);

    QLineEdit* findField;           // "将:"
    QLineEdit* replacementField;    // "替换为:"
    QPushButton* replaceAllButton;  // "全部替换(&R)"
    QCheckBox* autoReplaceBox;      // "一键排版中自动替换"
};

}  // namespace lumetta::app
