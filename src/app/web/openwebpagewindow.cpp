#include "web/openwebpagewindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>

#include "batch/htmltotext.h"
#include "shell/alwaysontop.h"
#include "shell/enginetext.h"
#include "text/textprimitives.h"
#include "web/webpage.h"

namespace lumetta::app {

namespace {

constexpr int kWindowWidth = 440;
constexpr int kMargin = 12;
// A page that sends nothing for this long is given up, so that the window does not wait for
// ever; the user may try again.
constexpr int kTransferTimeoutMs = 60000;

// Places `widget` at its natural size, vertically centred on `centreY`.
void place(QWidget* widget, int left, int centreY, int width = -1) {
    widget->adjustSize();
    widget->setGeometry(left, centreY - widget->height() / 2, width < 0 ? widget->width() : width,
                        widget->height());
}

// The page from its <body> on, where there is one: the title and the rest of the head are
// not what a reader sees on the page.
std::string_view bodyOf(std::string_view page) {
    const std::size_t body = text::findIgnoringAsciiCase(page, "<body");
    return body == std::string_view::npos ? page : page.substr(body);
}

// The text of the page in the editor's form. Text mode keeps the breaks of the source's lines
// (the line break that remains after the markup is gone is a lone CR) as well as those of
// <br>, </p> and </div>.
QString editorText(const std::string& page, bool wholeHtml) {
    if (wholeHtml) return fromEngineText(page);
    QString text = fromEngineText(batch::HtmlToText(bodyOf(page)));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

OpenWebPageWindow::OpenWebPageWindow(QWidget* parent,
                                     std::function<void(const QString&)> replaceEditorText)
    : QDialog(parent),
      m_network(new QNetworkAccessManager(this)),
      m_replaceEditorText(std::move(replaceEditorText)) {
    setObjectName(QStringLiteral("OpenWebPageWindow"));
    setWindowTitle(QStringLiteral("打开网址"));
    if (parent && isAlwaysOnTop(parent->window())) setWindowFlag(Qt::WindowStaysOnTopHint);

    auto* label = new QLabel(QStringLiteral("网址:"), this);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("网址文本框"));
    m_openButton = new QPushButton(QStringLiteral("打开"), this);
    m_openButton->setObjectName(m_openButton->text());
    m_openButton->setDefault(true);
    m_textOnly = new QRadioButton(QStringLiteral("只获取页面中的文本"), this);
    m_textOnly->setObjectName(m_textOnly->text());
    m_textOnly->setChecked(true);
    m_wholeHtml = new QRadioButton(QStringLiteral("读取完整HTML"), this);
    m_wholeHtml->setObjectName(m_wholeHtml->text());
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("状态标签"));
    m_status->hide();

    place(label, kMargin, 24);
    place(m_openButton, 0, 24, qMax(72, m_openButton->sizeHint().width()));
    m_openButton->move(kWindowWidth - kMargin - m_openButton->width(), m_openButton->y());
    const int fieldLeft = label->geometry().right() + 8;
    place(m_address, fieldLeft, 24, m_openButton->x() - 8 - fieldLeft);
    place(m_textOnly, fieldLeft, 66);
    place(m_wholeHtml, m_textOnly->geometry().right() + 24, 66);
    // Below the window's first edge: it shows when the window grows.
    m_status->setGeometry(kMargin, kReadyHeight + 2, kWindowWidth - 2 * kMargin,
                          kLoadingHeight - kReadyHeight - 6);
    setFixedSize(kWindowWidth, kReadyHeight);

    connect(m_openButton, &QPushButton::clicked, this, &OpenWebPageWindow::open);
    connect(m_address, &QLineEdit::returnPressed, this, &OpenWebPageWindow::open);
    m_address->setFocus();
}

OpenWebPageWindow::~OpenWebPageWindow() {
    dropLoading();
}

void OpenWebPageWindow::done(int result) {
    dropLoading();
    QDialog::done(result);
}

void OpenWebPageWindow::dropLoading() {
    for (QNetworkReply* reply : m_network->findChildren<QNetworkReply*>()) {
        reply->disconnect(this);
        reply->abort();
    }
}

void OpenWebPageWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_address->setFocus();
    QDialog::mouseReleaseEvent(event);
}

void OpenWebPageWindow::open() {
    if (m_address->text().isEmpty() || !m_openButton->isEnabled()) return;
    setFixedSize(kWindowWidth, kLoadingHeight);
    m_status->show();
    m_address->setEnabled(false);
    m_openButton->setEnabled(false);
    m_status->setText(QStringLiteral("正在读取网页..."));
    m_typed = m_address->text();
    m_schemeAdded = false;
    load(m_typed);
}

void OpenWebPageWindow::load(const QString& address) {
    QNetworkRequest request{QUrl(address, QUrl::TolerantMode)};
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void OpenWebPageWindow::finish(QNetworkReply* reply) {
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        // An address typed without a scheme ("example.org/page") is no loadable address as
        // it stands; the web is what the user means.
        if (!m_schemeAdded && !m_typed.contains(QStringLiteral("://"))) {
            m_schemeAdded = true;
            load(QStringLiteral("http://") + m_typed);
            return;
        }
        showFailure(reply->errorString());
        return;
    }
    const std::string page =
        webPageEngineText(reply->readAll(), reply->rawHeader(QByteArrayLiteral("Content-Type")));
    m_replaceEditorText(editorText(page, m_wholeHtml->isChecked()));
    accept();
}

void OpenWebPageWindow::showFailure(const QString& reason) {
    // The label has one line's room: the whole reason is in its tool tip.
    const QString message = QStringLiteral("无法读取网页：%1").arg(reason);
    m_status->setText(
        m_status->fontMetrics().elidedText(message, Qt::ElideRight, m_status->width()));
    m_status->setToolTip(message);
    m_address->setEnabled(true);
    m_openButton->setEnabled(true);
    m_address->setFocus();
}

}  // namespace lumetta::app
