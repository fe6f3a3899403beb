// Several zyrn-cli processes on one library at once, against a real SQLite database in the
// test's own data location: two scans together, searches while the index is first filled and
// while it is scanned again, a scan killed half-way, and the marks held under another process's
// lock. Nothing is lost, no command stops "locked", and a lock is "busy", never damage.

#include "CliTestSupport.h"

#include "CliCommands.h"
#include "SessionFile.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <csignal>

namespace {

constexpr int FILES = 400;

class LibraryProcesses : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        QDir().mkpath(Sessions());
    }
    QString Sessions() const { return File("Documents/ZYRN_Files/Sessions"); }

    // Files whose pattern 21 is named "Song <n>" over steps of their own; first changes them
    // all to another set of steps.
    void WriteFiles(int first = 0) {
        for (int i = 0; i < FILES; ++i) {
            const QString folder = Sessions() + QStringLiteral("/%1").arg(i / 100);
            QDir().mkpath(folder);
            WriteAll(folder + QStringLiteral("/Song %1.ses").arg(i),
                     SessionDocument(
                         SessionWithPattern(0, QStringLiteral("Song %1").arg(i), (i + first) % 40),
                         {}, {}, QDateTime::currentDateTime().addSecs(-first)));
        }
    }
    static QJsonObject Json(const TCliRun &run) {
        return QJsonDocument::fromJson(run.Out.toUtf8()).object();
    }
    // Every file is in the index and nothing is left to read.
    void ExpectAllIndexed() {
        const TCliRun scan = Cli({"library", "scan", "--json"});
        EXPECT_EQ(scan.Exit, 0) << scan.Err.toStdString();
        const QJsonObject report = Json(scan);
        EXPECT_EQ(report["files"].toInt(), FILES);
        EXPECT_EQ(report["read"].toInt(), 0);
        EXPECT_EQ(report["elements"].toInt(), FILES * 53);
        const TCliRun found = Cli({"library", "search", "song", "--kind", "pattern", "--json"});
        EXPECT_EQ(Json(found)["found"].toInt(), FILES) << found.Err.toStdString();
    }
    static void ExpectScanned(const TCliRun &scan) {
        EXPECT_EQ(scan.Exit, 0) << scan.Err.toStdString();
        EXPECT_FALSE(scan.Err.contains("locked")) << scan.Err.toStdString();
        EXPECT_TRUE(scan.Out.startsWith(QStringLiteral("Library: %1 files").arg(FILES)))
            << scan.Out.toStdString();
    }
    // Runs searches one after another while process runs; each finds something or nothing,
    // never fails. Gives how many ran.
    int SearchWhile(QProcess &process) {
        int searches = 0;
        // Without an event loop only a wait looks at the process's state.
        while (!process.waitForFinished(1) && process.state() != QProcess::NotRunning) {
            const TCliRun search = Cli({"library", "search", "song"});
            EXPECT_TRUE(search.Exit == 0 || search.Exit == 1)
                << search.Exit << ": " << search.Err.toStdString();
            EXPECT_EQ(search.Err, "");
            ++searches;
        }
        return searches;
    }
};

TEST_F(LibraryProcesses, TwoScansAtOnceOfANewAndOfAnExistingLibraryIndexEveryFile) {
    WriteFiles();
    for (const char *library : {"new", "existing"}) {
        SCOPED_TRACE(library);
        if (QLatin1String(library) == QLatin1String("existing"))
            WriteFiles(7); // every file changed: both scans read them all again
        auto a = StartCliProcess({"library", "scan"}, Dir.path());
        auto b = StartCliProcess({"library", "scan"}, Dir.path());
        ExpectScanned(FinishCliProcess(*a));
        ExpectScanned(FinishCliProcess(*b));
        ExpectAllIndexed();
    }
}

TEST_F(LibraryProcesses, SearchesDuringAFirstIndexAndDuringARescan) {
    WriteFiles();
    auto first = StartCliProcess({"library", "scan"}, Dir.path());
    ASSERT_TRUE(first->waitForStarted(5000));
    EXPECT_GE(SearchWhile(*first), 1);
    ExpectScanned(FinishCliProcess(*first));
    ExpectAllIndexed();

    WriteFiles(3);
    auto again = StartCliProcess({"library", "scan"}, Dir.path());
    ASSERT_TRUE(again->waitForStarted(5000));
    EXPECT_GE(SearchWhile(*again), 1);
    ExpectScanned(FinishCliProcess(*again));
    ExpectAllIndexed();
}

// Killed while it writes the index (also while it fills it without its search indexes): what it
// committed stays whole, and the next scan reads the rest and finds everything.
TEST_F(LibraryProcesses, AScanKilledHalfWayIsFollowedByOneThatFindsEverything) {
    WriteFiles();
    auto scan = StartCliProcess({"library", "scan", "--verbose"}, Dir.path());
    ASSERT_TRUE(scan->waitForStarted(5000));
    QByteArray progress;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            scan->waitForReadyRead(100);
            scan->waitForFinished(0);
            progress += scan->readAllStandardError();
            return progress.contains("100 of") || scan->state() == QProcess::NotRunning;
        },
        120000));
    ASSERT_EQ(scan->state(), QProcess::Running) << "the scan ended before it could be killed";
    ::kill(pid_t(scan->processId()), SIGKILL);
    scan->waitForFinished(10000);

    const TCliRun rescan = Cli({"library", "scan"});
    ExpectScanned(rescan);
    EXPECT_FALSE(rescan.Out.contains(QStringLiteral("%1 read").arg(FILES)))
        << "what the killed scan committed is kept: " << rescan.Out.toStdString();
    ExpectAllIndexed();
}

// Another process holds the marks under an exclusive lock: a command that needs them waits,
// then says "busy" and changes nothing; once the lock is gone the 10 marks and 5 tags are there.
TEST_F(LibraryProcesses, MarksHeldUnderAnotherProcesssLockAreBusyNotDamage) {
    const QString file = Sessions() + "/Marked.ses";
    WriteAll(file, SessionDocument(SessionWithDistinctPatterns(10, "Marked"), {}, {},
                                   QDateTime::currentDateTime()));
    ASSERT_EQ(Cli({"library", "scan"}).Exit, 0);
    for (int i = 0; i < 10; ++i) {
        const QString number = QString::number(21 + i);
        TCliRun run =
            Cli({"library", "mark", file, "pattern", number, i % 2 ? "hidden" : "favourite"});
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        if (i < 5) {
            run = Cli({"library", "tag", file, "pattern", number, QStringLiteral("Tag %1").arg(i)});
            ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        }
    }
    const auto marksAndTags = [&] {
        const TCliRun found = Cli({"library", "search", "marked", "--json"});
        EXPECT_EQ(found.Exit, 0) << found.Err.toStdString();
        QStringList seen;
        for (const QJsonValue &e : Json(found)["elements"].toArray())
            seen << e["name"].toString() + ":" + e["mark"].toString() + ":" +
                        e["tags"].toVariant().toStringList().join(',');
        return seen;
    };
    const QStringList before = marksAndTags();
    ASSERT_EQ(before.size(), 5) << "hidden ones are left out";
    EXPECT_EQ(before[0], "Marked 0:favourite:Tag 0");

    {
        // Another program takes the marks for itself.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "holder");
        db.setDatabaseName(File("data/ZYRN/ZYRN Library/library-marks.sqlite"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA locking_mode=EXCLUSIVE"));
        ASSERT_TRUE(q.exec("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(q.exec("UPDATE marks SET mark = mark"));
        struct TCase {
            QStringList Args;
        };
        const TCase cases[] = {
            {{"library", "search", "marked", "--wait", "300"}},
            {{"library", "mark", file, "pattern", "21", "plain", "--wait", "300"}},
            {{"library", "scan", "--wait", "300"}},
        };
        for (const TCase &c : cases) {
            const TCliRun run = Cli(c.Args);
            EXPECT_EQ(run.Exit, CliExit::Busy) << c.Args.join(' ').toStdString();
            EXPECT_TRUE(run.Err.startsWith("The library is busy: another program held it for "
                                           "longer than 0.3 s"))
                << run.Err.toStdString();
            EXPECT_TRUE(run.Err.contains("Nothing was changed")) << run.Err.toStdString();
        }
        ASSERT_TRUE(q.exec("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase("holder");
    EXPECT_EQ(marksAndTags(), before);
    const TCliRun all = Cli({"library", "search", "marked", "--json"});
    EXPECT_EQ(Json(all)["notes"].toArray().size(), 0) << "nothing was mended: nothing was wrong";
}

} // namespace
