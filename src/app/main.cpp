#include "AppConstants.h"
#include "GuardedApplication.h"
#include "HelpWindow.h"
#include "MainWindow.h"
#include "ProcessSetup.h"
#include "QtDialogs.h"
#include "Version.h"

#include <QIcon>
#include <QSettings>
#include <cstdio>
#include <cstring>

namespace {

// --version and --help are answered before the application object exists, so that they work
// without a display. Returns true when one of them was answered.
bool AnsweredWithoutWindow(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("zyrn-librarian " ZYRN_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(
                "Usage: zyrn-librarian [--version | --help]\n\n"
                "The ZYRN Session Librarian: back up, edit and restore the sessions of the\n"
                "ZYRN over its USB serial port. It keeps its files in \"ZYRN_Files\" in the\n"
                "Documents folder ($ZYRN_DOCUMENTS when set) and does not start without\n"
                "that folder; \"zyrn-cli init\" creates it.\n\n"
                "  --version  The program's version.\n"
                "  -h, --help This text.\n",
                stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[]) {
    ReportFileSizeLimitAsWriteError();
    if (AnsweredWithoutWindow(argc, argv))
        return 0;
    TGuardedApplication app(argc, argv);
    // The application's title; it is not set as the display name as well, which the window
    // system would append to every window title.
    QApplication::setApplicationName(APP_TITLE);
    QApplication::setOrganizationName(QStringLiteral("ZYRN"));
    // The installed menu entry and icon, so that desktops match the window to them.
    QGuiApplication::setDesktopFileName(QStringLiteral("zyrn-librarian"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zyrn-librarian")));

    QSettings settings;
    TAppEnvironment environment;
    environment.DocumentsFolder = qEnvironmentVariable("ZYRN_DOCUMENTS");
    environment.DonationUrl =
        settings.value(QStringLiteral("Links/Donation"), DEFAULT_DONATION_URL).toString();
    environment.ForumUrl =
        settings.value(QStringLiteral("Links/Forum"), DEFAULT_FORUM_URL).toString();
    environment.ReplyTimeoutMs = settings.value(QStringLiteral("Link/ReplyTimeoutMs"), 0).toInt();
    // A ZYRN plugged in is connected within about half a second of its port showing up.
    environment.PortWatchMs = 500;

    TQtDialogs dialogs(APP_TITLE);
    TfMain window(dialogs, environment);
    dialogs.SetParent(&window);
    app.SetDialogs(&dialogs);
    QObject::connect(&window, &TfMain::TerminateRequested, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    TfHelp help;
    help.hide();
    window.show();
    return app.exec();
}
