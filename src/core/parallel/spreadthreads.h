#pragma once
// SpreadThreads: helper threads that each start on a processor of their own, other than their
// creator's, and may then run on any the process may use.
// Linux tends to start a new thread on its creator's processor, where the two take turns for
// several milliseconds while another processor idles: work split in two then takes as long as
// doing it alone. Placing the start spreads the threads at once; freeing them right after
// leaves the kernel to move them when other work arrives.

#include <pthread.h>

#include <cstddef>
#include <functional>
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

private:
    void joinAll() noexcept;

    std::vector<pthread_t> m_threads;
};

}  // namespace lumetta::parallel
