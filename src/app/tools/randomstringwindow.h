#pragma once
// RandomStringWindow ("生成随机字符串"): a random string from the ticked character sets, its
// length between two bounds, made anew on every change of a setting; the user copies it or
// appends it to the editor's text.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace lumetta::app {

class RandomStringWindow : public QDialog {
    Q_OBJECT
public:
    // "插入到Lumetta(&D)" hands the string to `appendToEditor`, which puts it after the editor's
    // whole text, and closes the window.
    RandomStringWindow(QWidget* parent, std::function<void(const QString&)> appendToEditor);

private:
    void applyLowerBound();
    void generate();

    QCheckBox* m_digits;
    QCheckBox* m_capitals;
    QCheckBox* m_smallLetters;
    QCheckBox* m_symbols;
    QSpinBox* m_lower;
    QSpinBox* m_upper;
    QLineEdit* m_result;
};

}  // namespace lumetta::app
