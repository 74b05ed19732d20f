// MainWindow's copy-to-typeset family: the mode's menu tick and quick-bar button, and what the
// clipboard typesetter asks of the window (the editor, the run, the balloon).
#include <QCursor>
#include <QToolTip>

#include "app/clipboard/clipboardtypesetter.h"
#include "app/shell/findreplacebar.h"
#include "app/shell/mainwindow.h"
#include "app/shell/quickbars.h"

namespace lumetta::app {

void MainWindow::showBalloon(const QString& html) {
    QToolTip::showText(QCursor::pos() + QPoint(-20, -30), html, this);
}

bool MainWindow::copyToTypesetOn() const {
    return m_clipboardTypesetter->watching();
}

void MainWindow::toggleCopyToTypeset() {
    const bool on = !copyToTypesetOn();
    m_clipboardTypesetter->setWatching(on);
    setTickedQuietly(m_commands.copyToTypeset, on);
    const QSignalBlocker quietButton(m_lowerQuickBar->copyToTypesetButton);
    m_lowerQuickBar->copyToTypesetButton->setChecked(on);
}

void MainWindow::putText(const QString& text, std::function<void()> inEditor) {
    setEditorText(text, std::move(inEditor));
}

bool MainWindow::typesetOntoClipboard() {
    if (m_findReplaceBar->autoReplaceBox->isChecked()) replaceAll();
    AfterRun afterRun = afterRunOf(m_options);
    afterRun.resultToClipboard = true;
    return startTypesetRun(afterRun);
}

}  // namespace lumetta::app
