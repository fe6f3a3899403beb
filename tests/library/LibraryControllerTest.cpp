// The controller the Library page binds to, without a window: everything it does with the
// database happens off the calling thread and comes back as signals, with a status line that
// says what the library is doing and what was done to its files.

#include "LibraryFixture.h"

#include "LibraryController.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

class Controller : public LibraryFixture {
protected:
    void Settle(TLibraryController &c) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.Idle(); }, 60000));
    }
};

TEST_F(Controller, SearchesMarksAndIndexesAFileOffTheCallingThread) {
    Write(Sessions + "/A.ses", WithPattern(0, "Walking Bass", 1));
    Db.reset();
    TLibraryController c(DbFolder);
    QSignalSpy results(&c, &TLibraryController::ResultsChanged);
    c.Open();
    Settle(c);
    ASSERT_TRUE(c.IsOpen());
    // The scan covers the data folder's own "Sessions".
    QSignalSpy scanned(&c, &TLibraryController::ScanFinished);
    c.Scan(Temp.path() + "/");
    ASSERT_TRUE(scanned.wait(60000));
    Settle(c);
    EXPECT_TRUE(c.Status().startsWith("Library: 1 files, 53 elements; 1 read, 0 removed."))
        << c.Status().toStdString();

    TLibraryQuery query;
    query.Text = "walking";
    c.Search(query);
    Settle(c);
    ASSERT_EQ(c.Results().size(), 1u);
    c.SetMark({c.Results()[0].ContentKey}, TElementMark::Favourite);
    c.AddTag({c.Results()[0].ContentKey}, "Bass");
    Settle(c);
    EXPECT_EQ(c.Results()[0].Mark, TElementMark::Favourite) << "searched again after marking";
    EXPECT_EQ(c.Tags(), QStringList{"Bass"});

    // A file written just now is searchable at once.
    Write(Sessions + "/B.ses", WithPattern(3, "Walking Home", 2));
    QSignalSpy indexed(&c, &TLibraryController::FileIndexed);
    c.IndexFile(Sessions + "/B.ses");
    Settle(c);
    ASSERT_EQ(indexed.size(), 1);
    EXPECT_EQ(indexed[0][0].value<TScanReport>().Read, 1);
    EXPECT_EQ(c.Results().size(), 2u);
    EXPECT_GE(results.size(), 3);
}

// A damaged index is moved aside when the controller opens it, said in the status line, and the
// next scan fills the new one; the marks are as they were.
TEST_F(Controller, ADamagedIndexIsSaidAndFilledAgain) {
    Write(Sessions + "/A.ses", WithPattern(0, "Survivor", 1));
    Scan();
    Db->Marks().SetMark({Find("survivor").Elements.at(0).ContentKey}, TElementMark::Favourite);
    Db.reset();
    {
        QFile index(DbFolder + "/" + LIBRARY_INDEX_FILE);
        ASSERT_TRUE(index.open(QIODevice::ReadWrite));
        index.write(QByteArray(100, 'x'));
    }
    TLibraryController c(DbFolder);
    c.Open();
    Settle(c);
    TLibraryQuery query;
    query.Text = "survivor";
    query.Marks = TMarkFilter::Favourites;
    c.Search(query);
    Settle(c);
    EXPECT_TRUE(c.Status().contains("The library's index was damaged")) << c.Status().toStdString();
    QSignalSpy scanned(&c, &TLibraryController::ScanFinished);
    c.Scan(Temp.path() + "/");
    ASSERT_TRUE(scanned.wait(60000));
    Settle(c);
    ASSERT_EQ(c.Results().size(), 1u);
    EXPECT_EQ(c.Results()[0].Mark, TElementMark::Favourite);
}

} // namespace
