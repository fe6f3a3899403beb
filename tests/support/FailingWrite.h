#pragma once

#include "AtomicWrite.h"

#include <csignal>
#include <initializer_list>
#include <sys/resource.h>
#include <utility>
#include <vector>

// While alive, no file of this process can grow beyond Limit bytes: writes fail as on a full
// disk. Unlike folder permissions this also holds when the tests run as root.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t limit) {
        OldHandler = std::signal(SIGXFSZ, SIG_IGN); // fail the write instead of killing us
        getrlimit(RLIMIT_FSIZE, &Saved);
        rlimit limited = Saved;
        limited.rlim_cur = limit;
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

// While alive, the file replacement (AtomicWrite.h) fails at the given steps with the given
// errno, as if the system call of that step had failed; every step it reaches is recorded in
// Seen.
class TFailingWriteStep {
public:
    TFailingWriteStep(std::initializer_list<std::pair<TWriteStep, int>> failures)
        : Failures(failures) {
        SetWriteStepHook([this](TWriteStep reached) {
            Seen.push_back(reached);
            for (const auto &[step, error] : this->Failures)
                if (step == reached)
                    return error;
            return 0;
        });
    }
    TFailingWriteStep(TWriteStep step, int errorNumber)
        : TFailingWriteStep({{step, errorNumber}}) {}
    ~TFailingWriteStep() { SetWriteStepHook({}); }
    TFailingWriteStep(const TFailingWriteStep &) = delete;
    TFailingWriteStep &operator=(const TFailingWriteStep &) = delete;

    std::vector<TWriteStep> Seen;

private:
    std::vector<std::pair<TWriteStep, int>> Failures;
};
