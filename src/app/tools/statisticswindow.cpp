/*
 * Opens at once with a waiting label, counts the text on the thread pool and, when the watcher
 * reports the future finished, swaps the label for the read-only report and enables the copy
 * button. The constructor does all the wiring, and showReport runs on the window's thread because
 * the watcher emits finished there. The copy button is enabled only after showReport has filled
 * the box.
 */
#include "app/tools/statisticswindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "app/clipboard/sessionclipboard.h"
#include "app/shell/alwaysontop.h"
#include "app/shell/enginetext.h"
#include "core/tools/statistics.h"

namespace lumetta::app {

namespace {

// Runs on the worker thread: it counts, builds the report text and passes it through withLineFeeds
// before it reaches the box.
QString countedReport(const std::string& engineText) {
    return withLineFeeds(
        QString::fromStdString(tools::statisticsReport(tools::countTextStatistics(engineText))));
}

}  // namespace

StatisticsWindow::StatisticsWindow(QWidget* parent, std::string engineText) : QDialog(parent) {
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QStringLiteral("文字统计信息"));
    inheritAlwaysOnTop(this, parent);

    auto* waiting = new QLabel(QStringLiteral("处理中，请稍候……"), this);
    waiting->setObjectName(QStringLiteral("处理中"));
    waiting->setAlignment(Qt::AlignCenter);
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("统计信息"));
    m_report->setReadOnly(true);
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The box takes the label's place once the report is in.
    m_pages = new QStackedWidget(this);
    // The label is added first, so it is the page shown until showReport switches pages.
    m_pages->addWidget(waiting);
    m_pages->addWidget(m_report);

    m_copy = new QPushButton(QStringLiteral("复制统计信息并关闭"), this);
    m_copy->setObjectName(m_copy->text());
    // Disabled until the report is in, so the button cannot copy the empty box.
    m_copy->setEnabled(false);
    connect(m_copy, &QPushButton::clicked, this, [this] {
        sessionClipboard().putOwnText(m_report->toPlainText());
        accept();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(m_copy, 0, Qt::AlignRight);

    // The watcher is a child of the window, so its finished signal is handled on the window's
    // thread and ends with the window.
    m_count = new QFutureWatcher<QString>(this);
    connect(m_count, &QFutureWatcher<QString>::finished, this,
            [this] { showReport(m_count->result()); });
    // The text is moved into the task, so the worker holds it without another copy; the connection
    // above is made before setFuture, so a task that ends at once still reports.
    m_count->setFuture(
        QtConcurrent::run([text = std::move(engineText)] { return countedReport(text); }));
}

void StatisticsWindow::showReport(const QString& report) {
    m_report->setPlainText(report);
    m_pages->setCurrentWidget(m_report);
    m_copy->setEnabled(true);
    // Focus moves to the now enabled button, so the keyboard reaches it at once.
    m_copy->setFocus();
}

}  // namespace lumetta::app
