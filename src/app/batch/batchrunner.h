#pragma once
// BatchRunner: one batch run on a worker thread of its own, file after file through the core's
// BatchRun. The worker never touches a widget: it tells every step through signals, which
// reach the window queued and in order. The window hands it the settings for the files still
// to come (output folder, merge switch, a copy of the options) whenever they change; each
// file is converted with the settings in force when it starts.

#include <QObject>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <vector>

#include "app/batch/filestepcounter.h"
#include "core/batch/batchrun.h"
#include "core/engine/enginestate.h"

class QThread;

namespace lumetta::app {

class BatchRunner : public QObject {
    Q_OBJECT
public:
    // Works on the waiting rows of `rows` with the engine `state`, which must stay with the
    // run until it has finished.
    BatchRunner(engine::EngineState& state, std::vector<batch::BatchRow> rows,
                batch::BatchFileSettings settings, QObject* parent = nullptr);
    // A run cannot stop inside a file: the destructor lets the current file finish, starts
    // no other and waits for the worker.
    ~BatchRunner() override;

    void start();
    // The settings for the files that start from now on; from any thread.
    void setSettings(batch::BatchFileSettings settings);
    // How far the engine has got through the current file; from any thread.
    int fileStep() const { return m_fileProgress.step(); }

signals:
    void fileRead(int row, qulonglong byteCount);
    void initialising(int row);
    void converting(int row);
    void fileFinished(int row, lumetta::batch::RowState state, const QString& reason);
    // The merged output that held the result of `row` could not be put in place; comes after
    // the row's fileFinished.
    void resultLost(int row, const QString& reason);
    // Every file is done; `lostOutputs` are merged outputs that could not be put in place.
    void finished(const QStringList& lostOutputs);

private:
    void run();
    batch::BatchFileSettings currentSettings();

    engine::EngineState& m_state;
    std::vector<batch::BatchRow> m_rows;
    FileStepCounter m_fileProgress;
    QThread* m_thread = nullptr;
    std::atomic<bool> m_abandoned{false};

    std::mutex m_settingsMutex;
    batch::BatchFileSettings m_settings;
};

}  // namespace lumetta::app
