#pragma once
// StallProbe: how long the event loop stalled at worst while it ran, measured as the longest
// gap between the ticks of a 10 ms timer. For the probes that check a window stays responsive.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace lumetta::bench {

class StallProbe {
public:
    StallProbe() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 gap = m_sinceTick.restart();
            if (gap > m_longest) {
                m_longest = gap;
                m_longestEndedAt = m_sinceStart.elapsed();
            }
        });
    }
    void start() {
        m_longest = 0;
        m_sinceTick.start();
        m_sinceStart.start();
        m_timer.start(10);
    }
    // The longest stall in milliseconds, the time since the last tick included.
    qint64 stop() {
        m_timer.stop();
        return std::max(m_longest, m_sinceTick.elapsed());
    }
    // When the longest stall ended, in milliseconds after start().
    qint64 longestEndedAt() const { return m_longestEndedAt; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_sinceStart;
    qint64 m_longest = 0;
    qint64 m_longestEndedAt = 0;
};

// What a step cost the event loop, in milliseconds.
struct StepTimes {
    qint64 wallMs = 0;
    qint64 longestStallMs = 0;
    qint64 longestStallEndedMs = 0;  // after the step began: which part of it stalled
};

// Runs `work` from the event loop and turns the loop until `finished()` says so.
template <typename Work, typename Finished>
StepTimes timeWithStalls(Work work, Finished finished) {
    QElapsedTimer total;
    StallProbe probe;
    total.start();
    probe.start();
    QTimer::singleShot(0, work);
    while (!finished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 longest = probe.stop();
    return {total.elapsed(), longest, probe.longestEndedAt()};
}

}  // namespace lumetta::bench
