// zyrn-cli send with its snapshot and verification, and zyrn-cli diff, against zyrn-sim.

#include "CliCommands.h"
#include "CliTestSupport.h"
#include "RestoreSettings.h"
#include "SimProcess.h"
#include "Snapshots.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fixture for every test below: after the base fixture has made the test's own folder, it writes
// the distinct and the factory session files there and fixes the paths of the data folder, the
// settings folder and the simulator's command log. The two sessions differ in all 53 elements, as
// the device diff at the end shows with "0 equal, 53 different", so sending one onto a simulator
// holding the other stores everything.
class CliRestore : public CliFixture {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SIMULATOR();
        CliFixture::SetUp();
        // An ASSERT that fails inside CliFixture::SetUp only returns from that function, so
        // without this check the setup would go on filling paths in a folder that was never made.
        if (HasFatalFailure())
            return;
        // The simulator is found through ZYRN_SIM; an empty value ends the setup here as a fatal
        // failure.
        ASSERT_FALSE(qEnvironmentVariable("ZYRN_SIM").isEmpty());
        Distinct = File(QStringLiteral("distinct.ses"));
        WriteSession(Distinct, DistinctSession());
        FactoryFile = File(QStringLiteral("factory.ses"));
        WriteSession(FactoryFile, FactorySession());
        // Only a path: the folder is not made here. The first test makes it to have snapshots put
        // beside it, and the test without a data folder checks that it stays absent.
        Data = File(QStringLiteral("Documents/ZYRN_Files/"));
        Config = File(QStringLiteral("config"));
        CommandLog = File(QStringLiteral("commands.log"));
    }

    // A simulator holding session (a file), every command it receives logged.
    std::unique_ptr<TSimProcess> StartSim(const QString &session, const QStringList &args = {}) {
        // Every simulator started in a test saves its flash to the same flash.ses and appends to
        // the same command log, so a second simulator in one test sees the first one's log unless
        // it is removed. The extra arguments go after the fixed ones.
        auto sim = std::make_unique<TSimProcess>(
            QStringList{QStringLiteral("--save"), File(QStringLiteral("flash.ses")),
                        QStringLiteral("--session"), session, QStringLiteral("--command-log"),
                        CommandLog} +
            args);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; a simulator that failed to start is still returned and the test fails
        // later on its output.
        EXPECT_TRUE(sim->Started()) << qPrintable(sim->Error());
        return sim;
    }

    // Has the simulator write its flash to flash.ses, then gives its line texts, so it compares
    // directly with LineTexts of a session file.
    QStringList Flash(TSimProcess &sim) {
        EXPECT_TRUE(sim.SaveFlash());
        return LineTexts(File(QStringLiteral("flash.ses")));
    }

    // Reads the whole log each call, one entry per command with empty lines dropped, so counts
    // include every command since the log was last removed.
    QStringList Commands() {
        return QString::fromLocal8Bit(ReadAll(CommandLog))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // zyrn-cli with the librarian's Qt settings kept in this test's own folder.
    TCliRun Run(const QStringList &args) {
        // Pointing XDG_CONFIG_HOME at the test's config folder makes the CLI read the librarian
        // settings written by SetRestoreSettings and never the user's own.
        return RunCliProcess(args, Dir.path(), {QStringLiteral("XDG_CONFIG_HOME=") + Config});
    }

    void SetRestoreSettings(const TRestoreSettings &values) {
        // The same file the CLI finds under XDG_CONFIG_HOME in its ZYRN folder; INI format so it
        // is a plain text file.
        QSettings settings(Config + QStringLiteral("/ZYRN/ZYRN Library.conf"),
                           QSettings::IniFormat);
        WriteRestoreSettings(settings, values);
    }
    void SetKeepCount(int count) {
        // Every other restore setting keeps the default of a fresh TRestoreSettings.
        TRestoreSettings values;
        values.Limits.KeepCount = count;
        SetRestoreSettings(values);
    }
    int StoreCommands() {
        // Store commands are the logged lines starting "<STR"; a whole send of the session gives
        // 53 of them, a send of nothing gives 0.
        return static_cast<int>(Commands().filter(QRegularExpression("^<STR")).size());
    }

    QString Distinct;
    QString FactoryFile;
    QString Data;
    QString Config;
    QString CommandLog;
};

TEST_F(CliRestore, SendKeepsASnapshotOfThePreviousFlashAndVerifiesTheResult) {
    // With the data folder present, the snapshot goes into the snapshot folder belonging to it,
    // not into Documents/Snapshots.
    ASSERT_TRUE(QDir().mkpath(Data));
    // The simulator holds the distinct session and the factory file is sent, so all 53 elements
    // differ and are stored.
    auto sim = StartSim(Distinct);

    const TCliRun send =
        Run({QStringLiteral("send"), FactoryFile, QStringLiteral("-p"), sim->Path()});

    ASSERT_EQ(send.Exit, CliExit::Ok) << qPrintable(send.Err);
    const QStringList snapshots = ListSnapshots(SnapshotFolderOf(Data));
    ASSERT_EQ(snapshots.size(), 1);
    EXPECT_TRUE(send.Out.contains(QStringLiteral("Snapshot of the ZYRN's session saved: ") +
                                  snapshots[0] + QLatin1Char('\n')))
        << qPrintable(send.Out);
    // The name ends with the simulator's serial number, the one the device diff shows as
    // "ZYRN-00012345".
    EXPECT_TRUE(QFileInfo(snapshots[0]).fileName().endsWith(QStringLiteral("_ZYRN-00012345.ses")));
    // The snapshot holds what the flash held before the send: the distinct session, line for line.
    EXPECT_EQ(LineTexts(snapshots[0]), LineTexts(Distinct));
    EXPECT_TRUE(send.Out.contains(
        QStringLiteral("53 of 53 sent; 0 already in the ZYRN; verified 53 of 53\n")))
        << qPrintable(send.Out);
    // After the send the flash holds the file that was sent.
    EXPECT_EQ(Flash(*sim), LineTexts(FactoryFile));
}

// Without a data folder, the snapshots go into the Documents folder when one is named
// (--documents or $ZYRN_DOCUMENTS; one that is missing is made), else into the working
// directory; never a half data folder.
TEST_F(CliRestore, WithoutADataFolderSnapshotsGoWhereTheUserSaid) {
    struct TCase {
        const char *Name;
        QStringList Args;
        QStringList Env;
        // Relative to the test folder; the snapshots are looked for in Snapshots under it.
        const char *Folder; // in the test's folder
    };
    // With neither extra arguments nor variables the snapshot lands in Documents/Snapshots under
    // the test folder. The third case empties ZYRN_DOCUMENTS and gives a fresh HOME, so no
    // Documents folder is named and the snapshot goes into the working directory, which is the
    // test folder.
    const TCase cases[] = {
        {"named by the environment", {}, {}, "Documents/Snapshots"},
        {"named on the command line, missing",
         {QStringLiteral("--documents"), File(QStringLiteral("Elsewhere"))},
         {},
         "Elsewhere/Snapshots"},
        // The system's Documents folder (under this test's home) holds no data folder.
        {"named nowhere",
         {},
         {QStringLiteral("ZYRN_DOCUMENTS="),
          QStringLiteral("HOME=") + File(QStringLiteral("home"))},
         "Snapshots"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh simulator on the distinct session for each case; each case expects its one
        // snapshot in a folder no other case uses.
        auto sim = StartSim(Distinct);
        // RunCliProcess is called directly rather than Run so the case's variables can be added
        // after XDG_CONFIG_HOME.
        const TCliRun send = RunCliProcess(
            QStringList{QStringLiteral("send"), FactoryFile, QStringLiteral("-p"), sim->Path()} +
                c.Args,
            Dir.path(), QStringList{QStringLiteral("XDG_CONFIG_HOME=") + Config} + c.Env);
        ASSERT_EQ(send.Exit, CliExit::Ok) << qPrintable(send.Err);
        EXPECT_EQ(ListSnapshots(File(QLatin1String(c.Folder))).size(), 1);
        // Neither the data folder nor a data folder inside the named Documents folder may be made
        // by the send.
        EXPECT_FALSE(QFileInfo::exists(Data));
        EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Elsewhere/ZYRN_Files"))));
    }
}

// A refusal is told the same way, and ends with the same status, whether the session is read
// back afterwards or not: the summary of what was sent, the elements refused, exit status 1.
TEST_F(CliRestore, RefusedChordSequenceStoresAreTheOutcomeVerifiedOrNot) {
    for (const bool verify : {true, false}) {
        SCOPED_TRACE(verify ? "verified" : "--no-verify");
        // The simulator holds the factory session, so all 53 elements of the distinct file are
        // sent; the chord-store refusal is the only thing that goes wrong.
        auto sim = StartSim(FactoryFile, {QStringLiteral("--refuse-chord-store")});
        QStringList args{QStringLiteral("send"), Distinct, QStringLiteral("-p"), sim->Path()};
        if (!verify)
            args << QStringLiteral("--no-verify");
        const TCliRun send = Run(args);

        EXPECT_EQ(send.Exit, CliExit::Failed) << qPrintable(send.Err);
        // With verification the summary counts 48 of 53: the five sequences fail the read-back and
        // every other element matches. Without it the summary stops after the count of elements
        // already held.
        EXPECT_TRUE(send.Out.contains(verify ? QStringLiteral("53 of 53 sent; 0 already in the "
                                                              "ZYRN; verified 48 of 53\n")
                                             : QStringLiteral("53 of 53 sent; 0 already in the "
                                                              "ZYRN\n")))
            << qPrintable(send.Out);
        EXPECT_TRUE(send.Err.contains(QStringLiteral("Refused by the ZYRN: Sequence 1\n")))
            << qPrintable(send.Err);
        // Only Sequence 1 is named as refused, yet all five sequences are reported as not stored,
        // written as the range "Sequence 1-5".
        EXPECT_TRUE(send.Err.contains(QStringLiteral("Not stored in the ZYRN: Sequence 1-5\n")))
            << qPrintable(send.Err);
        // EXPECT_EQ against the bool: the five "holds something else" lines must appear exactly
        // when the session is read back, and never with --no-verify.
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(send.Err.contains(
                          QStringLiteral("\nSequence %1: the ZYRN holds something else\n").arg(n)),
                      verify)
                << qPrintable(send.Err);
        // Patterns are numbered from 21, so this is the first pattern; no pattern may be reported
        // by a refusal of sequences.
        EXPECT_FALSE(send.Err.contains(QStringLiteral("Pattern 21:"))) << qPrintable(send.Err);
        // The ZYRN's own words for the refusal.
        EXPECT_TRUE(send.Err.contains(QStringLiteral("The ZYRN answered \"ERR\" to Sequence 1\n")))
            << qPrintable(send.Err);
    }
}

TEST_F(CliRestore, ASimulatorSilentDuringTheSnapshotGetsNothingWritten) {
    // Identity (two commands) and the presets are answered; the rest is silence.
    auto sim = StartSim(Distinct, {QStringLiteral("--silent-after"), QStringLiteral("3")});

    const TCliRun send =
        Run({QStringLiteral("send"), FactoryFile, QStringLiteral("-p"), sim->Path()});

    // A snapshot that cannot be read stops the send with its own exit status, and the message
    // points to --no-snapshot.
    EXPECT_EQ(send.Exit, CliExit::NoSnapshot) << qPrintable(send.Err);
    EXPECT_TRUE(send.Err.contains(QStringLiteral(
        "The ZYRN's session could not be read: the ZYRN did not answer the request for its "
        "patterns.\nNothing was sent. To send without a snapshot of the ZYRN's session, use "
        "--no-snapshot.\n")))
        << qPrintable(send.Err);
    // Only requests reached the device: no value line, no store command.
    EXPECT_EQ(Commands(), (QStringList{QStringLiteral("a"), QStringLiteral("<n>"),
                                       QStringLiteral("<a>"), QStringLiteral("<b>")}));
    // No partial snapshot file is left, and the flash still holds the distinct session because
    // nothing was stored.
    EXPECT_TRUE(ListSnapshots(File(QStringLiteral("Documents/Snapshots"))).isEmpty());
    EXPECT_EQ(Flash(*sim), LineTexts(Distinct));
}

TEST_F(CliRestore, NoSnapshotAndNoVerifyLeaveOnlyTheSend) {
    auto sim = StartSim(Distinct);

    const TCliRun send = Run({QStringLiteral("send"), FactoryFile, QStringLiteral("--no-snapshot"),
                              QStringLiteral("--no-verify"), QStringLiteral("-p"), sim->Path()});

    ASSERT_EQ(send.Exit, CliExit::Ok) << qPrintable(send.Err);
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("Documents/Snapshots"))));
    EXPECT_FALSE(send.Out.contains(QStringLiteral("Verified"))) << qPrintable(send.Out);
    // Identity, then sends only: no dump was asked for.
    for (const QString &command : Commands())
        EXPECT_FALSE(command.size() == 3 && command.startsWith(QLatin1Char('<')) &&
                     command != QLatin1String("<n>"))
            << qPrintable(command);
    // With both steps skipped the send alone still puts the factory file in the flash.
    EXPECT_EQ(Flash(*sim), LineTexts(FactoryFile));
}

// --- Sending only what differs ---

struct TSendModeCase {
    // Used as the test name suffix and as the printed parameter.
    const char *Name;
    bool LibrarianChangedOnly; // the librarian's setting
    QStringList Args;
    // Expected store commands when the simulator already holds the file being sent: 0 when only
    // differences go out, 53 for a whole send.
    int StoreCommands; // sending the session the ZYRN holds already
    const char *Summary;
};

// gtest uses this to print the parameter in failure messages instead of its raw bytes.
void PrintTo(const TSendModeCase &c, std::ostream *os) {
    *os << c.Name;
}

// Parameterised form of the CliRestore fixture, with the same setup.
class CliSendMode : public CliRestore, public ::testing::WithParamInterface<TSendModeCase> {};

TEST_P(CliSendMode, FollowsTheLibrarianUnlessTold) {
    const TSendModeCase &c = GetParam();
    TRestoreSettings librarian;
    librarian.ChangedOnly = c.LibrarianChangedOnly;
    // The librarian's setting is written before the run so the CLI reads it at start.
    SetRestoreSettings(librarian);
    // The simulator holds the same distinct file that is sent, so a send of only the differences
    // stores nothing.
    auto sim = StartSim(Distinct);

    const TCliRun send = Run(
        QStringList{QStringLiteral("send"), Distinct, QStringLiteral("-p"), sim->Path()} + c.Args);

    EXPECT_EQ(send.Exit, CliExit::Ok) << qPrintable(send.Err);
    EXPECT_EQ(StoreCommands(), c.StoreCommands);
    EXPECT_TRUE(send.Out.contains(QString::fromLatin1(c.Summary) + QLatin1Char('\n')))
        << qPrintable(send.Out);
    EXPECT_EQ(Flash(*sim), LineTexts(Distinct));
}

// The options override the librarian's setting both ways. --no-snapshot makes a whole send even
// with the setting on (53 stores), while --no-verify does not change it (0 stores); a send that
// stores nothing reports the file as already held instead of a verified count.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliSendMode,
    ::testing::Values(
        TSendModeCase{"ByDefault", true, {}, 0, "0 of 53 sent: the ZYRN already held the file"},
        TSendModeCase{"All", true, {QStringLiteral("--all")}, 53, "Verified: 53 of 53"},
        TSendModeCase{"TurnedOffInTheLibrarian", false, {}, 53, "Verified: 53 of 53"},
        TSendModeCase{"ChangedOnly",
                      false,
                      {QStringLiteral("--changed-only")},
                      0,
                      "0 of 53 sent: the ZYRN already held the file"},
        TSendModeCase{"WithoutTheSnapshot",
                      true,
                      {QStringLiteral("--no-snapshot")},
                      53,
                      "Verified: 53 of 53"},
        TSendModeCase{"WithoutVerification",
                      true,
                      {QStringLiteral("--no-verify")},
                      0,
                      "0 of 53 sent: the ZYRN already held the file"}),
    [](const ::testing::TestParamInfo<TSendModeCase> &info) {
        // gtest allows only letters, digits and underscores in parameter names, so every Name here
        // is one word.
        return std::string(info.param.Name);
    });

// A refused element is told as by a whole send, with the same exit status: the verification
// names what the ZYRN does not hold.
TEST_F(CliRestore, ARefusalEndsAsAWholeSendDoes) {
    TSession changed = FactorySession();
    // Patterns[2] is Pattern 23 and Patterns[4] is Pattern 25; step 5 of each is set to 9, and the
    // session's strings are rebuilt so the written file carries the new values.
    changed.Patterns[2].Steps[4] = 9;
    changed.Patterns[4].Steps[4] = 9;
    changed.BuildSessionStrings();
    const QString file = File(QStringLiteral("changed.ses"));
    WriteSession(file, changed);
    // The simulator answers the store of Pattern 23 with a refusal.
    const QStringList refuse{QStringLiteral("--refuse"), QStringLiteral("<STRPatt23")};
    const QStringList send{QStringLiteral("send"), file};

    auto sim = StartSim(FactoryFile, refuse);
    const TCliRun all = Run(send + QStringList{QStringLiteral("--all"), "-p", sim->Path()});
    const QStringList flashAfterAll = Flash(*sim);
    // The first simulator is stopped before the second starts, since both save to the same
    // flash.ses; its flash is read before that.
    sim.reset();
    sim = StartSim(FactoryFile, refuse);
    const TCliRun only = Run(send + QStringList{"-p", sim->Path()});

    EXPECT_EQ(all.Exit, CliExit::Failed) << qPrintable(all.Err);
    EXPECT_EQ(only.Exit, all.Exit) << qPrintable(only.Err);
    // The changed-only send must leave the flash exactly as the whole send did.
    EXPECT_EQ(Flash(*sim), flashAfterAll);
    // Only two elements differ from the factory session, so 51 are skipped; 20 elements are read
    // back and both Pattern 23 and Pattern 25 fail there, leaving 18 of 20.
    EXPECT_TRUE(only.Out.contains(
        QStringLiteral("2 of 53 sent; 51 already in the ZYRN; verified 18 of 20 read back\n")))
        << qPrintable(only.Out);
    // Each line must be in both runs' standard error, so the refusal reads the same whether
    // everything or only the differences were sent.
    for (const QString &line : {QStringLiteral("Refused by the ZYRN: Pattern 23\n"),
                                QStringLiteral("\nPattern 23: the ZYRN holds something else\n"),
                                QStringLiteral("\nPattern 25: the ZYRN holds something else\n")}) {
        EXPECT_TRUE(all.Err.contains(line)) << qPrintable(line) << qPrintable(all.Err);
        EXPECT_TRUE(only.Err.contains(line)) << qPrintable(line) << qPrintable(only.Err);
    }
    // Each names what it did not store of what it sent.
    EXPECT_TRUE(
        only.Err.contains(QStringLiteral("Not stored in the ZYRN: Pattern 23, Pattern 25\n")))
        << qPrintable(only.Err);
}

// A send broken at a refusal is still read back and verified, a refusal that left the ZYRN
// holding every element as sent is said so (and is still a refusal: exit 1, as without the
// verification), and elements the ZYRN does not send back are not verified.
struct TVerdictCase {
    const char *Name;
    bool DeviceHoldsTheFile; // else it holds the factory session and the distinct one is sent
    QStringList SimArgs;
    QStringList SendArgs;
    // Compared with the CliExit values.
    int Exit;
    // Matched as a whole line of standard output.
    QString Out;          // a line of standard output
    QStringList Err;      // lines of standard error
    // Matched as substrings anywhere in standard error.
    QStringList ErrNever; // texts standard error never holds
};

void PrintTo(const TVerdictCase &c, std::ostream *os) {
    *os << c.Name;
}

class CliSendVerdict : public CliRestore, public ::testing::WithParamInterface<TVerdictCase> {};

// One expected line per element number; for example ("Pattern", 23, 40) gives 18 lines, Pattern 23
// to Pattern 40, which with 53 elements leaves the 35 verified in the broken send.
QStringList HoldSomethingElse(const QString &kind, int first, int last) {
    QStringList lines;
    for (int n = first; n <= last; ++n)
        lines << QStringLiteral("%1 %2: the ZYRN holds something else").arg(kind).arg(n);
    return lines;
}

TEST_P(CliSendVerdict, FollowsWhatTheZyrnHolds) {
    const TVerdictCase &c = GetParam();
    // Holding the factory session makes every element of the distinct file differ; holding the
    // distinct file makes the refused store change nothing.
    auto sim = StartSim(c.DeviceHoldsTheFile ? Distinct : FactoryFile, c.SimArgs);

    const TCliRun send =
        Run(QStringList{QStringLiteral("send"), Distinct, QStringLiteral("-p"), sim->Path()} +
            c.SendArgs);

    EXPECT_EQ(send.Exit, c.Exit) << qPrintable(send.Err);
    // Standard output is split into lines so the expected line must match one in full, not as part
    // of a longer line.
    EXPECT_TRUE(send.Out.split(QLatin1Char('\n')).contains(c.Out)) << qPrintable(send.Out);
    const QStringList err = send.Err.split(QLatin1Char('\n'));
    for (const QString &line : c.Err)
        EXPECT_TRUE(err.contains(line)) << qPrintable(line) << "\n" << qPrintable(send.Err);
    for (const QString &text : c.ErrNever)
        EXPECT_FALSE(send.Err.contains(text)) << qPrintable(text) << "\n" << qPrintable(send.Err);
}

// BrokenAtARefusal: the refused Pattern 23 and the 17 patterns after it are left unstored and fail
// the read-back, while Pattern 22, the rhythms and the sequences do not appear. In the three
// ChangedNothing cases --all forces stores the device already holds, so the refusal leaves every
// element as sent but still exits 1. NotSentBack has the simulator leave out two rhythms, 39 and
// 40, which are then counted neither verified nor refused and give the Unverified exit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliSendVerdict,
    ::testing::Values(
        // The break ends the patterns' run at 23; the rhythms and sequences are stored.
        TVerdictCase{"BrokenAtARefusal",
                     false,
                     {"--refuse", "<STRPatt23"},
                     {"--all", "--break-on-error"},
                     CliExit::Failed,
                     "Verified: 35 of 53",
                     QStringList{"Refused by the ZYRN: Pattern 23"} +
                         HoldSomethingElse("Pattern", 23, 40),
                     {"Not verified", "Pattern 22:", "Rhythm 21:", "Sequence 1:"}},
        TVerdictCase{
            "RefusedPresetStoreChangedNothing",
            true,
            {"--refuse", "<STRPre3>"},
            {"--all"},
            CliExit::Failed,
            "Verified: 53 of 53",
            {"Refused by the ZYRN: Preset 3", "Read back, the ZYRN holds every element as sent."},
            {"Not verified"}},
        TVerdictCase{
            "RefusedPatternStoreChangedNothing",
            true,
            {"--refuse", "<STRPatt23"},
            {"--all"},
            CliExit::Failed,
            "Verified: 53 of 53",
            {"Refused by the ZYRN: Pattern 23", "Read back, the ZYRN holds every element as sent."},
            {"Not verified"}},
        TVerdictCase{
            "RefusedSequenceLineChangedNothing",
            true,
            {"--refuse", "<CSeq2-"},
            {"--all", "--break-on-error"},
            CliExit::Failed,
            "Verified: 53 of 53",
            {"Refused by the ZYRN: Sequence 2", "Read back, the ZYRN holds every element as sent."},
            {"Not verified"}},
        TVerdictCase{"NotSentBack",
                     false,
                     {"--omit", "rhythms:2"},
                     {"--no-snapshot"}, // the snapshot would not be whole either
                     CliExit::Unverified,
                     "Verified: 51 of 53",
                     {"The ZYRN's session could not be read back whole: the ZYRN did not "
                      "send Rhythm 39, Rhythm 40.",
                      "Not sent back by the ZYRN: Rhythm 39-40"},
                     {"Rhythm 38:", "Refused"}}),
    [](const ::testing::TestParamInfo<TVerdictCase> &info) {
        return std::string(info.param.Name);
    });

// A send cut by an unplug ends with the command that goes on; run once the ZYRN is back on the
// same port, it stores only what had not been stored and leaves the ZYRN verified.
TEST_F(CliRestore, ASendCutByAnUnplugEndsWithTheCommandThatGoesOn) {
    // The CLI talks to the simulator through this link path, so the second simulator can be
    // reached at the same port.
    const QString port = File(QStringLiteral("zyrn-port"));
    const QString unplugged = File(QStringLiteral("unplugged.ses"));
    // The identity takes two commands, the snapshot four, presets 1 and 2 eleven each: the
    // ZYRN goes away after preset 3's second line.
    auto sim =
        StartSim(FactoryFile, {QStringLiteral("--link"), port, QStringLiteral("--hang-up-after"),
                               QStringLiteral("30"), QStringLiteral("--save-on-exit"), unplugged});

    const TCliRun cut = Run({QStringLiteral("send"), Distinct, QStringLiteral("-p"), port});

    EXPECT_NE(cut.Exit, CliExit::Ok);
    // The advice is the last line of standard error; what follows the prefix is split at spaces
    // into the arguments run next.
    const QString advice = cut.Err.trimmed().section(QLatin1Char('\n'), -1);
    const QString prefix = QStringLiteral(
        "To go on once the ZYRN is back (only what still differs is sent): zyrn-cli ");
    ASSERT_TRUE(advice.startsWith(prefix)) << qPrintable(cut.Err);
    const QStringList goOn = advice.mid(prefix.size()).split(QLatin1Char(' '));
    // The advice repeats the send with the same file and port and adds --changed-only.
    EXPECT_EQ(goOn, (QStringList{QStringLiteral("send"), Distinct, QStringLiteral("-p"), port,
                                 QStringLiteral("--changed-only")}));
    // Waiting for the exit makes sure unplugged.ses is written before the second simulator loads
    // it. The log is removed so the store count below covers only the resumed run.
    ASSERT_TRUE(sim->WaitForExit());
    QFile::remove(CommandLog);
    sim = StartSim(unplugged, {QStringLiteral("--link"), port});

    const TCliRun resumed = Run(goOn);

    EXPECT_EQ(resumed.Exit, CliExit::Ok) << qPrintable(resumed.Err);
    // 53 elements less the two presets stored before the cut: 51 store commands.
    EXPECT_EQ(StoreCommands(), SessionElementCount() - 2);
    EXPECT_TRUE(resumed.Out.contains(
        QStringLiteral("51 of 53 sent; 2 already in the ZYRN; verified 53 of 53\n")))
        << qPrintable(resumed.Out);
    EXPECT_EQ(Flash(*sim), LineTexts(Distinct));
}

TEST_F(CliRestore, SnapshotsNeverReplaceOneAnotherAndStayWithinTheLimit) {
    // At most two snapshots may remain.
    SetKeepCount(2);
    auto sim = StartSim(FactoryFile);
    QStringList flashes;
    // The simulator starts on the factory session, so the flashes before the three sends are
    // factory, distinct, factory; each entry is taken before its send.
    for (const QString &file : {Distinct, FactoryFile, Distinct}) {
        flashes << Flash(*sim).join(QLatin1Char('\n'));
        const TCliRun send = Run({QStringLiteral("send"), file, QStringLiteral("--no-verify"),
                                  QStringLiteral("-p"), sim->Path()});
        ASSERT_EQ(send.Exit, CliExit::Ok) << qPrintable(send.Err);
    }

    // Three snapshots taken, quite possibly within one second; the two newest are kept, each
    // holding the flash as it was before its send.
    const QStringList kept = ListSnapshots(File(QStringLiteral("Documents/Snapshots")));
    // The first snapshot, of the factory flash, is removed. The two left are compared oldest
    // first: the distinct flash, then the factory flash. They must be two files although taken
    // within the same second.
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(LineTexts(kept[0]).join(QLatin1Char('\n')), flashes[1]);
    EXPECT_EQ(LineTexts(kept[1]).join(QLatin1Char('\n')), flashes[2]);
}

// --- diff ---

struct TDiffCase {
    const char *Name;
    // Applied to B, a copy of the distinct session; A is the distinct file itself.
    std::function<void(TSession &)> Change; // made to B, a copy of the distinct session
    int Exit;
    // Each line must match one output line in full.
    QStringList Lines; // expected among the output's lines
};

void PrintTo(const TDiffCase &c, std::ostream *os) {
    *os << c.Name;
}

class CliDiff : public CliRestore, public ::testing::WithParamInterface<TDiffCase> {};

TEST_P(CliDiff, NamesWhatDiffers) {
    const TDiffCase &c = GetParam();
    TSession b = DistinctSession();
    // Change must rebuild any strings it alters, as the step case does, or the written file keeps
    // the old values.
    c.Change(b);
    const QString fileB = File(QStringLiteral("b.ses"));
    WriteSession(fileB, b);

    const TCliRun run = Run({QStringLiteral("diff"), Distinct, fileB});

    EXPECT_EQ(run.Exit, c.Exit) << qPrintable(run.Err);
    const QStringList lines = run.Out.split(QLatin1Char('\n'));
    // QStringList::value gives an empty string past the end, so too short an output fails these
    // comparisons instead of reading out of range.
    EXPECT_EQ(lines.value(0), QStringLiteral("A: ") + Distinct);
    EXPECT_EQ(lines.value(1), QStringLiteral("B: ") + fileB);
    for (const QString &line : c.Lines)
        EXPECT_TRUE(lines.contains(line)) << qPrintable(line) << "\n" << qPrintable(run.Out);
}

// A rename is counted apart from a change of values: Presets[1] is Preset 2, and renaming it gives
// "1 renamed", not "1 different". Every diff that finds something exits with Failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDiff,
    ::testing::Values(TDiffCase{"Equal",
                                [](TSession &) {},
                                CliExit::Ok,
                                {QStringLiteral("Preset 1: equal"),
                                 QStringLiteral("Sequence 5: equal"),
                                 QStringLiteral("53 elements: 53 equal")}},
                      TDiffCase{"RenamedPreset",
                                [](TSession &s) { s.Presets[1].Name = QStringLiteral("Warm pad"); },
                                CliExit::Failed,
                                {QStringLiteral("Preset 2: renamed"),
                                 QStringLiteral("  name: A \"Preset 2\", B \"Warm pad\""),
                                 QStringLiteral("53 elements: 52 equal, 1 renamed")}},
                      TDiffCase{"ChangedPatternStep",
                                [](TSession &s) {
                                    // Patterns[6] is Pattern 27 and Steps[4] is step 5, as the
                                    // output counts from 1. If A's step is v, the expected line is
                                    // "step 5: A v, B v+1".
                                    s.Patterns[6].Steps[4] += 1;
                                    s.Patterns[6].BuildValString();
                                },
                                CliExit::Failed,
                                {QStringLiteral("Pattern 27: different"),
                                 QStringLiteral("  step 5: A %1, B %2")
                                     .arg(DistinctSession().Patterns[6].Steps[4])
                                     .arg(DistinctSession().Patterns[6].Steps[4] + 1),
                                 QStringLiteral("53 elements: 52 equal, 1 different")}}),
    [](const ::testing::TestParamInfo<TDiffCase> &info) { return std::string(info.param.Name); });

// A different element's lines start with the columns that differ, named as the editors name them.
TEST_F(CliRestore, DiffNamesTheColumnsThatDifferAsTheEditorsDo) {
    TSession b = DistinctSession();
    // Presets[2] is Preset 3 and Steps[15] of pattern 27 is step 16; each changed element's string
    // is rebuilt before writing.
    b.Presets[2].Pad.Position += 1;
    b.Presets[2].BuildValString();
    b.Patterns[6].Steps[4] += 1;
    b.Patterns[6].Steps[15] += 1;
    b.Patterns[6].BuildValString();
    const QString fileB = File(QStringLiteral("b.ses"));
    WriteSession(fileB, b);

    const TCliRun run = Run({QStringLiteral("diff"), Distinct, fileB});

    const QStringList lines = run.Out.split(QLatin1Char('\n'));
    // A missing heading gives index -1, so the value at 0, the "A:" line, is compared and the
    // check fails without reading out of range.
    const auto after = [&lines](const QString &head) {
        return lines.value(lines.indexOf(head) + 1);
    };
    EXPECT_EQ(after(QStringLiteral("Preset 3: different")),
              QStringLiteral("  columns: PAD Position"))
        << qPrintable(run.Out);
    EXPECT_EQ(after(QStringLiteral("Pattern 27: different")),
              QStringLiteral("  columns: Step 5, Step 16"));
}

TEST_F(CliRestore, DiffOfATruncatedFileIsAClearError) {
    const QByteArray whole = ReadAll(Distinct);
    // Cut inside the patterns, and cut after a pattern with the document closed properly.
    const QString cut = File(QStringLiteral("cut.ses"));
    // The text is cut just before the first escaped "<Patt30-" line, leaving the XML unfinished.
    WriteAll(cut, whole.left(whole.indexOf("&lt;Patt30-")));
    const QString shortened = File(QStringLiteral("short.ses"));
    // Keeps the file up to the first Name element after pattern 30's line, closes the Patterns
    // element and goes on with the Rhythms, so the document is well formed but lacks the patterns
    // that followed.
    QByteArray part = whole.left(whole.indexOf("    <Name>", whole.indexOf("&lt;Patt30-")));
    part += "  </Patterns>\n" + whole.mid(whole.indexOf("  <Rhythms>"));
    WriteAll(shortened, part);

    for (const QString &file : {cut, shortened}) {
        const TCliRun run = Run({QStringLiteral("diff"), Distinct, file});
        // Both files fail with BadFile; the error names the file by its name alone, and nothing is
        // written to standard output, so no partial diff is printed.
        EXPECT_EQ(run.Exit, CliExit::BadFile) << qPrintable(file);
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Error in reading the session file \"%1\": ")
                                         .arg(QFileInfo(file).fileName())))
            << qPrintable(run.Err);
        EXPECT_TRUE(run.Out.isEmpty()) << qPrintable(run.Out);
    }
}

// A file whose pattern 21 has only four values: the send stores them with the factory values
// for the rest and verifies it, and a diff of the same file against the ZYRN straight after
// finds them equal: the verification and the comparison read the file alike.
TEST_F(CliRestore, VerifyAndDiffAgreeOnAFileWithAShortLine) {
    TSession session = DistinctSession();
    // Patterns[0] is Pattern 21, given a line with only four values.
    session.Patterns[0].Line.Text = QStringLiteral("<Patt21-40,4,5,6>");
    const QString shortFile = File(QStringLiteral("short.ses"));
    WriteSession(shortFile, session);
    auto sim = StartSim(Distinct);
    const QString warning = QStringLiteral("Too few values in Pattern 21 of \"short.ses\": the "
                                           "missing values are the factory ones.");

    const TCliRun send = Run({QStringLiteral("send"), shortFile, QStringLiteral("--no-snapshot"),
                              QStringLiteral("-p"), sim->Path()});
    // The short line is filled out, not refused: the send succeeds, verifies all 53 and warns
    // about the line.
    EXPECT_EQ(send.Exit, CliExit::Ok) << qPrintable(send.Err);
    EXPECT_TRUE(send.Out.contains(QStringLiteral("Verified: 53 of 53\n"))) << qPrintable(send.Out);
    EXPECT_TRUE(send.Err.contains(warning)) << qPrintable(send.Err);

    TPattern expected(0);
    // The expected line is built from FactoryPatternWith for the first pattern with the file's
    // four values, then written with the pattern's "<Patt21-" head so it compares with the flash
    // line as text.
    expected.Line.Values = FactoryPatternWith(0, {40, 4, 5, 6});
    expected.Line.BuildValString(QStringLiteral("<Patt21-"));
    EXPECT_EQ(Flash(*sim).value(8 * 10), expected.Line.Text) << "the factory values, whole";

    // "device:" as B makes the diff read the session from the simulator on the given port.
    const TCliRun diff = Run({QStringLiteral("diff"), shortFile, QStringLiteral("device:"),
                              QStringLiteral("-p"), sim->Path()});
    EXPECT_EQ(diff.Exit, CliExit::Ok) << qPrintable(diff.Out) << qPrintable(diff.Err);
    EXPECT_TRUE(diff.Out.contains(QStringLiteral("Pattern 21: equal\n"))) << qPrintable(diff.Out);
    // Against the device the summary adds that names were not compared.
    EXPECT_TRUE(diff.Out.endsWith(
        QStringLiteral("53 elements: 53 equal (names not compared: the ZYRN keeps none)\n")))
        << qPrintable(diff.Out);
}

TEST_F(CliRestore, DiffAgainstTheDeviceComparesValuesOnly) {
    auto sim = StartSim(Distinct);
    TSession renamed = DistinctSession();
    // Only the name of Preset 1 differs from what the simulator holds, and names are left out
    // against the device, so the diff is equal.
    renamed.Presets[0].Name = QStringLiteral("Not a name the device knows");
    const QString same = File(QStringLiteral("same.ses"));
    WriteSession(same, renamed);

    const TCliRun equal = Run({QStringLiteral("diff"), same, QStringLiteral("device:"),
                               QStringLiteral("-p"), sim->Path()});
    EXPECT_EQ(equal.Exit, CliExit::Ok) << qPrintable(equal.Err);
    // The device side is named by its port and its serial number instead of a file path.
    EXPECT_TRUE(equal.Out.contains(
        QStringLiteral("B: the ZYRN on %1 (The ZYRN serial# = ZYRN-00012345)\n").arg(sim->Path())))
        << qPrintable(equal.Out);
    EXPECT_TRUE(equal.Out.endsWith(
        QStringLiteral("53 elements: 53 equal (names not compared: the ZYRN keeps none)\n")))
        << qPrintable(equal.Out);

    // With the device as A and the factory file as B, every element differs and the exit is
    // Failed.
    const TCliRun differ = Run({QStringLiteral("diff"), QStringLiteral("device:"), FactoryFile,
                                QStringLiteral("-p"), sim->Path()});
    EXPECT_EQ(differ.Exit, CliExit::Failed) << qPrintable(differ.Err);
    EXPECT_TRUE(differ.Out.contains(QStringLiteral("\nPattern 21: different\n")))
        << qPrintable(differ.Out);
    EXPECT_TRUE(differ.Out.endsWith(QStringLiteral(
        "53 elements: 0 equal, 53 different (names not compared: the ZYRN keeps none)\n")))
        << qPrintable(differ.Out);
}

} // namespace

// A ZYRN that goes away ends every command with exit status 1, whichever step it leaves in:
// no snapshot failure, verification failure or unreadable device is made of it.
TEST_F(CliRestore, ALostZyrnIsExitStatusOneInEveryCommandAndStep) {
    TSession one = FactorySession();
    // One pattern is changed from the factory session the simulator holds; the other 52 elements
    // are the same.
    one.Patterns[2].Steps[0] = 11;
    one.Patterns[2].BuildValString();
    const QString oneFile = File(QStringLiteral("one.ses"));
    WriteSession(oneFile, one);
    struct TCase {
        const char *Name;
        QStringList Args;
        int AnsweredBeforeHangUp; // the identity takes two commands, a read of the session four
    };
    // The 2 + 4 = 6 answers of the last send case cover the identity and the snapshot read, so the
    // hang-up comes during the store or the read-back that follows, as its name says. The other
    // cases stop within the identity, the dumps, the snapshot or the device read of the diff.
    const TCase cases[] = {
        {"fetch, in its dumps", {QStringLiteral("fetch"), File(QStringLiteral("out.ses"))}, 4},
        {"send, in the snapshot", {QStringLiteral("send"), oneFile}, 3},
        {"send, in the send",
         {QStringLiteral("send"), oneFile, QStringLiteral("--no-snapshot")},
         4},
        {"send, after the store, before the read-back", {QStringLiteral("send"), oneFile}, 8},
        {"diff with the ZYRN", {QStringLiteral("diff"), QStringLiteral("device:"), oneFile}, 3},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts a fresh simulator that stops answering after the given number of
        // commands.
        auto sim = StartSim(FactoryFile, {QStringLiteral("--hang-up-after"),
                                          QString::number(c.AnsweredBeforeHangUp)});
        const TCliRun run = Run(c.Args + QStringList{QStringLiteral("-p"), sim->Path()});
        EXPECT_EQ(run.Exit, CliExit::Failed) << qPrintable(run.Err);
        EXPECT_TRUE(run.Err.contains(QStringLiteral("lost"))) << qPrintable(run.Err);
        // The advice to send without a snapshot, given when the snapshot cannot be read, must not
        // appear when the device is lost during the snapshot.
        EXPECT_FALSE(run.Err.contains(QStringLiteral("--no-snapshot"))) << qPrintable(run.Err);
    }
}
