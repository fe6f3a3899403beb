// zyrn-cli as a program: its command line, init and check.

#include "CliCommands.h"
#include "CliTestSupport.h"
#include "ConfigFile.h"
#include "HostileFiles.h"
#include "SessionFile.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Adds nothing to CliFixture; its tests run zyrn-cli as a program through Cli.
class CliProgram : public CliFixture {};

struct TUsage {
    const char *Name;
    QStringList Args;
};

void PrintTo(const TUsage &item, std::ostream *os) {
    *os << item.Name;
}

class CliUsageErrors : public CliProgram, public ::testing::WithParamInterface<TUsage> {};

// Each case must exit with the usage status and point to zyrn-cli --help.
TEST_P(CliUsageErrors, ExitWithStatus2) {
    const TCliRun run = Cli(GetParam().Args);
    EXPECT_EQ(run.Exit, CliExit::Usage) << qPrintable(run.Err);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("zyrn-cli --help"))) << qPrintable(run.Err);
}

// The cases cover a missing or unknown command, wrong numbers of files, an option given to a
// command that does not take it, unparsable times, and send's --changed-only combined with --all,
// --no-snapshot or --buffer.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageErrors,
    ::testing::Values(
        TUsage{"NoCommand", {}}, TUsage{"UnknownCommand", {"archive"}},
        TUsage{"FetchWithoutFile", {"fetch", "-p", "/dev/null"}},
        TUsage{"CheckWithTwoFiles", {"check", "a.ses", "b.ses"}},
        TUsage{"OptionOfAnotherCommand", {"fetch", "a.ses", "--buffer"}},
        TUsage{"InitOptionElsewhere", {"check", "a.ses", "--if-missing"}},
        TUsage{"BadTime", {"identify", "-p", "/dev/null", "--pause-get", "soon"}},
        TUsage{"BadReplyTimeout", {"identify", "-p", "/dev/null", "--reply-timeout", "-5"}},
        TUsage{"UnknownOption", {"ports", "--colour"}},
        TUsage{"DiffWithOneSession", {"diff", "a.ses"}},
        TUsage{"DiffOfTheDeviceWithItself", {"diff", "device:", "device:"}},
        TUsage{"SnapshotOptionElsewhere", {"fetch", "a.ses", "--no-snapshot"}},
        TUsage{"VerifyOptionElsewhere", {"diff", "a.ses", "b.ses", "--no-verify"}},
        TUsage{"AllElsewhere", {"fetch", "a.ses", "--all"}},
        TUsage{"ChangedOnlyAndAll", {"send", "a.ses", "--changed-only", "--all"}},
        TUsage{"ChangedOnlyNoSnapshot", {"send", "a.ses", "--changed-only", "--no-snapshot"}},
        TUsage{"ChangedOnlyBuffer", {"send", "a.ses", "--changed-only", "--buffer"}}),
    [](const ::testing::TestParamInfo<TUsage> &info) { return std::string(info.param.Name); });

// Both loops only check that each word appears somewhere in the help text; their order and layout
// are not tested.
TEST_F(CliProgram, HelpDocumentsCommandsAndExitStatus) {
    const TCliRun run = Cli({QStringLiteral("--help")});
    EXPECT_EQ(run.Exit, CliExit::Ok);
    for (const char *word :
         {"ports", "identify", "fetch", "send", "--buffer", "check", "init", "--documents",
          "--port", "--if-missing", "--reply-timeout", "Exit status", "diff A B", "--no-snapshot",
          "--no-verify", "Snapshots", "Verified: 53 of 53", "  7  ", "  8  "})
        EXPECT_TRUE(run.Out.contains(QString::fromLatin1(word))) << word;
    for (const char *word :
         {"--changed-only", "--all", "3 of 53 sent; 50 already in the ZYRN; verified 48 of",
          "0 of 53 sent: the ZYRN already held the file", "goes on once it is"})
        EXPECT_TRUE(run.Out.contains(QString::fromLatin1(word))) << word;
}

// The first run must make the configuration, the default session and the manual; the second run
// must make only what is missing and touch nothing else.
TEST_F(CliProgram, InitCreatesTheDataFolderAndNeverOverwrites) {
    const QString documents = File(QStringLiteral("Documents"));
    const QString data = documents + QStringLiteral("/ZYRN_Files/");
    const QString config = data + QStringLiteral("Config.xml");
    const QString session = data + QStringLiteral("Sessions/Default.ses");
    const QString manual = data + QStringLiteral("ZYRN Library OSX.pdf");

    const TCliRun first = Cli({QStringLiteral("init"), QStringLiteral("--documents"), documents});
    ASSERT_EQ(first.Exit, CliExit::Ok) << qPrintable(first.Err);

    // The designed settings, the factory session, a real PDF.
    const TConfigFileValues values = ReadConfigFile(config);
    EXPECT_EQ(values.AutoSave, QStringLiteral("No"));
    EXPECT_EQ(values.LastResourceFile, QStringLiteral("No_File"));
    EXPECT_EQ(values.SleepTimeGet, QStringLiteral("20"));
    EXPECT_EQ(values.SleepTimeSend, QStringLiteral("40"));
    EXPECT_EQ(CheckXMLFile(session), 0);
    EXPECT_EQ(LineTexts(session), LineTexts(FactorySession()));
    EXPECT_TRUE(ReadAll(manual).startsWith("%PDF"));
    // The size bound separates a real manual from a file holding little more than a PDF header.
    EXPECT_GT(QFileInfo(manual).size(), 10000);

    // A second run, with one file changed by the user and one removed: only the missing one is
    // made again. A port given then does not reach the existing configuration.
    WriteAll(config, "mine");
    const QByteArray sessionBefore = ReadAll(session);
    ASSERT_TRUE(QFile::remove(manual));
    const TCliRun second = Cli({QStringLiteral("init"), QStringLiteral("--documents"), documents,
                                QStringLiteral("--port"), QStringLiteral("/dev/ttyACM7")});
    EXPECT_EQ(second.Exit, CliExit::Ok) << qPrintable(second.Err);
    EXPECT_EQ(ReadAll(config), QByteArray("mine"));
    EXPECT_EQ(ReadAll(session), sessionBefore);
    EXPECT_TRUE(ReadAll(manual).startsWith("%PDF"));
    EXPECT_TRUE(second.Out.contains(QStringLiteral("Kept (exists): ") + config));
    EXPECT_TRUE(second.Out.contains(QStringLiteral("Kept (exists): ") + session));
    EXPECT_TRUE(second.Out.contains(QStringLiteral("Created: ") + manual));
    // A single file in Sessions shows the second run made no extra session file beside
    // Default.ses.
    EXPECT_EQ(QDir(data + QStringLiteral("Sessions")).entryList(QDir::Files).size(), 1);
}

// No --documents is given here; the data folder the test expects is Documents/ZYRN_Files inside
// Dir.
TEST_F(CliProgram, InitIfMissingMakesOnlyAMissingDataFolderWithTheGivenPort) {
    const QString data = File(QStringLiteral("Documents/ZYRN_Files/"));
    const QString port = File(QStringLiteral("ports/ZYRN-sim"));
    const QString manual = data + QStringLiteral("ZYRN Library OSX.pdf");
    const QStringList args = {QStringLiteral("init"), QStringLiteral("--if-missing"),
                              QStringLiteral("-p"), port};

    const TCliRun first = Cli(args);
    ASSERT_EQ(first.Exit, CliExit::Ok) << qPrintable(first.Err);
    // The port given with -p is the one written into the new configuration.
    EXPECT_EQ(ReadConfigFile(data + QStringLiteral("Config.xml")).ComPort, port);
    EXPECT_EQ(CheckXMLFile(data + QStringLiteral("Sessions/Default.ses")), 0);

    // The folder exists now: even a missing file is not made again.
    ASSERT_TRUE(QFile::remove(manual));
    const TCliRun second = Cli(args);
    EXPECT_EQ(second.Exit, CliExit::Ok) << qPrintable(second.Err);
    EXPECT_TRUE(second.Err.contains(QStringLiteral("exists"))) << qPrintable(second.Err);
    EXPECT_TRUE(second.Out.isEmpty()) << qPrintable(second.Out);
    EXPECT_FALSE(QFileInfo::exists(manual));
}

TEST_F(CliProgram, PortsListsTheExtraPlacesToo) {
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("ports")));
    const QString port = File(QStringLiteral("ports/zyrn-test0"));
    WriteAll(port, "");

    // ZYRN_PORT_DIRS adds the ports folder as a place to look; an empty plain file there must be
    // listed.
    const TCliRun run =
        RunCliProcess({QStringLiteral("ports")}, Dir.path(),
                      {QStringLiteral("ZYRN_PORT_DIRS=") + File(QStringLiteral("ports"))});

    EXPECT_EQ(run.Exit, CliExit::Ok);
    // Splitting the output into lines makes the port match one whole line, not part of a longer
    // path.
    EXPECT_TRUE(run.Out.split(QLatin1Char('\n')).contains(port)) << qPrintable(run.Out);
}

TEST_F(CliProgram, CheckOnAGoodFileExitsZero) {
    const QString file = File(QStringLiteral("good.ses"));
    WriteSession(file, DistinctSession());

    const TCliRun run = Cli({QStringLiteral("check"), file});

    EXPECT_EQ(run.Exit, CliExit::Ok) << qPrintable(run.Err);
    EXPECT_TRUE(run.Out.contains(QStringLiteral("Preset 8: Preset 8\n")));
}

// Files no session file resembles: refused with their reason at once, never waiting on a pipe.
TEST_F(CliProgram, CheckRefusesDeepHugeAndPipeFiles) {
    // Three files check must refuse: XML nested 200000 deep, a 64 MiB sparse file over the 16 MiB
    // limit, and a named pipe, which is refused as not a regular file.
    const QString deep = File(QStringLiteral("deep.ses"));
    WriteAll(deep, DeepXml(THostileRoot::Session, 200000));
    const QString huge = File(QStringLiteral("huge.ses"));
    ASSERT_TRUE(MakeSparseFile(THostileRoot::Session, huge, 64 * 1024 * 1024));
    const QString pipe = File(QStringLiteral("pipe.ses"));
    ASSERT_TRUE(MakeNamedPipe(pipe));
    const std::pair<QString, const char *> cases[] = {
        {deep, "its elements are nested deeper than 3 levels"},
        {huge, "it is larger than 16 MiB"},
        {pipe, "it is a named pipe, not a regular file"},
    };
    for (const auto &[file, reason] : cases) {
        const TCliRun run = Cli({QStringLiteral("check"), file});
        EXPECT_EQ(run.Exit, CliExit::BadFile) << qPrintable(run.Err);
        EXPECT_TRUE(run.Err.contains(QLatin1String(reason))) << qPrintable(run.Err);
        // Each refusal starts with the common prefix, which names the file by its name alone,
        // without its folder.
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Error in reading the session file \"%1\": ")
                                         .arg(QFileInfo(file).fileName())));
    }
}

} // namespace
