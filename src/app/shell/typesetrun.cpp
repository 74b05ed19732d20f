// MainWindow's typesetting run: the editor's text through the engine on a worker thread, the
// result back into the editor, the time taken and the after-run actions.
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QToolTip>

#include "engine/typeset.h"
#include "shell/editor.h"
#include "shell/enginetext.h"
#include "shell/findreplacebar.h"
#include "shell/mainwindow.h"
#include "shell/ownclipboard.h"
#include "shell/progressreporter.h"
#include "shell/statusbar.h"

namespace lumetta::app {

bool MainWindow::startTypesetRun() {
    if (engineBusy()) {
        // The engine keeps state of its own and must never run twice at once.
        showStatus(m_batchHoldsEngine ? QStringLiteral("正在批量排版，请等批量排版完成后再试")
                                      : QStringLiteral("正在排版，请等本次排版完成后再试"));
        return false;
    }
    if (declineWhileTextBusy()) return false;
    m_runActive = true;
    activateWindow();
    m_progressLabel->setText(QStringLiteral("\n正在从编辑器中读取文本"));
    m_progressLabel->show();
    m_progressBar->show();
    m_progressLabel->raise();
    m_progressBar->raise();
    m_commands.typeset->setEnabled(false);
    m_editor->setEnabled(false);
    m_commands.typesetButton->setEnabled(false);
    m_clock.start();
    showStatus(QStringLiteral("正在排版，稍等……"));
    m_progressBar->setRange(0, 200);
    m_progressBar->setValue(0);
    m_findReplaceBar->setEnabled(false);

    m_config.update(
        [](config::IniFile& file) { config::incrementCounter(file, config::kRunCounterKey); });
    reportConfigError();

    auto* reporter = new ProgressReporter;
    connect(reporter, &ProgressReporter::stageChanged, m_progressLabel, &QLabel::setText);
    connect(reporter, &ProgressReporter::displayHidden, this, [this] {
        m_progressLabel->hide();
        m_progressBar->hide();
    });
    connect(reporter, &ProgressReporter::advanced, m_progressBar,
            [bar = m_progressBar] { bar->setValue(std::min(bar->value() + 1, bar->maximum())); });
    connect(reporter, &ProgressReporter::restarted, m_progressBar,
            [bar = m_progressBar] { bar->setValue(0); });

    const QString input = m_editor->toPlainText();
    const engine::TypesetOptions options = m_options;
    m_worker = QThread::create([this, input, options, reporter] {
        m_engineState.quotes.reset();
        const std::string result =
            engine::typesetText(toEngineText(input), options, m_engineState, *reporter);
        QString typeset = fromEngineText(result);
        QMetaObject::invokeMethod(
            this, [this, typeset = std::move(typeset)] { finishTypesetRun(typeset); },
            Qt::QueuedConnection);
    });
    connect(m_worker, &QThread::finished, reporter, &QObject::deleteLater);
    m_worker->start();
    return true;
}

void MainWindow::finishTypesetRun(const QString& result) {
    setEditorText(result, [this] { completeTypesetRun(); });
}

void MainWindow::completeTypesetRun() {
    m_editor->setEnabled(true);
    // Disabling the editor took its focus away; the user goes on typing where they were.
    m_editor->setFocus();
    // Copy, cut and a result asked for by the monitor or ALT+Q all put the same text on the
    // clipboard: it is read from the editor once.
    if (m_options.copyAfterRun || m_options.cutAfterRun || ResultToClipboard)
        putOwnTextOnClipboard(m_editor->toPlainText());
    if (m_options.cutAfterRun) clearEditor();
    ResultToClipboard = false;
    showStatus(QStringLiteral("就绪"));
    m_statusBar->setText(1, QStringLiteral("排版耗时%1毫秒").arg(m_clock.elapsed()));
    m_progressLabel->hide();
    m_progressBar->hide();
    m_commands.typeset->setEnabled(true);
    m_findReplaceBar->setEnabled(true);
    if (m_options.minimizeAfterRun) showMinimized();
    m_commands.typesetButton->setEnabled(true);
    if (m_copyToTypeset) {
        showBalloon(QStringLiteral("<b>提示：</b><br />已成功排版，直接粘贴即可提取。"));
        if (RunFinishedHook) RunFinishedHook();
    }
    m_worker->wait();  // its last step was handing over the result
    delete std::exchange(m_worker, nullptr);
    m_runActive = false;
    emit typesetRunFinished();
    if (m_closeWhenRunEnds) close();
}

engine::EngineState* MainWindow::acquireEngineForBatch() {
    if (engineBusy()) return nullptr;
    m_batchHoldsEngine = true;
    return &m_engineState;
}

void MainWindow::releaseEngineFromBatch() {
    m_batchHoldsEngine = false;
    if (m_closeWhenRunEnds) close();
}

void MainWindow::toggleOneKeyTypesetting() {
    m_oneKeyTypesetting = !m_oneKeyTypesetting;
    for (QAction* tick : {m_commands.oneKeyTypesetting, m_trayOneKey})
        setTickedQuietly(tick, m_oneKeyTypesetting);
    if (m_oneKeyTypesetting) showNotice(QStringLiteral("一键排版快捷键: ALT+Q"));
}

void MainWindow::clearEditor() {
    setEditorText(QString());
}

}  // namespace lumetta::app
