#include "core/parallel/spreadthreads.h"

#include <sched.h>

#include <memory>
#include <mutex>
#include <system_error>

namespace lumetta::parallel {

namespace {

struct ThreadStart {
    const std::function<void()>& body;
    bool placed;        // started on one processor, to be freed
    cpu_set_t allowed;  // where the thread may run once it has started
    SpreadThreads::Beginning& beginning;
};

void* runThread(void* argument) {
    const std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
    {
        const std::lock_guard lock(start->beginning.mutex);
        start->beginning.begun = true;
        // Failing leaves the thread where it started, which is slower under load, not wrong.
        if (start->placed) sched_setaffinity(0, sizeof start->allowed, &start->allowed);
    }
    start->body();
    return nullptr;
}

// The processors in `set`, in order.
std::vector<int> processorsIn(const cpu_set_t& set) {
    std::vector<int> processors;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) processors.push_back(cpu);
    return processors;
}

// Creates a thread that runs `start`, first on `processor` unless it is negative.
int createThread(pthread_t& thread, ThreadStart* start, int processor) {
    if (processor < 0) return pthread_create(&thread, nullptr, runThread, start);
    cpu_set_t first;
    CPU_ZERO(&first);
    CPU_SET(processor, &first);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setaffinity_np(&attributes, sizeof first, &first);
    const int error = pthread_create(&thread, &attributes, runThread, start);
    pthread_attr_destroy(&attributes);
    return error;
}

// Starts one thread, first on `processor` unless it is negative. A start that the processor
// refuses (a container's limit changed since) is tried again anywhere.
pthread_t startThread(const std::function<void()>& body, const cpu_set_t& allowed, int processor,
                      SpreadThreads::Beginning& beginning) {
    auto start =
        std::make_unique<ThreadStart>(ThreadStart{body, processor >= 0, allowed, beginning});
    pthread_t thread;
    int error = createThread(thread, start.get(), processor);
    if (error != 0 && processor >= 0) {
        start->placed = false;  // no thread has it yet
        error = createThread(thread, start.get(), -1);
    }
    if (error != 0) throw std::system_error(error, std::generic_category(), "pthread_create");
    start.release();  // the thread owns it now
    return thread;
}

}  // namespace

SpreadThreads::SpreadThreads(std::size_t count, const std::function<void()>& body) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const bool allowedKnown = sched_getaffinity(0, sizeof allowed, &allowed) == 0;
    const std::vector<int> processors = allowedKnown ? processorsIn(allowed) : std::vector<int>();
    m_placed = processors.size() > 1;
    // The first thread goes to the processor after the caller's, the next after that, round.
    std::size_t caller = 0;
    const int own = sched_getcpu();
    while (caller < processors.size() && processors[caller] != own) ++caller;
    m_threads.reserve(count);
    m_beginnings = std::make_unique<Beginning[]>(count);
    try {
        for (std::size_t k = 0; k < count; ++k) {
            const int processor = m_placed ? processors[(caller + 1 + k) % processors.size()] : -1;
            m_threads.push_back(startThread(body, allowed, processor, m_beginnings[k]));
        }
    } catch (...) {
        joinAll();
        throw;
    }
}

SpreadThreads::~SpreadThreads() {
    joinAll();
}

void SpreadThreads::joinAll() noexcept {
    // A thread placed on a busy processor may not have had its first turn yet, long after the
    // work ran out, and the kernel does not offer it the processor that this thread leaves idle
    // while it waits. Moved here, it begins at once (and frees itself as ever).
    if (m_placed) {
        cpu_set_t here;
        CPU_ZERO(&here);
        CPU_SET(sched_getcpu(), &here);
        for (std::size_t k = 0; k < m_threads.size(); ++k) {
            const std::lock_guard lock(m_beginnings[k].mutex);
            if (!m_beginnings[k].begun) pthread_setaffinity_np(m_threads[k], sizeof here, &here);
        }
    }
    for (const pthread_t thread : m_threads) pthread_join(thread, nullptr);
    m_threads.clear();
}

}  // namespace lumetta::parallel
