#pragma once
// How many threads a run may use and how large a piece of text must be to be worth one.
// Small texts stay on the calling thread: starting a thread costs more than typesetting a
// chapter.

#include <cstddef>

namespace lumetta::parallel {

// The processors this process may run on (at least 1), as they were when first asked.
unsigned availableCores();

// How many pieces of about equal size `bytes` are cut into: at most `maxPieces`, none under
// `minPieceBytes` (0 counts as 1), and at least one.
std::size_t pieceCount(std::size_t bytes, std::size_t maxPieces, std::size_t minPieceBytes);

struct Concurrency {
    unsigned threads = availableCores();
    // A text is cut into at most `threads` ranges of at least this many bytes. 0 cuts it at
    // every line end, however short: the tests use that to send tiny texts through the code
    // that joins the ranges.
    std::size_t minRangeBytes = std::size_t{1} << 20;

    // Only for the tests: every line its own range.
    static Concurrency everyLine(unsigned threads) { return {threads, 0}; }
};

}  // namespace lumetta::parallel
