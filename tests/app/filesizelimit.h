#pragma once
// While a FileSizeLimit lives, no file of this process may grow past the given size: a write
// then fails halfway even for root, who ignores read-only permissions. It stands for a full
// disk. SIGXFSZ is ignored, so that the write reports its error instead of ending the test.

#include <sys/resource.h>

#include <csignal>

namespace lumetta::app::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_previous); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
};

}  // namespace lumetta::app::testing
