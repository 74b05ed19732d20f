#pragma once
// The engine's state that outlives one run: the quote pairing, the signatures inserted
// last, the replacement rules with what went wrong applying them, and the threads it may use. The
// desktop program owns exactly one EngineState; tests and the command line make their own. The
// engine never runs twice at once on the same state.

#include <memory>
#include <string>
#include <vector>

#include "core/engine/localclock.h"
#include "core/engine/replacementrules.h"
#include "core/parallel/concurrency.h"

namespace lumetta::engine {

// The quotation marks to hand out next (GB18030); empty means the opening mark.
struct QuoteState {
    std::string nextDouble;
    std::string nextSingle;

    // Makes pairing start afresh, as an editor run does before it starts.
    void reset() {
        nextDouble.clear();
        nextSingle.clear();
    }
};

// The expanded signatures that the engine inserted last (GB18030).
struct LastSignatures {
    std::string lastHead;
    std::string lastTail;
};

struct EngineState {
    QuoteState quotes;
    LastSignatures signatures;
    LocalClock clock = systemLocalTime;  // what the date macros read; tests set their own
    // The rules that applyReplacementRules uses (none: nothing to replace), parsed by whoever
    // reads the rules file, and the problems the runs met with them, each once.
    std::shared_ptr<const ReplacementRules> replacementRules;
    std::vector<RuleProblem> ruleProblems;
    // How many threads a run may use on a large text.
    parallel::Concurrency concurrency;
};

}  // namespace lumetta::engine
