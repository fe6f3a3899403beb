#include "AppConstants.h"
#include "GuardedApplication.h"
#include "HelpWindow.h"
#include "MainWindow.h"
#include "QtDialogs.h"

#include <QSettings>

int main(int argc, char *argv[]) {
    TGuardedApplication app(argc, argv);
    // The application's title; it is not set as the display name as well, which the window
    // system would append to every window title.
    QApplication::setApplicationName(APP_TITLE);
    QApplication::setOrganizationName(QStringLiteral("ZYRN"));

    QSettings settings;
    TAppEnvironment environment;
    environment.DocumentsFolder = qEnvironmentVariable("ZYRN_DOCUMENTS");
    environment.DonationUrl =
        settings.value(QStringLiteral("Links/Donation"), DEFAULT_DONATION_URL).toString();
    environment.ForumUrl =
        settings.value(QStringLiteral("Links/Forum"), DEFAULT_FORUM_URL).toString();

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
