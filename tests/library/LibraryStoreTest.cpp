// The two stores as files on the disk: the index, whose element rows belong to their file and
// which is moved aside (never deleted) when damaged, and the user's marks, which survive every
// kind of trouble with their file. Also what a scan finds that it can not read, and indexing
// one file at once.

#include "LibraryFixture.h"

#include "HostileFiles.h"
#include "LibraryWalk.h"
#include "QtPrinters.h"
#include "TestSystem.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using Store = LibraryFixture;

// A statement on a connection of its own to file, as another program would run it.
void OnFile(const QString &file, const QStringList &statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("other");
}

int RowsIn(const QString &file, const QString &table) {
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count");
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec("SELECT count(*) FROM " + table) && q.next())
                rows = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("count");
    return rows;
}

// The file after every connection to it is closed: its log written into it.
QString Closed(const QString &file) {
    EXPECT_FALSE(QFile::exists(file + "-wal")) << "a connection is still open";
    return file;
}

// The page of file where table or index name starts.
int RootPage(const QString &file, const QString &name) {
    int page = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "root");
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare("SELECT rootpage FROM sqlite_master WHERE name = ?");
            q.addBindValue(name);
            if (q.exec() && q.next())
                page = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("root");
    return page;
}

void Spoil(const QString &file, qint64 at, int bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    ASSERT_EQ(f.write(QByteArray(bytes, '\x5a')), bytes);
}

class Marks : public LibraryFixture {
protected:
    QString MarksFile() const { return DbFolder + "/" + LIBRARY_MARKS_FILE; }

    // 10 marks and 5 tags on content the library holds (patterns of one file).
    void MarkTen() {
        Write(Sessions + "/Marked.ses", SessionWithDistinctPatterns(10, "Marked"));
        Scan();
        const TLibrarySearch found = Find("marked");
        ASSERT_EQ(found.Total, 10);
        for (int i = 0; i < 10; ++i) {
            Keys.push_back(found.Elements[i].ContentKey);
            Db->Marks().SetMark({Keys.back()},
                                i % 2 ? TElementMark::Hidden : TElementMark::Favourite);
        }
        for (int t = 0; t < 5; ++t)
            Db->Marks().AddTag({Keys[t], Keys[t + 5]}, QStringLiteral("Tag %1").arg(t));
    }
    // The marks and tags as the library reads them now.
    void ExpectTen() {
        ASSERT_EQ(Keys.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(Db->Marks().MarkOf(Keys[i]),
                      i % 2 ? TElementMark::Hidden : TElementMark::Favourite)
                << i;
            EXPECT_EQ(Db->Marks().TagsOf(Keys[i]),
                      QStringList{QStringLiteral("Tag %1").arg(i % 5)});
        }
        EXPECT_EQ(Find("marked", TMarkFilter::Favourites).Total, 5);
        EXPECT_EQ(Find("marked", TMarkFilter::All, "Tag 3").Total, 2);
    }
    std::vector<qint64> Keys;
};

// A, B indexed; B broken; C added; B mended: C's elements stay where they are, whatever ids the
// database hands out on the way.
TEST_F(Store, AFileThatTurnsUnreadableAndReadableAgainTakesNoOtherFilesElements) {
    Write(Sessions + "/A.ses", WithPattern(0, "Alpha", 1));
    Write(Sessions + "/B.ses", WithPattern(1, "Beta", 2));
    Scan();
    WriteAll(Sessions + "/B.ses", "broken by hand\n");
    EXPECT_EQ(Scan().Unreadable, 1);
    Write(Sessions + "/C.ses", WithPattern(2, "Gamma", 3));
    Scan();
    Write(Sessions + "/B.ses", WithPattern(1, "Beta", 2));
    const TScanReport r = Scan();
    EXPECT_EQ(r.Read, 1);
    EXPECT_EQ(r.Unreadable, 0);
    for (const char *name : {"alpha", "beta", "gamma"})
        EXPECT_EQ(Find(name).Total, 1) << name;
    EXPECT_EQ(Db->Index().ElementCount(), 3 * 53);
    // Removing a file takes exactly its own rows.
    ASSERT_TRUE(QFile::remove(Sessions + "/B.ses"));
    Scan();
    EXPECT_EQ(Find("gamma").Total, 1);
    EXPECT_EQ(Db->Index().ElementCount(), 2 * 53);
}

// Whatever is there and can not be read is listed with its reason, never skipped; a folder that
// can not be listed keeps the files it held in the index until it can be read again.
TEST_F(Store, EverythingAScanCanNotReadIsListedWithItsReason) {
    if (!HasPosixFiles())
        GTEST_SKIP() << NO_POSIX_FILES;
    Write(Sessions + "/Good.ses", WithPattern(0, "Fine", 1));
    const QByteArray raw = QFile::encodeName(Sessions) + "/Caf\xe9 \xff.ses";
    {
        const QByteArray data = SessionDocument(WithPattern(1, "Latin-1 name", 2), {}, {},
                                                QDateTime::currentDateTime());
        FILE *out = std::fopen(raw.constData(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(data.constData(), 1, std::size_t(data.size()), out);
        std::fclose(out);
    }
    ASSERT_TRUE(MakeNamedPipe(Sessions + "/Pipe.ses"));
    ASSERT_TRUE(QFile::link(Sessions + "/Nowhere.ses", Sessions + "/Dangling.ses"));
    const QString locked = Sessions + "/Locked";
    QDir().mkpath(locked);
    Write(locked + "/Inside.ses", WithPattern(2, "Inside", 3));
    Scan();
    EXPECT_EQ(Find("inside").Total, 1);

    // The folder turns unreadable for the user who scans.
    ASSERT_TRUE(QFile::setPermissions(Temp.path(), QFileDevice::Permissions(0x7777)));
    for (const QString &dir : {DbFolder, Sessions})
        ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::Permissions(0x7777)));
    for (const QString &file : QDir(DbFolder).entryList(QDir::Files))
        ASSERT_TRUE(QFile::setPermissions(DbFolder + "/" + file, QFileDevice::Permissions(0x6666)));
    ASSERT_TRUE(SetFileMode(locked, 0));
    std::map<QString, QString> problems;
    {
        const TWithoutRoot user;
        if (!TWithoutRoot::Counts())
            GTEST_SKIP() << "permissions do not count for this user";
        Open();
        const TScanReport r = Scan();
        EXPECT_EQ(r.Error, "");
        for (const TIndexedFile &f : Db->Index().Unreadable())
            problems[f.Path.mid(Sessions.size() + 1)] = f.Problem;
        // Out of reach, not gone.
        EXPECT_EQ(Find("inside").Total, 1);
        Db.reset();
    }
    SetFileMode(locked, 0755);
    EXPECT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems["Caf\\xe9 \\xff.ses"],
              "its name is not valid UTF-8, so it can not be opened here; rename it (or its "
              "folder)");
    EXPECT_EQ(problems["Pipe.ses"], "not a file but a named pipe; it is not read");
    EXPECT_EQ(problems["Dangling.ses"], "a link to a file that is not there");
    EXPECT_TRUE(problems["Locked"].startsWith("the folder can not be read (Permission denied)"))
        << problems["Locked"].toStdString();

    // Readable again: the folder leaves the list, its file is there as before.
    Open();
    const TScanReport again = Scan();
    EXPECT_EQ(again.Unreadable, 3);
    EXPECT_EQ(Find("inside").Total, 1);
    EXPECT_EQ(Db->Index().Unreadable().size(), 3u);
}

TEST_F(Store, ADamagedIndexIsMovedAsideAndMadeAnewAndTheMarksStay) {
    Write(Sessions + "/A.ses", WithPattern(4, "Keeper", 3));
    Scan();
    const qint64 key = Find("keeper").Elements.at(0).ContentKey;
    Db->Marks().SetMark({key}, TElementMark::Favourite);
    Db.reset();
    const QString index = Closed(DbFolder + "/" + LIBRARY_INDEX_FILE);
    Spoil(index, 0, 100);

    Open();
    EXPECT_TRUE(Db->IndexRebuilt().contains("moved aside as \"" + index + ".damaged-"))
        << Db->IndexRebuilt().toStdString();
    const QStringList aside = QDir(DbFolder).entryList({"library.sqlite.damaged-*"});
    ASSERT_EQ(aside.size(), 1) << "kept, not deleted";
    EXPECT_EQ(Db->Notes(), QStringList{Db->IndexRebuilt()});
    const TScanReport r = Scan();
    EXPECT_EQ(r.Read, 1);
    EXPECT_EQ(r.Rebuilt, Db->IndexRebuilt());
    EXPECT_EQ(Find("keeper", TMarkFilter::Favourites).Total, 1);
}

// Damage found by a scan that is already under way: the scan moves the file aside and starts
// again on a new index.
TEST_F(Store, DamageFoundDuringAScanIsMendedByThatScan) {
    for (int i = 0; i < 3; ++i)
        Write(Sessions + QStringLiteral("/S%1.ses").arg(i), WithPattern(i, "Mended", i));
    Scan();
    Db.reset();
    const QString index = Closed(DbFolder + "/" + LIBRARY_INDEX_FILE);
    // The index of the elements' names, deep inside the file.
    const int page = RootPage(index, "elements_by_name");
    ASSERT_GT(page, 1);
    Spoil(index, qint64(page - 1) * 4096, 4096);
    Open();
    EXPECT_EQ(Db->IndexRebuilt(), "") << "the damage does not show at the opening";
    Write(Sessions + "/S0.ses", WithPattern(0, "Mended again", 0));
    const TScanReport r = Scan();
    EXPECT_EQ(r.Error, "");
    EXPECT_TRUE(r.Rebuilt.contains("moved aside")) << r.Rebuilt.toStdString();
    EXPECT_EQ(Find("mended").Total, 3);
}

TEST_F(Store, OneFileIsIndexedAtOnceWithItsCopiesCounted) {
    Write(Sessions + "/A.ses", WithPattern(0, "Original", 5));
    Scan();
    const QString b = Sessions + "/B.ses";
    Write(b, WithPattern(7, "Copy elsewhere", 5));
    TScanReport r = IndexSessionFile(*Db, b);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.Read, 1);
    const TLibrarySearch copy = Find("copy elsewhere");
    ASSERT_EQ(copy.Total, 1);
    EXPECT_EQ(copy.Elements[0].Copies, 2);
    EXPECT_EQ(Find("original").Elements.at(0).ContentKey, copy.Elements[0].ContentKey);
    // Gone from the disk: gone from the index, and the copies counted again.
    ASSERT_TRUE(QFile::remove(b));
    r = IndexSessionFile(*Db, b);
    EXPECT_EQ(r.Removed, 1);
    EXPECT_EQ(Find("original").Elements.at(0).Copies, 1);
    // A scan after it finds nothing left to do.
    EXPECT_EQ(Scan().Read, 0);
}

// The marks are never deleted: whatever is wrong with their file, it is said, the searches go
// on, and the 10 marks and 5 tags are there again once the file is whole.
TEST_F(Marks, ANewerLayoutIsLeftAsItIsAndNotShown) {
    MarkTen();
    Db.reset();
    OnFile(Closed(MarksFile()), {"PRAGMA user_version=3"});
    Open();
    ASSERT_EQ(Db->Notes().size(), 1);
    EXPECT_TRUE(Db->Notes()[0].contains("newer version of the librarian (layout 3)"));
    EXPECT_EQ(Db->Marks().ReadOnlyReason(), Db->Notes()[0]);
    EXPECT_EQ(Find("marked", TMarkFilter::All).Total, 10) << "searches still work";
    EXPECT_EQ(Find("marked", TMarkFilter::Favourites).Total, 0);
    try {
        Db->Marks().SetMark({Keys[0]}, TElementMark::Plain);
        ADD_FAILURE() << "a mark was changed";
    } catch (const ELibraryError &e) {
        EXPECT_EQ(e.Kind, TLibraryFailure::Unavailable);
    }
    Db.reset();
    EXPECT_EQ(RowsIn(MarksFile(), "marks"), 10);
    EXPECT_EQ(RowsIn(MarksFile(), "tags"), 5);
    OnFile(MarksFile(), {"PRAGMA user_version=2"});
    Open();
    ExpectTen();
}

TEST_F(Marks, AnUnreadableFileIsLeftAsItIs) {
    MarkTen();
    Db.reset();
    for (const QString &dir : {Temp.path(), DbFolder})
        ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::Permissions(0x7777)));
    for (const QString &file : QDir(DbFolder).entryList(QDir::Files))
        ASSERT_TRUE(QFile::setPermissions(DbFolder + "/" + file, QFileDevice::Permissions(0x6666)));
    ASSERT_TRUE(QFile::setPermissions(MarksFile(), QFileDevice::Permissions()));
    {
        const TWithoutRoot user;
        if (!TWithoutRoot::Counts())
            GTEST_SKIP() << "permissions do not count for this user";
        Open();
        ASSERT_EQ(Db->Notes().size(), 1);
        EXPECT_TRUE(Db->Notes()[0].contains("can not be read")) << Db->Notes()[0].toStdString();
        EXPECT_TRUE(Db->Notes()[0].contains(MarksFile()));
        EXPECT_EQ(Find("marked", TMarkFilter::All).Total, 10);
        Db.reset();
    }
    ASSERT_TRUE(QFile::setPermissions(MarksFile(), QFileDevice::Permissions(0x6600)));
    Open();
    EXPECT_EQ(Db->Notes(), QStringList{});
    ExpectTen();
}

// Damage at the start (the header) or in the middle (an index of the tags): the file is moved
// aside under a name the note gives, and what can be read of it, here all of it, is carried
// into a new one.
TEST_F(Marks, ADamagedFileIsMovedAsideAndWhatCanBeReadCarriedOver) {
    struct TCase {
        const char *Name;
        std::function<void(const QString &)> Damage;
    };
    const TCase cases[] = {
        {"header", [](const QString &file) { Spoil(file, 0, 100); }},
        {"index of the tags",
         [](const QString &file) {
             const int page = RootPage(file, "tagged_by_content");
             ASSERT_GT(page, 1);
             Spoil(file, qint64(page - 1) * 4096 + 8, 200);
         }},
    };
    MarkTen();
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Db.reset();
        c.Damage(Closed(MarksFile()));
        for (const QString &old : QDir(DbFolder).entryList({"*.damaged-*"}))
            QFile::remove(DbFolder + "/" + old);
        Open();
        if (Db->Notes().isEmpty()) {
            // Not seen at the opening: a search that meets it mends it and runs again.
            EXPECT_EQ(Db->WithRecovery([&] { return Find("marked", TMarkFilter::All).Total; }), 10);
            if (Db->Notes().isEmpty()) {
                EXPECT_TRUE(Db->Recover());
            }
        }
        ASSERT_EQ(Db->Notes().size(), 1);
        const QStringList aside =
            QDir(DbFolder).entryList({"library-marks.sqlite.damaged-*"}, QDir::Files);
        ASSERT_FALSE(aside.isEmpty()) << "kept beside, not deleted";
        EXPECT_TRUE(Db->Notes()[0].contains(DbFolder + "/" + aside[0]));
        EXPECT_TRUE(Db->Notes()[0].contains("10 marks, 5 tags on 10 elements"))
            << Db->Notes()[0].toStdString();
        ExpectTen();
    }
}

TEST_F(Marks, AnOlderLayoutIsBroughtUpToDateAfterACopyIsKept) {
    // Layout 1: taggings without a foreign key, one of them of a tag that is gone.
    Db.reset();
    ASSERT_TRUE(QDir(DbFolder).removeRecursively());
    QDir().mkpath(DbFolder);
    OnFile(MarksFile(),
           {"PRAGMA journal_mode=WAL",
            "CREATE TABLE marks(content_key INTEGER PRIMARY KEY, mark INTEGER NOT NULL)",
            "CREATE TABLE tags(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE COLLATE NOCASE)",
            "CREATE TABLE tagged(tag_id INTEGER NOT NULL, content_key INTEGER NOT NULL, "
            "PRIMARY KEY(tag_id, content_key)) WITHOUT ROWID",
            "CREATE INDEX tagged_by_content ON tagged(content_key)",
            "CREATE TABLE folders(path TEXT PRIMARY KEY)", "INSERT INTO marks VALUES(7, 1)",
            "INSERT INTO tags VALUES(1, 'Bass')", "INSERT INTO tagged VALUES(1, 7)",
            "INSERT INTO tagged VALUES(9, 7)", "INSERT INTO folders VALUES('/gigs')",
            "PRAGMA user_version=1"});
    Open();
    ASSERT_EQ(Db->Notes().size(), 1);
    EXPECT_TRUE(Db->Notes()[0].contains("brought from layout 1 to 2"))
        << Db->Notes()[0].toStdString();
    const QString copy = MarksFile() + ".layout-1";
    EXPECT_TRUE(Db->Notes()[0].contains(copy));
    EXPECT_EQ(RowsIn(copy, "tagged"), 2) << "the copy is the file as it was";
    EXPECT_EQ(Db->Marks().MarkOf(7), TElementMark::Favourite);
    EXPECT_EQ(Db->Marks().TagsOf(7), QStringList{"Bass"});
    EXPECT_EQ(Db->Marks().Folders(), QStringList{"/gigs"});
    // A tag that goes takes its taggings with it.
    Db->Marks().RemoveTag({7}, "Bass");
    EXPECT_EQ(Db->Marks().Tags(), QStringList{});
    Db.reset();
    EXPECT_EQ(RowsIn(MarksFile(), "tagged"), 0);
    Open();
    EXPECT_EQ(Db->Notes(), QStringList{}) << "brought up to date once";
}

} // namespace
