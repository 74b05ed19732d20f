#pragma once
// SignatureDialog ("首尾签名设置 (按Esc关闭)"): the head and tail signatures with their date and
// time macros, and "启用". There is no cancel: every way of closing keeps the texts.

#include <QDialog>
#include <functional>

class QCheckBox;
class QMenu;
class QPlainTextEdit;

namespace lumetta::app {

class SignatureDialog : public QDialog {
    Q_OBJECT
public:
    // Texts in the editor's form (LF line breaks). `enabledChanged` runs at once on every
    // click on "启用".
    SignatureDialog(QWidget* parent, const QString& head, const QString& tail, bool enabled,
                    std::function<void(bool)> enabledChanged);

    QString headSignature() const;
    QString tailSignature() const;
    QPlainTextEdit* headBox() const { return m_head; }
    QPlainTextEdit* tailBox() const { return m_tail; }
    QMenu* menu() const { return m_menu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* target() const;
    void buildMenu();

    QPlainTextEdit* m_head;
    QPlainTextEdit* m_tail;
    QCheckBox* m_enabled;
    QMenu* m_menu = nullptr;
};

}  // namespace lumetta::app
