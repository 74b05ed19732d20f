#pragma once
// BatchProgressArea: the lower part of the batch window that shows a run — its status line
// (the group box's caption), the overall, HTML and per-file bars, the elapsed time and the
// current file. Hidden below the window's edge while no run is in progress.

#include <QGroupBox>
#include <QTimer>
#include <functional>

class QLabel;
class QProgressBar;

namespace lumetta::app {

class BatchProgressArea : public QGroupBox {
    Q_OBJECT
public:
    explicit BatchProgressArea(QWidget* parent);

    void resetBars();
    // A run over `waitingCount` files begins; `fileStep` tells how far the engine has got
    // through the current file (0 to FileStepCounter::kSteps).
    void beginRun(int waitingCount, std::function<int()> fileStep);
    void setStatus(const QString& status) { setTitle(status); }
    void showFile(const QString& fileName, qulonglong byteCount);
    void htmlStepPassed();
    void fileDone();
    void runDone();
    void showElapsed(const QString& elapsed);

private:
    // A bar repaints itself at once on every change: a thousand small files a second would
    // keep the window busy painting. The bars show the run's state a few times a second.
    void showSteps();

    int m_overallStep = 0;
    int m_htmlStep = 0;
    std::function<int()> m_fileStep;
    QTimer m_refresh;
    QProgressBar* m_overallBar;
    QProgressBar* m_htmlBar;
    QProgressBar* m_fileBar;
    QLabel* m_elapsed;
    QLabel* m_file;
};

}  // namespace lumetta::app
