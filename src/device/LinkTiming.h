#pragma once

#include "LinkSettings.h"

#include <QtGlobal>

// How long the link waits, learned from the device. Every reply tells how long the device took
// to answer (its latency) and how long it paused between the pieces of a reply (its gaps); the
// waits grow with what was seen, never below the settings and never beyond a ceiling. What was
// learned is forgotten when the port closes.
class TLinkTiming {
public:
    // The longest wait for a first byte or inside a reply, unless a setting asks for more.
    static constexpr int CEILING_MS = 10000;
    // The longest quiet interval.
    static constexpr int QUIET_CEILING_MS = 1000;
    // Before anything is learned, the first byte is awaited this many times the reply timeout:
    // the first command finds out how slow the device is.
    static constexpr int FIRST_CONTACT_FACTOR = 3;

    explicit TLinkTiming(const TLinkSettings &settings) : Settings(settings) {}

    // The wait for the first byte of a reply; pauseMs is the pause setting of the command's
    // kind (SleepTimeGet or SleepTimeSend).
    int FirstByteMs(int pauseMs) const;
    // The longest pause between two pieces of a reply with a known end.
    int GapMs(int pauseMs) const;
    // The quiet that ends a reply without a known end.
    int QuietMs() const;
    // A reply's whole time after its first byte.
    int ReplyCapMs(int pauseMs) const;

    // A reply's first byte came this long after its command (also a late one).
    void LearnLatency(qint64 ms);
    // A piece of a reply came this long after the piece before.
    void LearnGap(qint64 ms);
    void Forget();
    bool Learned() const { return Latency >= 0; }

private:
    // Room above twice what was seen: a quarter of the reply timeout.
    qint64 Margin() const;

    const TLinkSettings &Settings;
    qint64 Latency = -1; // the longest seen; -1: none yet
    qint64 Gap = 0;      // the longest seen
};
