/*
 * Checks that SpreadThreads runs its body once on each of count threads. It also checks that every
 * thread's affinity equals its creator's. The test runs this once with the process's full
 * processor set and once pinned to a single processor. It changes the calling thread's affinity
 * along the way and restores it at the end.
 */
#include "core/parallel/spreadthreads.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace lumetta::parallel {
namespace {

// The pid 0 asks for the calling thread's mask. On failure the zeroed set is returned and the test
// fails.
cpu_set_t ownAffinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    return set;
}

// Started on one processor, a thread is then free to run wherever its creator may: left
// pinned, it would wait for its processor while others idle under load.
TEST(SpreadThreads, ThreadsRunOnceAndMayRunWhereverTheirCreatorMay) {
    const cpu_set_t processAffinity = ownAffinity();
    cpu_set_t firstOnly;
    CPU_ZERO(&firstOnly);
    // The lowest-numbered processor the process may use.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &processAffinity)) {
            CPU_SET(cpu, &firstOnly);
            break;
        }
    }
    for (const cpu_set_t& creatorAffinity : {processAffinity, firstOnly}) {
        ASSERT_EQ(sched_setaffinity(0, sizeof creatorAffinity, &creatorAffinity), 0);
        for (const std::size_t count : {0u, 1u, 3u}) {
            std::atomic<int> runs{0};
            std::mutex affinitiesMutex;
            std::vector<cpu_set_t> affinities;
            const std::function<void()> body = [&] {
                ++runs;
                const cpu_set_t affinity = ownAffinity();
                const std::lock_guard lock(affinitiesMutex);
                affinities.push_back(affinity);
            };
            { const SpreadThreads threads(count, body); }
            EXPECT_EQ(runs, static_cast<int>(count));
            for (const cpu_set_t& affinity : affinities)
                EXPECT_TRUE(CPU_EQUAL(&affinity, &creatorAffinity))
                    << CPU_COUNT(&affinity) << " of " << CPU_COUNT(&creatorAffinity)
                    << " processors, " << count << " threads";
        }
    }
    // Unpins the thread, so later tests in this process are not confined to one processor.
    ASSERT_EQ(sched_setaffinity(0, sizeof processAffinity, &processAffinity), 0);
}

}  // namespace
}  // namespace lumetta::parallel
