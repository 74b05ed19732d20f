#pragma once
// The find/replace bar below the editor: what to replace, its replacement, the button that
// replaces all and the switch that applies it before one-key and copy-to-typeset runs.

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace lumetta::app {

// Its keys Alt+R ("全部替换(&R)"), Alt+F ("查找(&F)") and Alt+L ("替换全部(&L)") act only while
// the focus is inside the bar; elsewhere Alt+R and Alt+F open the menus "排版(&R)" and
// "文件(&F)". (Two shortcuts on one key would both be silenced.)
class FindReplaceBar : public QFrame {
    Q_OBJECT
public:
    explicit FindReplaceBar(QWidget* parent = nullptr);

signals:
    void replaceAllRequested();  // "全部替换(&R)"
    void clearRequested();       // "替换全部(&L)": empties the editor

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    QLineEdit* findField;           // "将:"
    QLineEdit* replacementField;    // "替换为:"
    QPushButton* replaceAllButton;  // "全部替换(&R)"
    QCheckBox* autoReplaceBox;      // "一键排版中自动替换"
};

}  // namespace lumetta::app
