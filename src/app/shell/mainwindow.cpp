/*
 * Builds the main window's children, wires its commands, and runs its start-up and close. The
 * constructor makes the widgets before any connection reaches them. startUp then loads the
 * configuration and an optional file; notices raised before it finishes are queued and shown once
 * the window is exposed. applyLayout places every child by hand from the strips' shown flags on
 * each resize and state change. The toggles flip a flag, its tick and the strip's visibility, then
 * lay out again. closeEvent defers to a running engine, a busy text and an unsaved document before
 * it saves the configuration and quits.
 */
#include "app/shell/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QRegularExpression>
#include <QThread>
#include <QWindowStateChangeEvent>

#include "app/batch/batchwindow.h"
#include "app/desktop/desktopintegration.h"
#include "app/shell/alwaysontop.h"
#include "app/shell/appicon.h"
#include "app/shell/apptitle.h"
#include "app/shell/editor.h"
#include "app/shell/exposure.h"
#include "app/shell/findreplacebar.h"
#include "app/shell/mainwindowlayout.h"
#include "app/shell/placekeeper.h"
#include "app/shell/quickbars.h"
#include "app/shell/statusbar.h"
#include "app/typesetting/typesetrunner.h"
#include "app/web/newsbox.h"
#include "app/web/newsbrowser.h"
#include "core/config/configlocation.h"

namespace lumetta::app {

namespace {

// Rect's fields map in order to left, top, width and height.
QRect toQRect(const Rect& r) {
    return {r.left, r.top, r.width, r.height};
}

}  // namespace

// Widgets come first because connectTypesetRunner and connectCommands reach into m_editor, the
// bars and m_commands, which createWidgets makes.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_config(config::configFilePath()) {
    installFontSubstitutions();
    setWindowIcon(appIcon());
    createWidgets();
    connectTypesetRunner();
    connectCommands();
    resize(783, 518);
    new PlaceKeeper(this);
}

// findChild gives null when no batch window is open, and deleting null does nothing.
MainWindow::~MainWindow() {
    // A batch run works on the engine state, which is gone before child windows would be.
    delete findChild<BatchWindow*>();
    // A run still working would write into destroyed widgets: wait for it.
    delete m_runner;
}

// Every child hangs off m_client, the central widget, and gets its place from applyLayout's
// setGeometry calls rather than from a Qt layout.
void MainWindow::createWidgets() {
    m_client = new QWidget(this);
    setCentralWidget(m_client);

    m_toolbar = new QToolBar(m_client);
    m_commands = createCommands(this, m_toolbar);
    m_upperQuickBar = new UpperQuickBar(m_client);
    m_editor = new Editor(m_client);
    m_findReplaceBar = new FindReplaceBar(m_client);
    m_lowerQuickBar = new LowerQuickBar(m_client);
    m_statusBar = new StatusBar(m_client);
    m_statusBar->setText(3, QStringLiteral("文本长度：0字节"));

    m_advertisement = new QLabel(QStringLiteral("欢迎使用Lumetta(Zembra Varezirove)"), m_client);
    m_advertisement->setObjectName(QStringLiteral("广告"));
    // The row leaves it 212 pixels at the right edge: a smaller face keeps it whole there.
    QFont small = m_advertisement->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_advertisement->setFont(small);
    m_newsBox = new NewsBrowser(m_client);
    m_newsBox->setObjectName(QStringLiteral("超文本浏览框1"));

    m_progressLabel = new QLabel(QStringLiteral("\n进度"), m_client);
    m_progressLabel->setObjectName(QStringLiteral("进度标签"));
    m_progressLabel->setAlignment(Qt::AlignCenter);
    m_progressLabel->resize(260, 40);
    m_progressLabel->setAutoFillBackground(true);
    m_progressBar = new QProgressBar(m_client);
    m_progressBar->setObjectName(QStringLiteral("进度条"));
    m_progressBar->resize(300, 20);
    m_progressBar->setRange(0, 200);

    m_loadingLabel = new QLabel(QStringLiteral("正在载入编辑器..."), m_client);
    m_loadingLabel->setObjectName(QStringLiteral("正在载入编辑器"));
    m_loadingLabel->setAlignment(Qt::AlignCenter);
    m_loadingLabel->setAutoFillBackground(true);

    // Bars that overlap the editor's edges paint their own background over it.
    for (QWidget* bar : std::initializer_list<QWidget*>{m_findReplaceBar, m_lowerQuickBar,
                                                        m_upperQuickBar, m_statusBar})
        bar->setAutoFillBackground(true);

    // Everything starts hidden; loadConfiguration and the toggles decide what shows.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             m_toolbar, m_upperQuickBar, m_findReplaceBar, m_lowerQuickBar, m_newsBox,
             m_progressLabel, m_progressBar, m_statusBar, m_advertisement})
        hidden->hide();
}

// Both typeset actions lead to startTypesetRun. Batch typesetting refreshes the replacement rules
// before it opens the batch window, so the batch run starts with the current rules.
void MainWindow::connectCommands() {
    const Commands& c = m_commands;
    connect(c.typeset, &QAction::triggered, this, [this] { startTypesetRun(); });
    connect(c.typesetButton, &QAction::triggered, this, [this] { startTypesetRun(); });
    connect(c.batchTypesetting, &QAction::triggered, this, [this] {
        refreshReplacementRules();
        openBatchWindow(*this);
    });
    connect(c.alwaysOnTop, &QAction::triggered, this, &MainWindow::toggleAlwaysOnTop);
    connect(c.exit, &QAction::triggered, this, &QWidget::close);
    connect(c.wordWrap, &QAction::toggled, this, [this](bool wrap) {
        m_editor->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    connect(c.findReplaceBar, &QAction::triggered, this, &MainWindow::toggleFindReplaceBar);
    connect(c.oneKeyTypesetting, &QAction::triggered, this, &MainWindow::toggleOneKeyTypesetting);
    connect(c.copyToTypeset, &QAction::triggered, this, &MainWindow::toggleCopyToTypeset);
    connect(c.saveEditingState, &QAction::triggered, this, &MainWindow::toggleEditingEnvironment);
    connect(m_upperQuickBar->saveEditingButton, &QAbstractButton::clicked, this,
            &MainWindow::toggleEditingEnvironment);
    connect(c.toolbar, &QAction::triggered, this, &MainWindow::toggleToolbar);
    connect(c.upperQuickBar, &QAction::triggered, this, &MainWindow::toggleUpperQuickBar);
    connect(c.lowerQuickBar, &QAction::triggered, this, &MainWindow::toggleLowerQuickBar);
    connect(c.restoreDefaults, &QAction::triggered, this, &MainWindow::restoreDefaults);
    // Progress of a long fill goes to the status bar's first part.
    connect(m_editor, &Editor::fillProgressed, this,
            [this](int percent) { showStatus(QStringLiteral("正在放入文本……%1%").arg(percent)); });
    connect(m_findReplaceBar, &FindReplaceBar::replaceAllRequested, this, &MainWindow::replaceAll);
    connect(m_findReplaceBar, &FindReplaceBar::clearRequested, this, &MainWindow::clearEditor);
    connectDocument();
    connectEditorCommands();
    connectQuickBars();
    m_clipboardTypesetter = new ClipboardTypesetter(sessionClipboard(), *this, this);
    connectTextTools();
    connectWebCommands();
    connectChapterList();
    connectDesktop();
    connect(m_lowerQuickBar->copyToTypesetButton, &QAbstractButton::clicked, this,
            &MainWindow::toggleCopyToTypeset);
}

// The loading label covers the whole client area while the configuration and any file load. The
// arguments are joined with spaces and trailing spaces are removed, so a path split at its spaces
// comes back whole: {"a", "b.txt"} gives "a b.txt". m_startupCompleted turns true only after
// loading, so notices raised by loadConfiguration or loadFile are queued. std::exchange empties
// the queue as it is captured.
void MainWindow::startUp(const QStringList& arguments) {
    m_loadingLabel->setGeometry(0, 0, 99999, 99999);
    m_loadingLabel->raise();
    m_editor->setGeometry(0, 0, 1024, 768);
    setWindowTitle(QString::fromUtf8(AppTitle));
    loadConfiguration();
    m_desktop->registerHotKeys();
    countStart();
    startNewsCheck();
    const QString path = arguments.join(QLatin1Char(' ')).remove(QRegularExpression(" +$"));
    if (!arguments.isEmpty()) loadFile(path);
    m_editor->setFocus();
    m_document->noteSelection();
    m_loadingLabel->hide();
    m_statusBar->show();
    m_startupCompleted = true;
    reportConfigError();
    restoreWindowGeometry(m_loaded);
    // Over the window where the window manager puts it, not where it stood before.
    whenExposed(this, [this, notices = std::exchange(m_startupNotices, {})] {
        for (const QString& notice : notices) showNotice(notice);
    });
}

// Before start-up has finished, notices are only collected; startUp shows them once the window can
// be seen.
void MainWindow::showNotice(const QString& text) {
    if (!m_startupCompleted) {
        m_startupNotices << text;
        return;
    }
    showInformation(this, QStringLiteral("友情提示"), text);
}

// Writes to the status bar's first part, which the fill progress and the configuration error also
// use.
void MainWindow::showStatus(const QString& text) {
    m_statusBar->setText(0, text);
}

// Shows the configuration's pending error in the status bar, if there is one.
void MainWindow::reportConfigError() {
    const QString error = m_config.takeUnreportedError();
    if (!error.isEmpty()) showStatus(error);
}

// Gathers the shown flags and sizes into LayoutInput, lets layoutMainWindow compute every
// rectangle, then applies them. Window width example: a frame of 799 with a window of 783 and a
// client of 583 gives 799 − 200 = 599.
void MainWindow::applyLayout() {
    LayoutInput in;
    in.clientWidth = m_client->width();
    in.clientHeight = m_client->height();
    // A dock beside the client area takes its width from what the strips may use.
    in.windowWidth = frameGeometry().width() - (width() - m_client->width());
    in.toolbarShown = m_toolbarShown;
    in.upperQuickBarShown = m_upperQuickBarShown;
    in.lowerQuickBarShown = m_lowerQuickBarShown;
    in.findReplaceBarShown = m_findReplaceBarShown;
    in.progressLabel = {m_progressLabel->width(), m_progressLabel->height()};
    in.progressBar = {m_progressBar->width(), m_progressBar->height()};
    in.newsBoxShown = m_news && m_news->shown();
    const MainWindowLayout out = layoutMainWindow(in);

    // The advertisement shows only with the toolbar, and only when the layout leaves it room.
    m_advertisement->setVisible(m_toolbarShown && out.advertisementVisible);
    m_advertisement->adjustSize();
    m_advertisement->move(out.advertisementLeft, m_toolbarShown ? 13 : 99999);
    m_editor->setGeometry(toQRect(out.editor));
    m_progressLabel->setGeometry(toQRect(out.progressLabel));
    m_progressBar->setGeometry(toQRect(out.progressBar));
    m_statusBar->setGeometry(0, in.clientHeight - kStatusBarHeight, in.clientWidth,
                             kStatusBarHeight);
    m_statusBar->setLastPartWidth(out.statusPart3Width);
    m_findReplaceBar->setGeometry(toQRect(out.findReplaceBar));
    m_upperQuickBar->setGeometry(toQRect(out.upperQuickBar));
    m_upperQuickBar->placeToolsButton(out.toolsButtonLeft, out.toolsButtonVisible);
    m_lowerQuickBar->setGeometry(toQRect(out.lowerQuickBar));
    m_lowerQuickBar->placeControls(out.lowerControls, out.conversionRadiosVisible);
    m_newsBox->setGeometry(m_toolbarShown ? 416 : 99999, 2, std::max(0, out.newsBoxWidth),
                           kToolbarHeight - 6);
    m_newsBox->setVisible(in.newsBoxShown);
    m_toolbar->setGeometry(0, 0, out.toolbarWidth, kToolbarHeight);
    // The bars that overlap the editor's edges are drawn over it.
    for (QWidget* over : std::initializer_list<QWidget*>{
             m_findReplaceBar, m_lowerQuickBar, m_statusBar, m_progressLabel, m_progressBar})
        over->raise();

    // Children are placed even while minimised; only the cached size is left alone.
    if (isMinimized()) {  // the size cache keeps the size from before
        m_desktop->windowMinimised();
        return;
    }
    m_sizeCache = size();
}

// Every resize lays the children out again.
void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    applyLayout();
}

// Maximising, restoring and minimising also lay the children out again.
void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) applyLayout();
}

// The new state comes from the window itself, not from the action's tick, and the tick is then set
// to match.
void MainWindow::toggleAlwaysOnTop() {
    const bool onTop = !isAlwaysOnTop(this);
    setAlwaysOnTop(this, onTop);
    setTickedQuietly(m_commands.alwaysOnTop, onTop);
}

// Shared by the four strip toggles: it flips the flag, sets the tick and the strip's visibility,
// then lays out again so the editor takes or gives up the room.
void MainWindow::toggleStrip(bool& shown, QAction* tick, QWidget* strip) {
    shown = !shown;
    setTickedQuietly(tick, shown);
    strip->setVisible(shown);
    applyLayout();
}

void MainWindow::toggleToolbar() {
    toggleStrip(m_toolbarShown, m_commands.toolbar, m_toolbar);
}

void MainWindow::toggleUpperQuickBar() {
    toggleStrip(m_upperQuickBarShown, m_commands.upperQuickBar, m_upperQuickBar);
}

void MainWindow::toggleLowerQuickBar() {
    toggleStrip(m_lowerQuickBarShown, m_commands.lowerQuickBar, m_lowerQuickBar);
}

// Focus follows the bar: into the find field when it opens, back to the editor when it closes.
void MainWindow::toggleFindReplaceBar() {
    toggleStrip(m_findReplaceBarShown, m_commands.findReplaceBar, m_findReplaceBar);
    if (m_findReplaceBarShown)
        m_findReplaceBar->findField->setFocus();
    else
        m_editor->setFocus();
}

// This flips an option, not a strip, so no layout follows; the upper quick bar is refreshed to
// show the new option.
void MainWindow::toggleEditingEnvironment() {
    m_options.saveEditorState = !m_options.saveEditorState;
    setTickedQuietly(m_commands.saveEditingState, m_options.saveEditorState);
    m_upperQuickBar->showOptions(m_options);
}

// The checks run in order, and any of them can keep the window open. Answering No counts as Saved,
// so the window closes without saving. Answering Yes with a pending save ignores this close and
// asks for another once the save ends. Cancel, or a failed save, keeps the window. The
// configuration is saved only once startUp has finished.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (engineBusy()) {
        // The engine cannot be stopped halfway; close as soon as the run has finished.
        m_closeWhenRunEnds = true;
        showStatus(QStringLiteral("排版完成后将关闭窗口……"));
        event->ignore();
        return;
    }
    if (declineWhileTextBusy()) {  // the editing environment would keep half of the text
        event->ignore();
        return;
    }
    if (m_document->modifiedMarkShown()) {
        const auto answer = askQuestion(this, QStringLiteral("关闭确认"),
                                        QStringLiteral("文件已被改动，想保存该文件吗？"),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // A save that did not happen keeps the window open: the text must not vanish. A long
        // text still being written closes the window once it is in its file.
        const auto saved = answer == QMessageBox::Yes ? trySave() : Document::SaveResult::Saved;
        if (saved == Document::SaveResult::Pending) whenSaved([this] { close(); });
        if (answer == QMessageBox::Cancel || saved != Document::SaveResult::Saved) {
            event->ignore();
            return;
        }
    }
    if (m_startupCompleted) saveConfiguration();
    event->accept();
    // Closing the main window ends the program. Qt ends it by itself only when the last
    // visible window closes, and a window hidden in the tray is not visible.
    QCoreApplication::quit();
}

}  // namespace lumetta::app
