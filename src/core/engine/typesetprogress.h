#pragma once
// What the engine reports while it runs. The desktop program binds it to its progress
// label and bars (delivering to the UI thread); the command line draws a bar on a terminal.

#include <cstddef>
#include <string_view>

namespace lumetta::engine {

// The progress displays show about this many steps per pass; a text of fewer lines hides them.
inline constexpr std::size_t kProgressSteps = 200;

class TypesetProgress {
public:
    virtual ~TypesetProgress() = default;
    virtual void stage(std::string_view caption) = 0;  // UTF-8, starts with a line break
    virtual void hideDisplay() = 0;                    // the text has fewer than 200 lines
    virtual void advance() = 0;                        // one step of about 200 per pass
    virtual void restart() = 0;                        // a new pass begins at 0
    virtual void batchBegin() = 0;                     // batch mode only
    virtual void batchEnd() = 0;                       // batch mode only
    virtual void releaseEditor() = 0;                  // the run is over
    // Whether anyone follows the passes one after the other: where nobody does, the engine
    // may fold a pass into the next.
    virtual bool watchesPasses() const { return true; }
};

// Reports to nobody.
class SilentProgress : public TypesetProgress {
public:
    void stage(std::string_view) override {}
    void hideDisplay() override {}
    void advance() override {}
    void restart() override {}
    void batchBegin() override {}
    void batchEnd() override {}
    void releaseEditor() override {}
    bool watchesPasses() const override { return false; }
};

}  // namespace lumetta::engine
