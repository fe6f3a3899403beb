// The snapshot before a whole-session send and the verification after it, against the simulator
// on a pseudo-terminal.

#include "AtomicWrite.h"
#include "Identity.h"
#include "LinkRecorder.h"
#include "LinkWait.h"
#include "QtSerialTransport.h"
#include "QtTestApp.h"
#include "RestoreJob.h"
#include "ScriptedDialogs.h"
#include "SessionFile.h"
#include "SessionLines.h"
#include "SimProcess.h"
#include "ZyrnLink.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

TSession FactorySession() {
    TSession s;
    s.BuildSessionStrings();
    return s;
}

class RestoreSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SIMULATOR();
        EnsureQtApp();
        ASSERT_TRUE(Dir.isValid());
        PortLink = Dir.filePath(QStringLiteral("zyrn-sim-port"));
        FlashFile = Dir.filePath(QStringLiteral("flash.ses"));
        Snapshots = Dir.filePath(QStringLiteral("Snapshots"));
        qputenv("ZYRN_PORT_DIRS", Dir.filePath(QStringLiteral("zyrn-sim*")).toLocal8Bit());
    }

    // Starts the simulator holding session and connects a link to it.
    void Start(const TSession &session, const QStringList &args = {}) {
        const QString file = Dir.filePath(QStringLiteral("start.ses"));
        WriteFileAtomically(file, SessionDocument(session, {}, {}, QDateTime::currentDateTime()));
        StartFrom(file, args);
    }
    // The same with the session of file.
    void StartFrom(const QString &file, const QStringList &args = {}) {
        Sim = std::make_unique<TSimProcess>(
            args + QStringList{"--session", file, "--link", PortLink, "--save", FlashFile});
        ASSERT_TRUE(Sim->Started()) << Sim->Error().toStdString();
        Link = std::make_unique<TZyrnLink>(std::make_unique<TQtSerialTransport>());
        Host.Attach(*Link);
        TLinkSettings &s = Link->Settings();
        s.ComPort = PortLink;
        s.DataFolder = Dir.path();
        TIdentifyJob identify(*Link);
        ASSERT_TRUE(RunJob(identify));
        ASSERT_TRUE(identify.Result().Found());
        ASSERT_FALSE(Link->DeviceVersion().isEmpty());
    }

    // A restore of sent with the steps of request (by default: none but the send).
    TRestoreResult Restore(TSession &sent, TRestoreRequest request) {
        request.SnapshotFolder = Snapshots;
        TRestoreJob job(*Link, sent, request);
        EXPECT_TRUE(RunJob(job));
        return job.Result();
    }
    static TRestoreRequest Steps(bool snapshot, bool send, bool verify) {
        TRestoreRequest request;
        request.Snapshot = snapshot;
        request.Send = send;
        request.Verify = verify;
        return request;
    }

    QStringList Flash() {
        EXPECT_TRUE(Sim->SaveFlash());
        TSession flash;
        EXPECT_TRUE(ReadXMLToMemo(FlashFile, flash).Ok());
        return LineTexts(flash);
    }

    // The commands the simulator received (started with --command-log CommandLog()).
    QStringList Commands() const {
        QFile file(CommandLog());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString CommandLog() const { return Dir.filePath(QStringLiteral("commands.log")); }

    // Ends the simulator and the link, so that the next Start begins afresh on the same port.
    void Stop() {
        Link.reset();
        Sim.reset();
        QFile::remove(CommandLog());
    }

    QStringList FileLines(const QString &file) {
        TSession s;
        EXPECT_TRUE(ReadXMLToMemo(file, s).Ok());
        return LineTexts(s);
    }

    QTemporaryDir Dir;
    QString PortLink;
    QString FlashFile;
    QString Snapshots;
    TScriptedDialogs Dialogs;
    TLinkRecorder Host;
    std::unique_ptr<TSimProcess> Sim;
    std::unique_ptr<TZyrnLink> Link;
};

TEST_F(RestoreSimTest, SnapshotHoldsThePreviousFlashAndTheSendIsVerified) {
    const TSession previous = UnlikeFactorySession();
    ASSERT_NO_FATAL_FAILURE(Start(previous));
    TSession sent = FactorySession();

    Host.InfoHistory.clear();

    const TRestoreResult result = Restore(sent, Steps(true, true, true));

    ASSERT_TRUE(result.Snapshot && result.Snapshot->Saved) << result.Snapshot->Reason.toStdString();
    const TSnapshotResult &snapshot = *result.Snapshot;
    ASSERT_TRUE(result.Send.Ok());
    ASSERT_TRUE(result.Verify);
    const TVerifyResult &verified = *result.Verify;
    EXPECT_EQ(ListSnapshots(Snapshots), QStringList{snapshot.File});
    EXPECT_TRUE(QFileInfo(snapshot.File).fileName().contains(QStringLiteral("_ZYRN-00012345")));
    EXPECT_EQ(FileLines(snapshot.File), LineTexts(previous));
    EXPECT_TRUE(verified.Ok()) << verified.Report().toStdString();
    EXPECT_EQ(verified.Summary(), QStringLiteral("Verified: 53 of 53"));
    EXPECT_EQ(Flash(), LineTexts(sent));
    EXPECT_TRUE(Link->TrafficLog().Text().endsWith(QStringLiteral("Verified: 53 of 53")));
    EXPECT_EQ(Host.InfoHistory.value(0), QStringLiteral("Snapshot: Getting Presets"));
    EXPECT_TRUE(Host.InfoHistory.contains(QStringLiteral("Verifying: Getting Sequences")));
    EXPECT_EQ(Host.InfoHistory.last(), QStringLiteral("Verified: 53 of 53"));
    EXPECT_EQ(result.SendStatus, QStringLiteral("All data sent to ZYRN"));
}

TEST_F(RestoreSimTest, TheTrafficLogRecordsTheSnapshot) {
    ASSERT_NO_FATAL_FAILURE(Start(UnlikeFactorySession()));
    TSession sent = FactorySession();

    const TRestoreResult result = Restore(sent, Steps(true, false, false));

    ASSERT_TRUE(result.Snapshot && result.Snapshot->Saved);
    EXPECT_FALSE(result.Sent);
    EXPECT_TRUE(Link->TrafficLog().Text().endsWith(
        QStringLiteral("Snapshot of the ZYRN's session saved: ") + result.Snapshot->File));
    EXPECT_EQ(Host.Info, QStringLiteral("Snapshot saved"));
}

TEST_F(RestoreSimTest, RefusedChordSequenceStoresAreNamedByTheVerification) {
    ASSERT_NO_FATAL_FAILURE(Start(FactorySession(), {QStringLiteral("--refuse-chord-store")}));
    TSession sent = UnlikeFactorySession();

    const TRestoreResult result = Restore(sent, Steps(false, true, true));

    EXPECT_FALSE(result.Send.Ok());
    ASSERT_TRUE(result.Verify);
    const TVerifyResult &verified = *result.Verify;
    EXPECT_FALSE(verified.Ok());
    EXPECT_EQ(verified.Summary(), QStringLiteral("Verified: 48 of 53"));
    QStringList expected;
    for (int n = 1; n <= 5; ++n)
        expected << QStringLiteral("Sequence %1: the ZYRN holds something else").arg(n);
    EXPECT_EQ(verified.Problems(), expected);
    // The details name the value that differs.
    EXPECT_TRUE(
        verified.Details().contains(QStringLiteral("  section A, change 1, key: sent 1, ZYRN 12")))
        << verified.Report().toStdString();
    for (const QString &problem : expected)
        EXPECT_TRUE(Link->TrafficLog().Lines().contains(problem)) << problem.toStdString();
    // The read-back replaced the traffic log; the device's words for its refusals stay.
    EXPECT_TRUE(Link->TrafficLog().Lines().contains(
        QStringLiteral("The ZYRN answered \"ERR\" to Sequence 1")));
}

TEST_F(RestoreSimTest, PresetsThatWereNotStoredAreNotVerified) {
    ASSERT_NO_FATAL_FAILURE(Start(FactorySession()));
    TSession sent = UnlikeFactorySession();
    // Shift held: only the current preset goes to the buffer; the other kinds are stored.
    TRestoreRequest request = Steps(false, true, true);
    request.ShiftDown = true;
    const TRestoreResult result = Restore(sent, request);

    ASSERT_TRUE(result.Send.Ok());
    ASSERT_TRUE(result.Verify);
    EXPECT_TRUE(result.Verify->Ok()) << result.Verify->Report().toStdString();
    EXPECT_EQ(result.Verify->Summary(), QStringLiteral("Verified: 45 of 45"));
}

TEST_F(RestoreSimTest, ElementsTheDeviceDoesNotSendBackAreNotVerified) {
    ASSERT_NO_FATAL_FAILURE(
        Start(FactorySession(), {QStringLiteral("--omit"), QStringLiteral("patterns:3")}));
    TSession sent = FactorySession();

    const TRestoreResult result = Restore(sent, Steps(false, false, true));

    ASSERT_TRUE(result.Verify);
    const TVerifyResult &verified = *result.Verify;
    EXPECT_EQ(verified.Summary(), QStringLiteral("Verified: 50 of 53"));
    EXPECT_EQ(verified.Problems(),
              (QStringList{QStringLiteral("Pattern 38: the ZYRN did not send it back"),
                           QStringLiteral("Pattern 39: the ZYRN did not send it back"),
                           QStringLiteral("Pattern 40: the ZYRN did not send it back")}));
    EXPECT_TRUE(
        verified.Details().contains(QStringLiteral("Not sent back by the ZYRN: Pattern 38-40")));
}

struct TOmitCase {
    const char *Name;
    QString Omit; // the simulator's --omit
    TElementKind Kind;
    int First; // the device numbers the dump leaves out
    int Last;
    QString Compact; // how the details name them
};

void PrintTo(const TOmitCase &c, std::ostream *os) {
    *os << c.Name;
}

class RestoreNotSentBack : public RestoreSimTest,
                           public ::testing::WithParamInterface<TOmitCase> {};

// What the ZYRN leaves out of its read-back is neither verified nor called different, in every
// kind, also right after a send that changed it: it is named as not sent back.
TEST_P(RestoreNotSentBack, IsNamedAndNotVerified) {
    const TOmitCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(FactorySession(), {QStringLiteral("--omit"), c.Omit}));
    TSession sent = UnlikeFactorySession();

    const TRestoreResult result = Restore(sent, Steps(false, true, true));

    ASSERT_TRUE(result.Send.Ok());
    ASSERT_TRUE(result.Verify);
    const TVerifyResult &verified = *result.Verify;
    const int omitted = c.Last - c.First + 1;
    EXPECT_EQ(verified.Summary(), QStringLiteral("Verified: %1 of 53").arg(53 - omitted));
    QStringList problems;
    for (int n = c.First; n <= c.Last; ++n)
        problems << ElementName(c.Kind, n) + QStringLiteral(": the ZYRN did not send it back");
    EXPECT_EQ(verified.Problems(), problems);
    EXPECT_EQ(verified.Details(),
              QStringList{QStringLiteral("Not sent back by the ZYRN: ") + c.Compact});
    EXPECT_FALSE(verified.Ok());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RestoreNotSentBack,
    ::testing::Values(TOmitCase{"Presets", "presets:2", TElementKind::Preset, 7, 8, "Preset 7-8"},
                      TOmitCase{"Rhythm", "rhythms:1", TElementKind::Rhythm, 40, 40, "Rhythm 40"},
                      TOmitCase{"Sequences", "chords:5", TElementKind::ChordSeq, 1, 5,
                                "Sequence 1-5"}),
    [](const ::testing::TestParamInfo<TOmitCase> &info) { return std::string(info.param.Name); });

// --- Sending only what differs ---

TRestoreRequest ChangedOnly() {
    TRestoreRequest request;
    request.ChangedOnly = true;
    return request;
}

// The commands of a restore after the identity: the snapshot's four requests, what was written,
// the verification's requests of the kinds written to.
QStringList RestoreCommands(const QStringList &written, const QStringList &readBack) {
    const QStringList dumps{"<a>", "<b>", "<c>", "<d>"};
    return QStringList{"a", "<n>"} + dumps + written + readBack;
}

struct TChangedCase {
    const char *Name;
    std::function<void(TSession &)> Change; // made to the factory session the device holds
    // The lines and store commands a restore of the changed session writes.
    std::function<QStringList(const TSession &)> Written;
    QStringList ReadBack; // the dumps the verification asks for
    const char *Summary;
    QStringList Completed; // the kinds whose run said "Saving to ZYRN complete for ..."
};

void PrintTo(const TChangedCase &c, std::ostream *os) {
    *os << c.Name;
}

class RestoreChangedOnly : public RestoreSimTest,
                           public ::testing::WithParamInterface<TChangedCase> {};

TEST_P(RestoreChangedOnly, WritesExactlyTheElementsThatDifferAndVerifiesAll) {
    const TChangedCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(FactorySession(), {"--command-log", CommandLog()}));
    TSession sent = FactorySession();
    c.Change(sent);

    const TRestoreResult result = Restore(sent, ChangedOnly());

    ASSERT_TRUE(result.Send.Ok());
    // Nothing written, nothing read back: the snapshot a moment before held the file.
    ASSERT_EQ(result.Verify.has_value(), !c.ReadBack.isEmpty());
    if (result.Verify) {
        EXPECT_TRUE(result.Verify->Ok()) << result.Verify->Report().toStdString();
    }
    EXPECT_EQ(Commands(), RestoreCommands(c.Written(sent), c.ReadBack));
    EXPECT_EQ(result.Summary(), QString::fromLatin1(c.Summary));
    EXPECT_EQ(Host.Info, QString::fromLatin1(c.Summary));
    const QString complete = QStringLiteral("Saving to ZYRN complete for ");
    QStringList completed;
    for (const QString &info : Host.InfoHistory)
        if (info.startsWith(complete))
            completed << info.mid(complete.size());
    EXPECT_EQ(completed, c.Completed);
    EXPECT_EQ(Flash(), LineTexts(sent));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreChangedOnly,
    ::testing::Values(
        TChangedCase{"NothingDiffers",
                     [](TSession &) {},
                     [](const TSession &) { return QStringList(); },
                     {},
                     "0 of 53 sent: the ZYRN already held the file",
                     {}},
        TChangedCase{"OnePattern",
                     [](TSession &s) {
                         s.Patterns[2].Steps[4] += 1;
                         s.Patterns[2].BuildValString();
                     },
                     [](const TSession &s) {
                         return QStringList{s.Patterns[2].Line.Text, "<STRPatt23>"};
                     },
                     {"<b>"},
                     "1 of 53 sent; 52 already in the ZYRN; verified 20 of 20 read back",
                     {"Patterns"}},
        // A preset is one element: its ten lines and its store command. Only values count: a
        // name the device does not keep is no difference.
        TChangedCase{
            "APresetAndASequence",
            [](TSession &s) {
                s.Presets[7].Pad.Velocity += 1;
                s.Presets[0].Name = QStringLiteral("Not a difference");
                s.ChordSeqs[4].Sections[0].Changes[0].Key += 1;
                s.BuildSessionStrings();
            },
            [](const TSession &s) {
                QStringList lines;
                for (const TStrLine &line : s.Presets[7].Lines)
                    lines << line.Text;
                return lines + QStringList{"<STRPre8>", s.ChordSeqs[4].Line.Text, "<STRCSeq5>"};
            },
            {"<a>", "<d>"},
            "2 of 53 sent; 51 already in the ZYRN; verified 13 of 13 read back",
            {"Presets", "Sequences"}}),
    [](const ::testing::TestParamInfo<TChangedCase> &info) {
        return std::string(info.param.Name);
    });

// Whichever way it is sent, the device ends up holding the same session, and a refusal is told
// alike: the rest of the kind is loaded but not stored, and the verification names both.
TEST_F(RestoreSimTest, OnlyWhatDiffersLeavesTheDeviceAsAWholeSendDoes) {
    TSession sent = UnlikeFactorySession();
    sent.Patterns[2].Steps[4] = 9;
    sent.Patterns[4].Steps[4] = 9;
    sent.Rhythms[0].Beats[1] = 7;
    sent.BuildSessionStrings();
    const QStringList refuse{"--refuse", "<STRPatt23"};
    TRestoreRequest whole;
    whole.ChangedOnly = false;

    ASSERT_NO_FATAL_FAILURE(Start(UnlikeFactorySession(), refuse));
    const TRestoreResult all = Restore(sent, whole);
    const QStringList afterAll = Flash();
    Stop();
    ASSERT_NO_FATAL_FAILURE(Start(UnlikeFactorySession(), refuse));
    const TRestoreResult changed = Restore(sent, ChangedOnly());

    EXPECT_EQ(Flash(), afterAll);
    ASSERT_TRUE(changed.Changed);
    EXPECT_EQ(changed.Changed->Differ, (QStringList{"Pattern 23", "Pattern 25", "Rhythm 21"}));
    EXPECT_EQ(changed.Send.Failed, all.Send.Failed);
    EXPECT_EQ(changed.Send.Failed, QStringList{"Pattern 23"});
    EXPECT_EQ(changed.SendStatus, all.SendStatus);
    EXPECT_TRUE(
        changed.SendStatus.startsWith("Session not stored whole in the ZYRN: 1 error (Pattern 23)"))
        << changed.SendStatus.toStdString();
    ASSERT_TRUE(changed.Verify && all.Verify);
    EXPECT_EQ(changed.Verify->Problems(), all.Verify->Problems());
    EXPECT_EQ(changed.Verify->Problems(),
              (QStringList{"Pattern 23: the ZYRN holds something else",
                           "Pattern 25: the ZYRN holds something else"}));
    EXPECT_EQ(changed.Summary(),
              "3 of 53 sent; 50 already in the ZYRN; verified 38 of 40 read back");
}

// With Shift held no preset is stored: the current one goes to the buffer as in the whole send,
// and of the other kinds only what differs is stored.
TEST_F(RestoreSimTest, OnlyWhatDiffersWithShiftHeld) {
    ASSERT_NO_FATAL_FAILURE(Start(FactorySession(), {"--command-log", CommandLog()}));
    TSession sent = FactorySession();
    sent.Presets[2].Pad.Velocity += 1;
    sent.Rhythms[3].Beats[0] += 1;
    sent.BuildSessionStrings();
    TRestoreRequest request = ChangedOnly();
    request.ShiftDown = true;
    request.CurPreset = 1;

    const TRestoreResult result = Restore(sent, request);

    QStringList written;
    for (const TStrLine &line : sent.Presets[1].Lines)
        written << line.Text;
    written << sent.Rhythms[3].Line.Text << "<STRRhym24>";
    EXPECT_EQ(Commands(), RestoreCommands(written, {"<c>"}));
    EXPECT_EQ(result.Summary(),
              "1 of 45 sent; 44 already in the ZYRN; verified 20 of 20 read back");
}

// Without the snapshot there is nothing to compare with: every element is sent.
TEST_F(RestoreSimTest, WithoutTheSnapshotEveryElementIsSent) {
    ASSERT_NO_FATAL_FAILURE(Start(FactorySession(), {"--command-log", CommandLog()}));
    TSession sent = FactorySession();
    TRestoreRequest request = ChangedOnly();
    request.Snapshot = false;

    const TRestoreResult result = Restore(sent, request);

    EXPECT_FALSE(result.Changed);
    EXPECT_EQ(Commands().filter(QRegularExpression("^<STR")).size(), 53);
    EXPECT_EQ(result.Summary(), "Verified: 53 of 53");
}

// Unplugged in the middle of a send, the ZYRN comes back on the same port with what it had
// stored by then: a restore of what still differs sends exactly the rest, and the device ends up
// verified equal to the session.
TEST_F(RestoreSimTest, ASendCutByAnUnplugGoesOnWithOnlyWhatWasNotStored) {
    const QString unplugged = Dir.filePath(QStringLiteral("unplugged.ses"));
    // The identity takes two commands, the snapshot four, presets 1 and 2 eleven each: the
    // device goes away after preset 3's second line.
    ASSERT_NO_FATAL_FAILURE(
        Start(FactorySession(), {"--hang-up-after", "30", "--save-on-exit", unplugged}));
    TSession sent = UnlikeFactorySession();

    const TRestoreResult cut = Restore(sent, ChangedOnly());

    EXPECT_TRUE(cut.DeviceLost);
    EXPECT_EQ(cut.Send.Status, TRunStatus::NotConnected);
    EXPECT_EQ(cut.Send.Lost, QStringLiteral("Preset 3"));
    EXPECT_EQ(cut.Send.Stored, (QStringList{"Preset 1", "Preset 2"}));
    EXPECT_FALSE(cut.Verify);
    ASSERT_TRUE(Sim->WaitForExit());
    Stop();

    ASSERT_NO_FATAL_FAILURE(StartFrom(unplugged, {"--command-log", CommandLog()}));
    const TRestoreResult resumed = Restore(sent, ChangedOnly());

    ASSERT_TRUE(resumed.Changed);
    EXPECT_EQ(resumed.Changed->Differ, SendOrder().mid(2));
    const QStringList stores = Commands().filter(QRegularExpression("^<STR"));
    EXPECT_EQ(stores.size(), SessionElementCount() - 2);
    EXPECT_FALSE(stores.contains(QStringLiteral("<STRPre1>")));
    EXPECT_FALSE(stores.contains(QStringLiteral("<STRPre2>")));
    ASSERT_TRUE(resumed.Verify);
    EXPECT_TRUE(resumed.Verify->Ok()) << resumed.Verify->Report().toStdString();
    EXPECT_EQ(resumed.Summary(), "51 of 53 sent; 2 already in the ZYRN; verified 53 of 53");
    EXPECT_EQ(Flash(), LineTexts(sent));
}

// A cancel that comes while the snapshot is saved leaves the device as it was: nothing is sent.
TEST_F(RestoreSimTest, CancelBetweenTheSnapshotAndTheSendStoresNothing) {
    ASSERT_NO_FATAL_FAILURE(Start(FactorySession(), {"--command-log", CommandLog()}));
    TSession sent = UnlikeFactorySession();
    TRestoreRequest request = ChangedOnly();
    request.SnapshotFolder = Snapshots;
    TRestoreJob job(*Link, sent, request);
    QObject::connect(Link.get(), &TZyrnLink::StatusText, &job, [&job](const QString &text) {
        if (text == QLatin1String("Snapshot saved"))
            job.Cancel();
    });

    ASSERT_TRUE(RunJob(job));

    const TRestoreResult &result = job.Result();
    ASSERT_TRUE(result.Snapshot);
    EXPECT_TRUE(result.Snapshot->Saved);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_FALSE(result.Sent);
    EXPECT_EQ(Commands(), RestoreCommands({}, {}));
    EXPECT_EQ(Host.Info, "Stopped by the user after the snapshot: nothing was sent.");
    EXPECT_EQ(Flash(), LineTexts(FactorySession()));
}

struct TFailedSnapshot {
    const char *Name;
    QStringList SimArgs;
    const char *Reason;
};

void PrintTo(const TFailedSnapshot &c, std::ostream *os) {
    *os << c.Name;
}

class RestoreSnapshotFails : public RestoreSimTest,
                             public ::testing::WithParamInterface<TFailedSnapshot> {};

TEST_P(RestoreSnapshotFails, WritesNoSnapshotSendsNothingAndSaysWhy) {
    ASSERT_NO_FATAL_FAILURE(Start(UnlikeFactorySession(), GetParam().SimArgs));
    TSession sent = FactorySession();

    const TRestoreResult result = Restore(sent, Steps(true, true, true));

    ASSERT_TRUE(result.Snapshot);
    const TSnapshotResult &snapshot = *result.Snapshot;
    EXPECT_FALSE(snapshot.Saved);
    EXPECT_TRUE(result.SnapshotFailed());
    EXPECT_FALSE(result.Sent);
    EXPECT_EQ(snapshot.Reason, QString::fromLatin1(GetParam().Reason));
    EXPECT_TRUE(ListSnapshots(Snapshots).isEmpty());
    EXPECT_TRUE(
        Link->TrafficLog().Text().contains(QStringLiteral("No snapshot: ") + snapshot.Reason));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreSnapshotFails,
    ::testing::Values(
        // The identity takes two commands and the presets one; then the device says nothing.
        TFailedSnapshot{"SilentDuringTheSnapshot",
                        {"--silent-after", "3"},
                        "The ZYRN's session could not be read: the ZYRN did not answer the "
                        "request for its patterns."},
        TFailedSnapshot{"ShortDump",
                        {"--omit", "rhythms:2"},
                        "The ZYRN's session could not be read: the ZYRN did not send Rhythm 39, "
                        "Rhythm 40."}),
    [](const ::testing::TestParamInfo<TFailedSnapshot> &info) {
        return std::string(info.param.Name);
    });

} // namespace
