// Unplugs the simulated ZYRN and plugs it in again, many times, while the librarian's window
// runs (its real dialogs; under a display, or QT_QPA_PLATFORM=offscreen), and prints for each
// time how long the window took to show the ZYRN's identity on the Backup page again, whether a
// message box was left open, and at the end whether a snapshot taken then carries the ZYRN's
// serial number.
//
//     zyrn-replug-bench [--cycles N] [--away MS]

#include "AppConstants.h"
#include "AtomicWrite.h"
#include "ConfigFile.h"
#include "DeviceCommands.h"
#include "MachineLoad.h"
#include "MainWindow.h"
#include "QtDialogs.h"
#include "SessionFile.h"
#include "SessionFiles.h"
#include "Snapshots.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr char SERIAL[] = "ZYRN-00012345";

// Runs the event loop until done() holds or ms are over; true when it held.
bool RunUntil(const std::function<bool()> &done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The simulator as a child process, its lines on standard output read as they come.
class TSim {
public:
    explicit TSim(const QStringList &args) {
        Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&Process, &QProcess::readyReadStandardOutput, [this] {
            while (Process.canReadLine())
                Lines << QString::fromLocal8Bit(Process.readLine()).trimmed();
        });
        Process.start(QStringLiteral(ZYRN_SIM_PATH), args);
    }
    ~TSim() {
        Process.terminate();
        Process.waitForFinished(3000);
    }
    // Sends SIGUSR2 and waits for the line that says it unplugged or plugged in.
    bool Toggle(const QString &said) {
        Lines.clear();
        ::kill(static_cast<pid_t>(Process.processId()), SIGUSR2);
        return RunUntil([&] { return !Lines.filter(said).isEmpty(); }, 10000);
    }
    bool Started() {
        return RunUntil([&] { return !Lines.isEmpty(); }, 10000);
    }

private:
    QProcess Process;
    QStringList Lines;
};

QString Label(QWidget &window, const char *name) {
    const auto *label = window.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QString();
}

// A message box or other modal window open now is closed and counted (1).
int CloseModal() {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return 0;
    std::fprintf(stderr, "  left open: %s\n", qPrintable(modal->windowTitle()));
    modal->close();
    return 1;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(APP_TITLE);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("cycles"), QStringLiteral("Unplug and plug in N times."),
                      QStringLiteral("N"), QStringLiteral("20")});
    parser.addOption({QStringLiteral("away"), QStringLiteral("Stay unplugged MS each time."),
                      QStringLiteral("MS"), QStringLiteral("500")});
    parser.process(app);
    const int cycles = parser.value(QStringLiteral("cycles")).toInt();
    const int awayMs = parser.value(QStringLiteral("away")).toInt();

    // A Documents folder, a port folder and the Qt settings of the bench's own.
    QTemporaryDir dir;
    const QString documents = dir.filePath(QStringLiteral("Documents"));
    const QString data = documents + QStringLiteral("/ZYRN_Files/");
    const QString ports = dir.filePath(QStringLiteral("ports"));
    const QString port = ports + QStringLiteral("/ZYRN-sim");
    QDir().mkpath(data + QStringLiteral("Sessions"));
    QDir().mkpath(ports);
    TSession factory;
    factory.BuildSessionStrings();
    WriteFileAtomically(data + QStringLiteral("Sessions/Default.ses"),
                        SessionDocument(factory, {}, {}, QDateTime::currentDateTime()));
    TConfigSettings config;
    config.ComPort = port;
    config.HideWarning = true;
    WriteConfigFile(data + QLatin1String(CONFIG_FILE_NAME), config);
    qputenv("ZYRN_PORT_DIRS", ports.toLocal8Bit());

    TSim sim(
        {QStringLiteral("--link"), port, QStringLiteral("--serial"), QString::fromLatin1(SERIAL)});
    if (!sim.Started()) {
        std::fprintf(stderr, "zyrn-replug-bench: the simulator did not start\n");
        return 1;
    }

    TQtDialogs dialogs(APP_TITLE);
    TAppEnvironment environment;
    environment.DocumentsFolder = documents;
    environment.QtSettingsFile = dir.filePath(QStringLiteral("ZYRN Library.conf"));
    environment.LibraryFolder = dir.filePath(QStringLiteral("library"));
    environment.PortWatchMs = 500; // as the librarian
    TfMain window(dialogs, environment);
    dialogs.SetParent(&window);
    window.show();
    window.FormActivate();

    const QString version = QStringLiteral("ZYRN ver 1.0.3");
    const QString serial = QStringLiteral("The ZYRN serial# = ") + QLatin1String(SERIAL);
    const auto identified = [&] {
        return Label(window, "lZYRNver") == version && Label(window, "lZYRNSerial") == serial;
    };
    if (!RunUntil(identified, 15000)) {
        std::fprintf(stderr, "zyrn-replug-bench: the ZYRN was not identified at start\n");
        return 1;
    }

    const std::optional<TCpuTime> start = CpuTime();
    std::vector<qint64> back;
    int notBack = 0;
    // A box that opens at any moment is closed and counted; this timer also runs while the box
    // holds the window in an event loop of its own.
    int leftOpen = 0;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&leftOpen] { leftOpen += CloseModal(); });
    boxes.start(200);
    std::printf("Unplugged and plugged in %d times (%d ms away), port watched every 500 ms:\n",
                cycles, awayMs);
    for (int i = 1; i <= cycles; ++i) {
        if (!sim.Toggle(QStringLiteral("unplugged")))
            return 1;
        const bool cleared = RunUntil([&] { return !identified(); }, 5000);
        RunUntil([] { return false; }, awayMs);
        if (!sim.Toggle(QStringLiteral("plugged in")))
            return 1;
        QElapsedTimer timer;
        timer.start();
        const bool ok = RunUntil(identified, 10000);
        const qint64 ms = timer.elapsed();
        std::printf("  %2d: identity %s after %5lld ms%s\n", i, ok ? "back" : "NOT back",
                    static_cast<long long>(ms), cleared ? "" : " (never cleared)");
        std::fflush(stdout);
        if (ok)
            back.push_back(ms);
        else
            ++notBack;
    }

    // A whole-session send with its snapshot, now.
    window.Files().SilentFileLoad(data + QStringLiteral("Sessions/Default.ses"));
    RunUntil([&] { return !window.Commands().Busy(); }, 10000); // the identity check's end
    window.Commands().bSendZYRNSessionClick();
    RunUntil([&] { return !window.Commands().Busy(); }, 120000);
    RunUntil([] { return false; }, 500); // a box the send's end may show
    const QStringList snapshots = ListSnapshots(SnapshotFolderOf(data));
    const QString snapshot =
        snapshots.isEmpty() ? QString() : QFileInfo(snapshots.last()).fileName();

    std::sort(back.begin(), back.end());
    const auto at = [&back](double q) {
        return back.empty() ? 0LL
                            : static_cast<long long>(back[std::min(
                                  back.size() - 1, static_cast<std::size_t>(q * back.size()))]);
    };
    std::printf("Identity back: %zu of %d; median %lld ms, slowest %lld ms (target 2000 ms: %s)\n",
                back.size(), cycles, at(0.5),
                back.empty() ? 0LL : static_cast<long long>(back.back()),
                notBack == 0 && !back.empty() && back.back() <= 2000 ? "yes" : "no");
    std::printf("Message boxes left open: %d\n", leftOpen);
    std::printf(
        "Snapshot afterwards: %s (carries the serial number: %s)\n",
        snapshot.isEmpty() ? "none" : qPrintable(snapshot),
        snapshot.endsWith(QStringLiteral("_") + QLatin1String(SERIAL) + QStringLiteral(".ses"))
            ? "yes"
            : "no");
    std::printf("%s\n", qPrintable(LoadText(start)));
    return notBack == 0 && leftOpen == 0 && !snapshot.isEmpty() ? 0 : 1;
}
