// Measures a whole-session fetch and a whole-session send against the simulator and compares
// them with the least time the link allows and with the fixed pauses of the old exchange; then
// restores that send only the elements that differ, against the whole send.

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
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr double BYTE_MS = 10.0 * 1000.0 / 57600.0; // 57600 baud, 8N1: ten bits a byte

// Runs job on the event loop until it is over.
void RunToEnd(TLinkJob &job) {
    QEventLoop loop;
    QObject::connect(&job, &TLinkJob::Finished, &loop, &QEventLoop::quit);
    job.Start();
    loop.exec();
}

struct TFigures {
    double Ms = 0;
    int Exchanges = 0;
    qint64 Bytes = 0;
};

void Print(const char *what, const TFigures &f, double latencyMs, bool paced, double fixedMs,
           bool &ok, bool isSend, double pauseMs) {
    const double bound = f.Exchanges * latencyMs + (paced ? f.Bytes * BYTE_MS : 0.0);
    const double ratio = bound > 0 ? f.Ms / bound : 0;
    std::printf("  %-6s %4d exchanges %6lld bytes   took %8.1f ms   lower bound %8.1f ms   "
                "ratio %5.2f   fixed pauses alone %7.1f ms (%.1fx)\n",
                what, f.Exchanges, static_cast<long long>(f.Bytes), f.Ms, bound, ratio, fixedMs,
                fixedMs / f.Ms);
    const bool withinBound = ratio <= 1.5;
    std::printf("         within 1.5x of the lower bound: %s", withinBound ? "yes" : "NO");
    if (isSend) {
        const bool fast = fixedMs / f.Ms >= 5.0;
        std::printf("; at least 5x faster than the fixed pauses: %s", fast ? "yes" : "NO");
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

// Changes count elements of session, taken in turn from the four kinds (Preset 1, Pattern 21,
// Rhythm 21, Sequence 1, Preset 2, ...), each in one value, and rebuilds their lines.
void ChangeElements(TSession &session, int count) {
    const auto toggle = [](int &value, int a, int b) { value = value == a ? b : a; };
    for (int i = 0, changed = 0; changed < count && i < PATTERN_NUM; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (i < PRESET_NUM && changed < count) {
            toggle(session.Presets[slot].Pad.Velocity, 30, 31);
            session.Presets[slot].BuildValString();
            ++changed;
        }
        if (changed < count) {
            toggle(session.Patterns[slot].Steps[0], 3, 4);
            session.Patterns[slot].BuildValString();
            ++changed;
        }
        if (changed < count) {
            toggle(session.Rhythms[slot].Beats[0], 100, 101);
            session.Rhythms[slot].BuildValString();
            ++changed;
        }
        if (i < CHORDSEQ_NUM && changed < count) {
            toggle(session.ChordSeqs[slot].Sections[0].Changes[0].Key, 1, 2);
            session.ChordSeqs[slot].BuildValString();
            ++changed;
        }
    }
}

// Store commands the simulator has received, from its command log.
int StoreCommands(const QString &commandLog) {
    QFile file(commandLog);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    while (!file.atEnd())
        count += file.readLine().startsWith("<STR") ? 1 : 0;
    return count;
}

// Restores that send only what differs (snapshot, send, verification), with 0 to 53 elements
// changed, against the whole send alone; device holds what the ZYRN holds.
bool RunChangedOnly(TZyrnLink &link, TSession device, const QString &commandLog,
                    const QString &snapshots, int latency, double wholeSendMs) {
    std::printf("  restore sending only what differs (snapshot + send + verification):\n");
    bool ok = true;
    for (const int count : {0, 1, 3, 5, SessionElementCount()}) {
        TSession working = device;
        ChangeElements(working, count);
        const int storesBefore = StoreCommands(commandLog);
        TRestoreRequest request;
        request.ChangedOnly = true;
        request.SnapshotFolder = snapshots;
        QElapsedTimer timer;
        timer.start();
        TRestoreJob restore(link, working, request);
        RunToEnd(restore);
        const double ms = timer.nsecsElapsed() / 1e6;
        const TRestoreResult &r = restore.Result();
        if (!r.Changed || !r.Send.Ok() || !r.Verify || !r.Verify->Ok() ||
            r.Changed->Differ.size() != count) {
            std::fprintf(stderr, "restore of %d changed elements failed: %s\n", count,
                         qPrintable(r.Summary()));
            return false;
        }
        const int stores = StoreCommands(commandLog) - storesBefore;
        std::printf("    %2d of %d changed %9.1f ms (%.2fx the whole send alone), %2d store "
                    "commands: %s",
                    count, SessionElementCount(), ms, ms / wholeSendMs, stores,
                    qPrintable(r.Summary()));
        if (count == 0) {
            std::printf("; no store command: %s", stores == 0 ? "yes" : "NO");
            ok = ok && stores == 0;
        } else if (count == 3 && latency == 100) {
            std::printf("; target 0.3x: %s", ms <= 0.3 * wholeSendMs ? "yes" : "NO");
        }
        std::printf("\n");
        std::fflush(stdout);
        device = working;
    }
    return ok;
}

bool Run(const QString &sim, int latency, bool paced, int rounds) {
    QTemporaryDir dir;
    const QString port = dir.filePath(QStringLiteral("zyrn-sim-bench"));
    const QString commandLog = dir.filePath(QStringLiteral("commands.log"));
    QStringList args{"--latency", QString::number(latency), "--link",
                     port,        "--command-log",          commandLog};
    if (paced)
        args << QStringLiteral("--pace");
    QProcess process;
    struct TStop {
        QProcess &P;
        ~TStop() {
            P.terminate();
            P.waitForFinished(3000);
        }
    } stop{process};
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(sim, args);
    if (!process.waitForStarted(5000) || !process.waitForReadyRead(5000)) {
        std::fprintf(stderr, "zyrn-sim did not start: %s\n", qPrintable(process.errorString()));
        return false;
    }
    process.readLine();
    qputenv("ZYRN_PORT_DIRS", port.toLocal8Bit());

    TZyrnLink link(std::make_unique<TQtSerialTransport>());
    TLinkSettings &s = link.Settings(); // the settings a user has: reply timeout and pauses
    s.ComPort = port;
    s.DataFolder = dir.path();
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
    fetch.Ms = send.Ms = 1e12;
    // The steps around a restore: a snapshot before the send, a verification after it.
    double snapshotMs = 1e12;
    double verifyMs = 1e12;
    bool ok = true;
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
    ok = RunChangedOnly(link, factory, commandLog, dir.filePath(QStringLiteral("Snapshots")),
                        latency, send.Ms) &&
         ok;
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
        "send only what differs (0, 1, 3, 5 and 53 elements changed) with their store commands."));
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
    if (latencies.isEmpty())
        latencies = {2, 100, 1000};
    const bool roundsSet = parser.isSet(roundsOpt);
    const int rounds = std::max(1, parser.value(roundsOpt).toInt());
    std::printf("Before the runs, %s\n", qPrintable(LoadText(std::nullopt)));
    bool ok = true;
    for (const int latency : std::as_const(latencies)) {
        // A whole-session send at a second's latency takes over two minutes.
        const int n = roundsSet ? rounds : latency >= 1000 ? 1 : 3;
        ok = Run(sim, latency, true, n) && ok;
        if (parser.isSet(unpacedOpt))
            ok = Run(sim, latency, false, n) && ok;
    }
    return ok ? 0 : 1;
}
