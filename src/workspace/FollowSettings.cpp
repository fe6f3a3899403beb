#include "FollowSettings.h"

#include "Settings.h"
#include "Workspace.h"
#include "ZyrnLink.h"

void KeepLinkSettings(TSettings &Settings, TWorkspace &Workspace, TZyrnLink &Link) {
    const auto copy = [&Settings, &Workspace, &Link] {
        TLinkSettings &s = Link.Settings();
        s.ComPort = Settings.ComPort();
        s.ShowErrors = Settings.Box(TSetting::ErrNote);
        s.BreakOnSendError = Settings.Box(TSetting::BreakOnSendError);
        s.SleepTimeGet = Settings.SleepTimeGet();
        s.SleepTimeSend = Settings.SleepTimeSend();
        s.DataFolder = Settings.DataFolder();
        s.SessionFileName = Workspace.SessionFileName();
    };
    copy();
    QObject::connect(&Settings, &TSettings::Changed, &Link, copy);
    QObject::connect(&Workspace, &TWorkspace::SessionFileNameChanged, &Link, copy);
}
