#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class TLinkJob;

// Waiting for the device link in tests: the link works on the event loop, so a test runs the
// loop until what it started is over. (Only tests and the command line wait like this.)

// Runs job until it finished, at most timeoutMs; false when it did not finish.
bool RunJob(TLinkJob &job, int timeoutMs = 300000);

// Runs the event loop until done() holds, at most timeoutMs; returns done().
bool WaitUntil(const std::function<bool()> &done, int timeoutMs = 300000);

// Calls start with a callback and runs the event loop until the callback has been called (at
// most timeoutMs); returns what it was given (a default Result when it was not called).
template <class Result, class Start> Result AwaitResult(Start &&start, int timeoutMs = 300000) {
    auto got = std::make_shared<std::optional<Result>>();
    std::forward<Start>(start)([got](const Result &result) { *got = result; });
    WaitUntil([got] { return got->has_value(); }, timeoutMs);
    return got->value_or(Result{});
}
