#pragma once

#include "SimDevice.h"

#include <QByteArray>
#include <vector>

// How the simulated device sends its answers.
struct TSimTiming {
    int LatencyMs = 0;           // from the end of a command to the first byte of its answer
    QByteArray LineEnd = "\r\n"; // after every line
    int FragmentBytes = 0;       // > 0: answers leave in pieces of this many bytes ...
    int GapMs = 0;               // ... this far apart
    int DumpPauseMs = 0;         // > 0: a dump stops for this long after half of its lines
    // > 0: the final "\n" of every answer leaves this long after the rest, as a USB-serial
    // adapter often delivers it ("\r" in one read, "\n" in the next).
    int LateLineFeedMs = 0;
};

// A piece of an answer and when it leaves, in ms after the command arrived.
struct TTimedChunk {
    double AtMs = 0;
    QByteArray Bytes;
};

// The pieces of one answer in the order they leave. An answer without lines gives none.
std::vector<TTimedChunk> ScheduleReply(const TSimReply &reply, const TSimTiming &timing);

// The wire time of a byte at 57600 baud with 8 data bits, no parity and 1 stop bit: ten bits.
constexpr double BYTE_MS_57600 = 10.0 * 1000.0 / 57600.0;
