/*
 * Builds the donation dialog: a read-only pane with the support message, a list of amounts, and
 * buttons to donate or close. The constructor fills the message and keeps the donation address,
 * both taken from the core's texts, so donationPageAddress() can later append the chosen amount's
 * number to it. "捐助" builds that address, opens it through the platform, and shows a warning when
 * it cannot be opened.
 */
#include "app/dialogs/supportdialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/platform/addressopener.h"
#include "app/shell/alwaysontop.h"
#include "app/shell/enginetext.h"
#include "core/web/supporttexts.h"

namespace lumetta::app {

SupportDialog::SupportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SupportDialog"));
    setWindowTitle(QStringLiteral("支持 ZembraDoradevozi 开发"));
    inheritAlwaysOnTop(this, parent);

    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("捐助信息"));
    m_message->setReadOnly(true);
    m_message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_message->setMinimumSize(380, 150);

    auto* amountLabel = new QLabel(QStringLiteral("请选择金额"), this);
    m_amounts = new QComboBox(this);
    m_amounts->setObjectName(QStringLiteral("金额"));
    m_amounts->addItems({QStringLiteral("9.99元"), QStringLiteral("19.99元"),
                         QStringLiteral("29.99元"), QStringLiteral("39.99元"),
                         QStringLiteral("49.99元"), QStringLiteral("99.99元")});
    m_amounts->setCurrentIndex(-1);  // no amount chosen until the user picks one

    auto* donateButton = new QPushButton(QStringLiteral("捐助"), this);
    donateButton->setObjectName(donateButton->text());
    connect(donateButton, &QPushButton::clicked, this, &SupportDialog::donate);
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(closeButton->text());
    // Closing rejects the dialog; nothing needs keeping.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(amountLabel);
    row->addWidget(m_amounts);
    row->addStretch();
    row->addWidget(donateButton);
    row->addWidget(closeButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_message);
    column->addLayout(row);

    // The support message is converted from the core's text form before it is shown.
    m_message->setPlainText(fromEngineText(web::supportMessage()));
    m_donationAddress = QString::fromStdString(web::donationAddress());
}

QString SupportDialog::donationPageAddress() const {
    // The list index is shifted by one, so "19.99元" at index 1 appends "2", and no choice (index
    // -1) appends "0".
    return m_donationAddress + QString::number(m_amounts->currentIndex() + 1);
}

void SupportDialog::donate() {
    const QUrl address(donationPageAddress());
    // A failed open only warns; the dialog stays open so another amount can be tried.
    if (!platform::openAddress(address))
        showWarning(this, QStringLiteral("提示"),
                    QStringLiteral("无法打开捐助页面：%1").arg(address.toDisplayString()));
}

}  // namespace lumetta::app
