/*
 * Turns the settings and the latency and gaps learned so far into waits. Each is twice what was
 * seen plus a quarter of the reply timeout, clamped between a setting-based floor and a ceiling.
 * For example, with a timeout of 1000 the first byte is awaited 3000 ms before anything is
 * learned. After a latency of 2000, the wait is 2*2000 + 250 = 4250.
 */
#include "LinkTiming.h"

#include <algorithm>

namespace {
int Clamp(qint64 wanted, int floor, int ceiling) {
    return static_cast<int>(std::max<qint64>(floor, std::min<qint64>(wanted, ceiling)));
}
} // namespace

qint64 TLinkTiming::Margin() const {
    return Settings.ReplyTimeoutMs / 4;
}

int TLinkTiming::FirstByteMs(int pauseMs) const {
    const int floor = std::max(Settings.ReplyTimeoutMs, pauseMs);
    if (!Learned())
        return std::max(floor, FIRST_CONTACT_FACTOR * Settings.ReplyTimeoutMs);
    // The ceiling is raised to the floor, so a setting above CEILING_MS still wins.
    return Clamp(2 * Latency + Margin(), floor, std::max(floor, CEILING_MS));
}

int TLinkTiming::GapMs(int pauseMs) const {
    // The floor is twice the first-byte wait, so a learned gap rarely sets the result. For
    // example, a gap of 100 gives 450, which is raised to 8500 when the first-byte wait is 4250.
    const int floor = 2 * FirstByteMs(pauseMs);
    return Clamp(2 * Gap + Margin(), floor, std::max(floor, CEILING_MS));
}

int TLinkTiming::QuietMs() const {
    return Clamp(3 * Gap + Settings.QuietMs / 3, Settings.QuietMs,
                 std::max(Settings.QuietMs, QUIET_CEILING_MS));
}

int TLinkTiming::ReplyCapMs(int pauseMs) const {
    return std::max(Settings.ReplyCapMs, 3 * GapMs(pauseMs));
}

void TLinkTiming::LearnLatency(qint64 ms) {
    // A negative time counts as 0 and still marks the timing as learned. Only growth is kept.
    Latency = std::max(Latency, std::max<qint64>(ms, 0));
}

void TLinkTiming::LearnGap(qint64 ms) {
    Gap = std::max(Gap, ms);
}

void TLinkTiming::Forget() {
    Latency = -1;
    Gap = 0;
}
