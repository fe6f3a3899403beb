// Every kind of bad session file, run through every way a file is read: opened as the working
// session, opened as the resource file, and given to zyrn-cli check, send and diff. Each path
// refuses it with the same text and changes nothing; every command exits with 5.

#include "CliCommands.h"
#include "CliTestSupport.h"
#include "HostileFiles.h"
#include "ScriptedDialogs.h"
#include "SessionFiles.h"
#include "Settings.h"
#include "Workspace.h"

#include <QDir>
#include <QObject>
#include <gtest/gtest.h>

namespace {

class BadFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Settings.SetDataFolder(Dir.path() + QStringLiteral("/"));
        QObject::connect(&Files, &TSessionFiles::Problem,
                         [this](const QString &text) { Problems << text; });
        Good = Dir.filePath(QStringLiteral("Good.ses"));
        WriteSession(Good, DistinctSession());
    }

    // Runs one zyrn-cli command in-process; its exit status, and what it wrote to stderr.
    template <class Command> std::pair<int, QString> Cli(Command command) {
        TCapture out;
        TCapture err;
        TCliCommands commands(Dialogs, out.Stream(), err.Stream());
        const int exit = command(commands);
        return {exit, err.Text()};
    }

    QTemporaryDir Dir;
    TSettings Settings;
    TScriptedDialogs Dialogs;
    TWorkspace Workspace{Settings, MessageBoxes(Dialogs)};
    TSessionFiles Files{Workspace, Settings, Dialogs};
    QStringList Problems;
    QString Good;
};

TEST_F(BadFiles, EveryPathRefusesEachWithTheSameReasonAndChangesNothing) {
    ASSERT_TRUE(Files.SilentFileLoad(Good));
    ASSERT_TRUE(Files.SilentResourceLoad(Good));
    const QStringList device = AllTexts(Workspace.DeviceSession());
    const QStringList resource = AllTexts(Workspace.ResourceSession());
    const int writes = Settings.Writes();
    TPortOptions port;
    port.Port = Dir.filePath(QStringLiteral("no-such-port")); // never reached

    int row = 0;
    for (const THostileCase &c : BadSessionFiles()) {
        SCOPED_TRACE(c.Name);
        const QString folder = Dir.filePath(QStringLiteral("row%1").arg(++row));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString bad = folder + QStringLiteral("/Bad.ses");
        ASSERT_TRUE(c.Make(bad));
        const QString text = RefusalText(c, QStringLiteral("Bad.ses"));

        Problems.clear();
        Dialogs.AnswerText(bad);
        Files.bOpenZYRNSessionClick();
        Dialogs.AnswerText(bad);
        Files.bOpenResourceFileClick();
        EXPECT_EQ(Problems, (QStringList{text, text}));
        EXPECT_EQ(AllTexts(Workspace.DeviceSession()), device);
        EXPECT_EQ(AllTexts(Workspace.ResourceSession()), resource);
        EXPECT_EQ(Workspace.SessionFileName(), Good);
        EXPECT_EQ(Workspace.ResourceFileName(), Good);
        EXPECT_EQ(Settings.Writes(), writes);

        const std::pair<int, QString> runs[] = {
            Cli([&](TCliCommands &cli) { return cli.Check(bad, false); }),
            Cli([&](TCliCommands &cli) { return cli.Send(port, bad, false); }),
            Cli([&](TCliCommands &cli) { return cli.Diff(port, Good, bad); }),
            Cli([&](TCliCommands &cli) { return cli.Diff(port, bad, QStringLiteral("device:")); }),
        };
        for (const auto &[exit, err] : runs) {
            EXPECT_EQ(exit, CliExit::BadFile) << qPrintable(err);
            EXPECT_EQ(err, text + QLatin1Char('\n'));
        }
    }
}

} // namespace
