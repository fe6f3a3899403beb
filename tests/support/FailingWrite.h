#pragma once

#include <csignal>
#include <sys/resource.h>

// While alive, no file of this process can grow beyond Limit bytes: writes fail as on a full
// disk. Unlike folder permissions this also holds when the tests run as root.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Limit) {
        OldHandler = std::signal(SIGXFSZ, SIG_IGN); // fail the write instead of killing us
        getrlimit(RLIMIT_FSIZE, &Saved);
        rlimit limited = Saved;
        limited.rlim_cur = Limit;
        Active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, OldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

    bool Active = false;

private:
    rlimit Saved{};
    void (*OldHandler)(int) = nullptr;
};
