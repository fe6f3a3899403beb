// The library's index against a real SQLite database in a temporary folder: scans that add,
// change, remove and re-read files, duplicates, damaged databases, unreadable files, and the
// user's marks and tags, which belong to the content and not to a file.

#include "LibraryFixture.h"

#include "QtPrinters.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>

namespace {

using Library = LibraryFixture;

QStringList Files(const TLibrarySearch &found) {
    QStringList files;
    for (const TLibraryElement &e : found.Elements)
        files << QFileInfo(e.File).fileName() + QStringLiteral(":%1").arg(e.Slot);
    return files;
}

TEST_F(Library, IndexesChangesRemovesAndReindexesFiles) {
    const QString a = Sessions + "/A.ses";
    const QString b = Sessions + "/Sub/B.ses";
    QDir().mkpath(Sessions + "/Sub");
    Write(a, WithPattern(2, "Walking Bass // live set", 5));
    Write(b, WithPattern(0, "Acid Line", 9));
    WriteAll(Sessions + "/Notes.txt", "not a session file, not looked at");

    TScanReport r = Scan();
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.Files, 2);
    EXPECT_EQ(r.Read, 2);
    EXPECT_EQ(r.Elements, 2 * 53);
    TLibrarySearch found = Find("walking");
    ASSERT_EQ(found.Total, 1);
    const TLibraryElement &bass = found.Elements[0];
    EXPECT_EQ(bass.Kind, TElementKind::Pattern);
    EXPECT_EQ(bass.Slot, 2);
    EXPECT_EQ(bass.File, a);
    EXPECT_EQ(bass.Name, "Walking Bass // live set");
    EXPECT_EQ(bass.Description, " live set");
    // The description is searched too, in any case.
    EXPECT_EQ(Find("LIVE SET").Total, 1);

    // Nothing changed: nothing is read.
    r = Scan();
    EXPECT_EQ(r.Read, 0);
    EXPECT_EQ(r.Unchanged, 2);

    // B changes: only B is read again, and its old names are gone.
    Write(b, WithPattern(0, "Acid Line 2", 11));
    r = Scan();
    EXPECT_EQ(r.Read, 1);
    EXPECT_EQ(r.Unchanged, 1);
    EXPECT_EQ(Files(Find("acid line")), QStringList{"B.ses:0"});
    EXPECT_EQ(Find("acid line 2").Total, 1);
    EXPECT_EQ(r.Elements, 2 * 53);

    // A is removed: its elements leave the index.
    ASSERT_TRUE(QFile::remove(a));
    r = Scan();
    EXPECT_EQ(r.Removed, 1);
    EXPECT_EQ(r.Elements, 53);
    EXPECT_EQ(Find("walking").Total, 0);

    // It comes back: it is read again.
    Write(a, WithPattern(2, "Walking Bass // live set", 5));
    r = Scan();
    EXPECT_EQ(r.Read, 1);
    EXPECT_EQ(Find("walking").Total, 1);
}

// A file rewritten with the same size (an element renamed letter for letter) is read again when
// its time changed, later or earlier (a copy kept with its old time), and the new name is found.
TEST_F(Library, AFileChangedWithoutAChangeOfSizeIsReadAgainByItsTime) {
    const QString a = Sessions + "/A.ses";
    const QDateTime saved(QDate(2024, 5, 1), QTime(10, 0, 0)); // a date text of one length
    WriteAll(a, SessionDocument(WithPattern(4, "Acid Line", 9), {}, {}, saved));
    Write(Sessions + "/B.ses", WithPattern(0, "Gig opener", 17));
    ASSERT_EQ(Scan().Read, 2);
    const qint64 size = QFileInfo(a).size();
    const QDateTime time = QFileInfo(a).lastModified();

    struct TCase {
        const char *Name;
        int Seconds; // the new time, from the old one
        const char *Before, *After;
    };
    const TCase cases[] = {{"later", 60, "Acid Line", "Acid Lime"},
                           {"earlier", -3600, "Acid Lime", "Acid Mile"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteAll(a, SessionDocument(WithPattern(4, c.After, 9), {}, {}, saved));
        ASSERT_EQ(QFileInfo(a).size(), size);
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time.addSecs(c.Seconds), QFileDevice::FileModificationTime));
        f.close();

        const TScanReport r = Scan();
        EXPECT_EQ(r.Read, 1);
        EXPECT_EQ(r.Unchanged, 1);
        EXPECT_EQ(Files(Find(c.After)), QStringList{"A.ses:4"});
        EXPECT_EQ(Find(c.Before).Total, 0);
    }
}

TEST_F(Library, SearchFiltersByKindAndLimitsWhatItReturns) {
    for (int i = 0; i < 3; ++i) {
        TSession s = WithPattern(i, QStringLiteral("Groove %1").arg(i), i);
        s.Rhythms[i].Name = QStringLiteral("Groove rhythm %1").arg(i);
        Write(Sessions + QStringLiteral("/S%1.ses").arg(i), s);
    }
    Scan();
    TLibraryQuery q;
    q.Text = "groove";
    EXPECT_EQ(Db->Index().Search(q).Total, 6);
    q.Kind = TElementKind::Rhythm;
    const TLibrarySearch rhythms = Db->Index().Search(q);
    EXPECT_EQ(rhythms.Total, 3);
    for (const TLibraryElement &e : rhythms.Elements)
        EXPECT_EQ(e.Kind, TElementKind::Rhythm);
    q.Kind.reset();
    q.Limit = 2;
    q.WithLines = true;
    const TLibrarySearch two = Db->Index().Search(q);
    EXPECT_EQ(two.Total, 6);
    ASSERT_EQ(two.Elements.size(), 2u);
    EXPECT_EQ(two.Elements[0].Name, "Groove 0");
    EXPECT_TRUE(two.Elements[0].Lines.value(0).startsWith("<Patt21-"))
        << two.Elements[0].Lines.join(" ").toStdString();
}

TEST_F(Library, DuplicatesAreTheSameContentAcrossFilesSlotsAndNames) {
    // The same pattern as 23 in one file and as 31 under another name in another: one content.
    TSession a = WithPattern(2, "Walking Bass", 5);
    TSession b = WithPattern(10, "Bass walk", 5);
    b.Patterns[2].Name = "Walking Bass"; // the same name over other steps: not the same
    b.Patterns[2].Steps[0] = 39;
    b.BuildSessionStrings();
    Write(Sessions + "/A.ses", a);
    Write(Sessions + "/B.ses", b);
    Scan();

    const TLibrarySearch bass = Find("walk");
    ASSERT_EQ(bass.Total, 3);
    qint64 key = 0;
    for (const TLibraryElement &e : bass.Elements)
        if (e.Name == "Bass walk")
            key = e.ContentKey;
    std::vector<TLibraryElement> copies;
    for (const TLibraryElement &e : Db->Index().Duplicates(TElementKind::Pattern))
        if (e.ContentKey == key)
            copies.push_back(e);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].Copies, 2);
    QStringList where;
    for (const TLibraryElement &e : copies)
        where << QFileInfo(e.File).fileName() + QStringLiteral(":%1 %2").arg(e.Slot).arg(e.Name);
    where.sort();
    EXPECT_EQ(where, (QStringList{"A.ses:2 Walking Bass", "B.ses:10 Bass walk"}));

    // The other "Walking Bass" is no copy of anything.
    TLibraryQuery q;
    q.Text = "walk";
    q.DuplicatesOnly = true;
    const TLibrarySearch dups = Db->Index().Search(q);
    EXPECT_EQ(dups.Total, 2);
    for (const TLibraryElement &e : dups.Elements)
        EXPECT_EQ(e.ContentKey, key);
}

// Every session starts as the factory session, so its elements are copies of each other in
// every library; a duplicates search can leave them out and keep the user's own copies.
TEST_F(Library, DuplicatesCanLeaveOutTheFactorySessionsElements) {
    Write(Sessions + "/A.ses", WithPattern(2, "Walking Bass", 5));
    Write(Sessions + "/B.ses", WithPattern(10, "Bass walk", 5));
    // A factory element under a name of the user's is still the factory's content.
    TSession renamed;
    renamed.Rhythms[4].Name = "My Beat";
    renamed.BuildSessionStrings();
    Write(Sessions + "/C.ses", renamed);
    Scan();

    struct TCase {
        bool factory;
        std::optional<TElementKind> kind;
        QString text;
        int total;
    };
    const TCase cases[] = {
        {false, std::nullopt, "", 2},
        {false, TElementKind::Pattern, "", 2},
        {false, TElementKind::Rhythm, "", 0},
        {false, std::nullopt, "my beat", 0},
        // Three files of 53 elements, two of them the user's own.
        {true, std::nullopt, "", 3 * 53},
        {true, TElementKind::Rhythm, "", 3 * 20},
        {true, std::nullopt, "my beat", 1},
    };
    for (const TCase &c : cases) {
        TLibraryQuery q;
        q.DuplicatesOnly = true;
        q.FactoryDuplicates = c.factory;
        q.Kind = c.kind;
        q.Text = c.text;
        q.Limit = -1;
        const TLibrarySearch found = Db->Index().Search(q);
        const QString what = QStringLiteral("factory %1, kind %2, \"%3\"")
                                 .arg(c.factory)
                                 .arg(c.kind ? int(*c.kind) : -1)
                                 .arg(c.text);
        EXPECT_EQ(found.Total, c.total) << what.toStdString();
        ASSERT_EQ(int(found.Elements.size()), c.total) << what.toStdString();
        for (const TLibraryElement &e : found.Elements)
            EXPECT_EQ(std::binary_search(FactoryContentKeys().begin(), FactoryContentKeys().end(),
                                         e.ContentKey),
                      e.Name != "Walking Bass" && e.Name != "Bass walk")
                << e.Name.toStdString();
        if (!c.factory && c.total == 2) {
            EXPECT_EQ(found.Elements[0].ContentKey, found.Elements[1].ContentKey);
        }
    }
}

TEST_F(Library, AFileThatCanNotBeReadIsListedWithItsReasonAndTheScanGoesOn) {
    Write(Sessions + "/Good.ses", WithPattern(0, "Fine", 1));
    WriteAll(Sessions + "/Text.ses", "just some text\n");
    QByteArray noRhythms = SessionDocument(TSession(), {}, {}, QDateTime::currentDateTime());
    const int from = noRhythms.indexOf("  <Rhythms>");
    const int to = noRhythms.indexOf("</Rhythms>\n") + int(qstrlen("</Rhythms>\n"));
    noRhythms.remove(from, to - from);
    WriteAll(Sessions + "/NoRhythms.ses", noRhythms);

    const TScanReport r = Scan();
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.Read, 3);
    EXPECT_EQ(r.Unreadable, 2);
    EXPECT_EQ(r.Elements, 53);
    const std::vector<TIndexedFile> bad = Db->Index().Unreadable();
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_EQ(QFileInfo(bad[0].Path).fileName(), "NoRhythms.ses");
    EXPECT_EQ(bad[0].Problem, "the section \"Rhythms\" is missing");
    EXPECT_EQ(QFileInfo(bad[1].Path).fileName(), "Text.ses");
    EXPECT_EQ(bad[1].Problem, "not a ZYRN session");
    // An unreadable file is not read again until it changes.
    EXPECT_EQ(Scan().Read, 0);
    EXPECT_EQ(Db->Index().Unreadable().size(), 2u);
}

// A damaged file is moved aside and one of another layout made anew in place; the user's marks
// live in a file of their own and stay.
TEST_F(Library, ADamagedOrOlderIndexIsRebuilt) {
    struct TCase {
        const char *Name;
        std::function<void(const QString &)> Spoil;
    };
    const TCase cases[] = {
        {"garbage", [](const QString &path) { WriteAll(path, QByteArray(8192, 'x')); }},
        {"older layout",
         [](const QString &path) {
             QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "spoil");
             db.setDatabaseName(path);
             ASSERT_TRUE(db.open());
             QSqlQuery(db).exec("PRAGMA user_version=0");
             db.close();
             db = QSqlDatabase();
             QSqlDatabase::removeDatabase("spoil");
         }},
        // Files without their ZYRN's serial number and date.
        {"layout 2",
         [](const QString &path) {
             QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "spoil");
             db.setDatabaseName(path);
             ASSERT_TRUE(db.open());
             for (const char *sql : {"DROP VIEW element_rows", "DROP INDEX elements_by_slot",
                                     "ALTER TABLE files DROP COLUMN serial",
                                     "ALTER TABLE files DROP COLUMN seen", "PRAGMA user_version=2"})
                 EXPECT_TRUE(QSqlQuery(db).exec(sql)) << sql;
             db.close();
             db = QSqlDatabase();
             QSqlDatabase::removeDatabase("spoil");
         }},
    };
    Write(Sessions + "/A.ses", WithPattern(4, "Keeper", 3));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Scan();
        const TLibrarySearch keeper = Find("keeper");
        ASSERT_EQ(keeper.Total, 1);
        Db->Marks().SetMark({keeper.Elements[0].ContentKey}, TElementMark::Favourite);
        Db.reset();

        c.Spoil(DbFolder + "/" + LIBRARY_INDEX_FILE);
        QFile::remove(DbFolder + "/" + LIBRARY_INDEX_FILE + "-wal");
        Open();
        EXPECT_NE(Db->IndexRebuilt(), "");
        EXPECT_EQ(Db->Notes(), QStringList{Db->IndexRebuilt()}) << "the marks are as they were";
        EXPECT_EQ(Db->Index().ElementCount(), 0);
        const TScanReport r = Scan();
        EXPECT_EQ(r.Read, 1);
        EXPECT_EQ(r.Rebuilt, Db->IndexRebuilt());
        const TLibrarySearch again = Find("keeper", TMarkFilter::Favourites);
        ASSERT_EQ(again.Total, 1);
        EXPECT_EQ(again.Elements[0].Mark, TElementMark::Favourite);
    }
}

TEST_F(Library, MarksAndTagsSurviveARescanAndFollowARenamedFile) {
    const QString a = Sessions + "/A.ses";
    Write(a, WithPattern(2, "Walking Bass", 5));
    Write(Sessions + "/B.ses", WithPattern(3, "Dub Chords", 7));
    Scan();
    const qint64 bass = Find("walking").Elements.at(0).ContentKey;
    const qint64 dub = Find("dub").Elements.at(0).ContentKey;
    Db->Marks().SetMark({bass}, TElementMark::Favourite);
    Db->Marks().SetMark({dub}, TElementMark::Hidden);
    Db->Marks().AddTag({bass, dub}, "Bass");
    Db->Marks().AddTag({bass}, "Live set");
    EXPECT_EQ(Db->Marks().Tags(), (QStringList{"Bass", "Live set"}));

    const auto check = [&](const QString &file) {
        TLibrarySearch fav = Find({}, TMarkFilter::Favourites);
        ASSERT_EQ(fav.Total, 1);
        EXPECT_EQ(fav.Elements[0].File, file);
        EXPECT_EQ(fav.Elements[0].Tags, (QStringList{"Bass", "Live set"}));
        // Hidden content is left out unless asked for.
        EXPECT_EQ(Find("dub").Total, 0);
        EXPECT_EQ(Find("dub", TMarkFilter::Hidden).Total, 1);
        EXPECT_EQ(Find({}, TMarkFilter::All, "Bass").Total, 2);
        EXPECT_EQ(Find({}, TMarkFilter::NotHidden, "live SET").Total, 1);
    };
    check(a);

    // Read again after a change elsewhere in the file.
    TSession changed = WithPattern(2, "Walking Bass", 5);
    changed.Rhythms[0].Name = "Something new";
    changed.BuildSessionStrings();
    Write(a, changed);
    EXPECT_EQ(Scan().Read, 1);
    check(a);

    // Renamed: the old path leaves, the new one is read, the marks are where the content is.
    const QString c = Sessions + "/Renamed.ses";
    ASSERT_TRUE(QFile::rename(a, c));
    const TScanReport r = Scan();
    EXPECT_EQ(r.Removed, 1);
    EXPECT_EQ(r.Read, 1);
    check(c);

    // Back to plain; a tag nothing carries is gone.
    Db->Marks().SetMark({bass}, TElementMark::Plain);
    Db->Marks().RemoveTag({bass}, "Live set");
    EXPECT_EQ(Find({}, TMarkFilter::Favourites).Total, 0);
    EXPECT_EQ(Db->Marks().Tags(), QStringList{"Bass"});
}

TEST_F(Library, FilesOfAMissingFolderStayAndFilesOfAFolderTakenOffTheListLeave) {
    const QString drive = Temp.path() + "/Drive";
    QDir().mkpath(drive);
    Write(drive + "/Gig.ses", WithPattern(0, "Gig opener", 2));
    Write(Sessions + "/Home.ses", WithPattern(0, "Home", 4));
    Scan({Sessions, drive});
    EXPECT_EQ(Find("gig").Total, 1);

    ASSERT_TRUE(QDir(drive).removeRecursively());
    TScanReport r = Scan({Sessions, drive});
    EXPECT_EQ(r.MissingFolders, QStringList{drive});
    EXPECT_EQ(r.Removed, 0);
    EXPECT_EQ(Find("gig").Total, 1);

    r = Scan({Sessions});
    EXPECT_EQ(r.Removed, 1);
    EXPECT_EQ(Find("gig").Total, 0);
}

TEST_F(Library, FoldersAreKeptOnce) {
    Db->Marks().AddFolder(Temp.path() + "/Gigs/");
    Db->Marks().AddFolder(Temp.path() + "/Gigs");
    EXPECT_EQ(Db->Marks().Folders(), QStringList{QDir::cleanPath(Temp.path() + "/Gigs")});
    Db->Marks().RemoveFolder(Temp.path() + "/Gigs");
    EXPECT_TRUE(Db->Marks().Folders().isEmpty());
}

} // namespace
