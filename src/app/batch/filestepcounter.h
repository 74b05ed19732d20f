#pragma once
// FileStepCounter: how far the engine has got through the current file of a batch run, as a
// number of steps from 0 to kSteps. The worker counts; the window reads the count when it
// repaints its bar. Telling every step as an event would cost more than typesetting a small
// file does.

#include <atomic>
#include <string_view>

#include "core/engine/typesetprogress.h"

namespace lumetta::app {

class FileStepCounter : public engine::TypesetProgress {
public:
    static constexpr int kSteps = 200;

    int step() const { return m_step.load(std::memory_order_relaxed); }

    void batchBegin() override { m_step.store(0, std::memory_order_relaxed); }
    void advance() override {
        const int now = m_step.load(std::memory_order_relaxed);
        if (now < kSteps) m_step.store(now + 1, std::memory_order_relaxed);
    }
    void restart() override { m_step.store(0, std::memory_order_relaxed); }
    void batchEnd() override { m_step.store(kSteps, std::memory_order_relaxed); }
    // The captions and the editor belong to the editor's run.
    void stage(std::string_view) override {}
    void hideDisplay() override {}
    void releaseEditor() override {}

private:
    std::atomic<int> m_step{0};
};

}  // namespace lumetta::app
