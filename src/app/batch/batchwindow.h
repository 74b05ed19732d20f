#pragma once
// BatchWindow ("批量排版"): the user gathers text and web-page files into a list — through the
// add-files dialog or by dropping them anywhere on the window — chooses an output folder and
// typesets them all with the current options, one output each or merged into one. The run
// works on a thread of its own; the window shows its progress below the list and refuses to
// close until it has ended. The main window is hidden while a batch window exists.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "core/batch/batchrun.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace lumetta::app {

class BatchFileListView;
class BatchProgressArea;
class BatchRunner;
class EngineLease;
class MainWindow;

class BatchWindow : public QWidget {
    Q_OBJECT
public:
    // The engine comes from `engine` for each run and goes back after it.
    BatchWindow(MainWindow& mainWindow, EngineLease& engine);
    ~BatchWindow() override;

    // The add-files dialog; the files chosen join the list.
    void addFilesThroughDialog();
    void addFilesToList(const QStringList& paths);
    // The folder chooser; a chosen folder replaces the output-folder text.
    void chooseOutputFolder();
    // Checks that there is work and a place for it, then starts the run.
    void startBatch();
    bool running() const { return m_runner != nullptr; }

    BatchFileListView* fileList() const { return m_list; }

signals:
    // The run has ended and the window is idle again (after the completion message).
    void batchFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Files dropped on the output-folder box join the list too, instead of becoming its text.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void setRunning(bool running);
    // What applies to the files still to come, handed to the run whenever it changes.
    batch::BatchFileSettings currentSettings() const;
    void publishSettings();
    void connectRunner();
    void finishRun(const QStringList& lostOutputs);
    void showElapsed();

    MainWindow& m_mainWindow;
    EngineLease& m_engine;
    QLineEdit* m_folderEdit = nullptr;
    QPushButton* m_folderButton = nullptr;
    BatchFileListView* m_list = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_optionsButton = nullptr;
    QCheckBox* m_mergeBox = nullptr;
    QPushButton* m_startButton = nullptr;
    BatchProgressArea* m_progress = nullptr;

    std::unique_ptr<BatchRunner> m_runner;
    int m_runRowCount = 0;
    int m_failureCount = 0;
    // The output folder in use: the box's text once the user has finished editing it, so
    // that a run never writes into a half-typed folder or, with the box emptied, into "/".
    std::string m_runFolder;
    QElapsedTimer m_clock;
    QTimer m_elapsedTick;
};

// Opens the batch window, or brings forward the one that is open already.
void openBatchWindow(MainWindow& mainWindow);

}  // namespace lumetta::app
