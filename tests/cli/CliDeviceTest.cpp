// zyrn-cli against zyrn-sim on a pseudo-terminal.

#include "CliCommands.h"
#include "CliTestSupport.h"
#include "ConfigFile.h"
#include "GroupOwnedFile.h"
#include "SimProcess.h"
#include "TestSystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

class CliWithSim : public CliFixture {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SIMULATOR();
        CliFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(qEnvironmentVariable("ZYRN_SIM").isEmpty());
        Distinct = File(QStringLiteral("distinct.ses"));
        WriteSession(Distinct, DistinctSession());
        FactoryFile = File(QStringLiteral("factory.ses"));
        WriteSession(FactoryFile, FactorySession());
        Factory = LineTexts(FactoryFile);
        ASSERT_NE(LineTexts(Distinct), Factory);
        // One malformed number in rhythm 25.
        QByteArray bad = ReadAll(Distinct);
        const qsizetype at = bad.indexOf("&lt;Rhym25-") + 11;
        bad.insert(at, "x");
        WriteAll(File(QStringLiteral("bad.ses")), bad);
    }

    // A simulator whose flash is written to flashName on request; it starts with the factory
    // session unless args name another.
    std::unique_ptr<TSimProcess> StartSim(const QString &flashName, QStringList args = {}) {
        if (!args.contains(QStringLiteral("--session")))
            args << QStringLiteral("--session") << FactoryFile;
        auto sim = std::make_unique<TSimProcess>(
            QStringList{QStringLiteral("--save"), File(flashName)} + args);
        EXPECT_TRUE(sim->Started()) << qPrintable(sim->Error());
        return sim;
    }

    QStringList Flash(TSimProcess &sim, const QString &flashName) {
        EXPECT_TRUE(sim.SaveFlash());
        return LineTexts(File(flashName));
    }

    QString Distinct;    // a session file unlike the factory session in every element
    QString FactoryFile; // the factory session
    QStringList Factory; // its line texts
};

TEST_F(CliWithSim, FetchThenSendCarriesTheWholeSession) {
    // Fetch from a device holding the distinct session ...
    auto source = StartSim(QStringLiteral("source.ses"), {QStringLiteral("--session"), Distinct});
    const QString backup = File(QStringLiteral("backup.ses"));
    const TCliRun fetch =
        Cli({QStringLiteral("fetch"), backup, QStringLiteral("--port"), source->Path()});
    ASSERT_EQ(fetch.Exit, CliExit::Ok) << qPrintable(fetch.Err);
    EXPECT_EQ(LineTexts(backup), LineTexts(Distinct));

    // ... send it to a device holding the factory session: its flash then holds the same session
    // ...
    auto target = StartSim(QStringLiteral("target.ses"));
    const TCliRun send =
        Cli({QStringLiteral("send"), backup, QStringLiteral("-p"), target->Path()});
    ASSERT_EQ(send.Exit, CliExit::Ok) << qPrintable(send.Err);
    EXPECT_EQ(Flash(*target, QStringLiteral("target.ses")), LineTexts(Distinct));

    // ... and sending it back to where it came from leaves that flash as it started.
    ASSERT_EQ(Cli({QStringLiteral("send"), backup, QStringLiteral("-p"), source->Path()}).Exit,
              CliExit::Ok);
    EXPECT_EQ(Flash(*source, QStringLiteral("source.ses")), LineTexts(Distinct));
}

TEST_F(CliWithSim, FetchOverAnExistingFileKeepsItAsBackup) {
    auto sim = StartSim(QStringLiteral("flash.ses"));
    const QString file = File(QStringLiteral("device.ses"));
    WriteAll(file, ReadAll(Distinct));

    const TCliRun fetch = Cli({QStringLiteral("fetch"), file, QStringLiteral("-p"), sim->Path()});

    ASSERT_EQ(fetch.Exit, CliExit::Ok) << qPrintable(fetch.Err);
    EXPECT_EQ(ReadAll(File(QStringLiteral("device.bak"))), ReadAll(Distinct));
    EXPECT_EQ(LineTexts(file), Factory);
}

TEST_F(CliWithSim, FetchOverAFileNamedBakKeepsItUnderAnotherName) {
    auto sim = StartSim(QStringLiteral("flash.ses"));
    const QString file = File(QStringLiteral("weekly.bak"));
    WriteAll(file, ReadAll(Distinct));

    const TCliRun fetch = Cli({QStringLiteral("fetch"), file, QStringLiteral("-p"), sim->Path()});

    ASSERT_EQ(fetch.Exit, CliExit::Ok) << qPrintable(fetch.Err);
    EXPECT_EQ(LineTexts(file), Factory);
    EXPECT_EQ(ReadAll(file + QStringLiteral(".bak")), ReadAll(Distinct));
    EXPECT_TRUE(fetch.Out.contains(QStringLiteral("Previous file kept as ") + file +
                                   QStringLiteral(".bak")))
        << qPrintable(fetch.Out);
}

// Under a file-size limit below a session file's size the write fails with the system's reason;
// the process is not killed and the existing file stays whole, without a backup or leftovers.
TEST_F(CliWithSim, FetchUnderAFileSizeLimitReportsItAndKeepsTheFile) {
    auto sim = StartSim(QStringLiteral("flash.ses"));
    const QString file = File(QStringLiteral("device.ses"));
    WriteAll(file, ReadAll(Distinct));
    ASSERT_GT(ReadAll(file).size(), 8192);
    const QStringList before = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden);

    const TCliRun fetch =
        RunCliProcess({QStringLiteral("fetch"), file, QStringLiteral("-p"), sim->Path()},
                      Dir.path(), {}, [] { LimitFileSizeInChild(8192); });

    EXPECT_EQ(fetch.Exit, CliExit::WriteFile) << qPrintable(fetch.Err);
    EXPECT_TRUE(fetch.Err.contains(QStringLiteral("File too large"))) << qPrintable(fetch.Err);
    EXPECT_EQ(ReadAll(file), ReadAll(Distinct));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), before);
}

TEST_F(CliWithSim, BufferOnlySendStoresNothing) {
    auto sim = StartSim(QStringLiteral("flash.ses"), {QStringLiteral("--refuse-chord-store")});

    const TCliRun send = Cli({QStringLiteral("send"), Distinct, QStringLiteral("--buffer"),
                              QStringLiteral("-p"), sim->Path()});

    EXPECT_EQ(send.Exit, CliExit::Ok) << qPrintable(send.Err);
    EXPECT_EQ(Flash(*sim, QStringLiteral("flash.ses")), Factory);
}

// What the ZYRN refuses in a send: the command fails naming the element refused and the elements
// of its kind not stored from there on; the rest of the session is stored.
struct TRefusal {
    const char *Name;
    QStringList SimArgs;
    const char *Refused;   // "Refused by the ZYRN: " line
    const char *NotStored; // "Not stored in the ZYRN: " line
    int FirstNotStored;    // line texts (LineTexts order) that keep the factory content
    int NotStoredCount;
};

void PrintTo(const TRefusal &item, std::ostream *os) {
    *os << item.Name;
}

class CliRefusals : public CliWithSim, public ::testing::WithParamInterface<TRefusal> {};

TEST_P(CliRefusals, FailNamingWhatWasNotStored) {
    const TRefusal &r = GetParam();
    auto sim = StartSim(QStringLiteral("flash.ses"), r.SimArgs);

    // The store run's own report; the verification has tests of its own.
    const TCliRun send = Cli({QStringLiteral("send"), Distinct, QStringLiteral("--no-verify"),
                              QStringLiteral("-p"), sim->Path()});

    EXPECT_EQ(send.Exit, CliExit::Failed);
    EXPECT_TRUE(send.Err.contains(QStringLiteral("Refused by the ZYRN: %1\n").arg(r.Refused)))
        << qPrintable(send.Err);
    EXPECT_TRUE(send.Err.contains(QStringLiteral("Not stored in the ZYRN: %1\n").arg(r.NotStored)))
        << qPrintable(send.Err);
    const QStringList flash = Flash(*sim, QStringLiteral("flash.ses"));
    QStringList wanted = LineTexts(Distinct);
    ASSERT_EQ(flash.size(), wanted.size());
    for (int i = r.FirstNotStored; i < r.FirstNotStored + r.NotStoredCount; ++i)
        wanted[i] = Factory[i];
    EXPECT_EQ(flash, wanted);
    // Next to the snapshot, in the Documents folder named without a data folder in it.
    EXPECT_TRUE(QFileInfo::exists(File(QStringLiteral("Documents/ERROR.LOG"))));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("ERROR.LOG"))));
}

// Line texts: 80 preset lines, then 20 patterns, 20 rhythms, 5 chord sequences.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliRefusals,
    ::testing::Values(TRefusal{"ChordSequenceStores",
                               {QStringLiteral("--refuse-chord-store")},
                               "Sequence 1",
                               "Sequence 1-5",
                               120,
                               5},
                      TRefusal{"ValueLineOfPattern23",
                               {QStringLiteral("--refuse"), QStringLiteral("<Patt23-")},
                               "Pattern 23",
                               "Pattern 23-40",
                               82,
                               18}),
    [](const ::testing::TestParamInfo<TRefusal> &info) { return std::string(info.param.Name); });

struct TDeviceProblem {
    const char *Name;
    QStringList SimArgs;
    QStringList CliArgs; // the port follows
    int Exit;
    const char *Reason;
};

void PrintTo(const TDeviceProblem &item, std::ostream *os) {
    *os << item.Name;
}

class CliDeviceProblems : public CliWithSim,
                          public ::testing::WithParamInterface<TDeviceProblem> {};

TEST_P(CliDeviceProblems, GiveTheirStatusAndReason) {
    const TDeviceProblem &problem = GetParam();
    auto sim = StartSim(QStringLiteral("flash.ses"), problem.SimArgs);

    const TCliRun run = Cli(problem.CliArgs + QStringList{QStringLiteral("--port"), sim->Path()});

    EXPECT_EQ(run.Exit, problem.Exit) << qPrintable(run.Err);
    EXPECT_TRUE(run.Err.contains(QString::fromLatin1(problem.Reason))) << qPrintable(run.Err);
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("out.ses"))));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliDeviceProblems,
    ::testing::Values(
        TDeviceProblem{
            "Hxrt", {"--identity", "hxrt"}, {"identify"}, CliExit::Device, "is not a ZYRN"},
        TDeviceProblem{"Foreign",
                       {"--identity", "foreign"},
                       {"fetch", "out.ses"},
                       CliExit::Device,
                       "is not a ZYRN"},
        TDeviceProblem{
            "Silent", {"--silent"}, {"fetch", "out.ses"}, CliExit::Device, "No ZYRN answered"},
        TDeviceProblem{"SlowerThanTheReplyTimeout",
                       {"--latency", "400"},
                       {"identify", "--reply-timeout", "100"},
                       CliExit::Device,
                       "No ZYRN answered"},
        TDeviceProblem{"ShortDump",
                       {"--omit", "patterns:3"},
                       {"fetch", "out.ses"},
                       CliExit::Failed,
                       "Patterns: 17 of 20 received"},
        TDeviceProblem{"HangsUpInThePresetsDump",
                       {"--hang-up-after-presets", "3"},
                       {"fetch", "out.ses"},
                       CliExit::Failed,
                       "The connection to the ZYRN was lost.\nPresets: 3 of 8 received\n"},
        TDeviceProblem{"MalformedFile",
                       {},
                       {"send", "bad.ses"},
                       CliExit::BadFile,
                       "Error in reading the session file \"bad.ses\": Rhythm 25, line 1: \"x"}),
    [](const ::testing::TestParamInfo<TDeviceProblem> &info) {
        return std::string(info.param.Name);
    });

TEST_F(CliWithSim, IdentifyPrintsVersionAndSerial) {
    auto sim = StartSim(QStringLiteral("flash.ses"),
                        {QStringLiteral("--version-text"), QStringLiteral("ZYRN ver 9.9.9"),
                         QStringLiteral("--serial"), QStringLiteral("ZYRN-77771234")});

    const TCliRun run = Cli({QStringLiteral("identify"), QStringLiteral("-p"), sim->Path()});

    EXPECT_EQ(run.Exit, CliExit::Ok) << qPrintable(run.Err);
    EXPECT_TRUE(run.Out.contains(QStringLiteral("ZYRN ver 9.9.9\n")));
    EXPECT_TRUE(run.Out.contains(QStringLiteral("The ZYRN serial# = ZYRN-77771234\n")));
}

// A port where nothing answers is reported as such well within five seconds.
TEST_F(CliWithSim, ASilentPortIsReportedWithinFiveSeconds) {
    auto sim = StartSim(QStringLiteral("flash.ses"), {QStringLiteral("--silent")});
    QElapsedTimer took;
    took.start();
    const TCliRun run = Cli({QStringLiteral("identify"), QStringLiteral("-p"), sim->Path()});
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_EQ(run.Exit, CliExit::Device) << qPrintable(run.Err);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("No ZYRN answered"))) << qPrintable(run.Err);
}

// A device that goes away while it is asked for its serial number: the connection was lost
// (exit status 1), in every command; it is no other device, and the window's advice on choosing
// a port is not given.
TEST_F(CliWithSim, ADeviceThatLeavesWhileItIsIdentifiedIsALostConnection) {
    for (const QStringList &command :
         {QStringList{QStringLiteral("identify")},
          QStringList{QStringLiteral("fetch"), QStringLiteral("out.ses")}}) {
        SCOPED_TRACE(command.first().toStdString());
        // Answers "a", then hangs up before the serial number.
        auto sim = StartSim(QStringLiteral("flash.ses"),
                            {QStringLiteral("--hang-up-after"), QStringLiteral("1")});
        const TCliRun run = Cli(command + QStringList{QStringLiteral("-p"), sim->Path()});
        EXPECT_EQ(run.Exit, CliExit::Failed) << qPrintable(run.Err);
        EXPECT_TRUE(run.Err.contains(QStringLiteral("The connection to the ZYRN was lost.")))
            << qPrintable(run.Err);
        EXPECT_FALSE(run.Err.contains(QStringLiteral("is not a ZYRN"))) << qPrintable(run.Err);
        EXPECT_FALSE(run.Err.contains(QStringLiteral("Check in Settings"))) << qPrintable(run.Err);
        EXPECT_FALSE(run.Err.contains(QStringLiteral("Go to Setup"))) << qPrintable(run.Err);
        EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("out.ses"))));
    }
}

TEST_F(CliWithSim, ASlowDeviceIsIdentifiedWithDefaultSettings) {
    auto sim =
        StartSim(QStringLiteral("flash.ses"), {QStringLiteral("--latency"), QStringLiteral("300")});

    const TCliRun run = Cli({QStringLiteral("identify"), QStringLiteral("-p"), sim->Path()});

    EXPECT_EQ(run.Exit, CliExit::Ok) << qPrintable(run.Err);
    EXPECT_TRUE(run.Out.contains(QStringLiteral("The ZYRN serial# = ZYRN-00012345\n")));
}

TEST_F(CliWithSim, SendToADeviceThatGoesSilentFailsNamingWhatWasNotStored) {
    // The identity takes two commands, the first preset eleven; then the device says nothing.
    // (Without the snapshot, whose requests would come first.)
    auto sim = StartSim(QStringLiteral("flash.ses"),
                        {QStringLiteral("--silent-after"), QStringLiteral("13")});

    const TCliRun send = Cli({QStringLiteral("send"), Distinct, QStringLiteral("--no-snapshot"),
                              QStringLiteral("-p"), sim->Path()});

    EXPECT_EQ(send.Exit, CliExit::Failed);
    EXPECT_TRUE(send.Err.contains(QStringLiteral("The ZYRN stopped answering at Preset 2.\n")))
        << qPrintable(send.Err);
    EXPECT_TRUE(send.Err.contains(QStringLiteral(
        "Not stored in the ZYRN: Preset 2-8, Pattern 21-40, Rhythm 21-40, Sequence 1-5\n")))
        << qPrintable(send.Err);
    EXPECT_FALSE(send.Err.contains(QStringLiteral("Refused by the ZYRN"))) << qPrintable(send.Err);
    const QStringList flash = Flash(*sim, QStringLiteral("flash.ses"));
    const QStringList wanted = LineTexts(Distinct);
    ASSERT_EQ(flash.size(), wanted.size());
    EXPECT_EQ(flash.mid(0, 10), wanted.mid(0, 10)) << "the first preset was stored";
    EXPECT_EQ(flash.mid(10), Factory.mid(10));
}

// Interrupting a fetch (Ctrl+C) leaves the file it was to replace as it was, without a backup.
TEST_F(CliWithSim, AnInterruptedFetchLeavesTheFileAsItWas) {
    const QString log = File(QStringLiteral("commands.log"));
    // Every reply takes a second: once the patterns are asked for, three more seconds pass
    // before the fetch could end.
    auto sim =
        StartSim(QStringLiteral("flash.ses"), {QStringLiteral("--latency"), QStringLiteral("1000"),
                                               QStringLiteral("--command-log"), log});
    const QString file = File(QStringLiteral("device.ses"));
    WriteAll(file, ReadAll(Distinct));

    QProcess cli;
    cli.setWorkingDirectory(Dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZYRN_DOCUMENTS"), File(QStringLiteral("Documents")));
    cli.setProcessEnvironment(environment);
    cli.start(qEnvironmentVariable("ZYRN_CLI"),
              {QStringLiteral("fetch"), file, QStringLiteral("--reply-timeout"),
               QStringLiteral("10000"), QStringLiteral("-p"), sim->Path()});
    ASSERT_TRUE(cli.waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    while (!ReadAll(log).contains("<b>") && cli.state() == QProcess::Running &&
           waited.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_TRUE(ReadAll(log).contains("<b>")) << ReadAll(log).constData();
    ASSERT_TRUE(SendSignal(cli.processId(), TProcessSignal::Interrupt));
    ASSERT_TRUE(cli.waitForFinished(60000));

    EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit) << "ended by the interrupt";
    EXPECT_FALSE(ReadAll(log).contains("<d>")) << "the fetch did not end before";
    EXPECT_EQ(ReadAll(file), ReadAll(Distinct));
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("device.bak"))));
}

TEST_F(CliWithSim, SendToADeviceThatGoesAwayStopsAtOnceAndCallsNothingRefused) {
    // The identity takes two commands, presets 1 and 2 eleven each, preset 3's first line one;
    // then the device goes away, as an unplugged or killed one does.
    auto sim = StartSim(QStringLiteral("flash.ses"),
                        {QStringLiteral("--hang-up-after"), QStringLiteral("25")});

    const TCliRun send = Cli({QStringLiteral("send"), Distinct, QStringLiteral("--no-snapshot"),
                              QStringLiteral("-p"), sim->Path()});

    EXPECT_EQ(send.Exit, CliExit::Failed);
    EXPECT_TRUE(send.Err.contains(
        QStringLiteral("The connection to the ZYRN was lost while Preset 3 was sent.\nTaken by "
                       "the ZYRN before: Preset 1-2\n")))
        << qPrintable(send.Err);
    EXPECT_TRUE(send.Err.contains(QStringLiteral(
        "Not stored in the ZYRN: Preset 3-8, Pattern 21-40, Rhythm 21-40, Sequence 1-5\n")))
        << qPrintable(send.Err);
    EXPECT_FALSE(send.Err.contains(QStringLiteral("Refused by the ZYRN"))) << qPrintable(send.Err);
    // Not one more attempt after the device went away: nothing waited for a reply.
    EXPECT_FALSE(send.Err.contains(QStringLiteral("Failed to answer"))) << qPrintable(send.Err);
    EXPECT_FALSE(send.Err.contains(QStringLiteral("did not respond"))) << qPrintable(send.Err);
}

TEST_F(CliWithSim, SendWhoseSimulatorIsKilledStopsWithoutRetrying) {
    const QString commands = File(QStringLiteral("commands.log"));
    auto sim =
        StartSim(QStringLiteral("flash.ses"), {QStringLiteral("--latency"), QStringLiteral("20"),
                                               QStringLiteral("--command-log"), commands});
    QProcess cli;
    cli.setWorkingDirectory(Dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZYRN_DOCUMENTS"), Dir.path() + QStringLiteral("/Documents"));
    cli.setProcessEnvironment(environment);
    cli.start(qEnvironmentVariable("ZYRN_CLI"),
              {QStringLiteral("send"), Distinct, QStringLiteral("--no-snapshot"),
               QStringLiteral("-p"), sim->Path()});
    ASSERT_TRUE(cli.waitForStarted(5000));
    // Pulled out in the middle of the send: once 40 commands have arrived.
    QElapsedTimer waited;
    waited.start();
    auto arrived = [&] {
        QFile log(commands);
        return log.open(QIODevice::ReadOnly) ? log.readAll().count('\n') : 0;
    };
    while (arrived() < 40 && cli.state() != QProcess::NotRunning && waited.elapsed() < 60000)
        cli.waitForFinished(20);
    ASSERT_GE(arrived(), 40);
    ASSERT_TRUE(sim->Kill());
    ASSERT_TRUE(cli.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(cli.readAllStandardError());

    EXPECT_EQ(cli.exitCode(), CliExit::Failed) << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("The connection to the ZYRN was lost while ")))
        << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("Not stored in the ZYRN: "))) << qPrintable(err);
    EXPECT_FALSE(err.contains(QStringLiteral("Refused by the ZYRN"))) << qPrintable(err);
    // It stopped at once: no attempt was repeated, so no element's failure was reported.
    EXPECT_FALSE(err.contains(QStringLiteral("Failed to answer"))) << qPrintable(err);
    EXPECT_FALSE(err.contains(QStringLiteral("did not respond"))) << qPrintable(err);
    EXPECT_LE(err.count('\n'), 8) << qPrintable(err);
}

TEST_F(CliWithSim, WithoutPortOptionTheConfiguredPortIsUsed) {
    auto sim = StartSim(QStringLiteral("flash.ses"));
    const QString data = File(QStringLiteral("Documents/ZYRN_Files/"));
    ASSERT_TRUE(QDir().mkpath(data));
    TConfigSettings settings;
    settings.ComPort = sim->Path();
    WriteConfigFile(data + QStringLiteral("Config.xml"), settings);

    const TCliRun run = Cli({QStringLiteral("identify")});

    EXPECT_EQ(run.Exit, CliExit::Ok) << qPrintable(run.Err);
    EXPECT_TRUE(run.Out.startsWith(sim->Path() + QLatin1Char('\n'))) << qPrintable(run.Out);
}

TEST_F(CliWithSim, PortThatCanNotBeOpenedGivesTheSystemsReason) {
    const TCliRun missing =
        Cli({QStringLiteral("identify"), QStringLiteral("-p"), File(QStringLiteral("nothing"))});
    EXPECT_EQ(missing.Exit, CliExit::Port);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("No such file or directory")));

    // A plain file is no serial port: the system refuses to set it up.
    const TCliRun notTty = Cli({QStringLiteral("identify"), QStringLiteral("-p"), Distinct});
    EXPECT_EQ(notTty.Exit, CliExit::Port);
    EXPECT_TRUE(notTty.Err.contains(QStringLiteral("Can not open ")));
}

// The port of a ZYRN as a user outside its group finds it: root runs zyrn-cli as "nobody" on a
// file of root and "dialout", mode 0660.
TEST_F(CliFixture, APortDeniedForLackOfGroupMembershipNamesTheGroupToJoin) {
    const QString device = File(QStringLiteral("ttyACM0"));
    const QString group = MakeForeignGroupFile(device, 0660);
    const std::optional<TUserIds> nobody = UserIdsOf("nobody");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (group.isEmpty() || !nobody || setpriv.isEmpty())
        GTEST_SKIP() << "needs root, the user nobody and setpriv";
    // nobody must reach the folder and the program: a copy in it, wherever the build is.
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(Dir.path(), open));
    const QString cli = File(QStringLiteral("zyrn-cli"));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ZYRN_CLI"), cli));
    ASSERT_TRUE(QFile::setPermissions(cli, open));

    QProcess process;
    process.setWorkingDirectory(Dir.path());
    process.start(setpriv, {QStringLiteral("--reuid=%1").arg(nobody->User),
                            QStringLiteral("--regid=%1").arg(nobody->Group),
                            QStringLiteral("--clear-groups"), QStringLiteral("--"), cli,
                            QStringLiteral("identify"), QStringLiteral("-p"), device});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());

    EXPECT_EQ(process.exitCode(), CliExit::Port) << qPrintable(err);
    EXPECT_TRUE(
        err.contains(QStringLiteral("Can not open %1: %2\n").arg(device, qt_error_string(EACCES))))
        << qPrintable(err);
    // Once, below the system's reason in the message about the failed connection.
    const QString remedy = QStringLiteral("The port belongs to the group \"%1\": join it (sudo "
                                          "usermod -aG %1 nobody), then log out and log in again.")
                               .arg(group);
    EXPECT_EQ(err.count(remedy), 1) << qPrintable(err);
    EXPECT_TRUE(
        err.contains(qt_error_string(EACCES) + QLatin1Char('\n') + remedy + QLatin1Char('\n')))
        << qPrintable(err);
}

} // namespace
