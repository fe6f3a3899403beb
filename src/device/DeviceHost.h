#pragma once

#include <QString>
#include <cstdio>

// What the device link must call back into while it works, because the answer matters to the
// run: letting the interface breathe during a wait, and progress with the chance to cancel.
// Everything else the link reports through its signals (TZyrnLink); modal messages go through
// IDialogs.
class IDeviceHost {
public:
    virtual ~IDeviceHost() = default;

    // Lets the interface handle pending events while an exchange waits. The link refuses any
    // exchange asked for from in here while one runs.
    virtual void ProcessEvents() = 0;
    // A fetch or store run finished element number done (1-based) of total. False when the user
    // cancelled: the run stops and does not start the next element.
    virtual bool Progress(const QString &element, int done, int total) = 0;
};

// A host for programs without a window: no events to process, progress goes to a stream (or
// nowhere) and is never cancelled.
class TConsoleDeviceHost : public IDeviceHost {
public:
    explicit TConsoleDeviceHost(FILE *out = nullptr) : Out(out) {}

    void ProcessEvents() override {}
    bool Progress(const QString &element, int done, int total) override {
        if (Out)
            std::fprintf(Out, "%s (%d/%d)\n", qPrintable(element), done, total);
        return true;
    }

private:
    FILE *Out;
};
