/*
 * Tests runTasks(count, threads, task). Each index below count must run exactly once, task 0 must
 * run on the caller, and with one thread every task must stay on the caller. A task's exception
 * must reach the caller only after the other started tasks have ended.
 */
#include "core/parallel/taskrunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace lumetta::parallel {
namespace {

TEST(RunTasks, RunsEveryTaskOnceWithTaskZeroOnTheCaller) {
    for (const unsigned threads : {1u, 2u, 7u}) {
        for (const std::size_t count : {0u, 1u, 3u, 50u}) {
            // These are atomics because tasks may run concurrently. With count 0 the task is never
            // called.
            std::vector<std::atomic<int>> runs(count);
            std::thread::id firstTaskThread;
            std::mutex threadsMutex;
            std::vector<std::thread::id> threadsSeen;
            runTasks(count, threads, [&](std::size_t task) {
                ++runs[task];
                const std::lock_guard lock(threadsMutex);
                // Thread ids are recorded under the mutex, since several workers push at once.
                if (task == 0) firstTaskThread = std::this_thread::get_id();
                threadsSeen.push_back(std::this_thread::get_id());
            });
            for (std::size_t task = 0; task < count; ++task)
                EXPECT_EQ(runs[task], 1) << task << " of " << count << " on " << threads;
            if (count > 0) {
                EXPECT_EQ(firstTaskThread, std::this_thread::get_id());
            }
            if (threads == 1) {
                for (const std::thread::id& id : threadsSeen)
                    EXPECT_EQ(id, std::this_thread::get_id());
            }
        }
    }
}

TEST(RunTasks, ThrowsTheFailureOfATaskAfterTheOthersEnd) {
    // Task 0 runs on the caller, as the previous test requires. Task 5 does not have to.
    for (const std::size_t failing : {0u, 5u}) {
        std::atomic<int> running{0};
        EXPECT_THROW(runTasks(20, 3,
                              [&](std::size_t task) {
                                  // The failing task increments the counter and never decrements
                                  // it, so a final value of 1 means every other started task ran
                                  // to its end.
                                  ++running;
                                  if (task == failing) throw std::runtime_error("failed");
                                  std::this_thread::yield();
                                  --running;
                              }),
                     std::runtime_error);
        // Whatever had begun has ended: only the failed task still counts as running.
        EXPECT_EQ(running, 1) << "task " << failing << " failed";
    }
}

}  // namespace
}  // namespace lumetta::parallel
