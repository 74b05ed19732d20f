/*
 * Runs a batch on a worker QThread. run() walks its own copy of the rows and converts each waiting
 * one through a single batch::BatchRun; FileSteps turns each file's observer calls into signals
 * that carry the row index. Settings are read under a mutex before every file. After the loop,
 * finish() yields the merged outputs that could not be written, each mapped back to its input
 * rows, and finished is emitted last.
 */
#include "app/batch/batchrunner.h"

#include <QThread>
#include <algorithm>
#include <utility>

#include "core/batch/outputfolder.h"

namespace lumetta::app {

namespace {

// Tells one file's steps as the runner's signals.
class FileSteps : public batch::BatchFileObserver {
public:
    FileSteps(BatchRunner& runner, int row) : m_runner(runner), m_row(row) {}
    void fileRead(std::size_t byteCount) override {
        emit m_runner.fileRead(m_row, static_cast<qulonglong>(byteCount));
    }
    void initialising() override { emit m_runner.initialising(m_row); }
    void converting() override { emit m_runner.converting(m_row); }

private:
    BatchRunner& m_runner;
    int m_row;
};

}  // namespace

BatchRunner::BatchRunner(engine::EngineState& state, std::vector<batch::BatchRow> rows,
                         batch::BatchFileSettings settings, QObject* parent)
    : QObject(parent), m_state(state), m_rows(std::move(rows)), m_settings(std::move(settings)) {}

BatchRunner::~BatchRunner() {
    if (!m_thread) return;
    // Set before waiting so the loop starts no further file; the file in progress still runs to
    // its end.
    m_abandoned = true;
    m_thread->wait();
    delete m_thread;
}

void BatchRunner::start() {
    // The worker calls run() on this object, so the runner must outlive the thread; the destructor
    // waits for it.
    m_thread = QThread::create([this] { run(); });
    m_thread->start();
}

void BatchRunner::setSettings(batch::BatchFileSettings settings) {
    const std::lock_guard lock(m_settingsMutex);
    m_settings = std::move(settings);
}

batch::BatchFileSettings BatchRunner::currentSettings() {
    const std::lock_guard lock(m_settingsMutex);
    return m_settings;
}

void BatchRunner::run() {
    batch::BatchRun batchRun(m_state);
    // This is the folder the window has already prepared, so only a different folder needs
    // ensureOutputFolder here.
    std::string readyFolder = currentSettings().outputFolder;  // made ready when the run started
    for (std::size_t index = 0; index < m_rows.size() && !m_abandoned; ++index) {
        const batch::BatchRow& row = m_rows[index];
        if (row.state != batch::RowState::Waiting) continue;
        const batch::BatchFileSettings settings = currentSettings();
        if (settings.outputFolder != readyFolder) {
            // A folder chosen during the run is made ready as the first one was; one that
            // cannot be made shows in the rows of the files that cannot be written.
            std::string error;
            batch::ensureOutputFolder(settings.outputFolder, error);
            readyFolder = settings.outputFolder;
        }
        const int rowNumber = static_cast<int>(index);
        FileSteps steps(*this, rowNumber);
        // m_fileProgress is handed to the conversion, which advances it, while fileStep reads it
        // from the GUI thread.
        const batch::FileResult result = batchRun.convertFile(row, settings, m_fileProgress, steps);
        emit fileFinished(rowNumber, batch::finalRowState(result.outcome),
                          QString::fromStdString(result.error));
    }
    QStringList lostOutputs;
    for (const batch::LostOutput& lost : batchRun.finish()) {
        const QString reason = QString::fromStdString(lost.error);
        lostOutputs << QString::fromStdString(lost.outputPath) + QStringLiteral(": ") + reason;
        for (const std::string& input : lost.inputPaths) {
            // The list holds every path once.
            const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                          [&input](const auto& r) { return r.path == input; });
            // The index is the position within the copied rows, which is the list's own order.
            emit resultLost(static_cast<int>(row - m_rows.begin()), reason);
        }
    }
    emit finished(lostOutputs);
}

}  // namespace lumetta::app
