#pragma once
// The engine lent to a batch run. The engine keeps state of its own (the quote pairing, the
// last signatures) and must never work twice at once: while the batch holds it, editor runs
// are declined, and the program closes only once it has been handed back.

#include "core/engine/enginestate.h"

namespace lumetta::app {

class EngineLease {
public:
    virtual ~EngineLease() = default;
    // The engine for a batch run, or null while it is working or lent already.
    virtual engine::EngineState* acquireEngineForBatch() = 0;
    virtual void releaseEngineFromBatch() = 0;
};

}  // namespace lumetta::app
