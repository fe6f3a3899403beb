// The link against the simulator on a pseudo-terminal, through the real serial port class and
// the same port listing users go through.

#include "AtomicWrite.h"
#include "FetchJob.h"
#include "FileContent.h"
#include "Identity.h"
#include "LinkRecorder.h"
#include "LinkRuns.h"
#include "QtSerialTransport.h"
#include "QtTestApp.h"
#include "ScriptedDialogs.h"
#include "SessionFile.h"
#include "SessionLines.h"
#include "SimProcess.h"
#include "StoreJob.h"
#include "TestSystem.h"
#include "ZyrnLink.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A session unlike the factory one in every kind.
TSession CustomSession() {
    TSession s;
    for (int i = 0; i < PRESET_NUM; ++i) {
        TPreset &p = s.Presets[static_cast<std::size_t>(i)];
        p.Pad.Position = 10 + i;
        p.Drone.Trig = 2 + i;
        p.BuildValString();
    }
    for (int i = 0; i < PATTERN_NUM; ++i) {
        TPattern &p = s.Patterns[static_cast<std::size_t>(i)];
        p.PatType = 3;
        p.Steps[static_cast<std::size_t>(i % 16)] = 40 + i;
        p.BuildValString();
    }
    for (int i = 0; i < RHYTHM_NUM; ++i) {
        TRhythm &r = s.Rhythms[static_cast<std::size_t>(i)];
        r.Beats[static_cast<std::size_t>(i)] = 128;
        r.Beats[31] = i;
        r.BuildValString();
    }
    for (int i = 0; i < CHORDSEQ_NUM; ++i) {
        TChordSeq &c = s.ChordSeqs[static_cast<std::size_t>(i)];
        c.Sections[1].Changes[static_cast<std::size_t>(i)].Key = 1 + i;
        c.Repeats[7].Repeat = i;
        c.BuildValString();
    }
    return s;
}

class SimLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SIMULATOR();
        EnsureQtApp();
        ASSERT_TRUE(Dir.isValid());
        PortLink = Dir.filePath(QStringLiteral("zyrn-sim-port"));
        FlashFile = Dir.filePath(QStringLiteral("flash.ses"));
        qputenv("ZYRN_PORT_DIRS", Dir.filePath(QStringLiteral("zyrn-sim*")).toLocal8Bit());
    }

    // Starts the simulator and connects a link to it; false when the identity check failed.
    bool Start(const QStringList &args) {
        Link.reset();
        Sim.reset();
        Sim = std::make_unique<TSimProcess>(args +
                                            QStringList{"--link", PortLink, "--save", FlashFile});
        if (!Sim->Started()) {
            ADD_FAILURE() << Sim->Error().toStdString();
            return false;
        }
        Link = std::make_unique<TZyrnLink>(std::make_unique<TQtSerialTransport>());
        Host = TLinkRecorder();
        Host.Attach(*Link);
        TLinkSettings &s = Link->Settings();
        s.ComPort = PortLink;
        s.DataFolder = Dir.path();
        if (!DefaultSettings) {
            ShowErrors = false;
            // Generous waits: they cost nothing when the simulator answers, and keep a busy
            // machine from turning a slow answer into a silence.
            s.SleepTimeGet = 500;
            s.SleepTimeSend = 500;
            s.QuietMs = 250;
        }
        TIdentifyJob identify(*Link);
        EXPECT_TRUE(RunJob(identify));
        Present(identify.Result().Notes);
        return identify.Result().Found();
    }

    // Starts the simulator and opens its port without asking who is there; the link waits as
    // for a device it knows nothing of yet, three times the reply timeout for a first byte.
    void Open(const QStringList &args, int replyTimeoutMs) {
        Sim = std::make_unique<TSimProcess>(args + QStringList{"--link", PortLink});
        ASSERT_TRUE(Sim->Started()) << Sim->Error().toStdString();
        Link = std::make_unique<TZyrnLink>(std::make_unique<TQtSerialTransport>());
        Link->Settings().ComPort = PortLink;
        Link->Settings().DataFolder = Dir.path();
        Link->Settings().ReplyTimeoutMs = replyTimeoutMs;
        ASSERT_TRUE(Link->Connect(MAKE_ZYRN).Connected);
    }
    TAttemptResult Attempt(const QString &command) {
        return AwaitResult<TAttemptOutcome>([&](auto done) { Link->SendZYRNData(command, done); })
            .Result;
    }

    void Present(const TLinkNotes &notes) { PresentNotes(Dialogs, notes, ShowErrors); }
    TFetchResult Fetch(TSession &session) { return FetchInto(*Link, session, Dialogs, ShowErrors); }
    TStoreResult Store(std::unique_ptr<TStoreJob> job) {
        return RunStore(std::move(job), Dialogs, ShowErrors);
    }

    void WriteSessionFile(const QString &file, const TSession &session) {
        WriteFileAtomically(file, SessionDocument(session, {}, {}, QDateTime::currentDateTime()));
    }

    TSession Flash() {
        TSession flash;
        EXPECT_TRUE(Sim->SaveFlash());
        EXPECT_TRUE(ReadXMLToMemo(FlashFile, flash).Ok());
        return flash;
    }

    bool DefaultSettings = false; // Start leaves the link's settings as they come
    bool ShowErrors = true;       // "Notify if there are errors sending data to ZYRN"
    QTemporaryDir Dir;
    QString PortLink;
    QString FlashFile;
    TScriptedDialogs Dialogs;
    TLinkRecorder Host;
    std::unique_ptr<TSimProcess> Sim;
    std::unique_ptr<TZyrnLink> Link;
};

struct IdentityCase {
    const char *Name;
    QStringList Args;
    bool Connected;
    QStringList Messages;
    const char *Version;
};

class SimIdentityTest : public SimLinkTest, public ::testing::WithParamInterface<IdentityCase> {};

} // namespace

TEST_P(SimIdentityTest, OnlyAZyrnKeepsThePortOpen) {
    const IdentityCase &c = GetParam();
    const bool connected = Start(c.Args);
    EXPECT_EQ(connected, c.Connected);
    EXPECT_EQ(Link->Connected(), c.Connected);
    QStringList expected;
    for (QString m : c.Messages)
        expected << m.replace(QStringLiteral("{port}"), PortLink);
    EXPECT_EQ(Dialogs.Messages, expected);
    EXPECT_EQ(Link->DeviceVersion(), QString::fromLatin1(c.Version));
    EXPECT_TRUE(Link->PortList().contains(PortLink));
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SimIdentityTest,
    ::testing::Values(
        IdentityCase{"Zyrn", {"--version-text", "ZYRN ver 2.0.1"}, true, {}, "ZYRN ver 2.0.1"},
        IdentityCase{"Hxrt",
                     {"--identity", "hxrt"},
                     false,
                     {"SERIAL PORT ERROR:\nLooks like you are connected to the HXRT on serial "
                      "port {port}\nTry selecting another serial port."},
                     ""},
        IdentityCase{"Foreign",
                     {"--identity", "foreign"},
                     false,
                     {"SERIAL PORT ERROR:\nLooks like you are connected, but NOT to the ZYRN on "
                      "serial port {port}\nTry selecting another serial port."},
                     ""},
        // Nothing answered: no ZYRN there, and the port is closed again.
        IdentityCase{"Silent",
                     {"--silent"},
                     false,
                     {"SERIAL PORT ERROR: There has been an error trying to get the Version Info"},
                     ""}),
    [](const ::testing::TestParamInfo<IdentityCase> &info) { return info.param.Name; });

TEST_F(SimLinkTest, IdentityReadsTheSerialNumber) {
    ASSERT_TRUE(Start({"--serial", "ZY-2026-00042"}));
    EXPECT_EQ(Link->DeviceVersion(), QStringLiteral("ZYRN ver 1.0.3"));
    EXPECT_EQ(Link->DeviceSerial(), QStringLiteral("The ZYRN serial# = ZY-2026-00042"));
    EXPECT_EQ(Host.SerialLabel, Link->DeviceSerial());
    EXPECT_EQ(Host.Info, QStringLiteral("You are connected to ") + PortLink);
}

namespace {

struct FetchCase {
    const char *Name;
    QStringList Args;
};

class SimFetchTest : public SimLinkTest, public ::testing::WithParamInterface<FetchCase> {};

} // namespace

TEST_P(SimFetchTest, FetchEqualsTheDeviceSession) {
    const TSession device = CustomSession();
    const QString file = Dir.filePath(QStringLiteral("device.ses"));
    WriteSessionFile(file, device);
    ASSERT_TRUE(Start(GetParam().Args + QStringList{"--session", file}));

    TSession fetched;
    const TFetchResult result = Fetch(fetched);
    EXPECT_TRUE(result.Complete()) << result.ShortfallText().toStdString();
    EXPECT_EQ(LineTexts(fetched), LineTexts(device));
    for (int i = 0; i < PRESET_NUM; ++i)
        EXPECT_EQ(fetched.Presets[static_cast<std::size_t>(i)].DumpHeader,
                  QStringLiteral("Dump RAW Preset:%1").arg(i + 1));
    EXPECT_EQ(fetched.Patterns[4].Steps[4], 44); // values derived from the lines
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Timings, SimFetchTest,
    ::testing::Values(FetchCase{"Plain", {"--latency", "1"}},
                      FetchCase{"SmallFragmentsLf",
                                {"--fragment", "11", "--gap", "1", "--line-end", "lf"}},
                      FetchCase{"CrLineEnds", {"--line-end", "cr", "--fragment", "64"}},
                      FetchCase{"PauseInTheMiddleOfEachDump", {"--dump-pause", "50"}}),
    [](const ::testing::TestParamInfo<FetchCase> &info) { return info.param.Name; });

TEST_F(SimLinkTest, ShortDumpIsReportedByKindAndCount) {
    ASSERT_TRUE(Start({"--omit", "patterns:3", "--omit", "rhythms:1"}));
    TSession session = CustomSession();
    const QString kept = session.Patterns[19].Line.Text;
    const TFetchResult result = Fetch(session);
    EXPECT_FALSE(result.Complete());
    EXPECT_EQ(result.ShortfallText(),
              QStringLiteral("Patterns: 17 of 20 received\nRhythms: 19 of 20 received"));
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].contains(result.ShortfallText()));
    EXPECT_EQ(session.Patterns[19].Line.Text, kept);
    EXPECT_EQ(session.Patterns[0].Line.Text, TSession().Patterns[0].Line.Text);
}

TEST_F(SimLinkTest, SessionSendLeavesTheFlashEqualToTheSession) {
    ASSERT_TRUE(Start({"--latency", "1"}));
    TSession session = CustomSession();
    ASSERT_NE(LineTexts(session), LineTexts(TSession()));
    const TStoreResult result = Store(TStoreJob::SendSession(*Link, session, false, 0));
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(LineTexts(Flash()), LineTexts(session));
    EXPECT_EQ(Host.Info, QStringLiteral("All data sent to ZYRN"));
    EXPECT_FALSE(QFile::exists(Link->ErrorLogPath()));
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(SimLinkTest, FailingPatternLineIsLoggedAndStopsTheStores) {
    for (const bool breakOnError : {false, true}) {
        SCOPED_TRACE(breakOnError);
        QFile::remove(Dir.filePath(QStringLiteral("ERROR.LOG")));
        Dialogs.Clear();
        ASSERT_TRUE(Start({"--refuse", "<Patt23-"}));
        Link->Settings().BreakOnSendError = breakOnError;
        Link->Settings().SessionFileName = QStringLiteral("/sessions/gig.ses");
        TSession session = CustomSession();
        const TStoreResult result =
            Store(TStoreJob::StoreMD(*Link, session, TElementKind::Pattern, true, 0));

        const QString entry = QStringLiteral("ERROR: Pattern23 returned ERR 3 times Pattern NOT "
                                             "saved \nSent ") +
                              session.Patterns[2].Line.Text;
        const QString log = ReadText(Link->ErrorLogPath());
        const TSession flash = Flash();
        const TSession factory;
        EXPECT_EQ(flash.Patterns[1].Line.Text, session.Patterns[1].Line.Text);
        for (int i = 2; i < PATTERN_NUM; ++i)
            EXPECT_EQ(flash.Patterns[static_cast<std::size_t>(i)].Line.Text,
                      factory.Patterns[static_cast<std::size_t>(i)].Line.Text);
        EXPECT_EQ(result.Errors, 1);
        if (breakOnError) {
            EXPECT_EQ(result.Status, TRunStatus::Broken);
            EXPECT_EQ(Dialogs.Messages, QStringList{entry});
            EXPECT_FALSE(QFile::exists(Link->ErrorLogPath()));
            EXPECT_FALSE(Link->TrafficLog().Text().contains(QStringLiteral("<Patt24-")));
        } else {
            EXPECT_EQ(result.Status, TRunStatus::Done);
            EXPECT_TRUE(log.startsWith(entry + QLatin1Char('\n')));
            EXPECT_TRUE(log.contains(QString(75, QLatin1Char('=')) +
                                     QStringLiteral("\nPattern Error List above. Time : ")));
            EXPECT_TRUE(log.endsWith(QStringLiteral("In File : /sessions/gig.ses\n") +
                                     QString(75, QLatin1Char('=')) + QLatin1Char('\n')));
            EXPECT_EQ(Dialogs.Messages,
                      QStringList{QStringLiteral("1 Errors have occured.\nPlease check the "
                                                 "error list in the data folder:\n") +
                                  Link->ErrorLogPath()});
            // The remaining patterns were still loaded into the working memory.
            EXPECT_TRUE(Link->TrafficLog().Text().contains(session.Patterns[19].Line.Text));
        }
    }
}

TEST_F(SimLinkTest, RefusedChordStoresAreCountedAndLogged) {
    ASSERT_TRUE(Start({"--refuse-chord-store"}));
    TSession session = CustomSession();
    const TStoreResult result = Store(TStoreJob::SendSession(*Link, session, false, 0));
    EXPECT_EQ(result.Status, TRunStatus::Done);
    EXPECT_EQ(result.Errors, 1); // after the first refusal no store is tried
    const TSession flash = Flash();
    const TSession factory;
    EXPECT_EQ(flash.Patterns[19].Line.Text, session.Patterns[19].Line.Text);
    for (int i = 0; i < CHORDSEQ_NUM; ++i)
        EXPECT_NE(flash.ChordSeqs[static_cast<std::size_t>(i)].Line.Text,
                  session.ChordSeqs[static_cast<std::size_t>(i)].Line.Text);
    const QString log = ReadText(Link->ErrorLogPath());
    // The device's own words for the refusal follow "returned message".
    EXPECT_TRUE(log.startsWith(QStringLiteral("\nERROR: Sequence01 returned message ERR\nSave "
                                              "Sent Failed") +
                               session.ChordSeqs[0].Line.Text));
    EXPECT_TRUE(log.contains(QStringLiteral("Sequence Error List above. Time : ")));
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0].section('\n', 0, 1),
              QStringLiteral("1 Errors have occured.\nPlease check the error list in the data "
                             "folder:"));
    EXPECT_EQ(Dialogs.Messages[0].section('\n', 2).remove('\n'), Link->ErrorLogPath());
    // The run says how it ended: never "All data sent to ZYRN".
    EXPECT_FALSE(Host.InfoHistory.contains(QStringLiteral("All data sent to ZYRN")));
    EXPECT_EQ(Host.Info, QStringLiteral("Session not stored whole in the ZYRN: 1 error "
                                        "(Sequence 1); the error list is in ") +
                             Link->ErrorLogPath());
}

namespace {

// A device that is slow, splits its line ends or pauses inside its dumps, with the settings a
// user has: the link learns how long to wait.
struct TSlowCase {
    const char *Name;
    QStringList Args;
    // A whole store run of the chord sequences (ten exchanges); else one pattern sent and stored.
    bool KindRun;
};

void PrintTo(const TSlowCase &c, std::ostream *os) {
    *os << c.Name;
}

class SimSlowDeviceTest : public SimLinkTest, public ::testing::WithParamInterface<TSlowCase> {};

} // namespace

TEST_P(SimSlowDeviceTest, IsIdentifiedFetchedAndStoredWithDefaultSettings) {
    const TSlowCase &c = GetParam();
    const TSession device = CustomSession();
    const QString file = Dir.filePath(QStringLiteral("device.ses"));
    WriteSessionFile(file, device);
    DefaultSettings = true;
    ASSERT_TRUE(Start(c.Args + QStringList{"--session", file}));
    EXPECT_EQ(Link->DeviceVersion(), QStringLiteral("ZYRN ver 1.0.3"));
    EXPECT_EQ(Link->DeviceSerial(), QStringLiteral("The ZYRN serial# = ZYRN-00012345"));

    TSession fetched;
    const TFetchResult result = Fetch(fetched);
    EXPECT_TRUE(result.Complete()) << result.ShortfallText().toStdString();
    EXPECT_EQ(LineTexts(fetched), LineTexts(device));

    // Confirmed sends: loaded and stored.
    TSession changed = device;
    for (TChordSeq &seq : changed.ChordSeqs) {
        seq.Repeats[0].Repeat = 3;
        seq.BuildValString();
    }
    changed.Patterns[4].Steps[0] = 9;
    changed.Patterns[4].BuildValString();
    if (c.KindRun) {
        EXPECT_TRUE(
            Store(TStoreJob::StoreMD(*Link, changed, TElementKind::ChordSeq, true, 0)).Ok());
    } else {
        auto send =
            TStoreJob::SendElement(*Link, changed, TElementKind::Pattern, 4,
                                   changed.Patterns[4].Line.Text, QStringLiteral("<STRPatt25>"), 0);
        EXPECT_TRUE(Store(std::move(send)).Ok());
    }
    const TSession flash = Flash();
    if (c.KindRun)
        for (std::size_t i = 0; i < changed.ChordSeqs.size(); ++i)
            EXPECT_EQ(flash.ChordSeqs[i].Line.Text, changed.ChordSeqs[i].Line.Text);
    else
        EXPECT_EQ(flash.Patterns[4].Line.Text, changed.Patterns[4].Line.Text);
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
    const QString log = Link->TrafficLog().Text();
    EXPECT_FALSE(log.contains(QStringLiteral("Discarded before"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Late reply"))) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SimSlowDeviceTest,
    ::testing::Values(TSlowCase{"Latency100ms", {"--latency", "100"}, true},
                      // Every "\r" arrives 5 ms before its "\n": the line ends at the "\r".
                      TSlowCase{
                          "Latency250msLateLineFeed", {"--latency", "250", "--late-lf", "5"}, true},
                      // A dump has a known end: a pause inside it is not its end.
                      TSlowCase{"PauseOf1sInsideEveryDump", {"--dump-pause", "1000"}, true},
                      // Slower than the reply timeout: the identity check finds out how slow.
                      TSlowCase{"Latency1500ms", {"--latency", "1500"}, false}),
    [](const ::testing::TestParamInfo<TSlowCase> &info) { return std::string(info.param.Name); });

// The device answers each command 1.5 s late: both attempts of A go unanswered, and their
// replies come while B waits to go out. The first one's SUCCESS gives B's wait more time, so
// the second one's is taken as late too, and B gets its own answer: a refusal.
TEST_F(SimLinkTest, ALateSuccessDuringSettlingIsNeverTheNextCommandsReply) {
    const QString a = QStringLiteral("<STRPatt21>");
    const QString b = QStringLiteral("<STRPatt22>");
    Open({"--latency", "1500", "--refuse", b}, 200); // a first byte is awaited 600 ms
    const TAttemptResult first = Attempt(a);
    const TAttemptResult second = Attempt(a);
    EXPECT_EQ(Attempt(b), TAttemptResult::Refused) << Link->TrafficLog().Text().toStdString();
    // On a machine too busy to give up on A in time, A simply gets its answer; B's stays its own.
    if (first == TAttemptResult::NoReply && second == TAttemptResult::NoReply) {
        EXPECT_EQ(Link->TrafficLog().Lines().filter(QStringLiteral("Late reply to ") + a).size(),
                  2);
    }
}

namespace {} // namespace

// A port that takes no more writes is a device lost at once, not five silences per element.
TEST_F(SimLinkTest, AFailingWriteIsALostDeviceNotASilentOne) {
    ASSERT_TRUE(Start({}));
    const TBrokenWrites broken(Sim->Path());
    ASSERT_TRUE(broken.Done);
    TSession session = CustomSession();
    const TStoreResult result =
        Store(TStoreJob::StoreMD(*Link, session, TElementKind::Pattern, true, 0));
    EXPECT_EQ(result.Status, TRunStatus::NotConnected);
    EXPECT_EQ(result.Lost, QStringLiteral("Pattern 21"));
    EXPECT_TRUE(result.Failed.isEmpty()) << "nothing was refused";
    EXPECT_FALSE(Link->Connected());
    const QString log = Link->TrafficLog().Text();
    EXPECT_TRUE(log.contains(QStringLiteral("The serial port closed: "))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("did not respond"))) << log.toStdString();
    ASSERT_FALSE(Dialogs.Messages.isEmpty());
    EXPECT_TRUE(Dialogs.Messages.join('\n').contains(QStringLiteral("lost")))
        << Dialogs.Messages.join('|').toStdString();
}

// A device that stops in the middle of its presets dump, and one that only pauses there for
// longer than the link waits: what arrived whole is counted (also in the progress), the kind
// it stopped in is the one named, and a pause is told as one, with how to allow longer ones.
TEST_F(SimLinkTest, ADumpCutShortIsCountedAndToldByTheKindItBrokeOffIn) {
    struct TCase {
        const char *Name;
        int PauseMs;
        const char *Told;
        TRunStatus Status;
    };
    // The link waits 1 s for a pause inside a reply (twice the first-byte wait of 500 ms).
    const TCase cases[] = {
        {"stopped", 60000,
         "The ZYRN stopped sending in the middle of its presets (4 of 8 received) and answered "
         "nothing after.",
         TRunStatus::NoAnswer},
        // Every dump pauses; the presets are the first to be told.
        {"paused", 1250,
         " s in the middle of its presets; what it sent after the pause came too "
         "late to be taken.",
         TRunStatus::Done},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs.Clear();
        ASSERT_TRUE(Start({"--dump-pause", QString::number(c.PauseMs)}));
        Link->Settings().ReplyTimeoutMs = 200;
        int mostDone = 0;
        TFetchJob job(*Link, TSession());
        QObject::connect(&job, &TLinkJob::Progress,
                         [&mostDone](const QString &, int done, int) { mostDone = done; });
        ASSERT_TRUE(RunJob(job));
        const TFetchResult &result = job.Result();
        PresentNotes(Dialogs, result.Notes, true);
        // A machine too busy to give up on the dump before the pause ends gets it whole.
        if (c.Status == TRunStatus::Done && result.Complete())
            continue;
        ASSERT_FALSE(result.Kinds.empty());
        EXPECT_EQ(result.Kinds[0].Received, 4);
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_EQ(mostDone, result.ReceivedCount()) << "the progress counts what arrived";
        const QString told = Dialogs.Messages.join('\n');
        EXPECT_TRUE(told.contains(QLatin1String(c.Told))) << told.toStdString();
        if (c.Status == TRunStatus::Done)
            EXPECT_TRUE(told.contains(QStringLiteral("--reply-timeout"))) << told.toStdString();
        else
            EXPECT_FALSE(told.contains(QStringLiteral("Patterns"))) << told.toStdString();
    }
}
