// The window's device commands against the simulator on a pseudo-terminal, through the real
// serial port and the port list users go through.

#include "AppFixture.h"
#include "AtomicWrite.h"
#include "EditSerial.h"
#include "SessionFile.h"
#include "SimProcess.h"
#include "ZyrnLink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QTimer>

namespace {

class DeviceCommands : public AppFixture {
protected:
    QString PortDir() const { return Documents.path() + "/ports"; }
    QString SimPort() const { return PortDir() + "/ZYRN-sim"; }
    QString FlashFile() const { return Documents.path() + "/flash.ses"; }

    void SetUp() override {
        QDir().mkpath(PortDir());
        qputenv("ZYRN_PORT_DIRS", PortDir().toLocal8Bit());
        MakeDataFolder();
    }
    void TearDown() override {
        Window.reset();
        Sim.reset();
        qunsetenv("ZYRN_PORT_DIRS");
    }

    void StartSim(QStringList args = {}) {
        args << "--link" << SimPort() << "--save" << FlashFile();
        Sim = std::make_unique<TSimProcess>(args);
        ASSERT_TRUE(Sim->Started()) << Sim->Error().toStdString();
    }

    // Start-up with a configuration naming port (empty: none chosen) and the warning hidden.
    TfMain &StartWith(const QString &port, const QByteArray &more = {}) {
        QByteArray config = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                            "  <HideWarning>Yes</HideWarning>\n"
                            "  <SleepTimeGet__20>5</SleepTimeGet__20>\n"
                            "  <SleepTimeGSend__40>5</SleepTimeGSend__40>\n" +
                            more;
        if (!port.isNull())
            config += "  <ComPort>" + port.toUtf8() + "</ComPort>\n";
        WriteFile(ConfigPath(), config + "</ZYRN_Config>\n");
        TfMain &w = StartWindow();
        Dialogs.Clear();
        return w;
    }

    QAbstractButton *Button(const char *name) { return Control<QAbstractButton>(name); }

    QStringList SentLines(const QString &prefix) const {
        return Window->Link().TrafficLog().Lines().filter(
            QRegularExpression("^" + QRegularExpression::escape(prefix)));
    }

    // Accepts the port dialog with its edit set to port.
    void AnswerPortDialog(const QString &port) {
        Dialogs.DialogScripts.push_back([port](QDialog &d) {
            auto *dialog = dynamic_cast<TEditSerial *>(&d);
            if (!dialog)
                return 0;
            dialog->leSerialPort->setText(port);
            return int(QDialog::Accepted);
        });
    }

    std::unique_ptr<TSimProcess> Sim;
};

} // namespace

TEST_F(DeviceCommands, StartUpConnectsSilentlyAndLaterConnectionsAreAnnounced) {
    StartSim();
    TfMain &w = StartWith(SimPort());
    EXPECT_TRUE(w.Link().Connected());
    EXPECT_TRUE(Control<QLabel>("lInfo2")->text().isEmpty())
        << "no note for the start-up connection";
    EXPECT_EQ(w.Settings().Writes(), 0) << "reading the configuration never rewrites it";
    EXPECT_EQ(Control<QLabel>("lZYRNver")->text(), "ZYRN ver 1.0.3");
    EXPECT_TRUE(Control<QLabel>("lZYRNSerial")->text().startsWith("The ZYRN serial# = "));

    w.Commands().TryNewComPort();
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "You are connected to " + SimPort());
    EXPECT_EQ(w.Settings().Writes(), 1);
}

TEST_F(DeviceCommands, ChoosingThePortSavesTheConfigurationTwice) {
    StartSim();
    TfMain &w = StartWith(QString());
    w.Commands().bListSerialPortClick();
    ASSERT_FALSE(
        Control<QListWidget>("lbListSerialPort")->findItems(SimPort(), Qt::MatchExactly).isEmpty());
    Control<QListWidget>("lbListSerialPort")
        ->findItems(SimPort(), Qt::MatchExactly)[0]
        ->setSelected(true);

    // The dialog starts with the selected entry; OK keeps it.
    QString offered;
    Dialogs.DialogScripts.push_back([&offered](QDialog &d) {
        offered = dynamic_cast<TEditSerial &>(d).leSerialPort->text();
        return int(QDialog::Accepted);
    });
    w.SetupPage().SettingsTab().lbListSerialPortClick();
    EXPECT_EQ(offered, SimPort());
    EXPECT_EQ(w.Settings().ComPort(), SimPort());
    EXPECT_EQ(Control<QLabel>("lSerialPort")->text(), SimPort());
    EXPECT_TRUE(w.Link().Connected());
    EXPECT_EQ(w.Settings().Writes(), 2) << "once for the choice, once after the identity check";
    EXPECT_TRUE(
        QString::fromUtf8(ReadFile(ConfigPath())).contains("<ComPort>" + SimPort() + "</ComPort>"));

    Dialogs.DialogScripts.push_back([](QDialog &) { return int(QDialog::Rejected); });
    w.SetupPage().SettingsTab().lbListSerialPortClick();
    EXPECT_EQ(w.Settings().Writes(), 2) << "Cancel changes nothing";
}

TEST_F(DeviceCommands, PortProblemsAreReported) {
    StartSim();
    TfMain &w = StartWith(QString());
    Button("bFetchSession")->click();
    EXPECT_EQ(
        Dialogs.Messages,
        (QStringList{
            "Serial Device is not selected.\nGoto the Setup page and select the ZYRN serial port.",
            "Error Serial port not connected.\nGo to Setup and select the ZYRN Port."}));

    Dialogs.Clear();
    AnswerPortDialog("/dev/ttyZYRN-missing");
    w.SetupPage().SettingsTab().lbListSerialPortClick();
    ASSERT_FALSE(Dialogs.Messages.isEmpty());
    EXPECT_EQ(Dialogs.Messages[0],
              "No Serial Devices match /dev/ttyZYRN-missing\nGo to Setup and select an new port.");
    EXPECT_FALSE(w.Link().Connected());
}

TEST_F(DeviceCommands, TheOtherDeviceIsRefusedAndThePortClosed) {
    StartSim({"--identity", "hxrt"});
    TfMain &w = StartWith(QString());
    AnswerPortDialog(SimPort());
    w.SetupPage().SettingsTab().lbListSerialPortClick();
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(
        "SERIAL PORT ERROR:\nLooks like you are connected to the HXRT"));
    EXPECT_FALSE(w.Link().Connected());
    EXPECT_EQ(w.Settings().Writes(), 1) << "only the choice was saved";
}

TEST_F(DeviceCommands, FetchWithoutAutoSaveShowsTheNotSavedText) {
    TSession custom;
    custom.Patterns[2].Steps[0] = 11;
    custom.Patterns[2].BuildValString();
    const QString source = Documents.path() + "/device.ses";
    WriteFileAtomically(source, SessionDocument(custom, {}, {}, QDateTime::currentDateTime()));
    StartSim({"--session", source});
    TfMain &w = StartWith(SimPort());
    Button("bFetchSession")->click();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[2].Steps[0], 11);
    EXPECT_EQ(Control<QLabel>("lBackupZYRNFileName")->text(),
              " ZYRN Session fetched, but file not saved. Auto Save is OFF. ");
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "Session Received.");
    EXPECT_EQ(Control<QLineEdit>("lePat03")->text(), "Pattern 23");
}

TEST_F(DeviceCommands, FetchWithAutoSaveAsksForAFileAndWritesIt) {
    StartSim();
    TfMain &w = StartWith(SimPort(), "  <AutoSave>Yes</AutoSave>\n");
    const QString file = DataFolder() + "Sessions/Backup.ses";
    Dialogs.AnswerText(file);
    Button("bFetchSession")->click();
    EXPECT_EQ(Dialogs.Log.filter("SaveFile:").size(), 1);
    EXPECT_EQ(CheckXMLFile(file), 0);
    EXPECT_EQ(w.Workspace().SessionFileName(), file);
    EXPECT_TRUE(QString::fromUtf8(ReadFile(file)).contains("<Version>ZYRN ver 1.0.3</Version>"));
}

TEST_F(DeviceCommands, ShiftStoreOfPatternsOnlyFillsTheBuffer) {
    StartSim();
    TfMain &w = StartWith(SimPort());
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&w, &shift);
    ASSERT_EQ(Control<QAbstractButton>("bStorePatterns")->text(), "Send Pattns to Buf");
    Button("bStorePatterns")->click();
    EXPECT_EQ(SentLines("<Patt").size(), 20);
    EXPECT_TRUE(SentLines("<STRPatt").isEmpty());

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(&w, &release);
    Button("bStorePatterns")->click();
    EXPECT_EQ(SentLines("<STRPatt").size(), 20);
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "Saving to ZYRN complete for Patterns");
}

TEST_F(DeviceCommands, WholeSessionSendFromTheBackupPageStoresEverything) {
    StartSim();
    TfMain &w = StartWith(SimPort());
    // A session file read makes the send buttons usable.
    TSession custom;
    custom.Rhythms[5].Beats[3] = 99;
    custom.Presets[7].Pad.Position = 33;
    custom.BuildSessionStrings(true);
    const QString file = DataFolder() + "Sessions/ToSend.ses";
    WriteFileAtomically(file, SessionDocument(custom, {}, {}, QDateTime::currentDateTime()));
    w.Files().SilentFileLoad(file);
    ASSERT_TRUE(Button("bSendZYRNSession")->isEnabled());

    Button("bSendZYRNSession")->click();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "All data sent to ZYRN");
    EXPECT_EQ(Control<QLabel>("lBackupZYRNFileName")->text(),
              " ZYRN Session sent to and saved in the ZYRN ");

    ASSERT_TRUE(Sim->SaveFlash());
    TSession flash;
    TScriptedDialogs quiet;
    ASSERT_TRUE(LoadSessionFile(FlashFile(), flash, quiet));
    w.Workspace().DeviceSession().BuildSessionStrings(true);
    for (int i = 0; i < PRESET_NUM; ++i)
        for (int l = 0; l < 10; ++l)
            EXPECT_EQ(flash.Presets[i].Lines[l].Values,
                      w.Workspace().DeviceSession().Presets[i].Lines[l].Values);
    for (int i = 0; i < PATTERN_NUM; ++i)
        EXPECT_EQ(flash.Patterns[i].Line.Values,
                  w.Workspace().DeviceSession().Patterns[i].Line.Values);
    for (int i = 0; i < RHYTHM_NUM; ++i)
        EXPECT_EQ(flash.Rhythms[i].Line.Values,
                  w.Workspace().DeviceSession().Rhythms[i].Line.Values);
    for (int i = 0; i < CHORDSEQ_NUM; ++i)
        EXPECT_EQ(flash.ChordSeqs[i].Line.Values,
                  w.Workspace().DeviceSession().ChordSeqs[i].Line.Values);
    EXPECT_EQ(flash.Rhythms[5].Beats[3], 99);
}

TEST_F(DeviceCommands, CancelStopsAStoreRunAfterTheElementInFlight) {
    StartSim({"--latency", "5"});
    TfMain &w = StartWith(SimPort());
    bool cancelled = false;
    // Cancel as soon as the progress dialog reports its first element.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (w.Commands().ProgressDialog() && w.Commands().ProgressDialog()->value() >= 1 &&
            !cancelled) {
            w.Commands().ProgressDialog()->cancel();
            cancelled = true;
        }
    });
    poll.start(1);
    Button("bStoreRhythms")->click();
    EXPECT_TRUE(cancelled);
    const int stored = SentLines("<STRRhym").size();
    EXPECT_GE(stored, 1);
    EXPECT_LT(stored, 20);
    EXPECT_TRUE(Control<QLabel>("lInfo2")->text().startsWith("Stopped by the user after Rhythm "))
        << Control<QLabel>("lInfo2")->text().toStdString();
    EXPECT_FALSE(SentLines("Stopped by the user after Rhythm ").isEmpty());
    EXPECT_EQ(w.Commands().ProgressDialog(), nullptr);
}

TEST_F(DeviceCommands, NoSerialDeviceAtAllIsReportedAndTheWindowStays) {
    TfMain &w = StartWith(QString());
    w.Link().PortLister = [] { return QStringList(); };
    AnswerPortDialog(SimPort());
    w.SetupPage().SettingsTab().lbListSerialPortClick();
    ASSERT_GE(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0], "No Serial Devices found\nPlug in the ZYRN and make sure the "
                                   "serial port has been set up.");
    EXPECT_FALSE(w.TerminationRequested()) << "unsaved edits must not be thrown away";
    EXPECT_FALSE(w.Link().Connected());
}

TEST_F(DeviceCommands, OtherDeviceCommandsWaitWhileARunGoesOn) {
    StartSim({"--latency", "5"});
    TfMain &w = StartWith(SimPort());
    bool sawDisabled = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (w.Commands().ProgressDialog() && !Button("bFetchSession")->isEnabled() &&
            !Button("bStorePatterns")->isEnabled())
            sawDisabled = true;
    });
    poll.start(1);
    Button("bStoreRhythms")->click();
    EXPECT_TRUE(sawDisabled);
    EXPECT_EQ(SentLines("<STRRhym").size(), 20);
    EXPECT_TRUE(Button("bFetchSession")->isEnabled());
    EXPECT_TRUE(Button("bStorePatterns")->isEnabled());
}

TEST_F(DeviceCommands, ASlowDeviceIsFoundAndFetchedWithDefaultSettings) {
    TSession custom;
    custom.Rhythms[4].Beats[2] = 77;
    custom.Rhythms[4].BuildValString();
    const QString source = Documents.path() + "/device.ses";
    WriteFileAtomically(source, SessionDocument(custom, {}, {}, QDateTime::currentDateTime()));
    StartSim({"--latency", "150", "--session", source});
    TfMain &w = StartWith(SimPort());
    ASSERT_TRUE(w.Link().Connected());
    EXPECT_EQ(Control<QLabel>("lZYRNver")->text(), "ZYRN ver 1.0.3");
    Button("bFetchSession")->click();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "Session Received.");
    EXPECT_EQ(w.Workspace().DeviceSession().Rhythms[4].Beats[2], 77);
}

TEST_F(DeviceCommands, TheReplyTimeoutSettingReachesTheLink) {
    EXPECT_EQ(MakeWindow().Link().Settings().ReplyTimeoutMs, TLinkSettings().ReplyTimeoutMs);
    TAppEnvironment env;
    env.DocumentsFolder = DocsPath;
    env.ReplyTimeoutMs = 2500;
    Window = std::make_unique<TfMain>(Dialogs, env);
    EXPECT_EQ(Window->Link().Settings().ReplyTimeoutMs, 2500);
}
