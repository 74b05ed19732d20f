#pragma once
// ProgressBarFeed: the engine's steps shown on a progress bar at a pace the eye can follow.
// The engine reports about 200 steps a pass, and a progress bar repaints at once on every new
// value: on a short text those repaints kept the event loop busier than the run itself and
// held its result back. Steps that arrive together are shown together, at most every
// kRepaintMs; the last ones follow after that time.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QProgressBar;

namespace lumetta::app {

class ProgressReporter;

class ProgressBarFeed : public QObject {
    Q_OBJECT
public:
    static constexpr int kRepaintMs = 40;

    ProgressBarFeed(const ProgressReporter& progress, QProgressBar* bar, QObject* parent);

private:
    void advance();
    void restart();
    void show();

    QProgressBar* m_bar;
    int m_pendingSteps = 0;
    QElapsedTimer m_sinceShown;
    QTimer m_showRest;
};

}  // namespace lumetta::app
