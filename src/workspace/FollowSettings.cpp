#include "FollowSettings.h"

#include "Settings.h"
#include "Workspace.h"
#include "ZyrnLink.h"

void KeepLinkSettings(TSettings &Settings, TWorkspace &Workspace, TZyrnLink &Link) {
    const auto copy = [&Settings, &Workspace, &Link] {
        TLinkSettings &s = Link.Settings();
        s.BreakOnSendError = Settings.Box(TSetting::BreakOnSendError);
        s.SleepTimeGet = Settings.SleepTimeGet();
        s.SleepTimeSend = Settings.SleepTimeSend();
        s.DataFolder = Settings.DataFolder();
        s.SessionFileName = Workspace.SessionFileName();
    };
    // The port follows only its own setting: while a newly chosen port is tried (before it is
    // saved), other settings that change must not put the saved one back.
    Link.Settings().ComPort = Settings.ComPort();
    copy();
    QObject::connect(&Settings, &TSettings::Changed, &Link,
                     [&Settings, &Link, copy](TSetting which) {
                         if (which == TSetting::ComPort)
                             Link.Settings().ComPort = Settings.ComPort();
                         copy();
                     });
    QObject::connect(&Workspace, &TWorkspace::SessionFileNameChanged, &Link, copy);
}
