// Runs the device link many times against the simulator under the conditions that broke it
// before: a slow device whose final line feeds arrive late, a device that pauses inside its
// dumps, a device slower than the reply timeout. Everything runs with the settings a user has.
// Identify, fetch and whole-session send go through zyrn-cli; the single element send through
// the link itself. Prints how many runs of each passed and exits 1 when any failed.

#include "AtomicWrite.h"
#include "Identity.h"
#include "MachineLoad.h"
#include "QtSerialTransport.h"
#include "Session.h"
#include "SessionCompare.h"
#include "SessionFile.h"
#include "StoreJob.h"
#include "ZyrnLink.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The session of a session file; none when it can not be read.
std::optional<TSession> FileSession(const QString &file) {
    TSession session;
    if (!ReadXMLToMemo(file, session).Ok())
        return std::nullopt;
    return session;
}

// The same values in every element (a device keeps no names).
bool Same(const std::optional<TSession> &a, const TSession &b) {
    // A file that could not be read never counts as the same.
    return a && CompareSessions(*a, b, false).Equal();
}

// A session unlike the factory one, different for every seed.
TSession Variant(int seed) {
    // Each element gets one value worked out from its index and the seed, e.g. preset 3 with seed
    // 1 gets velocity 40 + (21 + 1) % 60 = 62; BuildValString then makes the element's text match
    // its values.
    TSession s;
    for (TPreset &p : s.Presets) {
        p.Pad.Velocity = 40 + (p.Index * 7 + seed) % 60;
        p.BuildValString();
    }
    for (TPattern &p : s.Patterns) {
        p.Steps[0] = (p.Index + seed) % 20;
        p.BuildValString();
    }
    for (TRhythm &r : s.Rhythms) {
        r.Beats[0] = (r.Index * 3 + seed) % 128;
        r.BuildValString();
    }
    for (TChordSeq &c : s.ChordSeqs) {
        c.Sections[0].Changes[0].Key = 1 + (c.Index + seed) % 12;
        c.BuildValString();
    }
    return s;
}

void WriteSession(const QString &file, const TSession &session) {
    // Written atomically so that the simulator or the command-line program never reads a
    // half-written file.
    WriteFileAtomically(file, SessionDocument(session, QStringLiteral("ZYRN ver soak"),
                                              QStringLiteral("The ZYRN serial# = SOAK"),
                                              QDateTime::currentDateTime()));
}

// Owns one simulator at a time and the temporary folder that holds its port, start file and flash
// file; the command-line runs use the same folder and port.
class TSoak {
public:
    TSoak(QString sim, QString cli) : Sim(std::move(sim)), Cli(std::move(cli)) {}

    // Runs the simulator with args; the device starts with the session start.
    bool StartSim(const QStringList &args, const TSession &start) {
        // Any simulator still running from before is stopped first, so only one serves the port.
        StopSim();
        Flash = Dir.filePath(QStringLiteral("flash.ses"));
        const QString startFile = Dir.filePath(QStringLiteral("start.ses"));
        WriteSession(startFile, start);
        Port = Dir.filePath(QStringLiteral("zyrn-soak-port"));
        Process = std::make_unique<QProcess>();
        Process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Process->start(Sim,
                       args + QStringList{"--link", Port, "--save", Flash, "--session", startFile});
        // The simulator's first line of output marks it ready; that line is read and dropped so
        // that FlashSession sees only later lines.
        if (!Process->waitForStarted(5000) || !Process->waitForReadyRead(5000))
            return false;
        Process->readLine();
        // Set in this process, so the link and every command-line child, which inherit the
        // environment, find the port.
        qputenv("ZYRN_PORT_DIRS", Port.toLocal8Bit());
        return true;
    }
    void StopSim() {
        if (!Process)
            return;
        Process->terminate();
        Process->waitForFinished(3000);
        Process.reset();
    }
    // The simulator's flash.
    std::optional<TSession> FlashSession() {
        ::kill(static_cast<pid_t>(Process->processId()), SIGUSR1);
        // Waits up to 10 s, polling every 100 ms, for a line that starts with "saved "; other
        // lines are dropped, and no such line gives no session.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            Process->waitForReadyRead(100);
            while (Process->canReadLine())
                if (Process->readLine().startsWith("saved "))
                    return FileSession(Flash);
        }
        return std::nullopt;
    }

    // zyrn-cli with args and the port; its exit status, its standard error in err.
    int RunCli(const QStringList &args, QString &err) {
        QProcess cli;
        cli.setWorkingDirectory(Dir.path());
        // The child gets the system environment plus a documents path inside the temporary folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZYRN_DOCUMENTS"), Dir.filePath(QStringLiteral("Documents")));
        cli.setProcessEnvironment(env);
        cli.start(Cli, args + QStringList{"-p", Port});
        // A run may take up to ten minutes; after that the child is killed and the call returns
        // -1.
        if (!cli.waitForFinished(600000)) {
            cli.kill();
            cli.waitForFinished(1000);
            err = QStringLiteral("did not finish");
            return -1;
        }
        err = QString::fromLocal8Bit(cli.readAllStandardError()).trimmed();
        // A crash returns -1, like a timeout, so the caller sees any failure as a nonzero status.
        return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    }

    QString Port;
    QTemporaryDir Dir;

private:
    QString Sim;
    QString Cli;
    QString Flash;
    std::unique_ptr<QProcess> Process;
};

// One pattern loaded and stored through the link, as a Shift-right-click on its label does.
QString SendOneElement(const QString &port, TSession &session, int slot) {
    TZyrnLink link(std::make_unique<TQtSerialTransport>());
    link.Settings().ComPort = port;
    // Runs a job on a local event loop until Finished quits it.
    const auto run = [](TLinkJob &job) {
        QEventLoop loop;
        QObject::connect(&job, &TLinkJob::Finished, &loop, &QEventLoop::quit);
        job.Start();
        loop.exec();
    };
    TIdentifyJob identify(link);
    run(identify);
    if (!identify.Result().Found())
        return QStringLiteral("no ZYRN answered: ") +
               NoteTexts(identify.Result().Notes).join(QStringLiteral(" / "));
    // The store tag's number is slot + 21: slot 4 gives "<STRPatt25>".
    const QString store = QStringLiteral("<STRPatt%1>").arg(slot + 21);
    auto send = TStoreJob::SendElement(link, session, TElementKind::Pattern, slot,
                                       session.Patterns[static_cast<std::size_t>(slot)].Line.Text,
                                       store, 500);
    run(*send);
    if (!send->Result().Ok())
        return QStringLiteral("not stored: ") +
               NoteTexts(send->Result().Notes).join(QStringLiteral(" / "));
    // An empty text means the pattern was stored; any other text says why not.
    return {};
}

struct TCondition {
    const char *Name;
    QStringList SimArgs;
    // True sends whole sessions through the command-line program, false sends one pattern at a
    // time through the link.
    bool WholeSend; // else one element send
};

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs identify, fetch and send against zyrn-sim under hard conditions, each many times, "
        "with default settings, and prints how many runs passed."));
    parser.addHelpOption();
    const QCommandLineOption simOpt(QStringLiteral("sim"), QStringLiteral("The zyrn-sim program."),
                                    QStringLiteral("PATH"), QStringLiteral(ZYRN_SIM_PATH));
    const QCommandLineOption cliOpt(QStringLiteral("cli"), QStringLiteral("The zyrn-cli program."),
                                    QStringLiteral("PATH"), QStringLiteral(ZYRN_CLI_PATH));
    const QCommandLineOption roundsOpt(QStringLiteral("rounds"),
                                       QStringLiteral("Runs of each condition (default 10)."),
                                       QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption onlyOpt(QStringLiteral("only"),
                                     QStringLiteral("Only the condition NAME; repeatable."),
                                     QStringLiteral("NAME"));
    parser.addOptions({simOpt, cliOpt, roundsOpt, onlyOpt});
    parser.process(app);
    const int rounds = std::max(1, parser.value(roundsOpt).toInt());
    const QStringList only = parser.values(onlyOpt);

    const std::vector<TCondition> conditions = {
        {"latency-250ms-late-lf-5ms", {"--latency", "250", "--late-lf", "5"}, true},
        {"pause-1s-inside-every-dump", {"--dump-pause", "1000"}, true},
        {"latency-1500ms", {"--latency", "1500"}, false},
    };
    // The machine's load before any run, for comparison with the figures printed after each
    // condition.
    std::printf("Before the runs: %s\n", qPrintable(LoadText(std::nullopt)));
    std::fflush(stdout);
    int failures = 0;
    for (const TCondition &c : conditions) {
        if (!only.isEmpty() && !only.contains(QLatin1String(c.Name)))
            continue;
        // A new soak per condition, so each gets its own folder and simulator.
        TSoak soak(parser.value(simOpt), parser.value(cliOpt));
        const TSession start = Variant(0);
        if (!soak.StartSim(c.SimArgs, start)) {
            std::fprintf(stderr, "%s: zyrn-sim did not start\n", c.Name);
            // Exit code 2 tells a simulator that failed to start apart from failed runs, which
            // give 1.
            return 2;
        }
        std::map<std::string, int> passed;
        std::vector<std::string> order;
        QStringList problems;
        QElapsedTimer total;
        total.start();
        const std::optional<TCpuTime> cpuStart = CpuTime();
        // The session the device should hold, which each fetch is compared against; sends update
        // it round by round.
        TSession device = start; // what the device holds
        // The first check of an operation registers it with no passes, so operations print in the
        // order first checked and one that never passes still prints.
        const auto check = [&](const char *op, bool ok, const QString &why) {
            if (passed.find(op) == passed.end()) {
                passed[op] = 0;
                order.push_back(op);
            }
            if (ok)
                ++passed[op];
            else
                problems << QStringLiteral("%1: %2").arg(QLatin1String(op), why);
        };
        for (int round = 1; round <= rounds; ++round) {
            QString err;
            const int identified = soak.RunCli({QStringLiteral("identify")}, err);
            check("identify", identified == 0,
                  QStringLiteral("exit %1: %2").arg(identified).arg(err));

            const QString fetched = soak.Dir.filePath(QStringLiteral("fetched.ses"));
            // Removed first so that a file left from an earlier round can not pass this round's
            // fetch.
            QFile::remove(fetched);
            const int fetch = soak.RunCli({QStringLiteral("fetch"), fetched}, err);
            const bool exact = fetch == 0 && Same(FileSession(fetched), device);
            check("fetch", exact,
                  fetch != 0 ? QStringLiteral("exit %1: %2").arg(fetch).arg(err)
                             : QStringLiteral("the file is not the device's session"));

            // Seeds 1 to rounds differ from the start session's seed 0, so each round sends new
            // values.
            TSession next = Variant(round);
            if (c.WholeSend) {
                const QString file = soak.Dir.filePath(QStringLiteral("send.ses"));
                WriteSession(file, next);
                const int sent = soak.RunCli({QStringLiteral("send"), file}, err);
                const bool stored = sent == 0 && Same(soak.FlashSession(), next);
                check("whole-session send", stored,
                      sent != 0 ? QStringLiteral("exit %1: %2").arg(sent).arg(err)
                                : QStringLiteral("the flash is not the session sent"));
                device = next;
            } else {
                // The slot cycles 1, 2, ..., 19, 0, so rounds beyond 20 send to the same slots
                // again.
                const int slot = round % 20;
                const QString why = SendOneElement(soak.Port, next, slot);
                // Only the sent pattern changes in the expected session, unlike a whole send,
                // which replaces all of it.
                device.Patterns[static_cast<std::size_t>(slot)] =
                    next.Patterns[static_cast<std::size_t>(slot)];
                check("element send", why.isEmpty() && Same(soak.FlashSession(), device),
                      why.isEmpty() ? QStringLiteral("the flash does not hold the pattern") : why);
            }
            std::fprintf(stderr, "%s: round %d of %d done\n", c.Name, round, rounds);
        }
        soak.StopSim();
        std::printf("%s (zyrn-sim %s), %.0f s, %s:\n", c.Name, qPrintable(c.SimArgs.join(' ')),
                    total.elapsed() / 1000.0, qPrintable(LoadText(cpuStart)));
        for (const std::string &op : order) {
            std::printf("  %-20s %2d of %d passed, %d failed\n", op.c_str(), passed[op], rounds,
                        rounds - passed[op]);
            // Failures add up over every operation and condition run; any failure makes the exit
            // code 1.
            failures += rounds - passed[op];
        }
        for (const QString &problem : std::as_const(problems))
            std::printf("    %s\n", qPrintable(problem));
        std::fflush(stdout);
    }
    std::printf("%s: %d failure%s\n", failures == 0 ? "PASS" : "FAIL", failures,
                failures == 1 ? "" : "s");
    return failures == 0 ? 0 : 1;
}
