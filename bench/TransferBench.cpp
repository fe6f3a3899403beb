// Measures a whole-session fetch and a whole-session send against the simulator and compares
// them with the least time the link allows and with the fixed pauses of the old exchange.

#include "ConsoleDialogs.h"
#include "QtSerialTransport.h"
#include "Session.h"
#include "ZyrnLink.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr double BYTE_MS = 10.0 * 1000.0 / 57600.0; // 57600 baud, 8N1: ten bits a byte

struct TFigures {
    double Ms = 0;
    int Exchanges = 0;
    qint64 Bytes = 0;
};

void Print(const char *what, const TFigures &f, double latencyMs, bool paced, double fixedMs,
           bool &ok, bool isSend) {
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
        if (!fast && paced)
            std::printf(" (the bytes alone need %.1f ms at 57600 baud)", f.Bytes * BYTE_MS);
    }
    std::printf("\n");
    ok = ok && withinBound;
}

bool Run(const QString &sim, int latency, bool paced, int rounds) {
    QTemporaryDir dir;
    const QString port = dir.filePath(QStringLiteral("zyrn-sim-bench"));
    QStringList args{"--latency", QString::number(latency), "--link", port};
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

    TConsoleDialogs dialogs;
    TConsoleDeviceHost host;
    TZyrnLink link(std::make_unique<TQtSerialTransport>(), dialogs, host);
    TLinkSettings &s = link.Settings();
    s.ComPort = port;
    s.DataFolder = dir.path();
    if (!link.TryNewComPort()) {
        std::fprintf(stderr, "no ZYRN on %s\n", qPrintable(port));
        return false;
    }

    std::printf("%s, reply latency %d ms, best of %d:\n",
                paced ? "Paced at 57600 baud 8N1 (commands and replies)"
                      : "Unpaced pseudo-terminal (bytes cost no time; bound = latencies)",
                latency, rounds);
    TFigures fetch, send;
    fetch.Ms = send.Ms = 1e12;
    bool ok = true;
    for (int round = 0; round < rounds; ++round) {
        TSession session;
        qint64 bytes = link.BytesWritten + link.BytesRead;
        QElapsedTimer timer;
        timer.start();
        const TFetchResult fetched = link.GetZYRNSession(session);
        const double fetchMs = timer.nsecsElapsed() / 1e6;
        if (!fetched.Complete()) {
            std::fprintf(stderr, "fetch incomplete: %s\n", qPrintable(fetched.ShortfallText()));
            return false;
        }
        if (fetchMs < fetch.Ms)
            fetch = {fetchMs, 4, link.BytesWritten + link.BytesRead - bytes};

        bytes = link.BytesWritten + link.BytesRead;
        timer.restart();
        const TStoreResult sent = link.SendSession(session, false, 0);
        const double sendMs = timer.nsecsElapsed() / 1e6;
        if (!sent.Ok()) {
            std::fprintf(stderr, "send failed with %d errors\n", sent.Errors);
            return false;
        }
        // Every element: its lines and its store command, each one confirmed send.
        const int sends = PRESET_NUM * (PRESET_LINE_COUNT + 1) + 2 * (PATTERN_NUM + RHYTHM_NUM) +
                          2 * CHORDSEQ_NUM;
        if (sendMs < send.Ms)
            send = {sendMs, sends, link.BytesWritten + link.BytesRead - bytes};
    }
    Print("fetch", fetch, latency, paced, 4.0 * s.SleepTimeGet, ok, false);
    Print("send", send, latency, paced, send.Exchanges * double(s.SleepTimeSend), ok, true);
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
        "per confirmed send)."));
    parser.addHelpOption();
    const QCommandLineOption simOpt(QStringLiteral("sim"), QStringLiteral("The zyrn-sim program."),
                                    QStringLiteral("PATH"), QStringLiteral(ZYRN_SIM_PATH));
    const QCommandLineOption latencyOpt(QStringLiteral("latency"),
                                        QStringLiteral("Reply latency of the simulator."),
                                        QStringLiteral("MS"), QStringLiteral("2"));
    const QCommandLineOption roundsOpt(QStringLiteral("rounds"), QStringLiteral("Repetitions."),
                                       QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption unpacedOpt(QStringLiteral("unpaced"),
                                        QStringLiteral("Also run without pacing."));
    parser.addOptions({simOpt, latencyOpt, roundsOpt, unpacedOpt});
    parser.process(app);

    const QString sim = parser.value(simOpt);
    const int latency = parser.value(latencyOpt).toInt();
    const int rounds = std::max(1, parser.value(roundsOpt).toInt());
    bool ok = Run(sim, latency, true, rounds);
    if (parser.isSet(unpacedOpt))
        ok = Run(sim, latency, false, rounds) && ok;
    return ok ? 0 : 1;
}
