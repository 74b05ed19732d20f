#pragma once
// OptionsDialog: which steps the engine performs. The controls stand at the window's pixel
// positions (growing where the CJK font needs more room); loading, storing and the interlocks
// are the core's OptionsForm rules — the dialog copies values between them and its widgets.
// The later stages ("增强") stand in a group of their own to the right, which widened the
// window without moving a control of the older groups.

#include <QAbstractButton>
#include <QDialog>
#include <functional>
#include <vector>

#include "core/config/optionsform.h"
#include "core/engine/typesetoptions.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumetta::app {

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // `options` is the set in force; `restoreDefaults` resets the program's defaults at once
    // (the dialog asks first) and `optionsNow` gives the set in force afterwards.
    OptionsDialog(QWidget* parent, const engine::TypesetOptions& options,
                  std::function<void()> restoreDefaults,
                  std::function<engine::TypesetOptions()> optionsNow);

    // The options the dialog stands for ("确定" stores them).
    engine::TypesetOptions chosenOptions() const;
    QLabel* restoreDefaultsLink() const { return m_restoreLink; }

    // The user's chapter-heading pattern (UTF-8; empty for the built-in rule): the one in
    // force, which "重置" shows again, and the one the dialog stands for.

    // Lets "编辑替换规则..." open rules.txt at `rulesPath`, previewed on the text `editorText`
    // gives when the editor opens; until then the button is disabled.
    void enableRulesEditing(QString rulesPath, std::function<QString()> editorText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* addControl(QWidget* parent, config::Choice config::OptionsForm::*member,
                                const char* name, const char* caption, bool radio, int left,
                                int top, int width, int height);
    config::OptionsForm readForm() const;
    void showForm(const config::OptionsForm& form);
    void load();
    void afterClick(void (*interlock)(config::OptionsForm&));
    void restoreDefaults();
    void showHeadingPatternProblem();

    struct Control {
        QAbstractButton* button;
        config::Choice config::OptionsForm::*member;
    };
    std::vector<Control> m_controls;
    engine::TypesetOptions m_options;
    std::function<void()> m_restoreDefaults;
    std::function<engine::TypesetOptions()> m_optionsNow;
    QLabel* m_restoreLink = nullptr;
    QComboBox* m_traditionalVariant = nullptr;  // "繁体字标准", in TraditionalVariant order
    QLineEdit* m_headingPatternEdit = nullptr;
    QLabel* m_headingPatternProblem = nullptr;
    QPushButton* m_editRules = nullptr;
    QString m_rulesPath;
    std::function<QString()> m_editorText;
};

}  // namespace lumetta::app
