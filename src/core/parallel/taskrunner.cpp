/*
 * Runs numbered tasks on the caller and on SpreadThreads helpers, which take indices from a shared
 * atomic counter. The caller runs task 0 itself before it joins in. The first exception is kept
 * under a mutex and thrown again once the helpers are joined.
 */
#include "core/parallel/taskrunner.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

#include "core/parallel/spreadthreads.h"

namespace lumetta::parallel {

void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task) {
    if (count == 0) return;
    // Starts at 1 because the caller runs task 0 itself.
    std::atomic<std::size_t> next{1};
    std::atomic<bool> failed{false};
    std::exception_ptr firstFailure;
    std::mutex failureMutex;
    auto runGuarded = [&](std::size_t index) {
        try {
            task(index);
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!firstFailure) firstFailure = std::current_exception();
            // Once set, no thread takes a new index; tasks already running still finish.
            failed = true;
        }
    };
    const std::function<void()> takeTasks = [&] {
        for (std::size_t index; !failed && (index = next++) < count;) runGuarded(index);
    };

    // One fewer than the threads allowed, since the caller works too, and no more helpers than the
    // tasks after task 0: 4 threads and 2 tasks give 1 helper.
    const std::size_t helperCount = std::min<std::size_t>(std::max(threads, 1u) - 1, count - 1);
    {
        const SpreadThreads helpers(helperCount, takeTasks);
        runGuarded(0);
        takeTasks();
    }  // joins the helpers
    if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace lumetta::parallel
