// zyrn-cli backup against zyrn-sim on a pseudo-terminal, and the library that takes in what the
// device commands write.

#include "CliExit.h"
#include "CliTestSupport.h"
#include "LibraryDatabase.h"
#include "LibraryIndex.h"
#include "SimProcess.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The serial every simulator in this file reports; backup file names end with "_" followed by it,
// and the first backup's message names it.
const QString SERIAL = QStringLiteral("ZYRN-00000777");

// The fixture writes a factory and a distinct session file into Dir and makes Docs/ZYRN_Files,
// under which the commands put Backups and Snapshots.
class CliBackup : public CliFixture {
protected:
    void SetUp() override {
        SKIP_WITHOUT_SIMULATOR();
        CliFixture::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function, so this check
        // stops writing files into a fixture that is not usable.
        if (HasFatalFailure())
            return;
        Factory = File(QStringLiteral("factory.ses"));
        WriteSession(Factory, FactorySession());
        Distinct = File(QStringLiteral("distinct.ses"));
        WriteSession(Distinct, DistinctSession());
        ASSERT_TRUE(QDir().mkpath(File(QStringLiteral("Docs/ZYRN_Files"))));
    }

    // Every simulator reports SERIAL, and extra arguments follow the session. A failed start is
    // only EXPECTed, so the simulator is returned anyway and the command run on it then fails
    // visibly.
    std::unique_ptr<TSimProcess> StartSim(const QString &session, QStringList args = {}) {
        auto sim = std::make_unique<TSimProcess>(
            QStringList{QStringLiteral("--session"), session, QStringLiteral("--serial"), SERIAL} +
            args);
        EXPECT_TRUE(sim->Started()) << qPrintable(sim->Error());
        return sim;
    }
    // Runs zyrn-cli as a separate process in Dir. ZYRN_LIBRARY is Dir/library unless another path
    // is given; the last test gives it a plain file.
    TCliRun Run(const QStringList &args, const QString &library = {}) {
        return RunCliProcess(args, Dir.path(),
                             {QStringLiteral("ZYRN_LIBRARY=") +
                              (library.isEmpty() ? File(QStringLiteral("library")) : library)});
    }
    TCliRun Backup(const QString &port) {
        return Run({QStringLiteral("backup"), QStringLiteral("--port"), port,
                    QStringLiteral("--documents"), File(QStringLiteral("Docs"))});
    }
    QString Backups() const { return Dir.filePath(QStringLiteral("Docs/ZYRN_Files/Backups")); }
    // Only *.ses files in the Backups folder are listed, sorted by name, so the list's size is the
    // number of backups written so far.
    QStringList BackupFiles() const {
        return QDir(Backups()).entryList({QStringLiteral("*.ses")}, QDir::Files, QDir::Name);
    }
    // How many elements of file the library holds, read without a scan.
    int Indexed(const QString &file) {
        // Opens the same library path that Run gives the commands by default, so this reads what
        // those commands indexed.
        TLibraryDatabase db(File(QStringLiteral("library")), TLibraryOptions{60000, true});
        TLibraryQuery everything;
        // The query, with no condition set and a Limit of -1, is what this code uses to list every
        // element in the library.
        everything.Limit = -1;
        int found = 0;
        for (const TLibraryElement &e : db.Index().Search(everything).Elements)
            found += QFileInfo(e.File) == QFileInfo(file) ? 1 : 0;
        return found;
    }

    QString Factory;
    QString Distinct;
};

} // namespace

TEST_F(CliBackup, WritesOnlyWhenTheZyrnChangedAndPutsTheBackupInTheLibrary) {
    auto sim = StartSim(Factory);
    const TCliRun first = Backup(sim->Path());
    ASSERT_EQ(first.Exit, CliExit::Ok) << qPrintable(first.Err);
    ASSERT_EQ(BackupFiles().size(), 1);
    const QString written = Backups() + "/" + BackupFiles().first();
    EXPECT_EQ(first.Out, written + "\n");
    EXPECT_TRUE(written.endsWith("_" + SERIAL + ".ses"));
    EXPECT_TRUE(first.Err.contains("Backed up the ZYRN: first backup of " + SERIAL))
        << qPrintable(first.Err);
    // 53 is every element of one session: 8 presets, 20 patterns, 20 rhythms and 5 chord
    // sequences.
    EXPECT_EQ(Indexed(written), 53);

    const TCliRun again = Backup(sim->Path());
    EXPECT_EQ(again.Exit, CliExit::Ok) << qPrintable(again.Err);
    // An unchanged device writes no file; stdout then says "unchanged" instead of giving a path.
    EXPECT_EQ(again.Out, "unchanged\n");
    EXPECT_TRUE(again.Err.contains("The ZYRN has not changed since its backup of "));
    EXPECT_EQ(BackupFiles().size(), 1);

    // The same ZYRN holding another session: every element changed.
    sim = StartSim(Distinct);
    const TCliRun changed = Backup(sim->Path());
    EXPECT_EQ(changed.Exit, CliExit::Ok) << qPrintable(changed.Err);
    EXPECT_EQ(BackupFiles().size(), 2);
    EXPECT_TRUE(changed.Err.contains("Backed up the ZYRN: 53 elements changed since "))
        << qPrintable(changed.Err);
    // stdout holds the new backup's path after trimming its newline, and its line texts equal
    // those of the distinct session the device now holds.
    EXPECT_EQ(LineTexts(changed.Out.trimmed()), LineTexts(Distinct));
}

// A missing or failing device: its usual exit status, and nothing written.
TEST_F(CliBackup, AMissingOrFailingDeviceWritesNothing) {
    // An empty SimArgs means no simulator is started, and the port is a path that does not exist.
    const struct {
        const char *Name;
        QStringList SimArgs;
        int Exit;
        const char *Says;
    } cases[] = {
        {"no such port", {}, CliExit::Port, "Can not open"},
        {"not a ZYRN", {"--identity", "foreign"}, CliExit::Device, "is not a ZYRN"},
        {"gone in the presets",
         {"--hang-up-after-presets", "3"},
         CliExit::Failed,
         "nothing was written"},
        {"stops answering", {"--silent-after", "3"}, CliExit::Failed, "nothing was written"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TSimProcess> sim;
        QString port = File(QStringLiteral("no-such-port"));
        if (!c.SimArgs.isEmpty()) {
            sim = StartSim(Factory, c.SimArgs);
            port = sim->Path();
        }
        const TCliRun run = Backup(port);
        EXPECT_EQ(run.Exit, c.Exit) << qPrintable(run.Err);
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.Says))) << qPrintable(run.Err);
        EXPECT_TRUE(run.Out.isEmpty()) << qPrintable(run.Out);
        // The cases run in order against one Backups folder, so a file left by any case would also
        // fail every later one.
        EXPECT_TRUE(BackupFiles().isEmpty());
    }
}

// The fetched file and the snapshot before a send are in the library at once; a library that
// can not be opened fails neither command.
TEST_F(CliBackup, FetchedFilesAndSnapshotsAreIndexedAndTheLibraryNeverFailsTheCommand) {
    auto sim = StartSim(Distinct);
    const QString fetched = File(QStringLiteral("fetched.ses"));
    const TCliRun fetch = Run({"fetch", fetched, "--port", sim->Path()});
    ASSERT_EQ(fetch.Exit, CliExit::Ok) << qPrintable(fetch.Err);
    // The fetch indexes its file itself; Indexed reads the library without scanning, so 53 here
    // shows the indexing took place during the fetch.
    EXPECT_EQ(Indexed(fetched), 53);

    // --no-verify keeps the run to the store and its snapshot; the snapshot is written under
    // Docs/ZYRN_Files/Snapshots before the send.
    const TCliRun send = Run({"send", Factory, "--port", sim->Path(), "--documents",
                              File(QStringLiteral("Docs")), "--no-verify"});
    ASSERT_EQ(send.Exit, CliExit::Ok) << qPrintable(send.Err);
    const QStringList snapshots =
        QDir(File(QStringLiteral("Docs/ZYRN_Files/Snapshots"))).entryList(QDir::Files);
    ASSERT_EQ(snapshots.size(), 1);
    EXPECT_EQ(Indexed(File("Docs/ZYRN_Files/Snapshots/" + snapshots.first())), 53);

    // A file where the library's folder should be.
    const QString blocked = File(QStringLiteral("not-a-folder"));
    // A plain file at the library's path means the library can not be opened. The fetch still
    // exits Ok and writes its file, and only reports that the file is not indexed.
    WriteAll(blocked, "x");
    const QString again = File(QStringLiteral("again.ses"));
    const TCliRun unindexed = Run({"fetch", again, "--port", sim->Path()}, blocked);
    EXPECT_EQ(unindexed.Exit, CliExit::Ok) << qPrintable(unindexed.Err);
    EXPECT_TRUE(QFileInfo::exists(again));
    EXPECT_TRUE(unindexed.Err.contains("is not in the library yet")) << qPrintable(unindexed.Err);
}
