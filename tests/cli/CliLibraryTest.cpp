// zyrn-cli library: scan, search and dups against a real database in the test's own data
// location, in text and as JSON, with their exit statuses.

#include "CliTestSupport.h"

#include "SessionFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class CliLibrary : public CliFixture {
protected:
    // Each test starts from four files: A.ses and B.ses in the default sessions folder share their
    // steps (first step 5), C.ses sits in Gigs outside it, and Notes.ses is plain text. A pattern
    // index maps to a slot as 21 plus the index, so index 2 gives "Pattern 23", 10 gives 31 and 0
    // gives 21.
    void SetUp() override {
        CliFixture::SetUp();
        QDir().mkpath(Sessions());
        QDir().mkpath(File("Gigs"));
        WriteSession(Sessions() + "/A.ses", 2, "Walking Bass // live set", 5);
        WriteSession(Sessions() + "/B.ses", 10, "Bass walk", 5); // the same steps, slot 31
        // Gigs is not under the sessions folder, so C.ses is only found by a scan that was once
        // given File("Gigs"); scans without it see 3 files.
        WriteSession(File("Gigs/C.ses"), 0, "Gig opener", 17);
        // Not a ZYRN session: any scan that meets it reports it as unreadable and exits 5.
        WriteAll(Sessions() + "/Notes.ses", "some text\n");
    }
    QString Sessions() const { return File("Documents/ZYRN_Files/Sessions"); }

    // Writes one session with a single named pattern at index pattern, stamped with the current
    // time; the two empty arguments leave those header texts empty.
    static void WriteSession(const QString &path, int pattern, const QString &name, int first) {
        WriteAll(path, SessionDocument(SessionWithPattern(pattern, name, first), {}, {},
                                       QDateTime::currentDateTime()));
    }
    // Checks that the output parsed as JSON, so text printed where JSON was asked for fails here
    // with the output shown. A parse failure still returns an empty object.
    static QJsonObject Json(const TCliRun &run) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(run.Out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.Out.toStdString();
        return doc.object();
    }
};

TEST_F(CliLibrary, ScanSearchAndDuplicatesAsJson) {
    // A folder given to scan is added to the library's folders.
    TCliRun run = Cli({"library", "scan", File("Gigs"), "--json"});
    // Exit 5 says at least one file could not be read, even though the others were indexed.
    EXPECT_EQ(run.Exit, 5) << "a file that can not be read: " << run.Err.toStdString();
    QJsonObject scan = Json(run);
    // A, B, C and Notes: the unreadable file counts as a file and as read, but gives no elements.
    EXPECT_EQ(scan["files"].toInt(), 4);
    EXPECT_EQ(scan["read"].toInt(), 4);
    // Three readable sessions of 53 elements each; Notes.ses adds none.
    EXPECT_EQ(scan["elements"].toInt(), 3 * 53);
    const QJsonArray bad = scan["unreadable"].toArray();
    ASSERT_EQ(bad.size(), 1);
    EXPECT_EQ(QFileInfo(bad[0]["file"].toString()).fileName(), "Notes.ses");
    EXPECT_EQ(bad[0]["reason"].toString(), "not a ZYRN session");
    // The database is in the data location, never in the Documents folder.
    EXPECT_TRUE(QFileInfo::exists(File("data/ZYRN/ZYRN Library/library.sqlite")));
    EXPECT_TRUE(QDir(File("Documents")).entryList({"*.sqlite*"}, QDir::Files).isEmpty());

    // Upper-case "WALK" finds "Walking Bass" and "Bass walk", so the search ignores case; "Gig
    // opener" does not match.
    run = Cli({"library", "search", "WALK", "--kind", "pattern", "--json"});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonObject found = Json(run);
    EXPECT_EQ(found["found"].toInt(), 2);
    const QJsonArray elements = found["elements"].toArray();
    ASSERT_EQ(elements.size(), 2);
    // By name: "Bass walk" before "Walking Bass".
    EXPECT_EQ(elements[0]["label"].toString(), "Pattern 31");
    EXPECT_EQ(elements[0]["slot"].toInt(), 31);
    EXPECT_EQ(elements[0]["copies"].toInt(), 2);
    EXPECT_EQ(elements[1]["name"].toString(), "Walking Bass // live set");
    // The description is the text after "//" in the name, its leading space kept.
    EXPECT_EQ(elements[1]["description"].toString(), " live set");
    EXPECT_EQ(elements[1]["kind"].toString(), "pattern");
    EXPECT_EQ(elements[1]["mark"].toString(), "plain");
    // Each line of the element starts with a tag carrying its slot number, here 23.
    EXPECT_TRUE(elements[1]["lines"].toArray().at(0).toString().startsWith("<Patt23-"));
    // Equal steps give equal content keys, whatever the name or slot.
    EXPECT_EQ(elements[0]["contentKey"], elements[1]["contentKey"]);

    run = Cli({"library", "dups", "--kind", "pattern", "--json"});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    bool bothFound = false;
    // The group whose first element has the shared key must report 2 copies; the flag is set again
    // for each such group.
    for (const QJsonValue &group : Json(run)["groups"].toArray())
        if (group["elements"].toArray().at(0)["contentKey"] == elements[0]["contentKey"])
            bothFound = group["copies"].toInt() == 2;
    EXPECT_TRUE(bothFound);

    // The added folder is scanned without being named again; nothing changed, nothing read.
    run = Cli({"library", "scan", "--json"});
    scan = Json(run);
    EXPECT_EQ(scan["read"].toInt(), 0);
    EXPECT_EQ(scan["unchanged"].toInt(), 4);
    run = Cli({"library", "search", "gig opener"});
    EXPECT_EQ(run.Exit, 0);
    // Text output is one line per result: label, name and path separated by tabs.
    EXPECT_EQ(run.Out, "Pattern 21\tGig opener\t" + File("Gigs/C.ses") + "\n");
}

// An element renamed letter for letter leaves its file's size as it was: the new time alone
// makes the next scan read it again.
TEST_F(CliLibrary, ARescanFindsANameChangedWithoutAChangeOfSize) {
    const QString a = Sessions() + "/A.ses";
    // Without Notes.ses every scan in this test exits 0.
    QFile::remove(Sessions() + "/Notes.ses");
    ASSERT_EQ(Cli({"library", "scan"}).Exit, 0);
    const QByteArray before = ReadAll(a);
    // "set" becomes "sat": same byte count, so the file keeps its size.
    const QByteArray after = QByteArray(before).replace("// live set", "// live sat");
    ASSERT_NE(after, before);
    WriteAll(a, after);
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Moving the time 60 s past the rewrite's own time makes sure it differs from the time the
    // first scan recorded, even if both writes fell in the same time step.
    ASSERT_TRUE(
        f.setFileTime(QFileInfo(a).lastModified().addSecs(60), QFileDevice::FileModificationTime));
    f.close();

    TCliRun run = Cli({"library", "scan"});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    // 2 files of 53 elements, and only A.ses read again because only its time changed.
    EXPECT_TRUE(run.Out.startsWith("Library: 2 files, 106 elements; 1 read, 0 removed"))
        << run.Out.toStdString();
    run = Cli({"library", "search", "live sat"});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "Pattern 23\tWalking Bass // live sat\t" + a + "\n");
    // The old name is gone from the index: a search that finds nothing exits 1.
    EXPECT_EQ(Cli({"library", "search", "live set"}).Exit, 1);
}

TEST_F(CliLibrary, TextOutputAndExitStatuses) {
    TCliRun run = Cli({"library", "scan"});
    // 3 files (A, B, Notes), 106 = 2 × 53 elements, exit 5 for Notes.ses; C.ses is not seen
    // because Gigs was never given.
    EXPECT_EQ(run.Exit, 5);
    EXPECT_TRUE(run.Out.startsWith("Library: 3 files, 106 elements; 3 read, 0 removed, 1 "
                                   "unreadable."))
        << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains("Unreadable: " + Sessions() + "/Notes.ses: not a ZYRN session\n"));
    QFile::remove(Sessions() + "/Notes.ses");
    run = Cli({"library", "scan"});
    EXPECT_EQ(run.Exit, 0) << run.Out.toStdString();

    run = Cli({"library", "search", "nothing like it"});
    // Nothing found: exit 1 and no output at all.
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(run.Out, "");

    run = Cli({"library", "dups", "--kind", "pattern"});
    EXPECT_EQ(run.Exit, 0);
    // A duplicate group prints its count, then one indented line per copy in name order, so "Bass
    // walk" comes before "Walking Bass".
    EXPECT_TRUE(run.Out.contains("2 copies:\n  Pattern 31\tBass walk\t" + Sessions() +
                                 "/B.ses\n"
                                 "  Pattern 23\tWalking Bass // live set\t" +
                                 Sessions() + "/A.ses\n"))
        << run.Out.toStdString();

    struct TCase {
        QStringList Args;
        const char *Says;
    };
    // Each case gives the arguments and the start of the message expected on stderr.
    const TCase usage[] = {
        {{"library"}, "library needs scan, search, dups, mark, tag or history."},
        {{"library", "history", "pattern"}, "library history needs a kind and a number."},
        {{"library", "history", "pattern", "41"}, "A pattern's number is 21 to 40."},
        {{"library", "history", "drum", "1"}, "The kind must be preset, pattern, rhythm or"},
        {{"library", "search", "a", "--serial", "0001"}, "library search does not take --serial."},
        {{"library", "frob"}, "Unknown library command 'frob'."},
        {{"library", "search"}, "library search needs one text."},
        {{"library", "search", "a", "b"}, "library search needs one text."},
        {{"library", "dups", "x"}, "library dups takes no argument."},
        {{"library", "search", "a", "--kind", "drum"},
         "--kind takes preset, pattern, rhythm or chordseq."},
        {{"library", "scan", "--kind", "pattern"}, "library scan does not take --kind."},
        {{"library", "scan", "no-such-folder"}, "\"no-such-folder\" is not a folder."},
        {{"library", "search", "a", "--port", "/dev/null"}, "library does not take --port."},
    };
    // Every usage error exits 2.
    for (const TCase &c : usage) {
        run = Cli(c.Args);
        EXPECT_EQ(run.Exit, 2) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(run.Err.startsWith(QLatin1String(c.Says))) << run.Err.toStdString();
    }
}

// Pattern 25 of the ZYRN 0001 held A, B, then A again; the ZYRN 0002 holds A too.
TEST_F(CliLibrary, HistoryOfOneSlotAsTextAndJson) {
    // Pattern index 4 is slot 25; the header texts carry the serial, and the session time is 9:30
    // on the given day of March 2026.
    const auto save = [&](const char *name, const char *patternName, int first, const char *serial,
                          int day) {
        WriteAll(Sessions() + "/" + name,
                 SessionDocument(SessionWithPattern(4, patternName, first),
                                 QStringLiteral("ZYRN ver 1"),
                                 QStringLiteral("The ZYRN serial# = ") + serial,
                                 QDateTime(QDate(2026, 3, day), QTime(9, 30))));
    };
    // H1, H3 and Other.ses share their steps (first 3) under different names; H2 alone has other
    // steps.
    save("H1.ses", "Alpha", 3, "0001", 1);
    save("H2.ses", "Beta", 11, "0001", 2);
    save("H3.ses", "Alpha again", 3, "0001", 3);
    save("Other.ses", "Alpha", 3, "0002", 4);
    // Exit 5 only because of Notes.ses.
    ASSERT_EQ(Cli({"library", "scan"}).Exit, 5) << "Notes.ses";

    TCliRun run = Cli({"library", "history", "pattern", "25", "--serial", "0001"});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    // Version 1 takes the name of its newest file on that serial ("Alpha again"), lists its files
    // newest first, and under "also in" the same content on ZYRN 0002. A.ses and B.ses carry no
    // serial, so their pattern 25 is not listed.
    const QString expected =
        "Version 1\tAlpha again\tfirst 2026-03-01 09:30\tlast 2026-03-03 09:30\t2 files\n"
        "  in\t2026-03-03 09:30\t0001\t" +
        Sessions() +
        "/H3.ses\n"
        "  in\t2026-03-01 09:30\t0001\t" +
        Sessions() +
        "/H1.ses\n"
        "  also in\tPattern 25\tAlpha\t0002\t" +
        Sessions() +
        "/Other.ses\n"
        "Version 2\tBeta\tfirst 2026-03-02 09:30\tlast 2026-03-02 09:30\t1 file\n"
        "  in\t2026-03-02 09:30\t0001\t" +
        Sessions() + "/H2.ses\n";
    EXPECT_EQ(run.Out, expected);

    run = Cli({"library", "history", "pattern", "25", "--json"});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    const QJsonObject h = Json(run);
    EXPECT_EQ(h["label"].toString(), "Pattern 25");
    // The empty serial belongs to A.ses and B.ses, which were written without one.
    EXPECT_EQ(h["serials"].toArray(), (QJsonArray{"", "0001", "0002"}));
    const QJsonArray versions = h["versions"].toArray();
    // Every ZYRN: the factory pattern of A.ses and B.ses (saved today), A (newest on 0002), B.
    ASSERT_EQ(versions.size(), 3);
    EXPECT_EQ(versions[0]["files"].toArray().size(), 2);
    EXPECT_GT(versions[0]["alsoInTotal"].toInt(), 0) << "the same factory pattern in other slots";
    const QJsonObject alpha = versions[1].toObject();
    // Without --serial the newest file of this content is Other.ses (day 4), so its name "Alpha"
    // names the version and day 4 is its last time.
    EXPECT_EQ(alpha["name"].toString(), "Alpha");
    EXPECT_EQ(alpha["firstSeen"].toString(), "2026-03-01T09:30:00");
    EXPECT_EQ(alpha["lastSeen"].toString(), "2026-03-04T09:30:00");
    EXPECT_EQ(alpha["files"].toArray().size(), 3);
    // Files are listed newest first: Other.ses, serial 0002.
    EXPECT_EQ(alpha["files"].toArray().at(0).toObject()["serial"].toString(), "0002");
    EXPECT_TRUE(alpha["lines"].toArray().at(0).toString().startsWith("<Patt25-"));
    EXPECT_EQ(alpha["alsoInTotal"].toInt(), 0);
    EXPECT_EQ(versions[2]["name"].toString(), "Beta");

    // Nothing of that ZYRN: the status of a search that finds nothing.
    run = Cli({"library", "history", "pattern", "25", "--serial", "0009"});
    // An unknown serial exits 1 like an empty search; the reason goes to stderr only.
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "The library holds no Pattern 25 of the ZYRN 0009.\n");
}

// Marks and tags from the command line belong to the element's content, shown by search --json;
// --limit bounds what search and dups print; a path with a line end stays on one line.
TEST_F(CliLibrary, MarksTagsLimitsAndOneResultALine) {
    // A path holding a line end and a tab, for the one-line output checked below.
    const QString odd = Sessions() + "/Two\nlines\t.ses";
    WriteSession(odd, 5, "Odd walk", 9);
    // Gigs is given, so this test also sees C.ses; Notes.ses makes it exit 5.
    ASSERT_EQ(Cli({"library", "scan", File("Gigs")}).Exit, 5);

    const QString a = Sessions() + "/A.ses";
    TCliRun run = Cli({"library", "mark", a, "pattern", "23", "favourite"});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "Pattern 23 \"Walking Bass // live set\" of \"A.ses\": favourite\n");
    run = Cli({"library", "tag", a, "pattern", "23", "Bass"});
    EXPECT_EQ(run.Out,
              "Pattern 23 \"Walking Bass // live set\" of \"A.ses\": favourite, tags: Bass\n");
    ASSERT_EQ(Cli({"library", "tag", a, "pattern", "23", "Live"}).Exit, 0);
    // The same content elsewhere (B.ses, pattern 31) carries them too.
    run = Cli({"library", "search", "bass walk", "--json"});
    QJsonObject found = Json(run)["elements"].toArray().at(0).toObject();
    EXPECT_EQ(found["mark"].toString(), "favourite");
    EXPECT_EQ(found["tags"].toArray(), (QJsonArray{"Bass", "Live"}));
    // --remove takes away only the named tag and leaves the mark.
    run = Cli({"library", "tag", a, "pattern", "23", "Bass", "--remove"});
    EXPECT_TRUE(run.Out.endsWith(": favourite, tags: Live\n")) << run.Out.toStdString();

    run = Cli({"library", "search", "walk", "--limit", "1", "--json"});
    // found still counts all three matches, with Odd walk added; --limit only bounds the elements
    // printed.
    EXPECT_EQ(Json(run)["found"].toInt(), 3);
    EXPECT_EQ(Json(run)["elements"].toArray().size(), 1);
    run = Cli({"library", "search", "pattern 2", "--limit", "3"});
    // One result a line, so 3 line ends mean 3 results.
    EXPECT_EQ(run.Out.count('\n'), 3);
    run = Cli({"library", "dups", "--limit", "2", "--json"});
    EXPECT_EQ(Json(run)["groups"].toArray().size(), 2) << run.Out.toStdString();

    run = Cli({"library", "search", "odd walk"});
    // In text output the line end and tab in the path are written as backslash escapes; JSON keeps
    // the path as it is.
    EXPECT_EQ(run.Out, "Pattern 26\tOdd walk\t" + Sessions() + "/Two\\nlines\\t.ses\n");
    run = Cli({"library", "search", "odd walk", "--json"});
    EXPECT_EQ(Json(run)["elements"].toArray().at(0)["file"].toString(), odd);
    ASSERT_EQ(Cli({"library", "mark", a, "pattern", "23", "hidden"}).Exit, 0);
    // Hiding the content hides both copies, so "bass walk" now finds nothing.
    EXPECT_EQ(Cli({"library", "search", "bass walk"}).Exit, 1) << "hidden";

    struct TCase {
        QStringList Args;
        int Exit;
        const char *Says;
    };
    // Usage errors exit 2; a file that is not a session exits 5.
    const TCase refused[] = {
        {{"library", "mark", a, "pattern", "23"}, 2, "library mark needs a file, a kind"},
        {{"library", "mark", a, "drum", "23", "plain"}, 2, "The kind must be preset"},
        {{"library", "mark", a, "pattern", "3", "plain"}, 2, "A pattern's number is 21 to 40."},
        {{"library", "mark", a, "preset", "9", "plain"}, 2, "A preset's number is 1 to 8."},
        {{"library", "mark", a, "pattern", "23", "loud"}, 2, "The mark must be favourite"},
        {{"library", "mark", a, "pattern", "23", "plain", "--remove"},
         2,
         "library mark does not take --remove."},
        {{"library", "search", "a", "--limit", "x"}, 2, "--limit takes a whole number."},
        {{"library", "scan", "--limit", "3"}, 2, "library scan does not take --limit."},
        {{"library", "search", "a", "--wait", "-1"}, 2, "--wait takes a whole number"},
        {{"library", "mark", Sessions() + "/Notes.ses", "pattern", "23", "plain"},
         5,
         "can not be read: not a ZYRN session"},
    };
    // Each message is looked for anywhere in stderr, not only at its start.
    for (const TCase &c : refused) {
        run = Cli(c.Args);
        EXPECT_EQ(run.Exit, c.Exit) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.Says))) << run.Err.toStdString();
    }
}

// A damaged index is said by the command that finds it and by the scan that fills the new one.
TEST_F(CliLibrary, ARebuiltIndexIsSaidByTheCommandAndByTheScanThatFillsIt) {
    ASSERT_EQ(Cli({"library", "scan", File("Gigs")}).Exit, 5);
    const QString index = File("data/ZYRN/ZYRN Library/library.sqlite");
    // The check makes sure no write-ahead log is left beside the index, so overwriting the main
    // file below reaches the whole index.
    ASSERT_FALSE(QFile::exists(index + "-wal")) << "every connection closed";
    {
        QFile f(index);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // 100 'x' bytes over the start of the file destroy the SQLite header, which SQLite reports
        // as "file is not a database".
        f.write(QByteArray(100, 'x'));
    }
    TCliRun run = Cli({"library", "search", "walk", "--json"});
    // The damaged file is moved aside and a new, empty index replaces it, so the search finds
    // nothing.
    EXPECT_EQ(run.Exit, 1) << "a new index is empty";
    EXPECT_TRUE(run.Err.startsWith("The library's index was damaged (file is not a database): it "
                                   "was moved aside as \"" +
                                   index + ".damaged-"))
        << run.Err.toStdString();
    // The same note goes both into the JSON "notes" and to stderr.
    EXPECT_EQ(Json(run)["notes"].toArray().at(0).toString() + "\n", run.Err);
    run = Cli({"library", "scan", "--json"});
    const QJsonObject scan = Json(run);
    // All 4 files are read into the new index, and the scan says once that it was rebuilt.
    EXPECT_EQ(scan["read"].toInt(), 4);
    EXPECT_TRUE(scan["rebuilt"].toString().startsWith("The library's index was damaged"));
    EXPECT_EQ(scan["notes"].toArray().size(), 1);
    // A later scan no longer mentions the damage.
    EXPECT_EQ(Cli({"library", "scan", "--json"}).Out.count("damaged"), 0) << "said once";
}

} // namespace
