/*
 * Tests the main window's start-up and its configuration file through AppFixture. Each test
 * prepares the Documents data folder, Config.xml and sessions as it needs, starts the window, then
 * checks the dialogs' record, the controls and the file's bytes. The cases cover a missing data
 * folder, a first run that writes a fresh configuration, each stored setting reaching its control
 * while the file stays unchanged, reading Default.ses before the configuration, and setting
 * changes that rewrite the file, including a write that fails. The table-driven test gives each
 * case its own folder so no window sees another's files.
 */
#include "AppFixture.h"
#include "FailingWrite.h"
#include "SessionFile.h"
#include "ZyrnLink.h"

#include "UpDown.h"
#include <QCheckBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <functional>
#include <vector>

namespace {
// Puts the XML header and ZYRN_Config root around the given children, so a test writes only the
// elements it cares about.
QByteArray ConfigWith(const QByteArray &children) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n" + children +
           "</ZYRN_Config>\n";
}
} // namespace

// With no data folder, start-up shows one message, asks to end, opens no modal dialog and leaves
// the Documents folder empty.
TEST_F(AppFixture, MissingDataFolderShowsMessageEndsAndCreatesNothing) {
    TfMain &w = StartWindow();
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(
        Dialogs.Messages[0],
        "Error: Please create folder \"/ZYRN_Files\" in your home directory's "
        "\"Documents\" folder\nAdd the \"Config.xml\" file and the \"Sessions\" folder with "
        "the \"Default.ses\" file to that directory.\n\n             Closing application now.");
    EXPECT_TRUE(w.TerminationRequested());
    EXPECT_EQ(Dialogs.ModalCount, 0);
    // Walks every entry under Documents, hidden ones too, recursively; any entry at all means
    // start-up created something.
    QDirIterator it(DocsPath, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    EXPECT_FALSE(it.hasNext()) << "created " << it.next().toStdString();
}

TEST_F(AppFixture, FirstRunCreatesDesignedConfigShowsWarningAndTitle) {
    // The data folder exists but holds no Config.xml and no Default.ses, so start-up writes a
    // configuration with every box "No" and the listed default numbers.
    MakeDataFolder();
    TfMain &w = StartWindow();
    EXPECT_FALSE(w.TerminationRequested());
    EXPECT_EQ(Dialogs.ModalCount, 1) << "the firmware warning";
    // With no ComPort chosen, the port label asks for a selection instead of reporting an error,
    // so the missing Default.ses is the only message.
    ASSERT_EQ(Dialogs.Messages.size(), 1) << "only the missing default session, no port error";
    EXPECT_TRUE(Dialogs.Messages[0].startsWith("Cannot find the \"Default.ses\" file."));
    EXPECT_EQ(Control<QLabel>("lSerialPort")->text(), "Please Select");
    EXPECT_EQ(w.windowTitle(), "The ZYRN Session Librarian - Version 1.0.3b");
    EXPECT_EQ(w.BaseCaption(), w.windowTitle());

    const QString config = QString::fromUtf8(ReadFile(ConfigPath()));
    ASSERT_FALSE(config.isEmpty());
    for (const char *box :
         {"AutoSave", "Start_Load_Resource", "EditBoxSend", "ErrNote", "BreakOnSendError",
          "SessionRangeCheck", "Randomise", "Extras", "HideWarning", "Hints"})
        EXPECT_TRUE(config.contains(QStringLiteral("<%1>No</%1>").arg(QLatin1String(box)))) << box;
    EXPECT_TRUE(config.contains("<LastResourceFile>No_File</LastResourceFile>"));
    EXPECT_TRUE(config.contains("<MouseWheelDivisor>120</MouseWheelDivisor>"));
    EXPECT_TRUE(config.contains("<SleepTimeGet__20>20</SleepTimeGet__20>"));
    EXPECT_TRUE(config.contains("<SleepTimeGSend__40>40</SleepTimeGSend__40>"));
    // The first-run file has no SessionDir, yet the label still shows the Sessions folder under
    // the data folder.
    EXPECT_FALSE(config.contains("SessionDir"));
    EXPECT_EQ(Control<QLabel>("lSessionDir")->text(), DataFolder() + "Sessions");
    EXPECT_EQ(Control<QTabWidget>("pcMain")->currentIndex(), 0);
    EXPECT_EQ(Control<QTabWidget>("pgSetupPlus")->currentIndex(), 0);
}

TEST_F(AppFixture, SecondActivationChangesNothing) {
    MakeDataFolder();
    TfMain &w = StartWindow();
    const QByteArray config = ReadFile(ConfigPath());
    const int modals = Dialogs.ModalCount;
    const int messages = Dialogs.Messages.size();
    // After the box changes, a second activation must add no modal, no message and no change to
    // the file's bytes.
    Control<QCheckBox>("cbHideWarning")->setChecked(false);
    w.FormActivate();
    EXPECT_EQ(Dialogs.ModalCount, modals);
    EXPECT_EQ(Dialogs.Messages.size(), messages);
    EXPECT_EQ(ReadFile(ConfigPath()), config);
}

TEST_F(AppFixture, HiddenWarningIsNotShown) {
    MakeDataFolder();
    // HideWarning "Yes" is the only setting that keeps the firmware warning from opening its modal
    // dialog.
    WriteFile(ConfigPath(), ConfigWith("  <HideWarning>Yes</HideWarning>\n"));
    StartWindow();
    EXPECT_EQ(Dialogs.ModalCount, 0);
}

namespace {

// The boxes of the Settings page and the configuration elements that set them.
const std::pair<const char *, const char *> BOXES[] = {
    {"AutoSave", "cbSessionAutoSave"},
    {"Start_Load_Resource", "cbReloadFiles"},
    {"EditBoxSend", "cbClkShiftSend"},
    {"ErrNote", "cbShowErrors"},
    {"BreakOnSendError", "cbBreakOnSendError"},
    {"SessionRangeCheck", "cbSessionErrorCheck"},
    {"Randomise", "cbRandom"},
    {"Extras", "cbExtras"},
    {"HideWarning", "cbHideWarning"},
    {"Hints", "cbHintsOff"},
};

// One stored element and what the window makes of it: each reaches its own control or value
// (the rules for the texts have their table with the configuration file).
struct StoredCase {
    // Name of the one configuration element this case writes.
    const char *Element;
    // Text stored inside that element.
    const char *Text;
    // Checks run against the started window once start-up ends.
    std::function<void(TfMain &, const AppFixture &)> Check;
};

} // namespace

TEST_F(AppFixture, EveryStoredSettingReachesTheWindowAndTheFileStaysAsItWas) {
    // One case per box in BOXES set to "Yes", then one per numeric setting.
    std::vector<StoredCase> cases;
    for (const auto &[element, box] : BOXES)
        cases.push_back(
            {element, "Yes", [element = element, box = box](TfMain &w, const AppFixture &) {
                 // Only the box named by the element is checked; every other box keeps its default
                 // "No".
                 for (const auto &[other, otherBox] : BOXES)
                     EXPECT_EQ(w.findChild<QCheckBox *>(otherBox)->isChecked(),
                               QByteArray(otherBox) == box)
                         << otherBox;
                 // Hints are shown in every case except "Hints", because that element drives
                 // cbHintsOff.
                 EXPECT_EQ(w.HintsShown(), QByteArray(element) != "Hints");
                 // Only the SessionRangeCheck case reaches the device session's presets as ErrChk.
                 EXPECT_EQ(w.Workspace().DeviceSession().Presets[0].ErrChk,
                           QByteArray(element) == "SessionRangeCheck");
             }});
    // "1000" is stored, but the setting holds 400 while the label shows the stored text, so the
    // value is capped in memory only; the later byte check proves the file keeps 1000.
    cases.push_back({"MouseWheelDivisor", "1000", [](TfMain &w, const AppFixture &) {
                         EXPECT_EQ(w.Settings().MouseWheelDivisor(), 400);
                         EXPECT_EQ(w.findChild<QLabel *>("stMWval")->text(), "1000");
                     }});
    // Only the Get element is written, so the link gets 75 for Get and keeps the Send default of
    // 40.
    cases.push_back({"SleepTimeGet__20", "75", [](TfMain &w, const AppFixture &) {
                         EXPECT_EQ(w.Settings().SleepTimeGet(), 75);
                         EXPECT_EQ(w.Link().Settings().SleepTimeGet, 75);
                         EXPECT_EQ(w.Link().Settings().SleepTimeSend, 40);
                     }});
    // The mirror case: Send becomes 85 and Get stays at its default of 20.
    cases.push_back({"SleepTimeGSend__40", "85", [](TfMain &w, const AppFixture &) {
                         EXPECT_EQ(w.Settings().SleepTimeSend(), 85);
                         EXPECT_EQ(w.Link().Settings().SleepTimeSend, 85);
                         EXPECT_EQ(w.Link().Settings().SleepTimeGet, 20);
                     }});
    int n = 0;
    for (const StoredCase &c : cases) {
        SCOPED_TRACE(c.Element);
        // Each case gets a new folder such as case1, then case2, so no case reuses another's data
        // folder or Config.xml.
        DocsPath = Documents.path() + QStringLiteral("/case%1").arg(++n);
        MakeDataFolder();
        const QByteArray config =
            ConfigWith(QByteArray("  <") + c.Element + ">" + c.Text + "</" + c.Element + ">\n");
        WriteFile(ConfigPath(), config);
        Dialogs.Clear();
        TfMain &w = StartWindow();
        c.Check(w, *this);
        // Every case except HideWarning counts the warning's modal exactly once.
        EXPECT_EQ(Dialogs.ModalCount, QByteArray(c.Element) == "HideWarning" ? 0 : 1)
            << "the warning window";
        // Comparing bytes shows that start-up reads the file without rewriting it, even where a
        // value such as 1000 is capped.
        EXPECT_EQ(ReadFile(ConfigPath()), config);
    }
}

// "Default.ses" is read before the configuration: its out-of-range value is not repaired,
// although the configuration switches the range check on. (Preset 2: the preset editor shows
// preset 1 at start-up, which checks it again.)
TEST_F(AppFixture, TheDefaultSessionIsLoadedBeforeTheConfigurationIsRead) {
    MakeDataFolder();
    TSession stored;
    // The first field, 150, lies outside the 1 to 100 range, so a range check would change it.
    stored.Presets[1].Lines[0].Text = QStringLiteral(
        "<PreL01-150,0,1,0,0,0,0,24,26,0,0,0,0,0,0,1,1,1,1,1>"); // "Pad Pos" is 1 to 100
    WriteFile(DataFolder() + "Sessions/Default.ses",
              SessionDocument(stored, {}, {}, QDateTime::currentDateTime()));
    WriteFile(ConfigPath(), ConfigWith("  <HideWarning>Yes</HideWarning>\n"
                                       "  <SessionRangeCheck>Yes</SessionRangeCheck>\n"));
    TfMain &w = StartWindow();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
    const TPreset &preset = w.Workspace().DeviceSession().Presets[1];
    // ErrChk is set, yet Position stays 150 and the line text is unchanged, so Default.ses was
    // parsed before the range check was switched on.
    EXPECT_TRUE(preset.ErrChk) << "the setting applies from then on";
    EXPECT_EQ(preset.Pad.Position, 150);
    EXPECT_TRUE(preset.Lines[0].Text.startsWith("<PreL01-150,"));
}

// "No_File" records that there is no resource file: nothing is loaded, even where a file of
// that name is at hand.
TEST_F(AppFixture, NoFileAsTheLastResourceLoadsNothing) {
    MakeDataFolder();
    // The working directory moves to Documents so that a relative "No_File" would find the file
    // written there; it is restored right after start-up.
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(DocsPath));
    TSession resource;
    resource.Presets[0].Name = QStringLiteral("From a file named No_File");
    // Files named No_File in both Documents and Sessions hold a recognisable preset name, so
    // loading either would show in the resource session.
    WriteFile(DocsPath + "/No_File",
              SessionDocument(resource, {}, {}, QDateTime::currentDateTime()));
    WriteFile(DataFolder() + "Sessions/No_File",
              SessionDocument(resource, {}, {}, QDateTime::currentDateTime()));
    WriteFile(ConfigPath(), ConfigWith("  <HideWarning>Yes</HideWarning>\n"
                                       "  <Start_Load_Resource>Yes</Start_Load_Resource>\n"
                                       "  <LastResourceFile>No_File</LastResourceFile>\n"));
    TfMain &w = StartWindow();
    QDir::setCurrent(here);
    EXPECT_FALSE(w.Workspace().ResourceLoaded());
    EXPECT_TRUE(w.Workspace().ResourceFileName().isEmpty());
    EXPECT_NE(w.Workspace().ResourceSession().Presets[0].Name, "From a file named No_File");
    // The reload box is still checked: the setting was read even though nothing was loaded.
    EXPECT_TRUE(Control<QCheckBox>("cbReloadFiles")->isChecked());
}

TEST_F(AppFixture, SettingChangesRewriteTheFile) {
    MakeDataFolder();
    TfMain &w = StartWindow();
    const QString before = QString::fromUtf8(ReadFile(ConfigPath()));
    EXPECT_FALSE(before.contains("SessionDir"));

    Control<QCheckBox>("cbShowErrors")->setChecked(true);
    QString after = QString::fromUtf8(ReadFile(ConfigPath()));
    EXPECT_TRUE(after.contains("<ErrNote>Yes</ErrNote>"));
    // The first rewrite adds SessionDir with the Sessions path, which the first-run file lacked.
    EXPECT_TRUE(after.contains("<SessionDir>" + DataFolder() + "Sessions</SessionDir>"));

    // One up-click takes the divisor from its default of 120 to 130.
    Control<TUpDown>("udMouseWheel")->Click(true);
    after = QString::fromUtf8(ReadFile(ConfigPath()));
    EXPECT_TRUE(after.contains("<MouseWheelDivisor>130</MouseWheelDivisor>"));

    Control<QCheckBox>("cbSessionErrorCheck")->setChecked(true);
    EXPECT_TRUE(w.Workspace().DeviceSession().Presets[0].ErrChk);
    // The check reaches both sessions: the device session's first preset and the resource
    // session's pattern at index 19.
    EXPECT_TRUE(w.Workspace().ResourceSession().Patterns[19].ErrChk);
    EXPECT_TRUE(QString::fromUtf8(ReadFile(ConfigPath())).contains("<SessionRangeCheck>Yes<"));
}

TEST_F(AppFixture, ReloadBoxRecordsTheWorkingSessionFile) {
    MakeDataFolder();
    TfMain &w = StartWindow();
    w.Workspace().SetSessionFileName(DataFolder() + "Sessions/Mine.ses");
    // Checking the box records the working session file name as LastResourceFile, both in memory
    // and in the file.
    Control<QCheckBox>("cbReloadFiles")->setChecked(true);
    EXPECT_EQ(w.Settings().LastResourceFile(), w.Workspace().SessionFileName());
    EXPECT_TRUE(QString::fromUtf8(ReadFile(ConfigPath()))
                    .contains("<LastResourceFile>" + w.Workspace().SessionFileName() +
                              "</LastResourceFile>"));
}

TEST_F(AppFixture, MissingManualIsReported) {
    MakeDataFolder();
    TfMain &w = StartWindow();
    Dialogs.Clear();
    // Without the PDF in the data folder, the click reports an error and opens no URL.
    w.SetupPage().HelpTab().bReadManualClick();
    EXPECT_EQ(Dialogs.Messages, QStringList{"Could not open help pdf"});
    EXPECT_TRUE(Dialogs.OpenedUrls.empty());

    // A file with only a PDF header is enough; the next click opens its local path and shows no
    // message.
    WriteFile(DataFolder() + "ZYRN Library OSX.pdf", "%PDF-1.4\n");
    Dialogs.Clear();
    w.SetupPage().HelpTab().bReadManualClick();
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    ASSERT_EQ(Dialogs.OpenedUrls.size(), 1u);
    EXPECT_EQ(Dialogs.OpenedUrls[0].toLocalFile(), DataFolder() + "ZYRN Library OSX.pdf");
}

TEST_F(AppFixture, DonationAndForumLinks) {
    MakeDataFolder();
    TfMain &w = StartWindow();
    Dialogs.Clear();
    w.SetupPage().SettingsTab().sbDonateClick();
    ASSERT_EQ(Dialogs.OpenedUrls.size(), 1u);
    EXPECT_EQ(Dialogs.OpenedUrls[0].toString(), "https://donate.invalid/");
    EXPECT_EQ(Dialogs.Messages, QStringList{"Thank you.\nPlease wait for donation URL to load"});
    // A page that does not open is no reason for thanks.
    Dialogs.Clear();
    // When the page fails to open, an error naming the URL replaces the thanks; the flag is reset
    // so later steps open normally.
    Dialogs.UrlOpenSucceeds = false;
    w.SetupPage().SettingsTab().sbDonateClick();
    EXPECT_EQ(Dialogs.Messages,
              QStringList{"Could not open the donation page:\nhttps://donate.invalid/"});
    Dialogs.UrlOpenSucceeds = true;

    Dialogs.Clear();
    const QString file = DocsPath + "/x.ses";
    WriteFile(file, "x");
    w.Workspace().SetSessionFileName(file);
    // The forum button puts the working session path on the clipboard and opens the forum page.
    w.SharePage().bbZYRNForumClick();
    EXPECT_EQ(Dialogs.Clipboard, file);
    ASSERT_EQ(Dialogs.OpenedUrls.size(), 1u);
    EXPECT_EQ(Dialogs.OpenedUrls[0].toString(), "https://forum.invalid/");
}

TEST_F(AppFixture, FailedConfigWriteIsShownAndKeepsTheOldFile) {
    // Skipped where POSIX permissions and limits are unavailable.
    if (!HasPosixFiles())
        GTEST_SKIP() << NO_POSIX_FILES;
    MakeDataFolder();
    TfMain &w = StartWindow();
    const QByteArray before = ReadFile(ConfigPath());
    ASSERT_FALSE(before.isEmpty());
    Dialogs.Clear();
    {
        // The folder turns unwritable; as root only a file-size limit makes writes fail.
        QFile::setPermissions(DataFolder(), QFile::ReadOwner | QFile::ExeOwner);
        // The 16-byte file-size limit makes the write fail even where folder permissions do not,
        // such as when running as root.
        TFileSizeLimit limit(16);
        Control<QCheckBox>("cbExtras")->setChecked(true);
        // Write permission comes back inside the block, so only the checkbox change runs against
        // the unwritable folder.
        QFile::setPermissions(DataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Exactly one message, naming Config.xml; the old bytes stay and the window keeps running.
    ASSERT_EQ(Dialogs.Messages.size(), 1) << "the write error is shown";
    EXPECT_TRUE(Dialogs.Messages[0].contains("Config.xml"));
    EXPECT_EQ(ReadFile(ConfigPath()), before);
    EXPECT_FALSE(w.TerminationRequested());
}
