#include "FollowSettings.h"

#include "Settings.h"
#include "Workspace.h"
#include "ZyrnLink.h"

void KeepLinkSettings(TSettings &settings, TWorkspace &workspace, TZyrnLink &link) {
    const auto copy = [&settings, &workspace, &link] {
        TLinkSettings &s = link.Settings();
        s.FindOnAnyPort = settings.FindOnAnyPort();
        s.BreakOnSendError = settings.Box(TSetting::BreakOnSendError);
        s.SleepTimeGet = settings.SleepTimeGet();
        s.SleepTimeSend = settings.SleepTimeSend();
        s.DataFolder = settings.DataFolder();
        s.SessionFileName = workspace.SessionFileName();
    };
    // The port follows only its own setting: while a newly chosen port is tried (before it is
    // saved), other settings that change must not put the saved one back.
    link.Settings().ComPort = settings.ComPort();
    copy();
    QObject::connect(&settings, &TSettings::Changed, &link,
                     [&settings, &link, copy](TSetting which) {
                         if (which == TSetting::ComPort)
                             link.Settings().ComPort = settings.ComPort();
                         copy();
                     });
    QObject::connect(&workspace, &TWorkspace::SessionFileNameChanged, &link, copy);
}
