#pragma once

#include "AtomicWrite.h"
#include "TestSystem.h" // TFileSizeLimit

#include <initializer_list>
#include <utility>
#include <vector>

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
