#include "app/web/openwebpagewindow.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QtConcurrent>
#include <exception>

#include "app/shell/alwaysontop.h"
#include "app/shell/enginetext.h"
#include "app/web/webpage.h"
#include "core/text/codec.h"
#include "core/web/pagetext.h"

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

// A loaded page in the editor's form, or why it cannot be had.
struct EditorText {
    QString text;
    QString failure;
};

// The page decoded by its charset: its whole HTML, or the text it shows as a browser shows it.
// Runs on a worker thread, so nothing may escape it.
EditorText editorText(const QByteArray& page, const QByteArray& contentType, bool wholeHtml) {
    try {
        const std::string engineText = webPageEngineText(page, contentType);
        if (wholeHtml) return {fromEngineText(engineText), {}};
        return {QString::fromStdString(web::pageText(text::gb18030ToUtf8(engineText))), {}};
    } catch (const std::exception& error) {
        return {{}, QString::fromUtf8(error.what())};
    }
}

}  // namespace

OpenWebPageWindow::OpenWebPageWindow(QWidget* parent,
                                     std::function<void(const QString&)> replaceEditorText)
    : QDialog(parent),
      m_network(new QNetworkAccessManager(this)),
      m_replaceEditorText(std::move(replaceEditorText)) {
    setObjectName(QStringLiteral("OpenWebPageWindow"));
    setWindowTitle(QStringLiteral("打开网址"));
    inheritAlwaysOnTop(this, parent);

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
    if (m_reading) {
        m_reading->disconnect(this);
        m_reading->deleteLater();
        m_reading = nullptr;
    }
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
    read(reply->readAll(), reply->rawHeader(QByteArrayLiteral("Content-Type")));
}

void OpenWebPageWindow::read(const QByteArray& page, const QByteArray& contentType) {
    auto* reading = new QFutureWatcher<EditorText>(this);
    m_reading = reading;
    connect(reading, &QFutureWatcherBase::finished, this, [this, reading] {
        m_reading = nullptr;
        reading->deleteLater();
        const EditorText result = reading->result();
        if (!result.failure.isEmpty()) {
            showFailure(result.failure);
            return;
        }
        m_replaceEditorText(result.text);
        accept();
    });
    // The worker has its own copies of the page: it may outlive the window.
    reading->setFuture(QtConcurrent::run(editorText, page, contentType, m_wholeHtml->isChecked()));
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
