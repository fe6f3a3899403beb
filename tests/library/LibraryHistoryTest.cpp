#include "LibraryHistory.h"
#include "LibraryController.h"
#include "LibraryFixture.h"
#include "QtPrinters.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QDateTime Day(int day, int hour = 12) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0));
}

qint64 Ms(const QDateTime &when) {
    return when.toMSecsSinceEpoch();
}

// Where and when a file was made, from its header, its name and its time, in that order.
TEST(FileOrigins, HeaderThenNameThenFileTime) {
    const qint64 modified = Ms(Day(20));
    struct TCase {
        const char *Name;
        const char *Serial;
        const char *Saved;
        const char *Expected;
        qint64 Seen;
    };
    const TCase cases[] = {
        {"/s/Mine.ses", "The ZYRN serial# = ZYRN-0001", "07 March 2026 14:05:09", "ZYRN-0001",
         Ms(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)))},
        {"/s/Mine.ses", "The ZYRN serial# = 0001", "07 March 2026", "0001",
         Ms(QDateTime(QDate(2026, 3, 7), QTime(0, 0)))},
        // Nothing in the header: the snapshot's (or backup's) name says it.
        {"/s/2026-03-02_10-11-12_ZYRN-0002.ses", "", "", "ZYRN-0002",
         Ms(QDateTime(QDate(2026, 3, 2), QTime(10, 11, 12)))},
        {"/s/2026-03-02_10-11-12_ZYRN-0002_3.ses", "", "", "ZYRN-0002",
         Ms(QDateTime(QDate(2026, 3, 2), QTime(10, 11, 12)))},
        // The header wins over the name.
        {"/s/2026-03-02_10-11-12_ZYRN-0002.ses", "The ZYRN serial# = 0003",
         "05 March 2026 08:00:00", "0003", Ms(QDateTime(QDate(2026, 3, 5), QTime(8, 0)))},
        // A serial line without a number, a date of another program: as if absent.
        {"/s/2026-03-02_10-11-12_unknown.ses", "The ZYRN serial# = ", "yesterday", "",
         Ms(QDateTime(QDate(2026, 3, 2), QTime(10, 11, 12)))},
        {"/s/Other.ses", "", "2026-03-05", "", modified},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + c.Serial + " " + c.Saved);
        const TFileOrigin o = FileOrigin(QString::fromLatin1(c.Name), QString::fromLatin1(c.Serial),
                                         QString::fromLatin1(c.Saved), modified);
        EXPECT_EQ(o.Serial, QString::fromLatin1(c.Expected));
        EXPECT_EQ(o.Seen, c.Seen);
    }
}

class History : public LibraryFixture {
protected:
    // A session file of the ZYRN serial saved at when.
    void Save(const QString &name, const TSession &session, const QString &serial,
              const QDateTime &when) {
        WriteAll(Sessions + "/" + name,
                 SessionDocument(session, QStringLiteral("ZYRN ver 1.0"),
                                 QStringLiteral("The ZYRN serial# = ") + serial, when));
    }

    TElementHistory Of(int slot, const QString &serial = {}) {
        return Db->Index().History({TElementKind::Pattern, slot, serial});
    }

    static QStringList Files(const THistoryVersion &v) {
        QStringList names;
        for (const THistoryPlace &p : v.Files)
            names << QFileInfo(p.File).fileName();
        return names;
    }
};

// Pattern 25 held A, then B, then A again: two contents, A's dates span its first and last
// file, B's lie between; the newest first. A also sits in pattern 28 of a file, and in pattern
// 25 of another ZYRN.
TEST_F(History, DistinctContentsNewestFirstWithTheirDatesFilesAndOtherPlaces) {
    const TSession a = WithPattern(4, "Walking Bass", 3);
    const TSession b = WithPattern(4, "Acid Line", 17);
    TSession aTwice = WithPattern(4, "Walking Bass", 3);
    aTwice.Patterns[7] = aTwice.Patterns[4];
    aTwice.Patterns[7].Name = QStringLiteral("Copy");
    aTwice.BuildSessionStrings();
    Save("Monday.ses", a, "0001", Day(2));
    Save("Tuesday.ses", b, "0001", Day(3));
    Save("Wednesday.ses", b, "0001", Day(4));
    Save("Thursday.ses", aTwice, "0001", Day(5));
    Save("Elsewhere.ses", a, "0002", Day(6));
    ASSERT_EQ(Scan().Read, 5);

    const TElementHistory h = Of(4, "0001");
    EXPECT_EQ(h.Serials, (QStringList{"0001", "0002"}));
    ASSERT_EQ(h.Versions.size(), 2u);
    const THistoryVersion &newest = h.Versions[0];
    const THistoryVersion &older = h.Versions[1];
    EXPECT_EQ(newest.Name, "Walking Bass");
    EXPECT_EQ(newest.FirstSeen, Ms(Day(2)));
    EXPECT_EQ(newest.LastSeen, Ms(Day(5)));
    EXPECT_EQ(Files(newest), (QStringList{"Thursday.ses", "Monday.ses"}));
    EXPECT_EQ(newest.Lines, QStringList{a.Patterns[4].Line.Text});
    EXPECT_EQ(older.Name, "Acid Line");
    EXPECT_EQ(older.FirstSeen, Ms(Day(3)));
    EXPECT_EQ(older.LastSeen, Ms(Day(4)));
    EXPECT_EQ(Files(older), (QStringList{"Wednesday.ses", "Tuesday.ses"}));
    EXPECT_NE(newest.ContentKey, older.ContentKey);

    // Elsewhere: this slot on the other ZYRN, and pattern 28; B nowhere else.
    ASSERT_EQ(newest.AlsoInTotal, 2);
    EXPECT_EQ(QFileInfo(newest.AlsoIn[0].File).fileName(), "Elsewhere.ses");
    EXPECT_EQ(newest.AlsoIn[0].Slot, 4);
    EXPECT_EQ(newest.AlsoIn[0].Serial, "0002");
    EXPECT_EQ(QFileInfo(newest.AlsoIn[1].File).fileName(), "Thursday.ses");
    EXPECT_EQ(newest.AlsoIn[1].Slot, 7);
    EXPECT_EQ(newest.AlsoIn[1].Name, "Copy");
    EXPECT_EQ(older.AlsoInTotal, 0);
}

// What the list shows of a history: its rows, the line under it, the ZYRN named once.
TEST(HistoryTexts, RowsInfoLineAndZyrnNames) {
    TElementHistory h;
    h.Query = {TElementKind::Pattern, 4, QStringLiteral("0001")};
    EXPECT_EQ(HistoryInfoText(h), "The library holds no Pattern 25 yet of the ZYRN 0001. Files "
                                  "are read on the Library page.");
    h.Versions.resize(2);
    h.Versions[0].Name = QStringLiteral("Walking Bass");
    h.Versions[0].FirstSeen = Ms(Day(2, 9));
    h.Versions[0].LastSeen = Ms(Day(5, 9));
    h.Versions[0].Files = {THistoryPlace{TElementKind::Pattern, 4, "/s/Thursday.ses", "0001",
                                         Ms(Day(5, 9)), "Walking Bass"},
                           THistoryPlace{TElementKind::Pattern, 4, "/s/Monday.ses", "0001",
                                         Ms(Day(2, 9)), "Walking Bass"}};
    h.Versions[0].AlsoInTotal = 1;
    h.Versions[1].Name = QStringLiteral("Acid Line");
    h.Versions[1].Files = {THistoryPlace{TElementKind::Pattern, 4, "/s/Tuesday.ses", "ZYRN-0042",
                                         Ms(Day(3, 9)), "Acid Line"}};
    EXPECT_EQ(HistoryRowTexts(h, 0),
              (QStringList{"2", "Walking Bass", "2026-03-02 09:00", "2026-03-05 09:00",
                           "2 files, newest Thursday.ses", "1 place"}));
    EXPECT_EQ(HistoryRowTexts(h, 1)[0], "1");
    EXPECT_EQ(HistoryRowTexts(h, 1)[4], "Tuesday.ses");
    EXPECT_EQ(HistoryRowTexts(h, 1)[5], "");
    EXPECT_EQ(HistoryInfoText(h), "2 versions, newest first.");
    EXPECT_EQ(HistoryPlacesText(h.Versions[1]),
              "In 1 file: Tuesday.ses (2026-03-03 09:00, ZYRN-0042). Nowhere else.");
    EXPECT_EQ(HistoryZyrn("0001"), "ZYRN 0001");
    h.Error = QStringLiteral("The library is busy.");
    EXPECT_EQ(HistoryInfoText(h), "The library is busy.");
}

// Two ZYRNs are kept apart; without a serial every file counts, of any ZYRN or none.
TEST_F(History, SerialNumbersKeepZyrnsApart) {
    Save("One-1.ses", WithPattern(0, "One", 1), "0001", Day(2));
    Save("Two-1.ses", WithPattern(0, "Two", 2), "0002", Day(3));
    Save("Two-2.ses", WithPattern(0, "Two again", 5), "0002", Day(4));
    Write(Sessions + "/Nameless.ses", WithPattern(0, "Nobody's", 9));
    Scan();
    struct TCase {
        const char *Serial;
        QStringList Names;
    };
    const TCase cases[] = {
        {"0001", {"One"}},
        {"0002", {"Two again", "Two"}},
        {"0003", {}},
        {"", {"Nobody's", "Two again", "Two", "One"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Serial);
        const TElementHistory h = Of(0, QString::fromLatin1(c.Serial));
        QStringList names;
        for (const THistoryVersion &v : h.Versions)
            names << v.Name;
        EXPECT_EQ(names, c.Names);
        EXPECT_EQ(h.Serials, (QStringList{"", "0001", "0002"}));
    }
    // Another slot of the same files is another history.
    EXPECT_EQ(Of(1, "0002").Versions.size(), 1u) << "the factory pattern 22 in both files";
}

// The window asks on the controller's thread and gets its answer by number.
TEST_F(History, ControllerAnswersOnItsOwnThread) {
    Save("One.ses", WithPattern(2, "One", 1), "0001", Day(2));
    Scan();
    Db.reset();
    TLibraryController controller(DbFolder);
    QSignalSpy found(&controller, &TLibraryController::HistoryFound);
    const quint64 first = controller.History({TElementKind::Pattern, 2, "0001"});
    const quint64 second = controller.History({TElementKind::Pattern, 2, "0009"});
    for (int i = 0; i < 200 && found.size() < 2; ++i)
        found.wait(100);
    ASSERT_EQ(found.size(), 2);
    EXPECT_NE(first, second);
    const auto answer = [&](int i) { return found.at(i).at(1).value<TElementHistory>(); };
    EXPECT_EQ(found.at(0).at(0).toULongLong(), first);
    EXPECT_EQ(answer(0).Versions.size(), 1u);
    EXPECT_EQ(answer(0).Error, "");
    EXPECT_EQ(found.at(1).at(0).toULongLong(), second);
    EXPECT_TRUE(answer(1).Versions.empty());
}

} // namespace
