#pragma once

#include "ZyrnLink.h"

#include <utility>

// Marks an operation of the link as running. An operation asked for while control is with the
// host, a dialog or a slot during another one is refused; operations that the running one calls
// itself nest freely.
class TZyrnLink::TGuard {
public:
    explicit TGuard(TZyrnLink &link) : Link(link) {
        if (Link.Depth > 0 && Link.Yielding > 0) {
            Refused = true;
            return;
        }
        if (++Link.Depth == 1) {
            Link.Cancelled = false;
            Link.ProgressSet = false;
            Link.DeviceSilent = false;
            Link.ErrorLogFailed = false;
            Link.ErrorLogUsed = false;
            emit Link.BusyChanged(true);
        }
    }
    ~TGuard() {
        if (!Refused && --Link.Depth == 0)
            emit Link.BusyChanged(false);
    }
    TGuard(const TGuard &) = delete;
    TGuard &operator=(const TGuard &) = delete;

    bool Refused = false;

private:
    TZyrnLink &Link;
};

// Control passes to the host, a dialog or a slot, which may run the event loop.
class TZyrnLink::TYield {
public:
    explicit TYield(TZyrnLink &link) : Link(link) { ++Link.Yielding; }
    ~TYield() { --Link.Yielding; }
    TYield(const TYield &) = delete;
    TYield &operator=(const TYield &) = delete;

private:
    TZyrnLink &Link;
};

template <class R, class Body> R TZyrnLink::Exclusive(R refused, Body &&body) {
    TGuard guard(*this);
    if (guard.Refused)
        return refused;
    return std::forward<Body>(body)();
}

template <class Body> void TZyrnLink::Exclusive(Body &&body) {
    TGuard guard(*this);
    if (!guard.Refused)
        std::forward<Body>(body)();
}

template <class Emit> void TZyrnLink::Tell(Emit &&emitIt) {
    TYield yield(*this);
    std::forward<Emit>(emitIt)();
}
