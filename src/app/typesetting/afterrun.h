#pragma once
// What happens once a run's result is in the editor, asked for with the run itself, so that
// nobody has to set a flag on the window before starting one.

#include "core/engine/typesetoptions.h"

namespace lumetta::app {

struct AfterRun {
    bool copy = false;               // the result onto the clipboard ("排版后拷贝")
    bool cut = false;                // onto the clipboard, the editor emptied ("排版后剪切")
    bool minimise = false;           // "排版后最小化窗口"
    bool resultToClipboard = false;  // asked by ALT+Q and copy-to-typeset
};

// The after-run actions that the options ask for.
inline AfterRun afterRunOf(const engine::TypesetOptions& options) {
    return {.copy = options.copyAfterRun,
            .cut = options.cutAfterRun,
            .minimise = options.minimizeAfterRun};
}

}  // namespace lumetta::app
