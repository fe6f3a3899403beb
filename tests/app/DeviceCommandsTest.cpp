// The window's device commands against the simulator on a pseudo-terminal, through the real
// serial port and the port list users go through.

#include "AtomicWrite.h"
#include "CompareDialog.h"
#include "EditSerial.h"
#include "SessionCompare.h"
#include "SessionFile.h"
#include "SessionLines.h"
#include "SimWindowFixture.h"
#include "Snapshots.h"
#include "ZyrnLink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <utility>

namespace {

// Adds to SimWindowFixture the helpers these tests share: reading what the window's link wrote,
// scripting the port dialog and the comparison windows, and reading the command log that StartSim
// asks the simulator to keep with --command-log.
class DeviceCommands : public SimWindowFixture {
protected:
    // Returns the lines of the link's traffic log that begin with prefix. The prefix is escaped,
    // so its characters match literally. "<Patt" matches "<Patt21-..." but not "<STRPatt21>",
    // which has a different start, so buffer sends and store commands are counted apart.
    QStringList SentLines(const QString &prefix) const {
        return Window->Link().TrafficLog().Lines().filter(
            QRegularExpression("^" + QRegularExpression::escape(prefix)));
    }

    // Accepts the port dialog with its edit set to port.
    void AnswerPortDialog(const QString &port) {
        // Queues a script for the next dialog shown. For any dialog other than the port dialog it
        // returns 0 and leaves the dialog untouched. For the port dialog it sets the edit to port
        // and returns Accepted, as a click on OK would. port is captured by value, so the script
        // does not depend on the caller's string.
        Dialogs.DialogScripts.push_back([port](QDialog &d) {
            auto *dialog = dynamic_cast<TEditSerial *>(&d);
            if (!dialog)
                return 0;
            dialog->leSerialPort->setText(port);
            return int(QDialog::Accepted);
        });
    }

    // A session file with one pattern step changed, written where the simulator can start from
    // it.
    QString CustomSessionFile() {
        // Steps[0] of Patterns[2], which is pattern 23, becomes 11 against the factory's 1.
        // CompareWithZyrnShowsTheWorkingSessionAgainstTheDevice relies on this being the single
        // difference ("step 1: session 1, ZYRN 11", 52 of 53 equal).
        TSession custom;
        custom.Patterns[2].Steps[0] = 11;
        custom.Patterns[2].BuildValString();
        // Passed to the simulator with --session, so the device starts out holding this session
        // while the window starts from its own.
        const QString file = Documents.path() + "/device.ses";
        WriteFileAtomically(file, SessionDocument(custom, {}, {}, QDateTime::currentDateTime()));
        return file;
    }

    // Loads the factory session from a file, which makes the send buttons usable.
    void LoadFactorySession(TfMain &w) {
        // The default session, with its strings built, is loaded without dialogs. Until a session
        // file is loaded the send buttons stay off
        // (WholeSessionSendFromTheBackupPageStoresEverything checks both states). Against a device
        // started from CustomSessionFile, the loaded session differs only in pattern 23.
        TSession factory;
        factory.BuildSessionStrings();
        w.Files().SilentFileLoad(WriteSessionFile(factory, "Factory.ses"));
    }

    // Records the next comparison window: its title, summary and text.
    void RecordComparison() {
        // Used for the verification window, which is shown through the dialog scripts, so this
        // must be queued before the click that opens it. The script reads the title, the summary
        // and the text split into lines, then returns Accepted to close the window. A dialog of
        // any other kind gets 0 and is left alone.
        Dialogs.DialogScripts.push_back([this](QDialog &d) {
            auto *compare = dynamic_cast<TfCompare *>(&d);
            if (!compare)
                return 0;
            ComparisonTitle = compare->windowTitle();
            ComparisonSummary = compare->lCompareSummary->text();
            ComparisonLines = compare->mCompareText->toPlainText().split('\n');
            return int(QDialog::Accepted);
        });
    }

    // Records the whole-session comparison open beside the window; false when there is none.
    bool ReadOpenComparison() {
        // Unlike RecordComparison, this reads a comparison that stays open beside the main window
        // instead of going through a dialog script. The first visible TfCompare holding a
        // CompareView is taken. When none is found, the three fields keep their earlier values.
        for (TfCompare *compare : Window->findChildren<TfCompare *>())
            if (compare->isVisible() && compare->CompareView) {
                ComparisonTitle = compare->windowTitle();
                ComparisonSummary = compare->lCompareSummary->text();
                ComparisonLines = compare->mCompareText->toPlainText().split('\n');
                return true;
            }
        return false;
    }

    // Returns the simulator's command log in the order written. Empty lines are dropped, so a
    // trailing newline adds no empty entry to the lists compared below.
    QStringList Commands() const {
        return QString::fromUtf8(ReadFile(CommandLog())).split('\n', Qt::SkipEmptyParts);
    }
    QString CommandLog() const { return Documents.path() + "/commands.log"; }
    QString SnapshotFolder() const { return DataFolder() + "Snapshots"; }

    // Filled by RecordComparison or ReadOpenComparison; empty until one of them has run.
    QString ComparisonTitle;
    QString ComparisonSummary;
    QStringList ComparisonLines;
};

} // namespace

// The connection made at start-up adds no note to the status line and writes no configuration. The
// identity labels come from the simulator's answers.
TEST_F(DeviceCommands, StartUpConnectsSilentlyAndLaterConnectionsAreAnnounced) {
    StartSim();
    TfMain &w = StartWith(SimPort());
    EXPECT_TRUE(w.Link().Connected());
    EXPECT_TRUE(Control<QLabel>("lInfo2")->text().isEmpty())
        << "no note for the start-up connection";
    EXPECT_EQ(w.Settings().Writes(), 0) << "reading the configuration never rewrites it";
    EXPECT_EQ(Control<QLabel>("lZYRNver")->text(), "ZYRN ver 1.0.3");
    EXPECT_TRUE(Control<QLabel>("lZYRNSerial")->text().startsWith("The ZYRN serial# = "));

    // A later connection through TryNewComPort on the same port is announced in the status line
    // and saves the configuration, so the write count goes from 0 to 1.
    w.Commands().TryNewComPort();
    Settle();
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "You are connected to " + SimPort());
    EXPECT_EQ(w.Settings().Writes(), 1);
}

TEST_F(DeviceCommands, ChoosingThePortSavesItOnceAZyrnAnswers) {
    StartSim();
    TfMain &w = StartWith(QString());
    // The port list is filled from the ports present, where the simulator's pseudo-terminal
    // appears. Selecting its entry makes it the value the port dialog opens with.
    w.Commands().bListSerialPortClick();
    Settle();
    ASSERT_FALSE(
        Control<QListWidget>("lbListSerialPort")->findItems(SimPort(), Qt::MatchExactly).isEmpty());
    Control<QListWidget>("lbListSerialPort")
        ->findItems(SimPort(), Qt::MatchExactly)[0]
        ->setSelected(true);

    // The dialog starts with the selected entry; OK keeps it.
    QString offered;
    // The reference cast throws std::bad_cast if the first dialog is not the port dialog, which
    // fails the test at once instead of recording a wrong value.
    Dialogs.DialogScripts.push_back([&offered](QDialog &d) {
        offered = dynamic_cast<TEditSerial &>(d).leSerialPort->text();
        return int(QDialog::Accepted);
    });
    // The port is saved only after the ZYRN behind it answered the identity check. The
    // configuration file then holds it in its ComPort element.
    w.SetupPage().SettingsTab().lbListSerialPortClick();
    Settle();
    EXPECT_EQ(offered, SimPort());
    EXPECT_EQ(w.Settings().ComPort(), SimPort());
    EXPECT_EQ(Control<QLabel>("lSerialPort")->text(), SimPort());
    EXPECT_TRUE(w.Link().Connected());
    EXPECT_EQ(w.Settings().Writes(), 1) << "once, after the identity check";
    EXPECT_TRUE(
        QString::fromUtf8(ReadFile(ConfigPath())).contains("<ComPort>" + SimPort() + "</ComPort>"));

    // A rejected dialog must leave the saved port and the write count as they were.
    Dialogs.DialogScripts.push_back([](QDialog &) { return int(QDialog::Rejected); });
    w.SetupPage().SettingsTab().lbListSerialPortClick();
    Settle();
    EXPECT_EQ(w.Settings().Writes(), 1) << "Cancel changes nothing";
}

// A fetch asked for without a ZYRN (its button is off then; a shortcut may still ask) tells the
// one reason in one message.
TEST_F(DeviceCommands, PortProblemsAreReported) {
    StartSim();
    TfMain &w = StartWith(QString());
    // The fetch button is off without a port, so the fetch is started through its handler
    // directly, as a shortcut would.
    EXPECT_FALSE(Button("bFetchSession")->isEnabled());
    w.Commands().bFetchSessionClick();
    Settle();
    EXPECT_EQ(Dialogs.Messages,
              QStringList{"Serial Device is not selected.\nGoto the Setup page and select the "
                          "ZYRN serial port."});

    // Clear empties the recorded messages, so the next check sees only the message about the
    // missing port.
    Dialogs.Clear();
    // A port name that matches no listed device: the message names it, and the link stays
    // unconnected.
    AnswerPortDialog("/dev/ttyZYRN-missing");
    w.SetupPage().SettingsTab().lbListSerialPortClick();
    Settle();
    ASSERT_FALSE(Dialogs.Messages.isEmpty());
    EXPECT_EQ(Dialogs.Messages[0],
              "No Serial Devices match /dev/ttyZYRN-missing\nGo to Setup and select an new port.");
    EXPECT_FALSE(w.Link().Connected());
}

TEST_F(DeviceCommands, TheOtherDeviceIsRefusedAndThePortClosed) {
    // The simulator answers the identity as another device. The refusal closes the port, leaves
    // ComPort empty and writes no configuration; the status line explains why the port stays
    // unset.
    StartSim({"--identity", "hxrt"});
    TfMain &w = StartWith(QString());
    AnswerPortDialog(SimPort());
    w.SetupPage().SettingsTab().lbListSerialPortClick();
    Settle();
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(
        "SERIAL PORT ERROR:\nLooks like you are connected to the HXRT"));
    EXPECT_FALSE(w.Link().Connected());
    EXPECT_EQ(w.Settings().Writes(), 0) << "a port that is not a ZYRN's is not saved";
    EXPECT_TRUE(w.Settings().ComPort().isEmpty());
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(),
              "No ZYRN on " + SimPort() + ": the chosen port stays unset");
}

TEST_F(DeviceCommands, AFetchWhoseDeviceGoesAwayIsNoBackupAndClearsTheIdentity) {
    // The simulator hangs up after sending three presets. The totals are 8 presets, 20 patterns,
    // 20 rhythms and 5 chord sequences, which make 53 elements, so the status line reads 3 of 53.
    StartSim({"--hang-up-after-presets", "3"});
    TfMain &w = StartWith(SimPort(), "  <AutoSave>Yes</AutoSave>\n");
    ASSERT_EQ(Control<QLabel>("lZYRNver")->text(), "ZYRN ver 1.0.3");
    // Copied before the fetch, so the partly received fourth preset can be checked against what it
    // held.
    const TSession before = w.Workspace().DeviceSession();
    Button("bFetchSession")->click();
    Settle();
    ASSERT_EQ(Dialogs.Messages.size(), 1) << Dialogs.Messages.join("|").toStdString();
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(
        "The connection to the ZYRN was lost.\nPresets: 3 of 8 received\n"));
    EXPECT_TRUE(Dialogs.Log.filter("SaveFile:").isEmpty()) << "nothing is saved";
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(),
              "The connection to the ZYRN was lost: 3 of 53 elements received");
    EXPECT_EQ(Control<QLabel>("lBackupZYRNFileName")->text(),
              " ZYRN Session not fetched whole, file not saved. ");
    // After the loss the identity labels return to their placeholder texts, and with Auto Save on
    // no save dialog is opened.
    EXPECT_EQ(Control<QLabel>("lZYRNver")->text(), "ZYRN Version");
    EXPECT_EQ(Control<QLabel>("lZYRNSerial")->text(), "ZYRN Serial");
    EXPECT_FALSE(w.Link().Connected());
    // The fourth preset broke off after three lines: it keeps all of its own.
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(w.Workspace().DeviceSession().Presets[3].Lines[k].Text,
                  before.Presets[3].Lines[k].Text);
}

TEST_F(DeviceCommands, ARefusedChordSequenceStoreRunSaysSoAndWhereItsLogIs) {
    // The status line and the single message both name ERROR.LOG in the data folder, and the file
    // must exist after the run.
    StartSim({"--refuse-chord-store"});
    TfMain &w = StartWith(SimPort());
    ASSERT_TRUE(w.Link().Connected());
    Button("bStoreSequences")->click();
    Settle();
    const QString log = DataFolder() + "ERROR.LOG";
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(),
              "Sequences not stored whole in the ZYRN: 1 error (Sequence 1); the error list is "
              "in " +
                  log);
    ASSERT_EQ(Dialogs.Messages.size(), 1) << Dialogs.Messages.join("|").toStdString();
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(
        "1 Errors have occured.\nPlease check the error list in the data folder:\n"));
    // section('\n', 2) keeps the message from its third line on, and removing the line breaks
    // joins it, so the path is compared whole even if it was split across lines.
    EXPECT_EQ(Dialogs.Messages[0].section('\n', 2).remove('\n'), log);
}

TEST_F(DeviceCommands, ADeviceThatGoesAwayBetweenCommandsIsNoticedAndItsIdentityCleared) {
    StartSim();
    TfMain &w = StartWith(SimPort());
    ASSERT_TRUE(w.Link().Connected());
    ASSERT_EQ(Control<QLabel>("lZYRNver")->text(), "ZYRN ver 1.0.3");
    // Kill ends the simulator between commands, so no command is running when the port goes away.
    ASSERT_TRUE(Sim->Kill());
    QElapsedTimer waited;
    waited.start();
    // Events are processed for at most 20 seconds, 50 ms at a time, until the link reports the
    // loss. The checks below then run after the link has noticed it, not before.
    while (w.Link().Connected() && waited.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(w.Link().Connected());
    EXPECT_EQ(Control<QLabel>("lZYRNver")->text(), "ZYRN Version");
    EXPECT_EQ(Control<QLabel>("lZYRNSerial")->text(), "ZYRN Serial");
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "The connection to the ZYRN was lost");
}

TEST_F(DeviceCommands, CommandsThatCanNotRunSayWhyInTheStatusLine) {
    TfMain &w = StartWith(QString());
    ASSERT_FALSE(w.Link().Connected());
    // Each command puts its own subject before this shared reason.
    const QString why = ": the ZYRN is not connected. Go to Setup and select the ZYRN Port.";
    w.Commands().bSendZYRNSessionClick();
    Settle();
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "The session can not be sent" + why);
    w.Commands().bStorePresetsClick();
    Settle();
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "The presets can not be sent" + why);
    w.Commands().bStoreClick(TElementKind::ChordSeq);
    Settle();
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "The sequences can not be sent" + why);
    // Across the three commands only one message dialog is shown; the rest is reported in the
    // status line alone.
    EXPECT_EQ(Dialogs.Messages, QStringList{"Error: The serial port is not connected."});
}

TEST_F(DeviceCommands, FetchWithoutAutoSaveShowsTheNotSavedText) {
    // On the device, pattern 23's first step is 11 against 1 in the factory session, which makes
    // the received session recognisable.
    TSession custom;
    custom.Patterns[2].Steps[0] = 11;
    custom.Patterns[2].BuildValString();
    const QString source = Documents.path() + "/device.ses";
    WriteFileAtomically(source, SessionDocument(custom, {}, {}, QDateTime::currentDateTime()));
    StartSim({"--session", source});
    TfMain &w = StartWith(SimPort());
    Button("bFetchSession")->click();
    Settle();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[2].Steps[0], 11);
    EXPECT_EQ(Control<QLabel>("lBackupZYRNFileName")->text(),
              " ZYRN Session fetched, but file not saved. Auto Save is OFF. ");
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "Session Received.");
    // The slot keeps its default name "Pattern 23": a fetched session brings no names (the
    // comparison summary elsewhere says the ZYRN keeps none).
    EXPECT_EQ(Control<QLineEdit>("lePat03")->text(), "Pattern 23");
}

TEST_F(DeviceCommands, FetchWithAutoSaveAsksForAFileAndWritesIt) {
    StartSim();
    TfMain &w = StartWith(SimPort(), "  <AutoSave>Yes</AutoSave>\n");
    const QString file = DataFolder() + "Sessions/Backup.ses";
    // Answers the save dialog that Auto Save opens. Exactly one such dialog is logged, and the
    // file written becomes the session file and records the device's version.
    Dialogs.AnswerText(file);
    Button("bFetchSession")->click();
    Settle();
    EXPECT_EQ(Dialogs.Log.filter("SaveFile:").size(), 1);
    EXPECT_EQ(CheckXMLFile(file), 0);
    EXPECT_EQ(w.Workspace().SessionFileName(), file);
    EXPECT_TRUE(QString::fromUtf8(ReadFile(file)).contains("<Version>ZYRN ver 1.0.3</Version>"));
}

TEST_F(DeviceCommands, ShiftStoreOfPatternsOnlyFillsTheBuffer) {
    StartSim();
    TfMain &w = StartWith(SimPort());
    // A Shift press sent to the window switches the store button to sending to the buffer, as its
    // new text says. The release goes through the same path with ShiftModifier set.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&w, &shift);
    ASSERT_EQ(Control<QAbstractButton>("bStorePatterns")->text(), "Send Pattns to Buf");
    Button("bStorePatterns")->click();
    Settle();
    // With Shift held, 20 pattern lines go out with no store command. After the release the same
    // click stores all 20.
    EXPECT_EQ(SentLines("<Patt").size(), 20);
    EXPECT_TRUE(SentLines("<STRPatt").isEmpty());

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(&w, &release);
    Button("bStorePatterns")->click();
    Settle();
    EXPECT_EQ(SentLines("<STRPatt").size(), 20);
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "Saving to ZYRN complete for Patterns");
}

TEST_F(DeviceCommands, WholeSessionSendFromTheBackupPageStoresEverything) {
    StartSim();
    TfMain &w = StartWith(SimPort());
    // A session file read makes the send buttons usable.
    TSession custom;
    // Rhythm 6's fourth beat and preset 8's PAD position differ from the factory session; the beat
    // is checked in the flash at the end.
    custom.Rhythms[5].Beats[3] = 99;
    custom.Presets[7].Pad.Position = 33;
    custom.BuildSessionStrings();
    const QString file = WriteSessionFile(custom, "ToSend.ses");
    // The Backup page's and the Edit page's send buttons are compared as a pair, so one check
    // covers both.
    const auto sendButtonsEnabled = [this] {
        return std::make_pair(Button("bSendZYRNSession")->isEnabled(),
                              Button("bEditSendZYRN")->isEnabled());
    };
    EXPECT_EQ(sendButtonsEnabled(), std::make_pair(false, false));
    w.Files().SilentFileLoad(file);
    ASSERT_EQ(sendButtonsEnabled(), std::make_pair(true, true));
    // The send alone; the snapshot and the verification have tests of their own.
    SendWithoutSnapshotOrVerify(w);

    // Both buttons go off as soon as the click starts the run and come back when it ends.
    Button("bSendZYRNSession")->click();
    // Neither page's button starts a second run while this one goes on.
    EXPECT_EQ(sendButtonsEnabled(), std::make_pair(false, false));
    Settle();
    EXPECT_EQ(sendButtonsEnabled(), std::make_pair(true, true));
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "All data sent to ZYRN");
    EXPECT_EQ(Control<QLabel>("lBackupZYRNFileName")->text(),
              " ZYRN Session sent to and saved in the ZYRN ");
    // Without the snapshot there is nothing to compare with: every element is stored.
    EXPECT_EQ(SentLines("<STR").size(), 53);

    const TSession flash = Flash();
    // The working session's strings are rebuilt before their Values are compared with what the
    // simulator holds in flash.
    w.Workspace().DeviceSession().BuildSessionStrings();
    // Each preset is compared over its 10 lines and each other element over its one line, using
    // the PRESET_NUM, PATTERN_NUM, RHYTHM_NUM and CHORDSEQ_NUM counts.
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
    // --latency slows the simulator's answers, so the run is still going when the poll cancels it.
    StartSim({"--latency", "5"});
    TfMain &w = StartWith(SimPort());
    bool cancelled = false;
    // Cancel as soon as the progress dialog reports its first element.
    QTimer poll;
    // Polled every millisecond. The first time the progress dialog reports at least one element
    // done, Cancel is pressed; cancelled keeps later ticks from pressing it again.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (w.Commands().ProgressDialog() && w.Commands().ProgressDialog()->value() >= 1 &&
            !cancelled) {
            w.Commands().ProgressDialog()->cancel();
            cancelled = true;
        }
    });
    poll.start(1);
    Button("bStoreRhythms")->click();
    Settle();
    EXPECT_TRUE(cancelled);
    // At least the element already in flight is stored, and fewer than all 20 rhythms are. The
    // stop is noted both in the status line and in the traffic log, and the progress dialog is
    // gone afterwards.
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
    // The port lister returns no ports at all, so the chosen port can match nothing.
    w.Link().SetPortLister([] { return QStringList(); });
    AnswerPortDialog(SimPort());
    w.SetupPage().SettingsTab().lbListSerialPortClick();
    Settle();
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
    // Records whether, at any tick while the progress dialog exists, the fetch button and the
    // pattern store button were both off.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (w.Commands().ProgressDialog() && !Button("bFetchSession")->isEnabled() &&
            !Button("bStorePatterns")->isEnabled())
            sawDisabled = true;
    });
    poll.start(1);
    Button("bStoreRhythms")->click();
    Settle();
    EXPECT_TRUE(sawDisabled);
    // The polling does not disturb the rhythm run: all 20 rhythms are stored, and both buttons are
    // on again afterwards.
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
    // Combines a long simulator latency with the window's default link settings. Identification
    // and the whole fetch must still succeed, and rhythm 5's third beat of 77 shows the device's
    // session arrived.
    StartSim({"--latency", "150", "--session", source});
    TfMain &w = StartWith(SimPort());
    ASSERT_TRUE(w.Link().Connected());
    EXPECT_EQ(Control<QLabel>("lZYRNver")->text(), "ZYRN ver 1.0.3");
    Button("bFetchSession")->click();
    Settle();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "Session Received.");
    EXPECT_EQ(w.Workspace().DeviceSession().Rhythms[4].Beats[2], 77);
}

TEST_F(DeviceCommands, TheReplyTimeoutSettingReachesTheLink) {
    // A window whose environment sets no reply timeout uses TLinkSettings' default.
    EXPECT_EQ(MakeWindow().Link().Settings().ReplyTimeoutMs, TLinkSettings().ReplyTimeoutMs);
    TAppEnvironment env;
    env.DocumentsFolder = DocsPath;
    env.ReplyTimeoutMs = 2500;
    // The window is rebuilt directly from an environment with a 2500 reply timeout, which the link
    // must report unchanged.
    Window = std::make_unique<TfMain>(Dialogs, env);
    EXPECT_EQ(Window->Link().Settings().ReplyTimeoutMs, 2500);
}

TEST_F(DeviceCommands, WholeSessionSendKeepsASnapshotAndIsVerified) {
    // The device starts with pattern 23 changed and the window sends the factory session, so that
    // pattern is the single difference the snapshot can reveal.
    const QString previous = CustomSessionFile();
    StartSim({"--session", previous, "--command-log", CommandLog()});
    TfMain &w = StartWith(SimPort());
    LoadFactorySession(w);

    Button("bSendZYRNSession")->click();
    Settle();

    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    EXPECT_EQ(Dialogs.ModalCount, 0) << "no window when everything is verified";
    // Only the pattern the ZYRN holds otherwise is sent and stored; only the patterns are read
    // back (the rest was equal in the snapshot a moment before).
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(),
              "1 of 53 sent; 52 already in the ZYRN; verified 20 of 20 read back");
    EXPECT_EQ(Commands().filter(QRegularExpression("^<STR")), QStringList{"<STRPatt23>"});
    // As the comments of AFailedSnapshotAsksAndNoSendsNothing and
    // ASendCutByAnUnplugGoesOnOnceTheZyrnIsBack spell out, "<a>" asks for the presets, "<b>" for
    // the patterns, and the snapshot takes four commands, <a> to <d>. The single trailing <b> is
    // the read-back of the patterns, the only kind that was sent.
    EXPECT_EQ(Commands().filter(QRegularExpression("^<[a-d]>$")),
              (QStringList{"<a>", "<b>", "<c>", "<d>", "<b>"}));
    EXPECT_EQ(Control<QLabel>("lBackupZYRNFileName")->text(),
              " ZYRN Session sent to and saved in the ZYRN ");
    EXPECT_TRUE(w.Link().TrafficLog().Text().endsWith("Verified: 20 of 20"));
    const QStringList snapshots = ListSnapshots(SnapshotFolder());
    ASSERT_EQ(snapshots.size(), 1);
    // The one snapshot written equals the file the simulator started from, including step 11 of
    // pattern 23: it holds what the ZYRN had before the send overwrote it.
    TSession snapshot, before;
    ASSERT_TRUE(ReadXMLToMemo(snapshots[0], snapshot).Ok());
    ASSERT_TRUE(ReadXMLToMemo(previous, before).Ok());
    EXPECT_TRUE(CompareSessions(snapshot, before, false).Equal());
    EXPECT_EQ(snapshot.Patterns[2].Steps[0], 11);
}

// A send cut by an unplug is offered again once the ZYRN is back and identified: going on sends
// only what had not been stored, and the ZYRN ends up verified equal to the session.
TEST_F(DeviceCommands, ASendCutByAnUnplugGoesOnOnceTheZyrnIsBack) {
    const QString unplugged = Documents.path() + "/unplugged.ses";
    // The identity takes two commands, the snapshot four, presets 1 and 2 eleven each: the
    // ZYRN goes away after preset 3's second line.
    StartSim({"--hang-up-after", "30", "--save-on-exit", unplugged});
    TfMain &w = StartWith(SimPort());
    const TSession session = UnlikeFactorySession();
    w.Files().SilentFileLoad(WriteSessionFile(session, "Unlike.ses"));
    Dialogs.Clear();

    Button("bSendZYRNSession")->click();
    Settle();

    // The first run ends with one message naming the preset in flight and asks nothing, since the
    // ZYRN is gone.
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].contains("lost while Preset 3 was sent"))
        << Dialogs.Messages[0].toStdString();
    EXPECT_TRUE(Dialogs.Questions.isEmpty()) << "nothing is offered while the ZYRN is away";
    // The old simulator must have exited, and so written its save file, before the new one starts
    // from that file.
    ASSERT_TRUE(Sim->WaitForExit());
    Sim.reset();
    StartSim({"--session", unplugged, "--command-log", CommandLog()});
    Dialogs.Clear();
    // The "Go on sending?" question is answered Yes in advance; it is asked only after the
    // reconnect has identified the ZYRN.
    Dialogs.AnswerQuestion(true);

    w.Commands().TryNewComPort();
    Settle();

    ASSERT_EQ(Dialogs.Questions.size(), 1);
    EXPECT_TRUE(Dialogs.Questions[0].startsWith("Go on sending?|The connection to the ZYRN was "
                                                "lost while the session was sent (at Preset 3)."))
        << Dialogs.Questions[0].toStdString();
    const QStringList stores = Commands().filter(QRegularExpression("^<STR"));
    // 53 elements minus presets 1 and 2, which were stored before the unplug, leave 51 stores. All
    // 53 elements then read back equal to the session.
    EXPECT_EQ(stores.size(), 51);
    EXPECT_FALSE(stores.contains("<STRPre1>"));
    EXPECT_FALSE(stores.contains("<STRPre2>"));
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(),
              "51 of 53 sent; 2 already in the ZYRN; verified 53 of 53");
    EXPECT_EQ(LineTexts(Flash()), LineTexts(session));
    // Offered once: a later identification asks nothing.
    w.Commands().TryNewComPort();
    Settle();
    EXPECT_EQ(Dialogs.Questions.size(), 1);
}

TEST_F(DeviceCommands, VerificationDifferencesAreListedInAWindow) {
    StartSim({"--refuse-chord-store"});
    TfMain &w = StartWith(SimPort());
    TSession custom;
    // Every chord sequence gets a first key of 1 + Index, giving 1 to 5, so all five differ from
    // the factory session and are sent.
    for (TChordSeq &c : custom.ChordSeqs) {
        c.Sections[0].Changes[0].Key = 1 + c.Index;
        c.BuildValString();
    }
    w.Files().SilentFileLoad(WriteSessionFile(custom, "Chords.ses"));
    Dialogs.Clear();
    // The verification window goes through the dialog scripts, so its recorder is queued before
    // the click.
    RecordComparison();

    Button("bSendZYRNSession")->click();
    Settle();

    // The run's own failure stays in the status line beside the verification's count.
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(),
              "Session not stored whole in the ZYRN: 1 error (Sequence 1); the error list is "
              "in " +
                  DataFolder() +
                  "ERROR.LOG. 5 of 53 sent; 48 already in the ZYRN; verified 0 of 5 read back");
    EXPECT_EQ(ComparisonTitle, "Verification after sending");
    EXPECT_EQ(ComparisonSummary, "Verified: 0 of 5: the ZYRN does not hold everything as sent.");
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(ComparisonLines.contains(
            QStringLiteral("Sequence %1: the ZYRN holds something else").arg(n)))
            << ComparisonLines.join("\n").toStdString();
    EXPECT_TRUE(ComparisonLines.contains("  section A, change 1, key: sent 1, ZYRN 12"));
    // Only the kind that was sent is read back, so no pattern appears in the list.
    EXPECT_EQ(ComparisonLines.filter("Pattern").size(), 0);
}

TEST_F(DeviceCommands, AFailedSnapshotAsksAndNoSendsNothing) {
    // The identity at start-up takes two commands, the presets one; then silence.
    StartSim({"--silent-after", "3", "--command-log", CommandLog()});
    TfMain &w = StartWith(SimPort());
    LoadFactorySession(w);
    Dialogs.Clear();
    // The snapshot question is answered No in advance.
    Dialogs.AnswerQuestion(false);

    Button("bSendZYRNSession")->click();
    Settle();

    ASSERT_EQ(Dialogs.Questions.size(), 1);
    EXPECT_EQ(Dialogs.Questions[0],
              "Snapshot failed|The ZYRN's session could not be read: the ZYRN did not answer the "
              "request for its patterns.\n\nNothing has been sent: the snapshot keeps what the "
              "ZYRN holds before a send overwrites it.\nSend the session anyway, without a "
              "snapshot?");
    // The log holds the two identity commands, the presets request and the unanswered patterns
    // request, and no write.
    EXPECT_EQ(Commands(), (QStringList{"a", "<n>", "<a>", "<b>"})) << "nothing was written";
    EXPECT_EQ(Control<QLabel>("lBackupZYRNFileName")->text(), " ZYRN Session not sent. ");
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "Nothing sent: there is no snapshot");
    EXPECT_TRUE(ListSnapshots(SnapshotFolder()).isEmpty());
}

TEST_F(DeviceCommands, AFailedSnapshotAnsweredYesSendsAnyway) {
    // The simulator leaves one pattern out of its answer, so the snapshot is incomplete and the
    // question names Pattern 40.
    StartSim({"--omit", "patterns:1"});
    TfMain &w = StartWith(SimPort());
    LoadFactorySession(w);
    // Verification is switched off, so the run after Yes is only a send.
    TRestoreSettings noVerify;
    noVerify.Verify = false;
    w.Settings().SetRestore(noVerify);
    Dialogs.Clear();
    Dialogs.AnswerQuestion(true);

    Button("bSendZYRNSession")->click();
    Settle();

    ASSERT_EQ(Dialogs.Questions.size(), 1);
    EXPECT_TRUE(Dialogs.Questions[0].contains("the ZYRN did not send Pattern 40."));
    // All 5 sequences are stored, which shows the send went on after Yes. No snapshot file is kept
    // from the incomplete read.
    EXPECT_EQ(SentLines("<STRCSeq").size(), 5);
    EXPECT_EQ(Control<QLabel>("lBackupZYRNFileName")->text(),
              " ZYRN Session sent to and saved in the ZYRN ");
    EXPECT_TRUE(ListSnapshots(SnapshotFolder()).isEmpty());
}

TEST_F(DeviceCommands, CompareWithZyrnShowsTheWorkingSessionAgainstTheDevice) {
    StartSim({"--session", CustomSessionFile()});
    TfMain &w = StartWith(SimPort());
    // A renamed preset in the working session does not count as a difference, since names are not
    // compared against the ZYRN.
    w.Workspace().DeviceSession().Presets[0].Name = "Renamed, not counted";

    Button("bCompareZYRN")->click();
    Settle();

    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    ASSERT_TRUE(ReadOpenComparison()) << "in a window beside the main window";
    EXPECT_EQ(ComparisonTitle, "Compare with ZYRN");
    EXPECT_EQ(ComparisonSummary, "53 elements: 52 equal, 1 different (the working session against "
                                 "the ZYRN; names not compared: the ZYRN keeps none)");
    EXPECT_EQ(ComparisonLines,
              (QStringList{"Pattern 23: different", "  step 1: session 1, ZYRN 11"}));
    // The status line repeats the count of differing elements; the comparison itself stays open
    // beside the window.
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(),
              "Compare: the ZYRN holds something else in 1 of 53 elements");
    // The working session is left as it was.
    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[2].Steps[0], 1);
}

TEST_F(DeviceCommands, SnapshotAndVerificationSettingsLiveInTheQtSettings) {
    TfMain &w = StartWith(QString());
    // The five Setup controls for the snapshot, the changed-only send, the verification and the
    // two snapshot limits; all must exist before anything is checked.
    auto *snapshot = Control<QCheckBox>("cbSnapshotBeforeSend");
    auto *changedOnly = Control<QCheckBox>("cbSendChangedOnly");
    auto *verify = Control<QCheckBox>("cbVerifyAfterSend");
    auto *count = Control<QSpinBox>("seSnapshotKeepCount");
    auto *size = Control<QSpinBox>("seSnapshotKeepMB");
    ASSERT_TRUE(snapshot && changedOnly && verify && count && size);
    EXPECT_TRUE(snapshot->isChecked());
    EXPECT_TRUE(changedOnly->isChecked());
    EXPECT_TRUE(changedOnly->isEnabled());
    EXPECT_TRUE(verify->isChecked());
    EXPECT_EQ(count->value(), 50);
    EXPECT_EQ(size->value(), 20);
    // Config.xml's bytes before any change, kept to show that none of these settings is written
    // into it.
    const QByteArray config = ReadFile(ConfigPath());

    changedOnly->setChecked(false);
    EXPECT_FALSE(w.Settings().Restore().ChangedOnly);
    changedOnly->setChecked(true);
    // Turning the snapshot off disables the changed-only box but keeps it checked, and
    // SendsChangedOnly then reports false.
    snapshot->setChecked(false);
    EXPECT_FALSE(changedOnly->isEnabled()) << "without the snapshot every element is sent";
    EXPECT_TRUE(changedOnly->isChecked()) << "the choice is kept for the snapshot's return";
    EXPECT_FALSE(w.Settings().Restore().SendsChangedOnly());
    count->setValue(7);
    // A value of 0 in the KeepMB box reads back as KeepBytes 0.
    size->setValue(0);
    EXPECT_FALSE(w.Settings().Restore().Snapshot);
    EXPECT_EQ(w.Settings().Restore().Limits.KeepCount, 7);
    EXPECT_EQ(w.Settings().Restore().Limits.KeepBytes, 0);
    EXPECT_EQ(ReadFile(ConfigPath()), config) << "Config.xml keeps its fixed layout";

    // A new window reads them back.
    Window.reset();
    // A new window reads the stored values back: snapshot off, changed-only disabled, limits 7 and
    // 0.
    TfMain &again = MakeWindow();
    EXPECT_FALSE(Control<QCheckBox>("cbSnapshotBeforeSend")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("cbSendChangedOnly")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>("cbVerifyAfterSend")->isChecked());
    EXPECT_EQ(Control<QSpinBox>("seSnapshotKeepCount")->value(), 7);
    EXPECT_EQ(Control<QSpinBox>("seSnapshotKeepMB")->value(), 0);
    // With the snapshot back, so is the choice.
    Control<QCheckBox>("cbSnapshotBeforeSend")->setChecked(true);
    EXPECT_TRUE(Control<QCheckBox>("cbSendChangedOnly")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>("cbSendChangedOnly")->isChecked());
    EXPECT_TRUE(again.Settings().Restore().SendsChangedOnly());
}

// With Auto Save on, a fetch the device did not send whole is shown, but it is no backup: no
// file is written and nothing asks for one.
TEST_F(DeviceCommands, AnIncompleteFetchWithAutoSaveWritesNoFileAndAsksNothing) {
    // The simulator sends only 4 of its 8 presets, so 49 of the 53 elements arrive.
    StartSim({"--omit", "presets:4"});
    TfMain &w = StartWith(SimPort(), "  <AutoSave>Yes</AutoSave>\n");
    const QStringList before = QDir(DataFolder() + "Sessions").entryList(QDir::Files);
    // If a save dialog were opened it would be answered with this file. The empty SaveFile log and
    // the unchanged folder listing show that none was opened.
    Dialogs.AnswerText(DataFolder() + "Sessions/Backup.ses"); // would be taken if asked

    Button("bFetchSession")->click();
    Settle();

    ASSERT_EQ(Dialogs.Messages.size(), 1) << Dialogs.Messages.join("|").toStdString();
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(
        "The ZYRN did not send the whole session:\nPresets: 4 of 8 received"));
    EXPECT_TRUE(Dialogs.Log.filter("SaveFile:").isEmpty()) << Dialogs.Log.join('\n').toStdString();
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
    EXPECT_EQ(QDir(DataFolder() + "Sessions").entryList(QDir::Files), before);
    EXPECT_EQ(Control<QLabel>("lBackupZYRNFileName")->text(),
              " ZYRN Session not fetched whole, file not saved. ");
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(),
              "Session not received whole: 49 of 53 elements received");
    // The received session is shown and counted as fetched but not saved.
    EXPECT_TRUE(w.Workspace().FetchedUnsaved());
}

// "Break when a "Send" error occurs" ends the run of the kind that failed; the whole-session
// send goes on with the rhythms and chord sequences, which the device then holds.
TEST_F(DeviceCommands, ABreakOnASendErrorEndsOnlyItsKindsRun) {
    // The simulator refuses each line starting "<Patt23-". With BreakOnSendError set, the pattern
    // run stops there while the other kinds go on.
    StartSim({"--refuse", "<Patt23-"});
    TfMain &w = StartWith(SimPort(), "  <BreakOnSendError>Yes</BreakOnSendError>\n"
                                     "  <ErrNote>No</ErrNote>\n");
    // Every rhythm, chord sequence and pattern gets a first value derived from its Index. Each
    // then differs from the flash before the send, so a stored element can be told from one that
    // was not stored.
    TSession custom;
    for (TRhythm &r : custom.Rhythms) {
        r.Beats[0] = 100 + r.Index;
        r.BuildValString();
    }
    for (TChordSeq &c : custom.ChordSeqs) {
        c.Sections[0].Changes[0].Key = 1 + c.Index;
        c.BuildValString();
    }
    for (TPattern &p : custom.Patterns) {
        p.Steps[0] = 3 + p.Index;
        p.BuildValString();
    }
    w.Files().SilentFileLoad(WriteSessionFile(custom, "Custom.ses"));
    SendWithoutSnapshotOrVerify(w);
    Dialogs.Clear();

    Button("bSendZYRNSession")->click();
    Settle();

    ASSERT_EQ(Dialogs.Messages.size(), 1) << Dialogs.Messages.join("|").toStdString();
    EXPECT_TRUE(Dialogs.Messages[0].startsWith("ERROR: Pattern23 returned ERR 3 times"));
    const TSession flash = Flash();
    const TSession &sent = w.Workspace().DeviceSession();
    // Patterns 21 and 22 (indexes 0 and 1) were stored before the refusal; 23 was refused, and 24
    // was never sent.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(flash.Patterns[i].Line.Text, sent.Patterns[i].Line.Text) << i;
    EXPECT_NE(flash.Patterns[2].Line.Text, sent.Patterns[2].Line.Text);
    EXPECT_NE(flash.Patterns[3].Line.Text, sent.Patterns[3].Line.Text) << "the run ended at 23";
    for (int i = 0; i < RHYTHM_NUM; ++i)
        EXPECT_EQ(flash.Rhythms[i].Line.Text, sent.Rhythms[i].Line.Text) << i;
    for (int i = 0; i < CHORDSEQ_NUM; ++i)
        EXPECT_EQ(flash.ChordSeqs[i].Line.Text, sent.ChordSeqs[i].Line.Text) << i;
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(),
              "Session not stored whole in the ZYRN: 1 error (Pattern 23); see the serial monitor");
    EXPECT_EQ(Control<QLabel>("lBackupZYRNFileName")->text(),
              " ZYRN Session not stored whole in the ZYRN: see the status line. ");
}

// "Store All Patterns" without a connection: the status line says why and the message of the
// store buttons is shown; nothing is left that blocks the window.
TEST_F(DeviceCommands, StoreAllPatternsWithoutAConnectionLeavesNoDialog) {
    TfMain &w = StartWith(QString());
    w.show();
    ASSERT_FALSE(w.Link().Connected());
    // Without a connection the store button is off, and its tooltip ends with the absence text
    // that Commands provides.
    EXPECT_FALSE(Button("bStorePatterns")->isEnabled()) << "off, and its tooltip says why";
    EXPECT_TRUE(Button("bStorePatterns")->toolTip().endsWith(w.Commands().DeviceAbsence()));
    w.Commands().bStoreClick(TElementKind::Pattern); // as a shortcut may ask for it
    Settle();
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(),
              "The patterns can not be sent: the ZYRN is not connected. Go to Setup and select "
              "the ZYRN Port.");
    EXPECT_EQ(Dialogs.Messages, QStringList{"Error: The serial port is not connected."});
    // After the refusal no progress dialog and no modal widget remain, and the commands are not
    // busy.
    EXPECT_EQ(w.Commands().ProgressDialog(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(w.findChildren<QProgressDialog *>().size(), 0);
    EXPECT_FALSE(w.Commands().Busy());
}

// A long send does not hold up the window: it keeps painting, and its progress dialog, inside
// the window and modal to it, counts the send's elements.
TEST_F(DeviceCommands, TheWindowPaintsWhileALongSendRuns) {
    // The simulator's latency keeps the link busy long enough to count paint events and to read
    // the progress dialog.
    StartSim({"--latency", "20"});
    TfMain &w = StartWith(SimPort());
    LoadFactorySession(w);
    SendWithoutSnapshotOrVerify(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // Counts the paint events the window's widgets get while the link is busy.
    class TPaintCounter : public QObject {
    public:
        TPaintCounter(TfMain &window) : Window(window) {}
        // Counts paint events of widgets inside the main window, and only while the link is busy.
        // Returning false lets every event go on to its widget.
        bool eventFilter(QObject *watched, QEvent *e) override {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (e->type() == QEvent::Paint && widget && widget->window() == &Window &&
                Window.Link().Busy())
                ++Painted;
            return false;
        }
        TfMain &Window;
        int Painted = 0;
    } counter(w);
    // Installed on the application so it sees the events of all widgets. It is removed after the
    // send, before the counter leaves scope.
    qApp->installEventFilter(&counter);
    int largestTotal = 0;
    QWidget *dialogParent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QTimer poll;
    // Every 5 ms while a progress dialog exists, this keeps the largest maximum seen along with
    // the dialog's parent and modality. It also asks the status label to repaint, so there is
    // something to paint while the send runs.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QProgressDialog *dialog = w.Commands().ProgressDialog()) {
            largestTotal = std::max(largestTotal, dialog->maximum());
            dialogParent = dialog->parentWidget();
            modality = dialog->windowModality();
            Control<QLabel>("lInfo2")->update();
        }
    });
    poll.start(5);

    Button("bSendZYRNSession")->click();
    // The click returns while the link is still busy, so the send goes on under the event loop.
    EXPECT_TRUE(w.Link().Busy()) << "the click returns while the send goes on";
    Settle();
    qApp->removeEventFilter(&counter);

    EXPECT_GT(counter.Painted, 0);
    EXPECT_EQ(dialogParent, &w);
    EXPECT_EQ(modality, Qt::WindowModal);
    // The progress total is the send's 53 elements.
    EXPECT_EQ(largestTotal, 53) << "the send's own count";
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "All data sent to ZYRN");
}

// A device that goes away while it is asked who it is: the connection was lost; it is not
// called another device, and the port it was on is not saved.
TEST_F(DeviceCommands, ADeviceThatLeavesWhileItIsIdentifiedIsALostConnection) {
    StartSim({"--hang-up-after", "1"}); // answers "a", then goes away
    TfMain &w = StartWith(QString());
    AnswerPortDialog(SimPort());
    w.SetupPage().SettingsTab().lbListSerialPortClick();
    Settle();
    // No message is shown: the loss is reported in the status line only, not as another device.
    // The port stays unsaved, with no configuration write.
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    EXPECT_FALSE(w.Link().Connected());
    EXPECT_EQ(Control<QLabel>("lInfo2")->text(), "The connection to the ZYRN was lost");
    EXPECT_EQ(Control<QLabel>("lZYRNver")->text(), "ZYRN Version");
    EXPECT_EQ(w.Settings().Writes(), 0);
    EXPECT_TRUE(w.Settings().ComPort().isEmpty());
}
