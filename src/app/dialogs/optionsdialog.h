#pragma once
// OptionsDialog: which steps the engine performs. The controls stand at the window's pixel
// positions (growing where the CJK font needs more room); loading, storing and the interlocks
// are the core's OptionsForm rules — the dialog copies values between them and its widgets.

#include <QAbstractButton>
#include <QDialog>
#include <functional>
#include <vector>

#include "core/config/optionsform.h"
#include "core/engine/typesetoptions.h"

class QButtonGroup;
class QComboBox;
class QLabel;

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
};

}  // namespace lumetta::app
