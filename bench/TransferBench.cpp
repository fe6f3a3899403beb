// Measures a whole-session fetch and a whole-session send against the simulator and compares
// them with the least time the link allows and with the fixed pauses of the old exchange; then
// restores that send only the elements that differ, against the whole send.

#include "BenchSim.h"
#include "ElementKind.h"
#include "FetchJob.h"
#include "Identity.h"
#include "MachineLoad.h"
#include "QtSerialTransport.h"
#include "RestoreJob.h"
#include "Session.h"
#include "StoreJob.h"
#include "ZyrnLink.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr double BYTE_MS = 10.0 * 1000.0 / 57600.0; // 57600 baud, 8N1: ten bits a byte

// The figures of the best round of one kind of transfer: its wall time, the exchanges counted for
// it and the bytes written plus read.
struct TFigures {
    double Ms = 0;
    int Exchanges = 0;
    qint64 Bytes = 0;
};

// Prints one transfer's line beside its lower bound and the fixed-pause cost, and folds whether it
// stayed within 1.5x of the bound into ok; pauseMs is only used to explain a send that missed the
// 5x mark.
void Print(const char *what, const TFigures &f, double latencyMs, bool paced, double fixedMs,
           bool &ok, bool isSend, double pauseMs) {
    // Each exchange waits one simulator latency, and when paced every byte also costs wire time: 4
    // exchanges at 100 ms with 20000 bytes paced give 400 + 3472.2 = 3872.2 ms.
    const double bound = f.Exchanges * latencyMs + (paced ? f.Bytes * BYTE_MS : 0.0);
    // With no latency and no pacing the bound is 0, and the ratio is then taken as 0, so the run
    // counts as within the bound.
    const double ratio = bound > 0 ? f.Ms / bound : 0;
    std::printf("  %-6s %4d exchanges %6lld bytes   took %8.1f ms   lower bound %8.1f ms   "
                "ratio %5.2f   fixed pauses alone %7.1f ms (%.1fx)\n",
                what, f.Exchanges, static_cast<long long>(f.Bytes), f.Ms, bound, ratio, fixedMs,
                fixedMs / f.Ms);
    // Only this check reaches ok; the 5x comparison below is printed and never makes the run fail.
    const bool withinBound = ratio <= 1.5;
    std::printf("         within 1.5x of the lower bound: %s", withinBound ? "yes" : "NO");
    if (isSend) {
        const bool fast = fixedMs / f.Ms >= 5.0;
        std::printf("; at least 5x faster than the fixed pauses: %s", fast ? "yes" : "NO");
        // A latency at or above the fixed pause explains the shortfall better than the wire time,
        // so that note is chosen first.
        if (!fast && latencyMs >= pauseMs)
            std::printf(" (a device this slow answers after the fixed pause of %.0f ms: the old "
                        "exchange could not talk to it at all)",
                        pauseMs);
        else if (!fast && paced)
            std::printf(" (the bytes alone need %.1f ms at 57600 baud)", f.Bytes * BYTE_MS);
    }
    std::printf("\n");
    ok = ok && withinBound;
}

// Changes the element of kind in slot in one value and rebuilds its lines; each call toggles it
// between two values.
void ChangeOne(TSession &session, TElementKind kind, int slot) {
    // Any value other than a becomes a, and a becomes b; repeated calls alternate, for example 30,
    // 31, 30, so each call yields a value the previous state did not hold.
    const auto toggle = [](int &value, int a, int b) { value = value == a ? b : a; };
    const auto at = static_cast<std::size_t>(slot);
    switch (kind) {
    case TElementKind::Preset:
        toggle(session.Presets[at].Pad.Velocity, 30, 31);
        break;
    case TElementKind::Pattern:
        toggle(session.Patterns[at].Steps[0], 3, 4);
        break;
    case TElementKind::Rhythm:
        toggle(session.Rhythms[at].Beats[0], 100, 101);
        break;
    case TElementKind::ChordSeq:
        toggle(session.ChordSeqs[at].Sections[0].Changes[0].Key, 1, 2);
        break;
    }
    // Rebuilding comes after the switch so that the element's lines carry the toggled value.
    session.BuildElementString(kind, slot);
}

// Changes count elements of session, taken in turn from kinds (by default the four: Preset 1,
// Pattern 21, Rhythm 21, Sequence 1, Preset 2, ...).
void ChangeElements(TSession &session, int count,
                    const std::vector<TElementKind> &kinds = {std::begin(ALL_ELEMENT_KINDS),
                                                              std::end(ALL_ELEMENT_KINDS)}) {
    // Slots are walked in order with the kinds inside each slot, so a count of 3 with the default
    // kinds changes slot 0 of the first three kinds; a kind with fewer slots is skipped once
    // SlotCount is reached, and no slot at or past PATTERN_NUM is ever touched.
    int changed = 0;
    for (int slot = 0; changed < count && slot < PATTERN_NUM; ++slot)
        for (const TElementKind kind : kinds)
            if (changed < count && slot < SlotCount(kind)) {
                ChangeOne(session, kind, slot);
                ++changed;
            }
}

// Store commands and dump requests the simulator has received, from its command log.
struct TReceived {
    int Stores = 0;
    int Dumps = 0;
};

// Counts over the whole log, so callers take a reading before and after a job and subtract; an
// unreadable log gives -1 for both counts.
TReceived Received(const QString &commandLog) {
    QFile file(commandLog);
    TReceived received;
    if (!file.open(QIODevice::ReadOnly))
        return {-1, -1};
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // A store command is any line beginning with "<STR".
        received.Stores += line.startsWith("<STR") ? 1 : 0;
        // A dump request is a three-byte line of the form '<', one character, '>'.
        received.Dumps += line.size() == 3 && line[0] == '<' && line[2] == '>' ? 1 : 0;
    }
    return received;
}

// Restores that send only what differs (snapshot, send, verification of the kinds written),
// with 0 to 53 elements changed (one element also of each kind alone), each the best of rounds,
// against the whole send alone; device holds what the ZYRN holds. At 2 ms the targets: one
// changed element within 0.8x of the whole send, none (one read of the device) within 0.7x; at
// 100 ms three within 0.3x.
bool RunChangedOnly(TZyrnLink &link, TSession device, const QString &commandLog,
                    const QString &snapshots, int latency, double wholeSendMs, int rounds) {
    std::printf("  restore sending only what differs (snapshot + send + verification of the "
                "kinds written):\n");
    struct TCase {
        int Count;
        std::optional<TElementKind> Only; // the one kind changed
    };
    // Cases in order: nothing changed, one element of the first kind, one element of each other
    // kind alone, then 3, 5 and every element of the session.
    std::vector<TCase> cases{{0, {}}, {1, {}}};
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        if (kind != TElementKind::Preset) // the first of the four kinds is the case before
            cases.push_back({1, kind});
    for (const int count : {3, 5, SessionElementCount()})
        cases.push_back({count, {}});
    bool ok = true;
    for (const TCase &c : cases) {
        // Starts far above any real time so the first round replaces it and later rounds keep the
        // fastest.
        double ms = 1e12;
        TReceived got;
        QString summary;
        for (int round = 0; round < rounds; ++round) {
            // Each round changes the same elements again, to values the ZYRN does not hold.
            TSession working = device;
            if (c.Only)
                ChangeElements(working, c.Count, {*c.Only});
            else
                ChangeElements(working, c.Count);
            const TReceived before = Received(commandLog);
            TRestoreRequest request;
            request.ChangedOnly = true;
            request.SnapshotFolder = snapshots;
            QElapsedTimer timer;
            timer.start();
            TRestoreJob restore(link, working, request);
            RunToEnd(restore);
            const double oneMs = timer.nsecsElapsed() / 1e6;
            const TRestoreResult &r = restore.Result();
            // When nothing differed no verification may have run; otherwise a verification must
            // exist and pass.
            const bool verified = r.AlreadyHeld() ? !r.Verify : r.Verify && r.Verify->Ok();
            // Any failed round ends the whole comparison at once with false, including a restore
            // that found a different number of differing elements than were changed.
            if (!r.Changed || !r.Send.Ok() || !verified || r.Changed->Differ.size() != c.Count) {
                std::fprintf(stderr, "restore of %d changed elements failed: %s\n", c.Count,
                             qPrintable(r.Summary()));
                return false;
            }
            const TReceived after = Received(commandLog);
            // Only the last round's store and dump counts are printed; the time printed is the
            // best round's.
            got = {after.Stores - before.Stores, after.Dumps - before.Dumps};
            ms = std::min(ms, oneMs);
            summary = r.Summary();
            // A single change is labelled with the element that differed, so each one-kind case
            // shows which element it sent.
            if (c.Count == 1)
                summary = r.Changed->Differ.front() + QStringLiteral(": ") + summary;
            // The device now holds the working session, which the next round and the next case
            // start from.
            device = working;
        }
        // For example 300 ms against a 1500 ms whole send prints 0.20x.
        const double ratio = ms / wholeSendMs;
        std::printf("    %2d of %d changed %9.1f ms (%.2fx the whole send alone), %2d store "
                    "commands, %d dumps read: %s",
                    c.Count, SessionElementCount(), ms, ratio, got.Stores, got.Dumps,
                    qPrintable(summary));
        // Sending no store command when nothing changed is the only target here that can fail the
        // run; the timing targets below are only printed.
        if (c.Count == 0) {
            std::printf("; no store command: %s", got.Stores == 0 ? "yes" : "NO");
            ok = ok && got.Stores == 0;
        }
        if (latency == 2 && c.Count <= 1) {
            const double target = c.Count == 0 ? 0.7 : 0.8;
            std::printf("; target %.1fx: %s", target, ratio <= target ? "yes" : "NO");
        } else if (c.Count == 3 && latency == 100) {
            std::printf("; target 0.3x: %s", ratio <= 0.3 ? "yes" : "NO");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return ok;
}

bool Run(const QString &sim, int latency, bool paced, int rounds) {
    QTemporaryDir dir;
    const QString port = dir.filePath(QStringLiteral("zyrn-sim-bench"));
    const QString commandLog = dir.filePath(QStringLiteral("commands.log"));
    // The command log is what Received later reads to count stores and dumps.
    QStringList args{"--latency", QString::number(latency), "--command-log", commandLog};
    if (paced)
        args << QStringLiteral("--pace");
    // Each call starts its own simulator on a port inside a fresh temporary folder, so paced and
    // unpaced runs share no device state.
    const TBenchSim simulator(sim, port, args);
    if (!simulator.Started())
        return false;

    TZyrnLink link(std::make_unique<TQtSerialTransport>());
    TLinkSettings &s = link.Settings(); // the settings a user has: reply timeout and pauses
    s.ComPort = port;
    s.DataFolder = dir.path();
    // Taken before identification so the load printed at the end covers the whole run at this
    // latency.
    const std::optional<TCpuTime> cpuStart = CpuTime();
    TIdentifyJob identify(link);
    RunToEnd(identify);
    if (!identify.Result().Found() || link.DeviceVersion().isEmpty()) {
        std::fprintf(stderr, "no ZYRN answered on %s\n", qPrintable(port));
        return false;
    }

    std::printf("%s, reply latency %d ms, best of %d:\n",
                paced ? "Paced at 57600 baud 8N1 (commands and replies)"
                      : "Unpaced pseudo-terminal (bytes cost no time; bound = latencies)",
                latency, rounds);
    std::fflush(stdout);
    TFigures fetch, send;
    // Both start far above any real time so the first round always replaces them and only the
    // fastest round is kept.
    fetch.Ms = send.Ms = 1e12;
    // The steps around a restore: a snapshot before the send, a verification after it.
    double snapshotMs = 1e12;
    double verifyMs = 1e12;
    bool ok = true;
    // Bytes in both directions; the difference across a job gives that job's traffic.
    const auto traffic = [&link] { return link.BytesWritten() + link.BytesRead(); };
    for (int round = 0; round < rounds; ++round) {
        TSession session;
        qint64 bytes = traffic();
        QElapsedTimer timer;
        timer.start();
        TFetchJob fetched(link, session);
        RunToEnd(fetched);
        const double fetchMs = timer.nsecsElapsed() / 1e6;
        if (!fetched.Result().Complete()) {
            std::fprintf(stderr, "fetch incomplete: %s\n",
                         qPrintable(fetched.Result().ShortfallText()));
            return false;
        }
        TakeLineTexts(fetched.Session(), session);
        if (fetchMs < fetch.Ms)
            fetch = {fetchMs, 4, traffic() - bytes};

        bytes = traffic();
        timer.restart();
        auto sending = TStoreJob::SendSession(link, session, false, 0);
        RunToEnd(*sending);
        const double sendMs = timer.nsecsElapsed() / 1e6;
        const TStoreResult &sent = sending->Result();
        if (!sent.Ok()) {
            std::fprintf(stderr, "send failed: %d errors, not stored: %s\n", sent.Errors,
                         qPrintable(sent.Failed.join(QStringLiteral(", "))));
            return false;
        }
        // Every element: its lines and its store command, each one confirmed send.
        const int sends = PRESET_NUM * (PRESET_LINE_COUNT + 1) + 2 * (PATTERN_NUM + RHYTHM_NUM) +
                          2 * CHORDSEQ_NUM;
        if (sendMs < send.Ms)
            send = {sendMs, sends, traffic() - bytes};

        TRestoreRequest request;
        // The first job only takes the snapshot; the flags are then switched so the second job, on
        // the same request, only verifies.
        request.Send = request.Verify = false;
        request.SnapshotFolder = dir.filePath(QStringLiteral("Snapshots"));
        timer.restart();
        TRestoreJob snapshot(link, session, request);
        RunToEnd(snapshot);
        const double oneSnapshotMs = timer.nsecsElapsed() / 1e6;
        request.Snapshot = false;
        request.Verify = true;
        timer.restart();
        TRestoreJob verify(link, session, request);
        RunToEnd(verify);
        const double oneVerifyMs = timer.nsecsElapsed() / 1e6;
        const TRestoreResult &taken = snapshot.Result();
        const TRestoreResult &verified = verify.Result();
        if (!taken.Snapshot || !taken.Snapshot->Saved || !verified.Verify ||
            !verified.Verify->Ok()) {
            std::fprintf(stderr, "snapshot or verification failed: %s %s\n",
                         qPrintable(taken.Snapshot ? taken.Snapshot->Reason : QString()),
                         qPrintable(verified.Verify ? verified.Verify->Report() : QString()));
            return false;
        }
        snapshotMs = std::min(snapshotMs, oneSnapshotMs);
        verifyMs = std::min(verifyMs, oneVerifyMs);
    }
    // The old exchange's cost is four SleepTimeGet pauses for a fetch and one SleepTimeSend pause
    // per counted send.
    Print("fetch", fetch, latency, paced, 4.0 * s.SleepTimeGet, ok, false, s.SleepTimeGet);
    Print("send", send, latency, paced, send.Exchanges * double(s.SleepTimeSend), ok, true,
          s.SleepTimeSend);
    std::printf("  snapshot before the send %8.1f ms (%.2fx the send), verification after it "
                "%8.1f ms (%.2fx the send); a restore with both takes %.2fx the send alone\n",
                snapshotMs, snapshotMs / send.Ms, verifyMs, verifyMs / send.Ms,
                (send.Ms + snapshotMs + verifyMs) / send.Ms);
    // The ZYRN holds the factory session now: every round sent it.
    TSession factory;
    factory.BuildSessionStrings();
    // The call is placed before && ok so it runs even when an earlier check already failed.
    ok = RunChangedOnly(link, factory, commandLog, dir.filePath(QStringLiteral("Snapshots")),
                        latency, send.Ms, rounds) &&
         ok;
    // The load covers everything since cpuStart, the changed-only restores included.
    std::printf("  %s\n", qPrintable(LoadText(cpuStart)));
    std::fflush(stdout);
    return ok;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times a whole-session fetch and send against zyrn-sim and prints them beside the lower "
        "bound (the simulator's latencies plus the bytes at 57600 baud) and the time the fixed "
        "pauses of the old exchange alone would cost (SleepTimeGet per request, SleepTimeSend "
        "per confirmed send), with the machine's load during each run. The link runs with the "
        "settings a user has (reply timeout, pauses). It also times the snapshot before a send and "
        "the verification after it and gives each as a ratio to the send alone, and restores that "
        "send only what differs (0, 1, 3, 5 and 53 elements changed, and one element of each "
        "kind) with their store commands and the dumps they read."));
    parser.addHelpOption();
    const QCommandLineOption simOpt(QStringLiteral("sim"), QStringLiteral("The zyrn-sim program."),
                                    QStringLiteral("PATH"), QStringLiteral(ZYRN_SIM_PATH));
    const QCommandLineOption latencyOpt(QStringLiteral("latency"),
                                        QStringLiteral("Reply latency of the simulator; "
                                                       "repeatable (default: 2, 100 and 1000)."),
                                        QStringLiteral("MS"));
    const QCommandLineOption roundsOpt(QStringLiteral("rounds"),
                                       QStringLiteral("Repetitions (latencies of a second or more: "
                                                      "one, unless more are asked for)."),
                                       QStringLiteral("N"));
    const QCommandLineOption unpacedOpt(QStringLiteral("unpaced"),
                                        QStringLiteral("Also run without pacing."));
    parser.addOptions({simOpt, latencyOpt, roundsOpt, unpacedOpt});
    parser.process(app);

    const QString sim = parser.value(simOpt);
    QList<int> latencies;
    for (const QString &value : parser.values(latencyOpt))
        latencies << value.toInt();
    // Without a --latency option the three default latencies are run.
    if (latencies.isEmpty())
        latencies = {2, 100, 1000};
    const bool roundsSet = parser.isSet(roundsOpt);
    // At least one round; an unset option reads as 0 and becomes 1, though its value is only used
    // when the option was given.
    const int rounds = std::max(1, parser.value(roundsOpt).toInt());
    std::printf("Before the runs, %s\n", qPrintable(LoadText(std::nullopt)));
    bool ok = true;
    for (const int latency : std::as_const(latencies)) {
        // A whole-session send at a second's latency takes over two minutes.
        const int n = roundsSet ? rounds : latency >= 1000 ? 1 : 3;
        // As in Run, the call comes first so every latency runs even after an earlier one failed.
        ok = Run(sim, latency, true, n) && ok;
        if (parser.isSet(unpacedOpt))
            ok = Run(sim, latency, false, n) && ok;
    }
    return ok ? 0 : 1;
}
