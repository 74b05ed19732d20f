#include "core/parallel/taskrunner.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace lumetta::parallel {

void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task) {
    if (count == 0) return;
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
            failed = true;
        }
    };
    auto takeTasks = [&] {
        for (std::size_t index; !failed && (index = next++) < count;) runGuarded(index);
    };

    const std::size_t helperCount = std::min<std::size_t>(std::max(threads, 1u) - 1, count - 1);
    std::vector<std::jthread> helpers;
    helpers.reserve(helperCount);
    for (std::size_t i = 0; i < helperCount; ++i) helpers.emplace_back(takeTasks);
    runGuarded(0);
    takeTasks();
    helpers.clear();  // joins
    if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace lumetta::parallel
