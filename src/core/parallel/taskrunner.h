#pragma once
// runTasks: numbered tasks run side by side on a few threads, each task exactly once.

#include <cstddef>
#include <functional>

namespace lumetta::parallel {

// Runs task(0) … task(count - 1) on up to `threads` threads and returns when all are done.
// Task 0 runs first on the calling thread, so that it alone may talk to objects that belong to
// that thread (a progress display). The first exception a task throws is thrown again here,
// after the other tasks have finished; tasks not yet begun by then are skipped.
void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task);

}  // namespace lumetta::parallel
