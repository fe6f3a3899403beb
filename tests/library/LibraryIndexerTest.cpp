// Scans on the indexer's own thread: progress, the end, cancelling, and a search on another
// connection while the index is written.

#include "LibraryFixture.h"

#include "LibraryIndexer.h"

#include <QSignalSpy>

namespace {

using Indexer = LibraryFixture;

TEST_F(Indexer, ScansOnItsOwnThreadAndReportsProgressAndTheEnd) {
    for (int i = 0; i < 12; ++i)
        Write(Sessions + QStringLiteral("/S%1.ses").arg(i),
              WithPattern(i % 20, QStringLiteral("Thread %1").arg(i), i));
    TLibraryIndexer indexer(DbFolder);
    QSignalSpy progress(&indexer, &TLibraryIndexer::Progress);
    QSignalSpy finished(&indexer, &TLibraryIndexer::Finished);
    ASSERT_TRUE(indexer.Start({Sessions}));
    EXPECT_FALSE(indexer.Start({Sessions})) << "one scan at a time";
    ASSERT_TRUE(finished.wait(60000));
    const auto report = finished.at(0).at(0).value<TScanReport>();
    EXPECT_EQ(report.Error, "");
    EXPECT_EQ(report.Read, 12);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().at(0).toInt(), 12);
    EXPECT_EQ(progress.last().at(1).toInt(), 12);
    // This test's own connection sees what the thread wrote.
    EXPECT_EQ(Find("thread").Total, 12);
}

TEST_F(Indexer, ACancelledScanKeepsWhatItReadAndTheNextOneGoesOn) {
    for (int i = 0; i < 30; ++i)
        Write(Sessions + QStringLiteral("/S%1.ses").arg(i, 2, 10, QLatin1Char('0')),
              WithPattern(0, QStringLiteral("Cancel %1").arg(i), i));
    std::atomic<bool> cancel{false};
    const TScanReport cancelled = ScanLibrary(*Db, {Sessions}, cancel, [&](const TScanProgress &p) {
        if (p.Done == 5)
            cancel = true;
    });
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_EQ(cancelled.Read, 5);
    EXPECT_EQ(Find("cancel").Total, 5);

    cancel = false;
    const TScanReport rest = ScanLibrary(*Db, {Sessions}, cancel);
    EXPECT_FALSE(rest.Cancelled);
    EXPECT_EQ(rest.Read, 25);
    EXPECT_EQ(Find("cancel").Total, 30);
}

TEST_F(Indexer, GoingAwayDuringAScanCancelsAndWaitsForIt) {
    for (int i = 0; i < 30; ++i)
        Write(Sessions + QStringLiteral("/S%1.ses").arg(i), WithPattern(0, "Away", i));
    {
        TLibraryIndexer indexer(DbFolder);
        ASSERT_TRUE(indexer.Start({Sessions}));
    }
    // The thread is over and its connection closed: the database is whole.
    EXPECT_LE(Find("away").Total, 30);
    EXPECT_EQ(Scan().Error, "");
    EXPECT_EQ(Find("away").Total, 30);
}

} // namespace
