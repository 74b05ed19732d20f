// MainWindow's copy-to-typeset family: the mode, the monitor that takes every new multi-line
// clipboard text into the editor and typesets it, and the clipboard writes of the program.
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QToolTip>

#include "shell/editor.h"
#include "shell/enginetext.h"
#include "shell/findreplacebar.h"
#include "shell/mainwindow.h"
#include "shell/ownclipboard.h"
#include "shell/quickbars.h"

namespace lumetta::app {

namespace {

QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}

}  // namespace

void MainWindow::showBalloon(const QString& html) {
    QToolTip::showText(QCursor::pos() + QPoint(-20, -30), html, this);
}

void MainWindow::ToggleCopyToTypeset() {
    m_copyToTypeset = !m_copyToTypeset;
    setTickedQuietly(m_commands.copyToTypeset, m_copyToTypeset);
    const QSignalBlocker quietButton(m_lowerQuickBar->copyToTypesetButton);
    m_lowerQuickBar->copyToTypesetButton->setChecked(m_copyToTypeset);
    // The passage on the clipboard now is not typeset; only later copies are.
    if (m_copyToTypeset) RearmClipboardMonitor();
}

void MainWindow::RearmClipboardMonitor() {
    m_rememberedClipboard = clipboardText();
    m_clipboardChanged = false;
    m_monitorArmed = true;
}

void MainWindow::ClipboardMonitor() {
    // The text is read only when the clipboard has changed since the last look: a 10 MB
    // clipboard is not pulled ten times a second.
    if (!m_monitorArmed || !m_copyToTypeset || !m_clipboardChanged) return;
    // A working engine or a text still going into the editor: try again on a later tick.
    if (engineBusy() || textBusy()) return;
    m_clipboardChanged = false;
    if (clipboardHoldsOwnText()) return;
    const QString text = clipboardText();
    if (text.isEmpty() || text == m_rememberedClipboard) return;

    m_monitorArmed = false;
    setEditorText(withLineFeeds(text), [this, text] {
        if (!text.contains(QLatin1Char('\n'))) {
            // A single line stays in the editor untypeset.
            RearmClipboardMonitor();
            return;
        }
        showBalloon(QStringLiteral("<b>　　排版中，请稍候……　　</b>"));
        if (m_findReplaceBar->autoReplaceBox->isChecked()) ReplaceAll();
        AfterRun afterRun = afterRunOf(m_options);
        afterRun.resultToClipboard = true;
        if (!startTypesetRun(afterRun)) RearmClipboardMonitor();
    });
}

void MainWindow::connectClipboardMonitor() {
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { m_clipboardChanged = true; });
    connect(&m_clipboardTimer, &QTimer::timeout, this, &MainWindow::ClipboardMonitor);
}

}  // namespace lumetta::app
