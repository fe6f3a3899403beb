// zyrn-sim: a ZYRN on a pseudo-terminal, for tests and demonstrations.

#include "AtomicWrite.h"
#include "ConsoleDialogs.h"
#include "SessionFile.h"
#include "SimDevice.h"
#include "SimSchedule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t SaveRequested = 0;
volatile std::sig_atomic_t StopRequested = 0;

void OnSave(int) {
    SaveRequested = 1;
}
void OnStop(int) {
    StopRequested = 1;
}

// An unknown text followed by nothing counts as ended after this idle time.
constexpr double IDLE_END_MS = 30.0;
// Paced output leaves in pieces of at most this many bytes.
constexpr int PACE_PIECE = 16;

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "zyrn-sim: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

struct TOutput {
    double Due;
    QByteArray Bytes;
};

bool SaveFlash(TSimDevice &device, const QString &file) {
    try {
        const TSimOptions &o = device.Options();
        WriteFileAtomically(file, SessionDocument(device.Flash(), o.VersionText,
                                                  QStringLiteral("The ZYRN serial# = ") + o.Serial,
                                                  QDateTime::currentDateTime()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zyrn-sim: %s\n", e.what());
        return false;
    }
    std::printf("saved %s\n", qPrintable(file));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zyrn-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulates a ZYRN on a pseudo-terminal. The first line printed is the path of its serial\n"
        "end; open it at any baud rate. Commands are answered as the device does: \"a\" "
        "(version),\n"
        "\"b\" (boot menu), \"<n>\" (serial number), \"<a>\" to \"<d>\" (dumps), value lines\n"
        "(\"SUCCESS\", or \"ERR\" when malformed), store commands (\"<STRPre1>\", "
        "\"<STRPatt21>\",\n"
        "\"<STRRhym21>\", \"<STRCSeq1>\"); anything else gets \"ERR\".\n"
        "Signals: SIGUSR1 writes the flash to the --save file and prints \"saved FILE\";\n"
        "SIGTERM, SIGINT and SIGHUP end the simulator (writing --save-on-exit first).\n"
        "To reach the port through the program's port list, give --link DIR/NAME and set\n"
        "ZYRN_PORT_DIRS=DIR for the program."));
    parser.addHelpOption();
    const QCommandLineOption sessionOpt(QStringLiteral("session"),
                                        QStringLiteral("Start from this session file instead of "
                                                       "the factory session."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption linkOpt(QStringLiteral("link"),
                                     QStringLiteral("Also make PATH a symbolic link to the "
                                                    "serial end (removed on exit)."),
                                     QStringLiteral("PATH"));
    const QCommandLineOption saveOpt(QStringLiteral("save"),
                                     QStringLiteral("On SIGUSR1, write the flash to FILE."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption saveExitOpt(QStringLiteral("save-on-exit"),
                                         QStringLiteral("On exit, write the flash to FILE."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption latencyOpt(QStringLiteral("latency"),
                                        QStringLiteral("Reply latency (default 0)."),
                                        QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption lineEndOpt(QStringLiteral("line-end"),
                                        QStringLiteral("crlf (default), lf or cr."),
                                        QStringLiteral("END"), QStringLiteral("crlf"));
    const QCommandLineOption fragmentOpt(QStringLiteral("fragment"),
                                         QStringLiteral("Cut replies into pieces of BYTES."),
                                         QStringLiteral("BYTES"), QStringLiteral("0"));
    const QCommandLineOption gapOpt(QStringLiteral("gap"),
                                    QStringLiteral("Pause between pieces (with --fragment)."),
                                    QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption pauseOpt(QStringLiteral("dump-pause"),
                                      QStringLiteral("Pause in the middle of every dump."),
                                      QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption silentOpt(QStringLiteral("silent"), QStringLiteral("Never answer."));
    const QCommandLineOption refuseChordOpt(QStringLiteral("refuse-chord-store"),
                                            QStringLiteral("Answer \"ERR\" to every "
                                                           "chord-sequence store."));
    const QCommandLineOption refuseOpt(QStringLiteral("refuse"),
                                       QStringLiteral("Answer \"ERR\" to every command beginning "
                                                      "with PREFIX (repeatable)."),
                                       QStringLiteral("PREFIX"));
    const QCommandLineOption identityOpt(QStringLiteral("identity"),
                                         QStringLiteral("zyrn (default), hxrt (the maker's "
                                                        "other device) or foreign."),
                                         QStringLiteral("WHO"), QStringLiteral("zyrn"));
    const QCommandLineOption versionOpt(QStringLiteral("version-text"),
                                        QStringLiteral("The version line (default \"ZYRN ver "
                                                       "1.0.3\")."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption serialOpt(QStringLiteral("serial"),
                                       QStringLiteral("The serial number (13 characters)."),
                                       QStringLiteral("TEXT"));
    const QCommandLineOption omitOpt(QStringLiteral("omit"),
                                     QStringLiteral("Dumps leave out the last N elements of KIND "
                                                    "(presets, patterns, rhythms, chords); "
                                                    "repeatable."),
                                     QStringLiteral("KIND:N"));
    const QCommandLineOption paceOpt(QStringLiteral("pace"),
                                     QStringLiteral("Take commands in and send replies out at "
                                                    "57600 baud 8N1 (10 bits a byte)."));
    const QCommandLineOption verboseOpt(QStringLiteral("verbose"),
                                        QStringLiteral("Print every command to stderr."));
    parser.addOptions({sessionOpt, linkOpt, saveOpt, saveExitOpt, latencyOpt, lineEndOpt,
                       fragmentOpt, gapOpt, pauseOpt, silentOpt, refuseChordOpt, refuseOpt,
                       identityOpt, versionOpt, serialOpt, omitOpt, paceOpt, verboseOpt});
    parser.process(app);

    TSimOptions options;
    const QString identity = parser.value(identityOpt).toLower();
    if (identity == QLatin1String("hxrt"))
        options.Identity = TSimIdentity::Hxrt;
    else if (identity == QLatin1String("foreign"))
        options.Identity = TSimIdentity::Foreign;
    else if (identity != QLatin1String("zyrn"))
        parser.showHelp(2);
    if (parser.isSet(versionOpt))
        options.VersionText = parser.value(versionOpt);
    if (parser.isSet(serialOpt))
        options.Serial = parser.value(serialOpt);
    options.Silent = parser.isSet(silentOpt);
    options.RefusePrefixes = parser.values(refuseOpt);
    if (parser.isSet(refuseChordOpt))
        options.RefusePrefixes << QStringLiteral("<STRCSeq");
    for (const QString &omit : parser.values(omitOpt)) {
        static const QStringList KINDS = {QStringLiteral("presets"), QStringLiteral("patterns"),
                                          QStringLiteral("rhythms"), QStringLiteral("chords")};
        const QStringList parts = omit.split(QLatin1Char(':'));
        const qsizetype kind = parts.size() == 2 ? KINDS.indexOf(parts[0].toLower()) : -1;
        if (kind < 0)
            parser.showHelp(2);
        options.Omit[static_cast<std::size_t>(kind)] = parts[1].toInt();
    }

    TSimTiming timing;
    timing.LatencyMs = parser.value(latencyOpt).toInt();
    const QString lineEnd = parser.value(lineEndOpt).toLower();
    timing.LineEnd = lineEnd == QLatin1String("lf")   ? QByteArray("\n")
                     : lineEnd == QLatin1String("cr") ? QByteArray("\r")
                                                      : QByteArray("\r\n");
    timing.FragmentBytes = parser.value(fragmentOpt).toInt();
    timing.GapMs = parser.value(gapOpt).toInt();
    timing.DumpPauseMs = parser.value(pauseOpt).toInt();
    const bool pace = parser.isSet(paceOpt);
    const bool verbose = parser.isSet(verboseOpt);

    TSimDevice device(options);
    if (parser.isSet(sessionOpt)) {
        TConsoleDialogs dialogs;
        if (!LoadSessionFile(parser.value(sessionOpt), device.Flash(), dialogs)) {
            std::fprintf(stderr, "zyrn-sim: %s is not a session file\n",
                         qPrintable(parser.value(sessionOpt)));
            return 1;
        }
    }
    const QString saveFile =
        parser.isSet(saveOpt) ? parser.value(saveOpt) : parser.value(saveExitOpt);
    const QString saveOnExit = parser.value(saveExitOpt);

    // The pseudo-terminal. The simulator keeps its serial end open as well, so that the
    // program can close and reopen the port without the terminal hanging up.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        Fail("posix_openpt");
    if (grantpt(master) != 0 || unlockpt(master) != 0)
        Fail("grantpt/unlockpt");
    const char *slaveName = ptsname(master);
    if (!slaveName)
        Fail("ptsname");
    const QString slavePath = QString::fromLocal8Bit(slaveName);
    const int slave = open(slaveName, O_RDWR | O_NOCTTY);
    if (slave < 0)
        Fail("open serial end");
    termios tio{};
    if (tcgetattr(slave, &tio) != 0)
        Fail("tcgetattr");
    cfmakeraw(&tio);
    cfsetispeed(&tio, B57600);
    cfsetospeed(&tio, B57600);
    if (tcsetattr(slave, TCSANOW, &tio) != 0)
        Fail("tcsetattr");
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    const QString link = parser.value(linkOpt);
    if (!link.isEmpty()) {
        QFile::remove(link);
        if (symlink(slaveName, QFile::encodeName(link).constData()) != 0)
            Fail("symlink");
    }

    struct sigaction save {};
    save.sa_handler = OnSave;
    sigaction(SIGUSR1, &save, nullptr);
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGHUP, &stop, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::printf("%s\n", slaveName);
    std::fflush(stdout);

    std::deque<TOutput> output;
    double inputFreeAt = 0;  // paced input: when the last byte received has "arrived"
    double outputFreeAt = 0; // paced output: when the line is free again
    double lastInput = 0;
    char buffer[4096];

    auto schedule = [&](const std::vector<TSimReply> &replies, double arrived) {
        for (const TSimReply &reply : replies) {
            if (verbose)
                std::fprintf(stderr, "zyrn-sim: %s\n", qPrintable(reply.Command));
            // Answers leave one after the other, never mixed.
            const double base = std::max(arrived, output.empty() ? 0.0 : output.back().Due);
            for (const TTimedChunk &chunk : ScheduleReply(reply, timing))
                output.push_back({base + chunk.AtMs, chunk.Bytes});
        }
    };

    while (!StopRequested) {
        if (SaveRequested) {
            SaveRequested = 0;
            if (saveFile.isEmpty())
                std::fprintf(stderr, "zyrn-sim: no --save file given\n");
            else
                SaveFlash(device, saveFile);
        }
        double now = NowMs();
        // Send what is due. Paced output leaves in small pieces, each written when its last
        // byte would have arrived at 57600 baud.
        auto dueOf = [&](const TOutput &o) {
            if (!pace)
                return o.Due;
            const auto n = std::min<qsizetype>(o.Bytes.size(), PACE_PIECE);
            return std::max(o.Due, outputFreeAt) + static_cast<double>(n) * BYTE_MS_57600;
        };
        bool blocked = false; // the terminal's buffer is full: wait until it takes more
        while (!output.empty()) {
            TOutput &front = output.front();
            const double due = dueOf(front);
            if (due > now)
                break;
            const QByteArray piece = pace ? front.Bytes.left(PACE_PIECE) : front.Bytes;
            const ssize_t written =
                write(master, piece.constData(), static_cast<size_t>(piece.size()));
            if (written < 0) {
                if (errno == EAGAIN || errno == EINTR) {
                    blocked = errno == EAGAIN; // the reader is behind
                    break;
                }
                Fail("write");
            }
            if (pace)
                outputFreeAt = due;
            front.Bytes.remove(0, written);
            if (front.Bytes.isEmpty())
                output.pop_front();
        }
        // Unknown text that nothing followed.
        if (device.HasPendingText() && now - lastInput >= IDLE_END_MS)
            schedule(device.EndPending(), now);

        double wait = 100;
        if (!output.empty() && !blocked)
            wait = std::min(wait, std::max(0.0, dueOf(output.front()) - now));
        if (device.HasPendingText())
            wait = std::min(wait, std::max(0.0, lastInput + IDLE_END_MS - now));
        pollfd pfd{master, static_cast<short>(POLLIN | (blocked ? POLLOUT : 0)), 0};
        const int ready = poll(&pfd, 1, static_cast<int>(std::ceil(wait)));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            Fail("poll");
        }
        if (ready > 0 && (pfd.revents & POLLIN)) {
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got > 0) {
                now = NowMs();
                lastInput = now;
                double arrived = now;
                if (pace) {
                    inputFreeAt =
                        std::max(inputFreeAt, now) + static_cast<double>(got) * BYTE_MS_57600;
                    arrived = inputFreeAt;
                }
                schedule(device.Feed(QByteArray(buffer, static_cast<int>(got))), arrived);
            } else if (got < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
                Fail("read");
            }
        } else if (ready > 0 && (pfd.revents & (POLLHUP | POLLERR))) {
            usleep(10000); // nobody on the serial end; wait for the next open
        }
    }

    if (!saveOnExit.isEmpty())
        SaveFlash(device, saveOnExit);
    // The link goes unless another simulator has taken its name meanwhile.
    if (!link.isEmpty() && QFile::symLinkTarget(link) == slavePath)
        QFile::remove(link);
    close(slave);
    close(master);
    return 0;
}
