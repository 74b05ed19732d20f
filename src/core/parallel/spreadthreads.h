#pragma once
// SpreadThreads: helper threads that each start on a processor of their own, other than their
// creator's, and may then run on any the process may use.
// Linux tends to start a new thread on its creator's processor, where the two take turns for
// several milliseconds while another processor idles: work split in two then takes as long as
// doing it alone. Placing the start spreads the threads at once; freeing them right after
// leaves the kernel to move them when other work arrives. A thread whose processor is busy
// with other work may not have begun when it is joined; it is moved to the joining thread's
// processor then, which falls idle.

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace lumetta::parallel {

class SpreadThreads {
public:
    // Starts `count` threads, each running `body`, which must outlive this object. Throws
    // std::system_error when a thread cannot be started, after joining those that were.
    SpreadThreads(std::size_t count, const std::function<void()>& body);
    ~SpreadThreads();  // joins them

    SpreadThreads(const SpreadThreads&) = delete;
    SpreadThreads& operator=(const SpreadThreads&) = delete;

    // Whether a thread has begun to run, told under the mutex, so that it is moved either
    // before it frees itself or not at all.
    struct Beginning {
        std::mutex mutex;
        bool begun = false;
    };

private:
    void joinAll() noexcept;

    std::vector<pthread_t> m_threads;
    std::unique_ptr<Beginning[]> m_beginnings;  // one a thread
    bool m_placed = false;  // each thread started on one processor, not this one's
};

}  // namespace lumetta::parallel
