// zyrn-sim: a ZYRN on a pseudo-terminal, for tests and demonstrations.

#include "AtomicWrite.h"
#include "SessionFile.h"
#include "SimConfig.h"
#include "SimDevice.h"
#include "SimServer.h"
#include "SimTerminal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <csignal>
#include <cstdio>

namespace {

// One line on standard output, at once: tests wait for them.
void Say(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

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
    Say(QStringLiteral("saved ") + file);
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    // Beyond a file-size limit a write then fails with EFBIG, which the writers report (and the
    // file being replaced stays as it was), instead of the process being killed without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zyrn-sim"));
    const TSimConfig config = ParseSimCommandLine(app);

    TSimDevice device(config.Device);
    if (!config.SessionFile.isEmpty()) {
        const TSessionFileRead read = ReadXMLToMemo(config.SessionFile, device.Flash());
        if (!read.Ok()) {
            std::fprintf(stderr, "%s\nzyrn-sim: %s is not a session file\n",
                         qPrintable(read.ErrorText()), qPrintable(config.SessionFile));
            return 1;
        }
    }

    TSimTerminal terminal(config.Link, !config.StartUnplugged);
    InstallSimSignalHandlers();
    // Unplugged at start, the port's path is where it will appear.
    Say(terminal.PluggedIn() ? terminal.SerialPath() : config.Link);

    TSimServer server(device, config.Timing, terminal.DeviceFd(), config.Pace, config.Verbose);
    FILE *commandLog = nullptr;
    if (!config.CommandLog.isEmpty()) {
        commandLog = std::fopen(QFile::encodeName(config.CommandLog).constData(), "a");
        if (!commandLog) {
            std::fprintf(stderr, "zyrn-sim: can not write %s\n", qPrintable(config.CommandLog));
            return 1;
        }
        server.SetCommandLog(commandLog);
    }
    const auto save = [&] {
        if (config.SaveFile.isEmpty())
            std::fprintf(stderr, "zyrn-sim: no --save file given\n");
        else
            SaveFlash(device, config.SaveFile);
    };
    const auto after = [](int ms) { return ms < 0 ? -1.0 : SimNowMs() + ms; };
    for (;;) {
        if (!terminal.PluggedIn()) {
            if (!server.WaitUnplugged(save, after(config.ReplugAfterMs)))
                break;
            terminal.PlugIn();
            server.Attach(terminal.DeviceFd());
            device.Replugged();
            Say(QStringLiteral("plugged in ") + terminal.SerialPath());
        }
        const TSimEnd end = server.Run(save, after(config.UnplugAfterMs));
        if (end == TSimEnd::Stopped)
            break;
        if (end == TSimEnd::HungUp) {
            // The device goes away once the program has taken in what was sent before.
            terminal.WaitUntilRead(10000);
            if (config.ReplugAfterMs < 0) {
                std::fprintf(stderr, "zyrn-sim: hung up\n");
                break;
            }
        }
        terminal.Unplug();
        Say(QStringLiteral("unplugged"));
    }

    if (!config.SaveOnExit.isEmpty())
        SaveFlash(device, config.SaveOnExit);
    if (commandLog)
        std::fclose(commandLog);
    return 0;
}
