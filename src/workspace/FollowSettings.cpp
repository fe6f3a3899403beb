#include "FollowSettings.h"

#include "Settings.h"
#include "ZyrnLink.h"

void KeepLinkSettings(TSettings &Settings, TZyrnLink &Link) {
    const auto copy = [&Settings, &Link] {
        TLinkSettings &s = Link.Settings();
        s.ComPort = Settings.ComPort();
        s.PortCaption = Settings.ComPort().isEmpty() ? QString::fromLatin1(PORT_NOT_SELECTED)
                                                     : Settings.ComPort();
        s.ShowErrors = Settings.Box(TSetting::ErrNote);
        s.BreakOnSendError = Settings.Box(TSetting::BreakOnSendError);
        s.SleepTimeGet = Settings.SleepTimeGet();
        s.SleepTimeSend = Settings.SleepTimeSend();
        s.DataFolder = Settings.DataFolder();
    };
    copy();
    QObject::connect(&Settings, &TSettings::Changed, &Link, copy);
}
