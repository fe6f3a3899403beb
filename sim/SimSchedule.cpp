#include "SimSchedule.h"

std::vector<TTimedChunk> ScheduleReply(const TSimReply &reply, const TSimTiming &timing) {
    std::vector<TTimedChunk> chunks;
    if (reply.Lines.isEmpty())
        return chunks;

    // The answer's bytes, and where a dump takes its pause (after half of its lines).
    QByteArray bytes;
    qsizetype pauseAt = -1;
    const qsizetype half = reply.Lines.size() / 2;
    for (qsizetype i = 0; i < reply.Lines.size(); ++i) {
        if (reply.Dump && timing.DumpPauseMs > 0 && i == half && i > 0)
            pauseAt = bytes.size();
        bytes += reply.Lines.at(i).toLatin1();
        if (!reply.CutLast || i + 1 < reply.Lines.size())
            bytes += timing.LineEnd;
    }

    // The final "\n" leaves on its own, later.
    QByteArray lateLineFeed;
    if (timing.LateLineFeedMs > 0 && bytes.endsWith('\n')) {
        bytes.chop(1);
        lateLineFeed = "\n";
    }

    double at = timing.LatencyMs;
    const qsizetype piece = timing.FragmentBytes > 0 ? timing.FragmentBytes : bytes.size();
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = std::min(pos + piece, bytes.size());
        if (pauseAt > pos && pauseAt < end)
            end = pauseAt; // the pause falls inside this piece: cut it there
        chunks.push_back({at, bytes.mid(pos, end - pos)});
        pos = end;
        if (pos == pauseAt)
            at += timing.DumpPauseMs;
        else if (timing.FragmentBytes > 0)
            at += timing.GapMs;
    }
    if (!lateLineFeed.isEmpty()) {
        const double last = chunks.empty() ? timing.LatencyMs : chunks.back().AtMs;
        chunks.push_back({last + timing.LateLineFeedMs, lateLineFeed});
    }
    return chunks;
}
