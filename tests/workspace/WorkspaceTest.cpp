/*
 * Tests TWorkspace's state and signals: the current slot of each element kind, the edit lock,
 * replaced sessions, held modifier keys and the shown session. It also covers the edit copies
 * taken from the selected slots and the range-check flag taken from the settings. The last test
 * ties a TZyrnLink to the settings and workspace through KeepLinkSettings. The fixture points the
 * data folder at a fresh temporary directory.
 */
#include "Workspace.h"
#include "FakeTransport.h"
#include "FileContent.h"
#include "FollowSettings.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "ZyrnLink.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class WorkspaceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Settings.SetDataFolder(Dir.path() + QLatin1Char('/'));
    }
    QTemporaryDir Dir;
    TSettings Settings;
    TScriptedDialogs Dialogs;
    TWorkspace Workspace{Settings, MessageBoxes(Dialogs)};
};

} // namespace

TEST_F(WorkspaceTest, SignalsComeOnlyWithARealChange) {
    QSignalSpy current(&Workspace, &TWorkspace::CurrentChanged);
    Workspace.SetCur(TElementKind::Rhythm, 4);
    // Repeating a value, or setting the one already there, emits nothing, so the spy holds only
    // the first change to rhythm 4; the pattern's current slot stays 0.
    Workspace.SetCur(TElementKind::Rhythm, 4);
    Workspace.SetCur(TElementKind::Preset, 0); // already 0
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current[0][0].value<TElementKind>(), TElementKind::Rhythm);
    EXPECT_EQ(current[0][1].toInt(), 4);
    EXPECT_EQ(Workspace.CurRhythm(), 4);
    EXPECT_EQ(Workspace.CurPattern(), 0);

    QSignalSpy lock(&Workspace, &TWorkspace::EditLockChanged);
    // The lock signal carries the new locked state: locking sends true and unlocking sends false.
    // Calls that change nothing send nothing.
    Workspace.AllowEditing(true); // not locked to begin with
    Workspace.AllowEditing(false);
    Workspace.AllowEditing(false);
    Workspace.AllowEditing(true);
    ASSERT_EQ(lock.size(), 2);
    EXPECT_TRUE(lock[0][0].toBool());
    EXPECT_FALSE(lock[1][0].toBool());
    EXPECT_FALSE(Workspace.EditLocked());

    QSignalSpy replaced(&Workspace, &TWorkspace::SessionReplaced);
    // ContentReplaced passes its role and change on to SessionReplaced unchanged.
    Workspace.ContentReplaced(TSessionRole::Resource, TContentChange::Loaded);
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0][0].value<TSessionRole>(), TSessionRole::Resource);
    EXPECT_EQ(replaced[0][1].value<TContentChange>(), TContentChange::Loaded);
}

TEST_F(WorkspaceTest, KeysAreAnnouncedAndShownSessionSwitches) {
    QSignalSpy keys(&Workspace, &TWorkspace::KeysChanged);
    Workspace.KeyDown(Qt::ShiftModifier | Qt::ControlModifier);
    // After KeyUp(Shift), Shift still reads down and Control reads up, so KeyUp sets the keys from
    // the modifiers it is given. Each of the three calls sends one KeysChanged.
    Workspace.KeyUp(Qt::ShiftModifier);
    EXPECT_TRUE(Workspace.Keys().ShiftDown);
    EXPECT_FALSE(Workspace.Keys().ControlDown);
    Workspace.ClearKeys();
    EXPECT_FALSE(Workspace.Keys().ShiftDown);
    EXPECT_EQ(keys.size(), 3);

    // The device session is shown until another is chosen.
    EXPECT_TRUE(Workspace.ShowsDeviceSession());
    Workspace.SetShownSession(TSessionRole::Resource);
    EXPECT_EQ(&Workspace.ShownSession(), &Workspace.ResourceSession());
    EXPECT_FALSE(Workspace.ShowsDeviceSession());
}

// The edit copy is the selected slot's element, taken afresh with its counter reset.
TEST_F(WorkspaceTest, EditCopiesAreTakenFromTheSelectedSlot) {
    TSession &device = Workspace.DeviceSession();
    device.Patterns[5].Steps[0] = 17;
    device.Patterns[5].BuildValString();
    device.Rhythms[2].Beats[7] = 99;
    device.Rhythms[2].BuildValString();
    Workspace.SetCur(TElementKind::Pattern, 5);
    Workspace.SetCur(TElementKind::Rhythm, 2);
    Workspace.SetPatExpandTotal(3);
    Workspace.SetRhyExpandTotal(-2);

    // true takes the pattern: OrigPattern gets slot 5's steps and line, and the pattern counter
    // goes from 3 to 0. false then takes rhythm slot 2 and resets its counter from -2.
    Workspace.SetOrigPatRhy(true);
    EXPECT_EQ(device.OrigPattern.Steps, device.Patterns[5].Steps);
    EXPECT_EQ(device.OrigPattern.Line.Text, device.Patterns[5].Line.Text);
    EXPECT_EQ(Workspace.PatExpandTotal(), 0);
    EXPECT_EQ(Workspace.RhyExpandTotal(), -2) << "the rhythm's copy is not touched";

    Workspace.SetOrigPatRhy(false);
    EXPECT_EQ(device.OrigRhythm.Beats[7], 99);
    EXPECT_EQ(Workspace.RhyExpandTotal(), 0);
}

TEST_F(WorkspaceTest, BothSessionsFollowTheRangeCheckSetting) {
    // The setting reaches the elements of both sessions; the checks sample different kinds and
    // slots on each side.
    Settings.SetBox(TSetting::SessionRangeCheck, true);
    EXPECT_TRUE(Workspace.DeviceSession().Presets[7].ErrChk);
    EXPECT_TRUE(Workspace.ResourceSession().ChordSeqs[4].ErrChk);
    Settings.SetBox(TSetting::SessionRangeCheck, false);
    EXPECT_FALSE(Workspace.DeviceSession().Patterns[0].ErrChk);
    EXPECT_FALSE(Workspace.ResourceSession().Rhythms[19].ErrChk);
}

// The link learns every change of a setting it uses and of the working session's file, without
// being asked to copy them.
TEST_F(WorkspaceTest, TheLinkFollowsTheSettings) {
    TZyrnLink link(std::make_unique<TFakeTransport>());
    KeepLinkSettings(Settings, Workspace, link);
    const TLinkSettings &s = link.Settings();
    // Before any change, the link's settings match those of TSettings: no port, no break on send
    // error, and the same data folder.
    EXPECT_TRUE(s.ComPort.isEmpty()) << "no port chosen";
    EXPECT_FALSE(s.BreakOnSendError);
    EXPECT_EQ(s.DataFolder, Settings.DataFolder());

    Settings.SetComPort("/dev/ttyZYRN");
    Settings.SetBox(TSetting::ErrNote, true);
    Settings.SetBox(TSetting::BreakOnSendError, true);
    // Values read from a config file reach the link as well as those set directly: the two sleep
    // entries arrive as 7 and 9.
    WriteAll(Settings.FileName(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                                  "  <SleepTimeGet__20>7</SleepTimeGet__20>\n"
                                  "  <SleepTimeGSend__40>9</SleepTimeGSend__40>\n"
                                  "</ZYRN_Config>\n");
    Settings.ReadXMLConfig();
    EXPECT_EQ(s.ComPort, "/dev/ttyZYRN");
    EXPECT_TRUE(s.BreakOnSendError);
    EXPECT_EQ(s.SleepTimeGet, 7);
    EXPECT_EQ(s.SleepTimeSend, 9);

    Workspace.SetSessionFileName("/s/Mine.ses"); // quoted in the error log of a store run
    EXPECT_EQ(s.SessionFileName, "/s/Mine.ses");
}
