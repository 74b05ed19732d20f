#pragma once
// A progress bar for a terminal on standard error: a line redrawn in place with the stage's
// caption and a bar of the engine's steps. Texts of fewer than 200 lines draw nothing (the
// engine hides the display for them); nothing at all is drawn when `enabled` is false.

#include <string>
#include <string_view>

#include "core/engine/typesetprogress.h"

namespace lumetta::cli {

class TerminalProgress : public engine::TypesetProgress {
public:
    explicit TerminalProgress(bool enabled) : m_enabled(enabled) {}

    // True when standard error is a terminal.
    static bool standardErrorIsTerminal();

    void stage(std::string_view caption) override;
    void hideDisplay() override;
    void advance() override;
    void restart() override;
    void batchBegin() override {}
    void batchEnd() override {}
    void releaseEditor() override;  // the run is over: the line is cleared
    bool watchesPasses() const override { return m_enabled; }

private:
    void draw();
    void clearLine();

    bool m_enabled;
    bool m_hidden = false;  // for the current run
    bool m_drawn = false;
    int m_position = 0;
    std::string m_caption;
};

}  // namespace lumetta::cli
