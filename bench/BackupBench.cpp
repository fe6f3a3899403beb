// Measures the backup a connected ZYRN gets (its session read back, compared with its newest
// backup and written when it changed) against a plain fetch of the same device, both against the
// simulator over a real serial port.

#include "BenchSim.h"
#include "DeviceBackup.h"
#include "FetchJob.h"
#include "Identity.h"
#include "MachineLoad.h"
#include "QtSerialTransport.h"
#include "Session.h"
#include "ZyrnLink.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Milliseconds since the timer started, kept as a double so that fractions survive: 1,500,000 ns
// gives 1.5.
double Elapsed(const QElapsedTimer &timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The best of rounds of a fetch, of a backup that finds the device unchanged and of one that
// writes (a new folder each time: the first backup); false when a run failed or the backup costs
// more than 1.1 times the fetch.
bool Run(const QString &sim, int latency, int rounds) {
    // The temporary folder holds the port path, the link's data folder and every backup folder,
    // and is removed with all of them when Run returns.
    QTemporaryDir dir;
    const QString port = dir.filePath(QStringLiteral("zyrn-sim-bench"));
    // Declared before the link, so it is destroyed after it: locals go in reverse order, so the
    // link is gone before the simulator is stopped, and the folder is removed last.
    const TBenchSim simulator(sim, port, {"--latency", QString::number(latency), "--pace"});
    if (!simulator.Started())
        return false;

    TZyrnLink link(std::make_unique<TQtSerialTransport>());
    link.Settings().ComPort = port;
    link.Settings().DataFolder = dir.path();
    // Identify runs once, before any timer starts, so its cost is in no figure; without an
    // answering device nothing is timed and the latency counts as failed.
    TIdentifyJob identify(link);
    RunToEnd(identify);
    if (!identify.Result().Found()) {
        std::fprintf(stderr, "no ZYRN answered on %s\n", qPrintable(port));
        return false;
    }
    // Processor time at the start of the timed part, which LoadText reports beside the ratios.
    const std::optional<TCpuTime> cpuStart = CpuTime();
    // Each best starts far above any real time, so the first std::min takes the measured value.
    double fetchMs = 1e12, unchangedMs = 1e12, writtenMs = 1e12;
    // One timed backup: the read-back fetch plus the comparison and any write all count towards
    // best; a status other than expected prints the result and fails, but its time still counts.
    const auto backUp = [&](const QString &folder, TBackupStatus expected, double &best) {
        QElapsedTimer timer;
        timer.start();
        TFetchJob read(link, TSession(), BackupReadOptions());
        RunToEnd(read);
        const TBackupResult result =
            BackUpWhenChanged(read.ReadBack(), read.Session(), folder, link.DeviceVersion(),
                              link.DeviceSerial(), QDateTime::currentDateTime());
        best = std::min(best, Elapsed(timer));
        if (result.Status != expected)
            std::fprintf(stderr, "unexpected backup: %s\n", qPrintable(result.Text()));
        return result.Status == expected;
    };
    bool ok = true;
    const QString kept = dir.filePath(QStringLiteral("Backups"));
    // The first backup goes into an empty Backups folder and so must write; it must come before
    // the loop because it gives each unchanged backup there a newest backup to compare with.
    ok = backUp(kept, TBackupStatus::Written, writtenMs) && ok;
    // Each round times a plain fetch, an unchanged backup into Backups, and a backup into a fresh
    // folder (New0, New1, ...) that has nothing to compare with and so must write.
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        TFetchJob fetch(link, TSession());
        RunToEnd(fetch);
        fetchMs = std::min(fetchMs, Elapsed(timer));
        // The call comes before && ok so that every measurement still runs after an earlier
        // failure.
        ok = fetch.Result().Complete() && ok;
        ok = backUp(kept, TBackupStatus::Unchanged, unchangedMs) && ok;
        ok = backUp(dir.filePath(QStringLiteral("New%1").arg(round)), TBackupStatus::Written,
                    writtenMs) &&
             ok;
    }
    // The slower of the two kinds of backup is the one held to the target.
    const double worst = std::max(unchangedMs, writtenMs);
    std::printf("Reply latency %d ms, paced at 57600 baud, best of %d:\n", latency, rounds);
    std::printf("  fetch of the whole session        %8.1f ms\n", fetchMs);
    std::printf("  backup, ZYRN unchanged (no file)  %8.1f ms   %.3fx the fetch\n", unchangedMs,
                unchangedMs / fetchMs);
    std::printf("  backup, ZYRN changed (written)    %8.1f ms   %.3fx the fetch\n", writtenMs,
                writtenMs / fetchMs);
    // For example, a 1000 ms fetch allows up to 1100 ms: a worst backup of 1080 ms (1.08x) passes,
    // one of 1120 ms does not.
    const bool within = worst <= 1.1 * fetchMs;
    std::printf("  within 1.1x of the fetch: %s   (%s)\n", within ? "yes" : "NO",
                qPrintable(LoadText(cpuStart)));
    std::fflush(stdout);
    return ok && within;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the backup of a connected ZYRN (its session read back, compared with its newest "
        "backup, written when it changed) against a plain fetch of the whole session, against "
        "zyrn-sim paced at 57600 baud, and prints both with their ratio (target: 1.1)."));
    parser.addHelpOption();
    const QCommandLineOption simOpt(QStringLiteral("sim"), QStringLiteral("The zyrn-sim program."),
                                    QStringLiteral("PATH"), QStringLiteral(ZYRN_SIM_PATH));
    const QCommandLineOption latencyOpt(
        QStringLiteral("latency"),
        QStringLiteral("Reply latency of the simulator; repeatable (default: 2 and 100)."),
        QStringLiteral("MS"));
    const QCommandLineOption roundsOpt(QStringLiteral("rounds"),
                                       QStringLiteral("Repetitions (default 3)."),
                                       QStringLiteral("N"), QStringLiteral("3"));
    parser.addOptions({simOpt, latencyOpt, roundsOpt});
    parser.process(app);
    QList<int> latencies;
    for (const QString &value : parser.values(latencyOpt))
        latencies << value.toInt();
    if (latencies.isEmpty())
        latencies = {2, 100};
    const int rounds = std::max(1, parser.value(roundsOpt).toInt());
    bool ok = true;
    for (const int latency : std::as_const(latencies))
        ok = Run(parser.value(simOpt), latency, rounds) && ok;
    return ok ? 0 : 1;
}
