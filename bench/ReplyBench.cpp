// Reply benchmark: how long following a reply takes when it arrives in pieces, and how much
// of a flood is kept. Prints figures; it is not a test.

#include "DeviceReply.h"
#include "LinkSettings.h"
#include "Session.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// The presets dump of the factory session.
QByteArray PresetsDump() {
    TSession session;
    QByteArray out;
    for (int n = 1; n <= PRESET_NUM; ++n) {
        out += "Dump RAW Preset:" + QByteArray::number(n) + "\r\n";
        for (const TStrLine &l : session.Presets[static_cast<std::size_t>(n - 1)].Lines)
            out += l.Text.toLatin1() + "\r\n";
    }
    return out;
}

// Feeds reply in pieces of piece bytes; returns the time in ms until it is seen complete.
double Follow(const QByteArray &reply, int piece, bool incremental, bool &complete) {
    QElapsedTimer timer;
    timer.start();
    TReplyProgress progress(TReplyShape::Presets);
    complete = false;
    QByteArray received; // grows as the link's receive buffer does
    for (qsizetype pos = 0; pos < reply.size() && !complete; pos += piece) {
        received += reply.mid(pos, piece);
        complete =
            incremental ? progress.Update(received) : ReplyComplete(TReplyShape::Presets, received);
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main() {
    const QByteArray dump = PresetsDump();
    std::printf("Presets dump: %lld bytes\n", static_cast<long long>(dump.size()));
    for (const int piece : {1, 16, 256}) {
        bool a = false;
        bool b = false;
        const double incremental = Follow(dump, piece, true, a);
        const double whole = Follow(dump, piece, false, b);
        std::printf("  pieces of %3d bytes: incremental %8.2f ms, checking the whole reply each "
                    "time %8.2f ms (complete: %s/%s)\n",
                    piece, incremental, whole, a ? "yes" : "no", b ? "yes" : "no");
    }

    // A flood that never completes: one endless line and many junk lines, up to the limit.
    const int cap = TLinkSettings().ReplyCapBytes;
    for (const QByteArray &unit : {QByteArray("0123456789abcdef"), QByteArray("junk line\r\n")}) {
        const QByteArray flood = unit.repeated(cap / unit.size() + 1).left(cap);
        bool complete = false;
        const double ms = Follow(flood, 64, true, complete);
        std::printf("Flood of %d bytes (%s) in pieces of 64: followed in %.2f ms, kept at most "
                    "%d bytes\n",
                    cap, unit.endsWith('\n') ? "junk lines" : "one endless line", ms, cap);
    }
    return 0;
}
