#pragma once
// SupportDialog ("支持 ZembraDoradevozi 开发"): the program's support message and a donation:
// the user picks an amount and "捐助" opens the donation page for it in the browser.

#include <QDialog>

class QComboBox;
class QPlainTextEdit;

namespace lumetta::app {

class SupportDialog : public QDialog {
    Q_OBJECT
public:
    explicit SupportDialog(QWidget* parent);

    // The address "捐助" opens: the donation address with the chosen amount's position in the
    // list, counted from 1, or 0 when no amount is chosen.
    QString donationPageAddress() const;

private:
    void donate();

    QPlainTextEdit* m_message;
    QComboBox* m_amounts;
    QString m_donationAddress;  // deciphered when the dialog opens
};

}  // namespace lumetta::app
