/*
 * Batch-conversion window that replaces the main window while it is open: it collects input files
 * in a BatchFileListView, takes an output folder and starts a BatchRunner with an engine borrowed
 * from the EngineLease. During a run, the list and its buttons are disabled and the window grows
 * to show the progress area. The runner's queued signals update rows and bars, and finished leads
 * to finishRun, which reports, clears the list, returns the engine and shrinks the window. Changes
 * to the folder, the merge box or the options are pushed to a live runner through publishSettings.
 */
#include "app/batch/batchwindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <chrono>

#include "app/batch/batchfilelistview.h"
#include "app/batch/batchprogressarea.h"
#include "app/batch/batchrunner.h"
#include "app/batch/filesystemnames.h"
#include "app/shell/alwaysontop.h"
#include "app/shell/droppedfiles.h"
#include "app/shell/mainwindow.h"
#include "app/shell/placement.h"
#include "app/typesetting/typesetrunner.h"
#include "core/batch/batchmessages.h"
#include "core/batch/outputfolder.h"
#include "core/config/configlocation.h"

namespace lumetta::app {

namespace {

// The window was designed as 727 x 573 outside, 404 high while idle; the client area is that
// less a 4-pixel frame on either side and a 30-pixel caption. Idle, the progress area (from
// 384 down) lies below the window's edge.
constexpr int kClientWidth = 719;
// From the note above: 727 - 8 = 719 wide, 404 - 34 = 370 idle and 573 - 34 = 539 while running;
// the progress area's bottom edge (384 + 140 = 524) fits only in the taller one.
constexpr int kIdleClientHeight = 370;
constexpr int kRunningClientHeight = 539;

// The dialog's entries, with patterns that find the extensions in any letter case, as the
// list accepts them.
const char* const kAddFilesFilter =
    "所有可转换文件(*.txt;*.html;*.htm;*.text) "
    "(*.[tT][xX][tT] *.[hH][tT][mM][lL] *.[hH][tT][mM] *.[tT][eE][xX][tT]);;"
    "文本文件(*.txt) (*.[tT][xX][tT]);;"
    "网页文件(*.html;*htm) (*.[hH][tT][mM][lL] *.[hH][tT][mM])";

// The caption doubles as the object name, mnemonic ampersand included.
QPushButton* button(QWidget* parent, const char* caption) {
    auto* made = new QPushButton(QString::fromUtf8(caption), parent);
    made->setObjectName(made->text());
    return made;
}

// The folder comes from the config, given its location context and the Documents folder, and is
// converted between Qt text and the file-system form both ways.
QString defaultOutputFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return fromFileSystemPath(
        config::defaultBatchOutputFolder(config::currentConfigLocationContext(),
                                         toFileSystemPath(documents))
            .string());
}

// Only these two states count toward the failure total in the completion message.
bool isFailure(batch::RowState state) {
    return state == batch::RowState::ReadFailed || state == batch::RowState::WriteFailed;
}

}  // namespace

BatchWindow::BatchWindow(MainWindow& mainWindow, EngineLease& engine)
    : QWidget(&mainWindow, Qt::Window), m_mainWindow(mainWindow), m_engine(engine) {
    setObjectName(QStringLiteral("BatchWindow"));
    // Deleted on close; closeEvent refuses to close during a run.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("批量排版(暂时只支持ANSI编码)"));
    createControls();

    const QString folder = defaultOutputFolder();
    // Made again before every run; a folder that cannot be made now is no reason to say so.
    std::string ignored;
    batch::ensureOutputFolder(toFileSystemPath(folder), ignored);
    // A fixed size keeps the user from resizing the window to reveal the progress area; setRunning
    // switches between the two heights.
    setFixedSize(kClientWidth, kIdleClientHeight);
    move(50, 50);
    setAcceptDrops(true);
    m_folderEdit->setText(folder);
    // Hidden while this window is open; closeEvent shows it again.
    m_mainWindow.hide();

    // Updates the elapsed label once a second, apart from the progress area's 40 ms bar refresh.
    m_elapsedTick.setInterval(1000);
    connect(&m_elapsedTick, &QTimer::timeout, this, &BatchWindow::showElapsed);
}

BatchWindow::~BatchWindow() = default;

void BatchWindow::createControls() {
    auto* folderLabel = new QLabel(QStringLiteral("将转换后的文件存入："), this);
    place(folderLabel, 8, 11, 120, 16);
    // The box takes what room the label and the button leave it.
    m_folderButton = button(this, "目录");
    place(m_folderButton, 640, 6, 72, 24);
    // Keeps the button's right edge at 712 if it came out wider than 72; for example, a width of
    // 90 moves it to 622.
    m_folderButton->move(std::min(640, 712 - m_folderButton->width()), 6);
    m_folderEdit = new QLineEdit(this);
    m_folderEdit->setObjectName(QStringLiteral("目录编辑框1"));
    // The box starts 2 pixels right of the label, and never left of 129, and ends 8 pixels left of
    // the button. With the label's right edge at 127 and the button at 640, it is 640 - 8 - 129 =
    // 503 wide.
    const int folderLeft = std::max(129, folderLabel->geometry().right() + 2);
    m_folderEdit->setGeometry(folderLeft, 6, m_folderButton->x() - 8 - folderLeft, 24);
    // Filtered so that files dropped on the box go to the window's list instead of into the box's
    // text.
    m_folderEdit->installEventFilter(this);

    m_list = new BatchFileListView(this);
    m_list->setGeometry(5, 40, 710, 283);

    // The left-hand buttons stand one after the other; a grown one pushes the next along.
    m_addButton = button(this, "添加文件(&A)");
    m_clearButton = button(this, "清空列表(&C)");
    m_optionsButton = button(this, "排版设置选项(&O)");
    const struct {
        QWidget* control;
        int left;
        int width;
    } leftRow[] = {{m_addButton, 6, 79}, {m_clearButton, 88, 78}, {m_optionsButton, 169, 103}};
    // 0 lets the first button keep its designed left edge. Each later one starts at the larger of
    // its own left and 4 pixels past the previous right edge: 6 + 79 - 1 = 84, so the clear button
    // lands at 88, its designed place.
    int nextFree = 0;
    for (const auto& each : leftRow) {
        place(each.control, std::max(each.left, nextFree), 336, each.width, 24);
        nextFree = each.control->geometry().right() + 4;
    }
    // The right-hand pair keeps its right edge; a grown one pushes the other leftwards.
    m_startButton = button(this, "开始批量排版(&B)");
    place(m_startButton, 584, 336, 128, 24);
    m_startButton->move(712 - m_startButton->width(), 336);
    m_mergeBox = new QCheckBox(QStringLiteral("将所有文件合并成一个文件"), this);
    m_mergeBox->setObjectName(m_mergeBox->text());
    place(m_mergeBox, 416, 336, 168, 24);
    // With the start button at 584 and the box 168 wide, 584 - 168 = 416 leaves the box in place;
    // a wider button or box moves it left.
    m_mergeBox->move(std::min(416, m_startButton->x() - m_mergeBox->width()), 336);

    m_progress = new BatchProgressArea(this);
    // At y 384 the area lies below the 370-high idle client area, so it shows only while running.
    m_progress->setGeometry(5, 384, 710, 140);

    connect(m_folderButton, &QPushButton::clicked, this, &BatchWindow::chooseOutputFolder);
    connect(m_addButton, &QPushButton::clicked, this, &BatchWindow::addFilesThroughDialog);
    // The clear button is disabled during a run, so the runner's row indices keep matching the
    // list's items.
    connect(m_clearButton, &QPushButton::clicked, m_list, &BatchFileListView::clearList);
    // The options dialog may change what the runner uses, so they are pushed afterwards; without a
    // run this does nothing.
    connect(m_optionsButton, &QPushButton::clicked, this, [this] {
        m_mainWindow.openOptionsDialog();
        publishSettings();
    });
    connect(m_mergeBox, &QCheckBox::toggled, this, &BatchWindow::publishSettings);
    connect(m_folderEdit, &QLineEdit::editingFinished, this, [this] {
        // An emptied box leaves the previous folder in m_runFolder.
        if (m_folderEdit->text().isEmpty()) return;
        m_runFolder = toFileSystemPath(m_folderEdit->text());
        publishSettings();
    });
    connect(m_startButton, &QPushButton::clicked, this, &BatchWindow::startBatch);
    connect(m_list, &BatchFileListView::addFilesRequested, this,
            &BatchWindow::addFilesThroughDialog);
    connect(m_list, &BatchFileListView::startRequested, this, &BatchWindow::startBatch);
}

void BatchWindow::addFilesThroughDialog() {
    // The paths stay a list: joined into one text, a ";" inside a file name would split it.
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, QStringLiteral("请选择欲转换的文件(可多选)："), m_list->lastAddFolder(),
        QString::fromUtf8(kAddFilesFilter), nullptr, QFileDialog::HideNameFilterDetails);
    addFilesToList(chosen);
}

void BatchWindow::addFilesToList(const QStringList& paths) {
    m_list->addFilesToList(paths);
}

void BatchWindow::chooseOutputFolder() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("请选择转换后电子书文件的存放路径"), m_folderEdit->text());
    if (folder.isEmpty()) return;
    m_folderEdit->setText(folder);
    m_runFolder = toFileSystemPath(folder);
    publishSettings();
}

// Order matters. The folder is made before the empty-list check, and an empty folder box sends the
// user to the chooser. The engine is taken last, so a failed check never leaves it held. The
// runner is connected before it starts, so no signal is missed.
void BatchWindow::startBatch() {
    m_progress->resetBars();
    const std::size_t waiting = m_list->files().waitingCount();
    const std::string folder = toFileSystemPath(m_folderEdit->text());
    std::string error;
    // A folder that cannot be made shows in the rows of the files that cannot be written.
    if (!folder.empty()) batch::ensureOutputFolder(folder, error);
    // With nothing waiting, the user is told and the add dialog opens; no run starts even if files
    // are then added.
    if (waiting == 0) {
        showInformation(this, QStringLiteral("提示"), QStringLiteral("请选择您要转换的文件！"));
        addFilesThroughDialog();
        return;
    }
    if (folder.empty()) {
        QMessageBox box(QMessageBox::NoIcon, QString(),
                        QStringLiteral("请选择转换后文件要保存的路径！"), QMessageBox::Ok, this);
        box.exec();
        chooseOutputFolder();
        return;
    }
    // Null while another typesetting run holds the engine.
    engine::EngineState* engine = m_engine.acquireEngineForBatch();
    if (!engine) {
        // The engine keeps state of its own and must never run twice at once.
        showInformation(this, QStringLiteral("提示"),
                        QStringLiteral("正在排版，请等本次排版完成后再试"));
        return;
    }

    // The list is disabled from here on, so the row indices the runner reports stay valid against
    // it.
    setRunning(true);
    m_runFolder = folder;
    // Counts every row, finished ones included, and goes to both the converting status and the
    // completion message.
    m_runRowCount = static_cast<int>(m_list->files().rows().size());
    m_failureCount = 0;
    // The runner takes the rows by value as they stand now, so later changes to the list do not
    // reach it.
    m_runner = std::make_unique<BatchRunner>(*engine, m_list->files().rows(), currentSettings());
    // The lambda holds a raw pointer; runDone replaces it before finishRun resets m_runner.
    m_progress->beginRun(static_cast<int>(waiting),
                         [runner = m_runner.get()] { return runner->fileStep(); });
    connectRunner();
    m_clock.start();
    m_elapsedTick.start();
    m_runner->start();
}

void BatchWindow::setRunning(bool running) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_startButton, m_clearButton, m_addButton, m_list})
        control->setEnabled(!running);
    setFixedSize(kClientWidth, running ? kRunningClientHeight : kIdleClientHeight);
}

batch::BatchFileSettings BatchWindow::currentSettings() const {
    // Uses m_runFolder, not the box's text: typing counts only once editing finishes with a
    // non-empty box.
    return {m_runFolder, m_mergeBox->isChecked(), m_mainWindow.options()};
}

void BatchWindow::publishSettings() {
    if (m_runner) m_runner->setSettings(currentSettings());
}

void BatchWindow::connectRunner() {
    BatchRunner* runner = m_runner.get();
    connect(runner, &BatchRunner::fileRead, this, [this](int row, qulonglong byteCount) {
        const batch::BatchRow& file = m_list->files().rows().at(static_cast<std::size_t>(row));
        m_progress->showFile(fromFileSystemPath(std::string(batch::fileNameOf(file.path))),
                             byteCount);
        m_progress->setStatus(QStringLiteral("正在准备..."));
    });
    connect(runner, &BatchRunner::initialising, this, [this](int row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        m_list->scrollToItem(item);
        // The row being worked on is selected and scrolled into view; fileFinished deselects it
        // again.
        item->setSelected(true);
        m_progress->setStatus(QStringLiteral("[初始化中]"));
        m_list->setRowState(static_cast<std::size_t>(row), batch::RowState::Initialising);
    });
    connect(runner, &BatchRunner::converting, this, [this](int row) {
        m_progress->setStatus(QString::fromStdString(batch::convertingStatus(
            static_cast<std::size_t>(row) + 1, static_cast<std::size_t>(m_runRowCount))));
        m_list->setRowState(static_cast<std::size_t>(row), batch::RowState::Converting);
        m_progress->htmlStepPassed();
    });
    connect(runner, &BatchRunner::fileFinished, this,
            [this](int row, batch::RowState state, const QString& reason) {
                m_list->setRowState(static_cast<std::size_t>(row), state, reason);
                m_list->topLevelItem(row)->setSelected(false);
                if (isFailure(state)) ++m_failureCount;
                m_progress->fileDone();
                // The options may also change in the main window, which has no word for it.
                publishSettings();
            });
    connect(runner, &BatchRunner::resultLost, this, [this](int row, const QString& reason) {
        // resultLost comes after the row's fileFinished, so this state replaces the one set there
        // and remains the row's last.
        m_list->setRowState(static_cast<std::size_t>(row), batch::RowState::WriteFailed, reason);
        ++m_failureCount;
    });
    connect(runner, &BatchRunner::finished, this, &BatchWindow::finishRun);
}

// Runs on the GUI thread after the runner's last queued signal.
void BatchWindow::finishRun(const QStringList& lostOutputs) {
    m_progress->runDone();
    m_runner.reset();  // its worker has finished its last step
    m_elapsedTick.stop();
    showElapsed();
    // The run's time, not the time the user takes to read the warning.
    const std::string elapsed = batch::elapsedText(std::chrono::milliseconds(m_clock.elapsed()));
    if (!lostOutputs.isEmpty())
        showWarning(
            this, QStringLiteral("批量排版"),
            QStringLiteral("合并后的文件未能写入：\n") + lostOutputs.join(QLatin1Char('\n')));
    const std::string message = batch::completionMessage(
        static_cast<std::size_t>(m_runRowCount), static_cast<std::size_t>(m_failureCount), elapsed);
    // Any CR-LF pairs in the core's message become single line feeds for the message box.
    showInformation(
        this, QStringLiteral("完成"),
        QString::fromStdString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The list is emptied after every run, failed rows included.
    m_list->clearList();
    setRunning(false);
    // The engine is given back only once the controls are idle again, and batchFinished is emitted
    // last.
    m_engine.releaseEngineFromBatch();
    emit batchFinished();
}

void BatchWindow::showElapsed() {
    m_progress->showElapsed(
        QString::fromStdString(batch::elapsedText(std::chrono::milliseconds(m_clock.elapsed()))));
}

void BatchWindow::closeEvent(QCloseEvent* event) {
    // A run cannot be stopped halfway: the window stays until it has ended.
    if (!m_startButton->isEnabled()) {
        event->ignore();
        return;
    }
    // Before this window goes, so that the program never finds itself without a window.
    m_mainWindow.show();
    event->accept();
}

void BatchWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Accepted only while the list is enabled, that is with no run going, and only when the data
    // holds local files.
    if (m_list->isEnabled() && !droppedLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void BatchWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (m_list->isEnabled() && !droppedLocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void BatchWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedLocalFiles(event->mimeData());
    if (!m_list->isEnabled() || paths.isEmpty()) return;
    event->acceptProposedAction();
    addFilesToList(paths);
}

// On the folder box, drags that carry local files are handled as if over the window and consumed;
// other drags, such as text, fall through to the line edit.
bool BatchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_folderEdit) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                // Drag-enter and drag-move events derive from QDropEvent, so this cast can read
                // the MIME data.
                if (droppedLocalFiles(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) break;
                if (event->type() == QEvent::DragEnter)
                    dragEnterEvent(static_cast<QDragEnterEvent*>(event));
                else
                    dragMoveEvent(static_cast<QDragMoveEvent*>(event));
                return true;
            case QEvent::Drop:
                if (droppedLocalFiles(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) break;
                dropEvent(static_cast<QDropEvent*>(event));
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void openBatchWindow(MainWindow& mainWindow) {
    // Only one batch window is kept: an existing child of the main window is brought forward
    // instead of making another.
    if (auto* open = mainWindow.findChild<BatchWindow*>()) {
        mainWindow.hide();
        open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    // Created with the main window as parent and deleted when closed.
    auto* window = new BatchWindow(mainWindow, mainWindow.typesetRunner());
    window->show();
}

}  // namespace lumetta::app
