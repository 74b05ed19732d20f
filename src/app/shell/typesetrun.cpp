// MainWindow's typesetting run: the editor's text through the engine on a worker thread, the
// result back into the editor, the time taken and the after-run actions.
#include "app/clipboard/sessionclipboard.h"
#include "app/desktop/desktopintegration.h"
#include "app/document/plaintext.h"
#include "app/shell/editor.h"
#include "app/shell/findreplacebar.h"
#include "app/shell/mainwindow.h"
#include "app/shell/statusbar.h"
#include "app/typesetting/progressbarfeed.h"
#include "app/typesetting/typesetrunner.h"

namespace lumetta::app {

bool MainWindow::engineBusy() const {
    return m_runner->busy();
}

bool MainWindow::typesettingBusy() const {
    return engineBusy() || textBusy();
}

void MainWindow::declineWhileBusy() {
    if (engineBusy())
        showStatus(m_runner->busyReason());
    else
        declineWhileTextBusy();
}

void MainWindow::connectTypesetRunner() {
    m_runner = new TypesetRunner(this);
    const ProgressReporter& progress = m_runner->progress();
    connect(&progress, &ProgressReporter::stageChanged, m_progressLabel, &QLabel::setText);
    connect(&progress, &ProgressReporter::displayHidden, this, [this] {
        m_progressLabel->hide();
        m_progressBar->hide();
    });
    new ProgressBarFeed(progress, m_progressBar, this);
    // A close asked for while the engine worked, for the editor or a batch, happens now.
    connect(m_runner, &TypesetRunner::idle, this, [this] {
        if (m_closeWhenRunEnds) close();
    });
}

bool MainWindow::startTypesetRun() {
    return startTypesetRun(afterRunOf(m_options));
}

bool MainWindow::startTypesetRun(const AfterRun& afterRun) {
    // The engine keeps state of its own and must never run twice at once; nor may it read a
    // text still going into the editor.
    if (typesettingBusy()) {
        declineWhileBusy();
        return false;
    }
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
    refreshReplacementRules();

    // The text is lent, not copied here: the worker reads it while every change waits.
    const std::u16string_view lentText = m_document->lendText();
    m_runner->start([lentText] { return plainTextOf(lentText); }, m_options,
                    [this, afterRun](const QString& result) {
                        m_document->returnText();
                        setEditorText(result, [this, afterRun] { completeTypesetRun(afterRun); });
                    });
    return true;
}

void MainWindow::completeTypesetRun(const AfterRun& afterRun) {
    m_editor->setEnabled(true);
    // Disabling the editor took its focus away; the user goes on typing where they were.
    m_editor->setFocus();
    // Copy, cut and a result asked for by the monitor or ALT+Q all put the same text on the
    // clipboard: it is taken from the document once.
    if (afterRun.copy || afterRun.cut || afterRun.resultToClipboard)
        sessionClipboard().putOwnText(m_document->plainText());
    if (afterRun.cut) clearEditor();
    m_statusBar->setText(1, QStringLiteral("排版耗时%1毫秒").arg(m_clock.elapsed()));
    m_rulesFile.noteRunProblems(m_runner->takeRuleProblems(), m_untoldRuleProblems);
    // A problem with the rules is worth more than "就绪"; it is told once.
    showStatus(m_untoldRuleProblems.isEmpty() ? QStringLiteral("就绪")
                                              : m_untoldRuleProblems.join(QStringLiteral("；")));
    m_untoldRuleProblems.clear();
    m_progressLabel->hide();
    m_progressBar->hide();
    m_commands.typeset->setEnabled(true);
    m_findReplaceBar->setEnabled(true);
    if (afterRun.minimise) showMinimized();
    m_commands.typesetButton->setEnabled(true);
    m_clipboardTypesetter->runFinished();
    m_runner->finishRun();
    emit typesetRunFinished();
}

void MainWindow::refreshReplacementRules() {
    if (m_options.applyReplacementRules && !m_runner->busy())
        m_runner->setReplacementRules(m_rulesFile.rules(m_untoldRuleProblems));
}

void MainWindow::toggleOneKeyTypesetting() {
    const bool on = !m_desktop->oneKeyTypesetting();
    m_desktop->setOneKeyTypesetting(on);
    setTickedQuietly(m_commands.oneKeyTypesetting, on);
    if (on) showNotice(QStringLiteral("一键排版快捷键: ALT+Q"));
}

void MainWindow::clearEditor() {
    setEditorText(QString());
}

}  // namespace lumetta::app
