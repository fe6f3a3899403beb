/*
 * Starts the command-line tool. It calls ReportFileSizeLimitAsWriteError before anything else and
 * turns argv into a QStringList. It then builds a QGuiApplication only when CliNeedsGui says the
 * command draws, and a QCoreApplication otherwise. Finally it hands the arguments to RunCli with
 * stdout and stderr.
 */
#include "CliRun.h"
#include "ProcessSetup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[]) {
    ReportFileSizeLimitAsWriteError();
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // Only the manual is drawn with QtGui; without a display it is drawn off screen.
    std::unique_ptr<QCoreApplication> app;
    if (CliNeedsGui(args)) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // On Unix desktops other than macOS, a missing display would stop QGuiApplication from
        // starting, so the offscreen platform is chosen. This happens only when the user has named
        // no platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("zyrn-cli"));
    return RunCli(args, stdout, stderr);
}
