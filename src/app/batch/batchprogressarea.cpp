/*
 * Shows a batch run's progress in a group box whose title is the status line. The overall and HTML
 * counters are plain ints set by the window's calls, and the per-file step is pulled from a
 * callback. None of these calls touches a bar: a 40 ms timer started by beginRun copies all three
 * into the bars through showSteps until runDone stops it. resetBars and runDone paint once
 * themselves, since the timer is not running then.
 */
#include "app/batch/batchprogressarea.h"

#include <QLabel>
#include <QProgressBar>

#include "app/batch/filestepcounter.h"
#include "app/shell/placement.h"
#include "core/batch/batchmessages.h"

namespace lumetta::app {

namespace {

QProgressBar* bar(QWidget* parent, const char* name) {
    auto* made = new QProgressBar(parent);
    made->setObjectName(QString::fromUtf8(name));
    made->setTextVisible(false);
    // A 0..1 range: the HTML bar keeps it, so htmlStepPassed fills it in one step, while the other
    // two bars get their own ranges later.
    made->setRange(0, 1);
    made->setValue(0);
    return made;
}

QLabel* label(QWidget* parent, const char* name, const char* text) {
    auto* made = new QLabel(QString::fromUtf8(text), parent);
    made->setObjectName(QString::fromUtf8(name));
    return made;
}

}  // namespace

BatchProgressArea::BatchProgressArea(QWidget* parent)
    : QGroupBox(QStringLiteral("正在转换第0个文件（共0个）"), parent) {
    setObjectName(QStringLiteral("进度区"));
    m_overallBar = bar(this, "总进度条");
    m_overallBar->setGeometry(8, 24, 693, 32);
    QLabel* overallCaption = label(this, "总进度", "总进度");
    overallCaption->setAttribute(Qt::WA_TranslucentBackground);
    place(overallCaption, 654, 28, 40, 24);
    // The caption sits on the bar's right end; it grows leftwards so that it stays on the bar.
    overallCaption->move(694 - overallCaption->width(), 28);
    overallCaption->raise();

    m_htmlBar = bar(this, "HTML进度条");
    m_htmlBar->setGeometry(9, 68, 572, 16);
    place(label(this, "HTML格式转换进度", "HTML格式转换进度"), 589, 64, 106, 24);

    m_fileBar = bar(this, "文件进度条");
    m_fileBar->setGeometry(9, 88, 692, 16);
    m_fileBar->setRange(0, FileStepCounter::kSteps);

    QLabel* elapsedCaption = label(this, "已耗时", "已耗时:");
    place(elapsedCaption, 8, 107, 40, 24);
    m_elapsed = label(this, "已耗时值", "");
    // The value starts 4 pixels right of the caption, and never left of 58: a caption whose right
    // edge is 67 puts it at 71.
    place(m_elapsed, std::max(58, elapsedCaption->geometry().right() + 4), 107, 110, 24);
    m_file = label(this, "文件标签", "文件名（文件大小）");
    m_file->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_file->setGeometry(480, 107, 224, 24);

    // 40 ms gives about 25 refreshes a second, however many files finish in between.
    m_refresh.setInterval(40);
    connect(&m_refresh, &QTimer::timeout, this, &BatchProgressArea::showSteps);
    resetBars();
}

void BatchProgressArea::resetBars() {
    // The file step becomes a constant 0, which drops any callback into an earlier runner.
    m_overallStep = m_htmlStep = 0;
    m_fileStep = [] { return 0; };
    showSteps();
}

void BatchProgressArea::beginRun(int waitingCount, std::function<int()> fileStep) {
    // The overall bar counts files, so each fileDone moves it by one step of waitingCount.
    m_overallBar->setRange(0, waitingCount);
    m_overallStep = 0;
    m_fileStep = std::move(fileStep);
    m_elapsed->clear();
    showSteps();
    m_refresh.start();
}

void BatchProgressArea::showFile(const QString& fileName, qulonglong byteCount) {
    const QString text = QString::fromStdString(
        batch::fileLabel(fileName.toStdString(), static_cast<std::size_t>(byteCount)));
    // A long name gives up its middle rather than run past the window's edge.
    m_file->setText(m_file->fontMetrics().elidedText(text, Qt::ElideMiddle, m_file->width()));
    m_file->setToolTip(text);
}

void BatchProgressArea::htmlStepPassed() {
    // The HTML bar only goes from empty to full. Only resetBars clears it, not the start of the
    // next file.
    m_htmlStep = m_htmlBar->maximum();
}

void BatchProgressArea::fileDone() {
    // Capped so that extra fileDone calls cannot push the value past the bar's range.
    m_overallStep = std::min(m_overallStep + 1, m_overallBar->maximum());
}

void BatchProgressArea::runDone() {
    m_refresh.stop();
    // Shows the file bar full once the run ends and drops the callback. This matters because the
    // window destroys the runner right after this call.
    m_fileStep = [] { return FileStepCounter::kSteps; };
    showSteps();
}

void BatchProgressArea::showElapsed(const QString& elapsed) {
    m_elapsed->setText(elapsed);
}

void BatchProgressArea::showSteps() {
    m_overallBar->setValue(m_overallStep);
    m_htmlBar->setValue(m_htmlStep);
    // The callback runs on the GUI thread at each tick; BatchRunner::fileStep may be called from
    // any thread.
    m_fileBar->setValue(m_fileStep());
}

}  // namespace lumetta::app
