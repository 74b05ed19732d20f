#include "core/parallel/concurrency.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace lumetta::parallel {

namespace {

unsigned countCores() {
    // The affinity mask, not the machine's count: a process pinned to some processors (taskset,
    // a container's limit) gains nothing from more threads than it may run at once.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) return static_cast<unsigned>(count);
    }
    const unsigned reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1;
}

}  // namespace

std::size_t pieceCount(std::size_t bytes, std::size_t maxPieces, std::size_t minPieceBytes) {
    return std::clamp<std::size_t>(bytes / std::max<std::size_t>(minPieceBytes, 1), 1,
                                   std::max<std::size_t>(maxPieces, 1));
}

unsigned availableCores() {
    // Asked once: every conversion of a line takes a Concurrency, and a system call each time
    // would cost more than the conversion.
    static const unsigned cores = countCores();
    return cores;
}

}  // namespace lumetta::parallel
