// Identity, fetch, store runs and connection on a scripted transport.

#include "FakeLinkFixture.h"
#include "FileContent.h"
#include "GroupOwnedFile.h"
#include "Session.h"

#include <QFile>
#include <cerrno>

namespace {

// Every text, the last one included, gets "\r\n" after it, so each reply consists of closed lines.
// The OpenTailTest cases build their unclosed tails by hand instead.
QByteArray Lines(const QStringList &lines) {
    QByteArray out;
    for (const QString &l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

} // namespace

TEST_F(FakeLinkTest, VersionWithoutVersionLineKeepsTheOldOneAndReadsTheSerial) {
    // SetIdentity stores "old" first, so the test can check that a reply without a version line
    // leaves it unchanged.
    Open();
    Link->SetIdentity(QStringLiteral("old"), QString());
    Fake->QueueReply(Lines({"ZYRN booting", "ready"}));
    // This 16-character reply keeps its ">" in the stored serial. The 26-character "<SN Number:
    // ZYRN-00012345>" used elsewhere yields the serial without it.
    Fake->QueueReply(Lines({"<SN Number: ABC>"})); // shorter than 25 characters
    EXPECT_EQ(Version(), TIdentity::Zyrn);
    EXPECT_EQ(Link->DeviceVersion(), QStringLiteral("old"));
    EXPECT_EQ(Link->DeviceSerial(), QStringLiteral("The ZYRN serial# = ABC>"));
    EXPECT_EQ(Host.SerialLabel, Link->DeviceSerial());
    // The version request is "a" and the serial request is "<n>", in that order.
    EXPECT_EQ(Written(), (QStringList{"a", "<n>"}));
    // Only the version reply's lines reach the traffic log, not the serial reply.
    EXPECT_EQ(Link->TrafficLog().Lines(), (QStringList{"ZYRN booting", "ready"}));
}

namespace {

// The identity replies of a ZYRN that ends a reply without "\r" or "\n" after its last text.
struct TOpenTailCase {
    // Returned as the generated test name, and printed by PrintTo when a case fails.
    const char *Name;
    QByteArray VersionReply; // to "a"
    QByteArray SerialReply;  // to "<n>"
};

void PrintTo(const TOpenTailCase &c, std::ostream *os) {
    *os << c.Name;
}

class OpenTailTest : public FakeLinkTest, public ::testing::WithParamInterface<TOpenTailCase> {};

} // namespace

TEST_P(OpenTailTest, TheLastTextOfAReplyCountsWithoutItsLineEnd) {
    const TOpenTailCase &c = GetParam();
    // The test never calls Open. Identify connects by itself, as the Connected check below
    // confirms.
    Fake->QueueReply(c.VersionReply);
    Fake->QueueReply(c.SerialReply);

    // On failure, prints every box shown, joined by "|", to show which step refused.
    EXPECT_TRUE(Identify()) << Dialogs.Messages.join('|').toStdString();

    EXPECT_TRUE(Link->Connected());
    // The version is kept as the whole text, trailing "b" included, even when no line end follows
    // it.
    EXPECT_EQ(Link->DeviceVersion(), QStringLiteral("ZYRN ver 1.0.3b"));
    EXPECT_EQ(Link->DeviceSerial(), QStringLiteral("The ZYRN serial# = ZYRN-00012345"));
    EXPECT_EQ(Written(), (QStringList{"a", "<n>"}));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, OpenTailTest,
    ::testing::Values(TOpenTailCase{"VersionAlone", "ZYRN ver 1.0.3b",
                                    "<SN Number: ZYRN-00012345>\r\n"},
                      TOpenTailCase{"VersionAfterAClosedLine", "ZYRN booting\r\nZYRN ver 1.0.3b",
                                    "<SN Number: ZYRN-00012345>\r\n"},
                      TOpenTailCase{"Serial", "ZYRN ver 1.0.3b\r\n", "<SN Number: ZYRN-00012345>"},
                      TOpenTailCase{"Both", "ZYRN ver 1.0.3b", "<SN Number: ZYRN-00012345>"}),
    [](const ::testing::TestParamInfo<TOpenTailCase> &info) {
        return std::string(info.param.Name);
    });

TEST_F(FakeLinkTest, HxrtWinsOverZyrnAndLeavesTheLogAlone) {
    Open();
    // A line written before the request shows whether the log was left alone or cleared.
    Link->TrafficLog().Append(QStringLiteral("before"));
    Fake->QueueReply(Lines({"ZYRN ver 9", "HXRT ver 2"}));
    // The reply holds both names, and HXRT decides the result even though the ZYRN line comes
    // first.
    EXPECT_EQ(Version(), TIdentity::Hxrt);
    EXPECT_EQ(Dialogs.Messages,
              QStringList{QStringLiteral("SERIAL PORT ERROR:\nLooks like you are connected to the "
                                         "HXRT on serial port /dev/ttyFAKE0\nTry selecting "
                                         "another serial port.")});
    EXPECT_EQ(Link->TrafficLog().Lines(), QStringList{"before"});
    // A mismatched device leaves the version empty.
    EXPECT_TRUE(Link->DeviceVersion().isEmpty());
}

TEST_F(FakeLinkTest, FetchStoresEveryKindAndReportsAShortDump) {
    Open();
    TSession device;
    // A non-default step in pattern index 5 shows that the fetched values land in the session, not
    // only the text.
    device.Patterns[5].Steps[0] = 7;
    device.Patterns[5].BuildValString();
    QStringList presets;
    // The preset dump gives each of the eight presets a numbered header, followed by that preset's
    // lines.
    for (int n = 1; n <= 8; ++n) {
        presets << QStringLiteral("Dump RAW Preset:%1").arg(n);
        for (const TStrLine &l : device.Presets[static_cast<std::size_t>(n - 1)].Lines)
            presets << l.Text;
    }
    QStringList patterns{"Dump Patterns:"};
    // Only indexes 0 to 16 are dumped, so pattern indexes 17 to 19 arrive missing.
    for (int i = 0; i < 17; ++i) // three patterns missing
        patterns << device.Patterns[static_cast<std::size_t>(i)].Line.Text;
    QStringList rhythms{"Dump Rhythm:"};
    for (const TRhythm &r : device.Rhythms)
        rhythms << r.Line.Text;
    QStringList chords{"Dump Chord Sequence:"};
    for (int i = 0; i < 5; ++i)
        chords << QStringLiteral("<CSeq%1-").arg(i + 1) + device.ChordSeqs[0].Line.Text.mid(7);
    // The replies are queued in request order: presets answer "<a>", patterns "<b>", rhythms "<c>"
    // and chord sequences "<d>".
    for (const QStringList *reply : {&presets, &patterns, &rhythms, &chords})
        Fake->QueueReply(Lines(*reply));

    TSession session;
    // Pattern index 19 is one of the missing ones, so its text must survive the fetch unchanged.
    session.Patterns[19].Line.Text = QStringLiteral("<Patt40-60,1>"); // kept: not sent
    const TFetchResult result = Fetch(session);
    // A short dump makes the result incomplete, but the run itself still ends as Done.
    EXPECT_FALSE(result.Complete());
    EXPECT_EQ(result.Status, TRunStatus::Done);
    EXPECT_EQ(result.ShortfallText(), QStringLiteral("Patterns: 17 of 20 received"));
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].contains(QStringLiteral("Patterns: 17 of 20 received")));
    EXPECT_EQ(Written(), (QStringList{"<a>", "<b>", "<c>", "<d>"}));
    EXPECT_EQ(
        Host.InfoHistory,
        (QStringList{"Getting Presets", "Getting Patterns", "Getting Rhythms", "Getting Sequences",
                     "Session not received whole: 50 of 53 elements received"}));
    EXPECT_EQ(session.Patterns[5].Steps[0], 7);
    EXPECT_EQ(session.Patterns[19].Line.Text, QStringLiteral("<Patt40-60,1>"));
    EXPECT_EQ(session.ChordSeqs[4].Line.Text.left(7), QStringLiteral("<CSeq5-"));
    // After the run, the traffic log holds only the last reply's lines, the chord sequence dump.
    EXPECT_EQ(Link->TrafficLog().Lines(), chords);
}

TEST_F(FakeLinkTest, PatternRunFollowsTheShiftKey) {
    Open();
    // An empty refusal list makes Accepting accept every write.
    Fake->Responder = [](const QByteArray &c) { return Accepting(c, {}); };
    TSession session;
    // Shift held: the twenty lines, no store command.
    EXPECT_TRUE(StoreMD(session, TElementKind::Pattern, false).Ok());
    QStringList lines;
    for (const TPattern &p : session.Patterns)
        lines << p.Line.Text;
    EXPECT_EQ(Written(), lines);
    // Shift released: line, store, line, store, ...
    Fake->Written.clear();
    EXPECT_TRUE(StoreMD(session, TElementKind::Pattern, true).Ok());
    QStringList both;
    for (int i = 0; i < 20; ++i)
        both << lines[i] << QStringLiteral("<STRPatt%1>").arg(i + 21);
    EXPECT_EQ(Written(), both);
    EXPECT_EQ(Host.Info, QStringLiteral("Saving to ZYRN complete for Patterns"));
}

TEST_F(FakeLinkTest, ChordRunWithShiftSendsOnlyTheCurrentSequence) {
    Open();
    Fake->Responder = [](const QByteArray &c) { return Accepting(c, {}); };
    TSession session;
    // With Shift held and current index 2, only the third sequence's line is written. There is no
    // store command and no status line.
    EXPECT_TRUE(StoreMD(session, TElementKind::ChordSeq, false, 2).Ok());
    ASSERT_EQ(Fake->Written.size(), 1);
    EXPECT_TRUE(Written()[0].startsWith(QStringLiteral("<CSeq3-")));
    EXPECT_TRUE(Host.InfoHistory.isEmpty());
}

TEST_F(FakeLinkTest, StoreRunWithoutConnectionSendsNothing) {
    TSession session;
    // All three kinds of run check the connection before writing anything, and each one reports
    // NotConnected.
    EXPECT_EQ(StoreMD(session, TElementKind::Rhythm, true).Status, TRunStatus::NotConnected);
    EXPECT_EQ(StorePresets(session, false).Status, TRunStatus::NotConnected);
    EXPECT_EQ(SendSession(session).Status, TRunStatus::NotConnected);
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << "the window says why, not the link";
    EXPECT_TRUE(Fake->Written.isEmpty());
}

TEST_F(FakeLinkTest, FailedPresetLineAbandonsOnlyThatPreset) {
    Open();
    ShowErrors = false;
    TSession session;
    // Preset 2's third line carries a value no other preset has; the device refuses it.
    session.Presets[1].Drone.Position = 5;
    session.Presets[1].BuildValString();
    const QByteArray bad = session.Presets[1].Lines[2].Text.toLatin1();
    Fake->Responder = [bad](const QByteArray &c) {
        return TFakeTransport::Now(c == bad ? "ERR\r\n" : "SUCCESS\r\n");
    };
    const TStoreResult result = StorePresets(session, false);
    EXPECT_EQ(result.Errors, 1);
    const QStringList written = Written();
    EXPECT_FALSE(written.contains(QStringLiteral("<STRPre2>")));
    EXPECT_TRUE(written.contains(QStringLiteral("<STRPre1>")));
    EXPECT_TRUE(written.contains(QStringLiteral("<STRPre3>")));
    // Preset 1: 10 lines + store; preset 2: 2 lines + 5 tries; presets 3..8: 11 each.
    EXPECT_EQ(written.size(), 11 + 2 + 5 + 6 * 11);
    // With ShowErrors off, the failure goes to the traffic log only. No box appears and no error
    // log file is created.
    EXPECT_TRUE(Link->TrafficLog().Lines().contains(QStringLiteral("ERROR: Preset 2 NOT saved ")));
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    EXPECT_FALSE(QFile::exists(Link->ErrorLogPath())); // presets never touch the error log
}

TEST_F(FakeLinkTest, CancelStopsTheRunAfterTheElementInFlight) {
    Open();
    Fake->Responder = [](const QByteArray &c) { return Accepting(c, {}); };
    TSession session;
    auto job = TStoreJob::SendSession(*Link, session, false, 0);
    TStoreJob *run = job.get();
    QStringList reports;
    // Progress arrives after each element with its count and the total of 53. Cancelling inside
    // the handler at the third report stops the run after Preset 3.
    QObject::connect(run, &TLinkJob::Progress,
                     [&reports, run](const QString &element, int done, int total) {
                         reports << QStringLiteral("%1 %2/%3").arg(element).arg(done).arg(total);
                         if (done >= 3)
                             run->Cancel();
                     });
    const TStoreResult result = Store(std::move(job));
    EXPECT_EQ(result.Status, TRunStatus::Cancelled);
    EXPECT_EQ(reports, (QStringList{"Preset 1 1/53", "Preset 2 2/53", "Preset 3 3/53"}));
    // Three presets of 10 lines plus a store command each: 33 writes, none from the fourth preset.
    EXPECT_EQ(Fake->Written.size(), 3 * 11);
    EXPECT_EQ(Host.Info, QStringLiteral("Stopped by the user after Preset 3."));
    EXPECT_TRUE(
        Link->TrafficLog().Lines().contains(QStringLiteral("Stopped by the user after Preset 3.")));
}

// A cancel that comes before the first element (between a restore's snapshot and its send)
// stores nothing at all.
TEST_F(FakeLinkTest, CancelBeforeTheFirstElementSendsNothing) {
    Open();
    Fake->Responder = [](const QByteArray &c) { return Accepting(c, {}); };
    TSession session;
    auto job = TStoreJob::SendSession(*Link, session, false, 0);
    // Cancelling before Store runs the job means nothing is written and nothing is stored, and the
    // status text differs from a mid-run stop.
    job->Cancel();
    const TStoreResult result = Store(std::move(job));
    EXPECT_EQ(result.Status, TRunStatus::Cancelled);
    EXPECT_TRUE(result.Stored.isEmpty());
    EXPECT_TRUE(Fake->Written.isEmpty());
    EXPECT_EQ(Host.Info, QStringLiteral("Stopped by the user before anything was sent."));
}

TEST_F(FakeLinkTest, ErrorLogIsOnlyAppendedTo) {
    Open();
    ShowErrors = false;
    // This path appears in the log footer as "In File : /music/live.ses".
    Link->Settings().SessionFileName = QStringLiteral("/music/live.ses");
    {
        // The block scope closes the file, so "earlier run" is written out before the run appends
        // to it.
        QFile f(Link->ErrorLogPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier run\n");
    }
    // Only writes starting with "<Rhym25-" are refused, so exactly one rhythm fails.
    Fake->Responder = [](const QByteArray &c) { return Accepting(c, {"<Rhym25-"}); };
    TSession session;
    const TStoreResult result = StoreMD(session, TElementKind::Rhythm, true);
    EXPECT_EQ(result.Errors, 1);
    const QString log = ReadText(Link->ErrorLogPath());
    // The footer is framed by two rules of 75 "=" characters.
    const QString rule(75, QLatin1Char('='));
    EXPECT_TRUE(log.startsWith(QStringLiteral("earlier run\nERROR: Rhythm25 returned ERR 3 times "
                                              "Rhythm NOT saved \nSent <Rhym25-")));
    const QStringList lines = log.split(QLatin1Char('\n'));
    // The footer's four lines are counted back from the end, finishing one element before the
    // last.
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[lines.size() - 5], rule);
    EXPECT_TRUE(
        lines[lines.size() - 4].startsWith(QStringLiteral("Rhythm Error List above. Time : ")));
    EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("In File : /music/live.ses"));
    EXPECT_EQ(lines[lines.size() - 2], rule);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(
        QStringLiteral("1 Errors have occured.\nPlease check the error list in the data folder:")));
    // After the failure lines still go out, store commands no longer.
    const QStringList written = Written();
    EXPECT_TRUE(written.contains(QStringLiteral("<STRRhym24>")));
    EXPECT_FALSE(written.contains(QStringLiteral("<STRRhym26>")));
    EXPECT_TRUE(written.last().startsWith(QStringLiteral("<Rhym40-")));
}

namespace {

struct ConnectCase {
    const char *Name;
    // An empty port models the case where no port is chosen.
    QString Port; // empty: none chosen
    QStringList Ports;
    bool OpenSucceeds;
    QStringList Messages;
    bool Connected;
    // Whether the host is asked to quit. Only NoPortsAtAll expects this.
    bool Quit;
    // How many times the fake was opened. It stays 0 when the port check fails before any open.
    int Opens;
};

class ConnectTest : public FakeLinkTest, public ::testing::WithParamInterface<ConnectCase> {};

// The same fixed lines as a failed open, followed by the fake's reason "Permission denied".
const QString FAIL_TEXT = QStringLiteral(
    "The program failed to connect to the ZYRN on /dev/ttyFAKE0\nYou might have the wrong "
    "serial port \n Check in Settings\nDo you have the ZYRN connected \n and is it powered "
    "up?\nThis error is sometimes caused by the \n ZYRN serial being locked to another "
    "process. You may need to reboot.\nPermission denied");
const QString NO_MATCH =
    QStringLiteral("No Serial Devices match /dev/ttyFAKE0\nGo to Setup and select an new port.");

} // namespace

TEST_P(ConnectTest, OpensOnlyAChosenListedPort) {
    const ConnectCase &c = GetParam();
    Link->Settings().ComPort = c.Port;
    Ports = c.Ports;
    Fake->OpenSucceeds = c.OpenSucceeds;
    // The title is set before connecting and checked afterwards, so connecting must not change it.
    Host.Title = QStringLiteral("ZYRN Librarian");
    Present(Link->Connect(MAKE_ZYRN).Notes);
    EXPECT_EQ(Dialogs.Messages, c.Messages);
    EXPECT_EQ(Link->Connected(), c.Connected);
    EXPECT_EQ(Host.QuitRequested, c.Quit);
    EXPECT_EQ(Fake->OpenCount, c.Opens);
    EXPECT_EQ(Host.Title, QStringLiteral("ZYRN Librarian"));
    // The open error is checked only when an open was actually tried and failed.
    if (!c.OpenSucceeds && c.Opens > 0) {
        EXPECT_TRUE(Link->OpenError().contains(QStringLiteral("Permission denied")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectTest,
    ::testing::Values(
        ConnectCase{"NotSelected",
                    QString(),
                    {"/dev/ttyFAKE0"},
                    true,
                    {QStringLiteral("Serial Device is not selected.\nGoto the Setup page and "
                                    "select the ZYRN serial port.")},
                    false,
                    false,
                    0},
        ConnectCase{
            "NotListed", "/dev/ttyFAKE0", {"/dev/ttyACM0"}, true, {NO_MATCH}, false, false, 0},
        ConnectCase{"NoPortsAtAll",
                    "/dev/ttyFAKE0",
                    {},
                    true,
                    {QStringLiteral("No Serial Devices found\nPlug in the ZYRN and make sure the "
                                    "serial port has been set up."),
                     NO_MATCH},
                    false,
                    true,
                    0},
        ConnectCase{
            "OpenFails", "/dev/ttyFAKE0", {"/dev/ttyFAKE0"}, false, {FAIL_TEXT}, false, false, 1},
        ConnectCase{"Opens", "/dev/ttyFAKE0", {"/dev/ttyFAKE0"}, true, {}, true, false, 1}),
    [](const ::testing::TestParamInfo<ConnectCase> &info) { return info.param.Name; });

TEST_F(FakeLinkTest, APortDeniedForLackOfGroupMembershipNamesTheGroupToJoin) {
    const QString device = Folder.filePath(QStringLiteral("ttyACM0"));
    // Returns an empty name when the file cannot be given a group this process lacks, and the test
    // is then skipped.
    const QString group = MakeForeignGroupFile(device, 0660);
    if (group.isEmpty())
        GTEST_SKIP() << "giving a file a group this process does not have needs root";
    Link->Settings().ComPort = device;
    Ports = {device};
    Fake->OpenSucceeds = false;
    // The fake's open fails with the system text for EACCES. The message must show that text on
    // its second-to-last line.
    Fake->OpenErrorText = qt_error_string(EACCES);

    Present(Link->Connect(MAKE_ZYRN).Notes);

    ASSERT_EQ(Dialogs.Messages.size(), 1);
    const QStringList lines = Dialogs.Messages.first().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(),
              QStringLiteral("The program failed to connect to the ZYRN on ") + device);
    EXPECT_EQ(lines[lines.size() - 2], qt_error_string(EACCES));
    // The last line names the group to join and ends by saying to log in again.
    EXPECT_TRUE(lines.last().startsWith(
        QStringLiteral("The port belongs to the group \"%1\": join it").arg(group)))
        << qPrintable(lines.last());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("log in again.")));
}

TEST_F(FakeLinkTest, ReconnectingChecksIdentityAndSavesTheConfiguration) {
    // "a" gets the version reply. Every other request, including "<n>", gets the serial reply.
    Fake->Responder = [](const QByteArray &c) {
        if (c == "a")
            return TFakeTransport::Now("ZYRN ver 1.0\r\n");
        return TFakeTransport::Now("<SN Number: ZYRN-00000001>\r\n");
    };
    // A start-up identification passes false here. It shows no status note and saves the
    // configuration once.
    TIdentifyJob startup(*Link, false);
    ASSERT_TRUE(RunJob(startup));
    EXPECT_TRUE(startup.Result().Found());
    EXPECT_TRUE(Host.InfoHistory.isEmpty()); // no note for the start-up connection
    EXPECT_EQ(Host.ConfigSaves, 1);
    EXPECT_EQ(Link->DeviceVersion(), QStringLiteral("ZYRN ver 1.0"));
    EXPECT_EQ(Link->DeviceSerial(), QStringLiteral("The ZYRN serial# = ZYRN-00000001"));

    // With IsReadingConfig set, reconnecting sets the "connected" status line, and the save count
    // stays at 1.
    Host.IsReadingConfig = true;
    EXPECT_TRUE(Identify());
    EXPECT_EQ(Host.Info, QStringLiteral("You are connected to /dev/ttyFAKE0"));
    EXPECT_EQ(Host.ConfigSaves, 1);
    // A count of 2 shows that the port was opened again for the reconnection.
    EXPECT_EQ(Fake->OpenCount, 2);

    // Another device: the port is closed again.
    Fake->Responder = [](const QByteArray &) { return TFakeTransport::Now("HXRT ver 2\r\n"); };
    EXPECT_FALSE(Identify());
    EXPECT_FALSE(Link->Connected());
    EXPECT_FALSE(Fake->Active());
}

TEST_F(FakeLinkTest, MonitorDumpShowsTheReplyWithoutTouchingASession) {
    Open();
    Fake->QueueReply(Lines({"Dump Patterns:", "<Patt21-1>"}));
    // AwaitResult turns MonitorRequest's callback into a returned TLinkNotes, which Present then
    // shows as the window would.
    const auto monitor = [this](int item) {
        Present(AwaitResult<TLinkNotes>([&](auto done) { Link->MonitorRequest(item, done); }));
    };
    // Item 3 sends "<b>", and its reply goes into the traffic log without touching any session.
    monitor(3);
    EXPECT_EQ(Written(), QStringList{"<b>"});
    EXPECT_EQ(Link->TrafficLog().Lines(), (QStringList{"Dump Patterns:", "<Patt21-1>"}));
    // No reply is queued, so item 4's request fails. The expected text has two spaces before "ZYRN
    // Rhythms".
    monitor(4); // no reply
    EXPECT_EQ(Dialogs.Messages, QStringList{QStringLiteral(
                                    "There has been an error trying to get the  ZYRN Rhythms")});
    // ClearDisplay empties both the traffic log and the receive buffer.
    Link->ClearDisplay();
    EXPECT_TRUE(Link->TrafficLog().Lines().isEmpty());
    EXPECT_TRUE(Link->ReceiveBuffer().isEmpty());
}

TEST_F(FakeLinkTest, AFetchGivesEveryElementItsDefaultName) {
    Open();
    TSession session;
    // Names as a session file left them; the device keeps none.
    for (TPreset &p : session.Presets)
        p.Name = QStringLiteral("From a file");
    for (TPattern &p : session.Patterns)
        p.Name = QStringLiteral("From a file");
    for (TRhythm &r : session.Rhythms)
        r.Name = QStringLiteral("From a file");
    for (TChordSeq &c : session.ChordSeqs)
        c.Name = QStringLiteral("From a file");
    QueueWholeSession(*Fake);
    EXPECT_TRUE(Fetch(session).Complete());
    // Presets and chord sequences are named from 1, and patterns and rhythms from 21, matching
    // their device numbers.
    for (int n = 0; n < PRESET_NUM; ++n)
        EXPECT_EQ(session.Presets[n].Name, QStringLiteral("Preset %1").arg(n + 1));
    for (int i = 0; i < PATTERN_NUM; ++i)
        EXPECT_EQ(session.Patterns[i].Name, QStringLiteral("Pattern %1").arg(i + 21));
    for (int i = 0; i < RHYTHM_NUM; ++i)
        EXPECT_EQ(session.Rhythms[i].Name, QStringLiteral("Rhythm %1").arg(i + 21));
    for (int i = 0; i < CHORDSEQ_NUM; ++i)
        EXPECT_EQ(session.ChordSeqs[i].Name, QStringLiteral("Chord Sequence %1").arg(i + 1));
}

// With Shift held the presets step puts only the current preset into the device's buffer; the
// patterns, rhythms and chord sequences are stored as without Shift.
TEST_F(FakeLinkTest, AWholeSessionSendWithShiftStoresAllButThePresets) {
    Open();
    Fake->Responder = [](const QByteArray &c) { return Accepting(c, {}); };
    TSession session;
    // The value changed on preset index 3 shows up in the first written line, which the final
    // check relies on.
    session.Presets[3].Pad.Position = 77; // preset 4, the current one
    // Shift is held with current index 3. The presets step writes only that preset's lines, with
    // no store command. Every other kind is written line by line, each line followed by its store
    // command.
    const TStoreResult result = SendSession(session, true, 3);
    EXPECT_TRUE(result.Ok());

    QStringList expected;
    for (const TStrLine &line : session.Presets[3].Lines)
        expected << line.Text;
    for (int i = 0; i < PATTERN_NUM; ++i)
        expected << session.Patterns[i].Line.Text << QStringLiteral("<STRPatt%1>").arg(i + 21);
    for (int i = 0; i < RHYTHM_NUM; ++i)
        expected << session.Rhythms[i].Line.Text << QStringLiteral("<STRRhym%1>").arg(i + 21);
    for (int i = 0; i < CHORDSEQ_NUM; ++i)
        expected << session.ChordSeqs[i].Line.Text << QStringLiteral("<STRCSeq%1>").arg(i + 1);
    EXPECT_EQ(Written(), expected);
    // The current preset's first line goes out numbered 01 and carries its pad position 77.
    EXPECT_TRUE(expected.first().startsWith(QStringLiteral("<PreL01-77,")));
}
