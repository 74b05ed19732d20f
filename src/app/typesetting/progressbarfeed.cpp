/*
 * Gathers each advanced signal into a count of pending steps and adds them to the bar at most once
 * every kRepaintMs; a single-shot timer shows what is left after a quiet spell. restart zeroes the
 * bar and the count and stops the timer.
 */
#include "app/typesetting/progressbarfeed.h"

#include <QProgressBar>
#include <algorithm>

#include "app/typesetting/progressreporter.h"

namespace lumetta::app {

ProgressBarFeed::ProgressBarFeed(const ProgressReporter& progress, QProgressBar* bar,
                                 QObject* parent)
    : QObject(parent), m_bar(bar) {
    m_showRest.setSingleShot(true);
    m_showRest.setInterval(kRepaintMs);
    connect(&m_showRest, &QTimer::timeout, this, &ProgressBarFeed::show);
    connect(&progress, &ProgressReporter::advanced, this, &ProgressBarFeed::advance);
    connect(&progress, &ProgressReporter::restarted, this, &ProgressBarFeed::restart);
}

void ProgressBarFeed::advance() {
    ++m_pendingSteps;
    // An invalid timer means nothing has been shown since construction, so the first step is shown
    // at once.
    if (!m_sinceShown.isValid() || m_sinceShown.elapsed() >= kRepaintMs) {
        show();
    } else if (!m_showRest.isActive()) {
        m_showRest.start();
    }
}

void ProgressBarFeed::restart() {
    m_pendingSteps = 0;
    m_showRest.stop();
    m_bar->setValue(0);
    m_sinceShown.start();
}

void ProgressBarFeed::show() {
    m_showRest.stop();
    // Clamped to the bar's maximum, so extra steps in a pass never push it past the end.
    m_bar->setValue(std::min(m_bar->value() + m_pendingSteps, m_bar->maximum()));
    m_pendingSteps = 0;
    m_sinceShown.start();
}

}  // namespace lumetta::app
