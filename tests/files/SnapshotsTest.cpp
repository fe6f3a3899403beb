/*
 * Tests snapshot naming, writing, listing, pruning and error reporting, and the restore options
 * stored in QSettings. A snapshot name joins a timestamp, a file-name-safe form of the device
 * serial line, and a copy number for snapshots taken in the same second. The fixture works in a
 * Snapshots subfolder of a temporary directory, which WriteSnapshot creates on first use. Take
 * writes snapshots at minute offsets from one fixed time, so names and order are predictable.
 * Pruning keeps the newest snapshots within a count limit and a byte limit.
 */
#include "Snapshots.h"
#include "AtomicWrite.h"
#include "FailingWrite.h"
#include "FileContent.h"
#include "QtPrinters.h"
#include "RestoreSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fixed time keeps every expected name exact; it appears as year-month-day_hour-minute-second in
// file names.
const QDateTime WHEN(QDate(2026, 3, 7), QTime(14, 5, 9));
const QString SERIAL = QStringLiteral("The ZYRN serial# = ZYRN-00012345");

// Serial is the raw device line and Text is the expected file-name part.
struct TSerialCase {
    const char *Serial;
    const char *Text;
};

TEST(SnapshotNames, SerialNumberIsSafeInAFileName) {
    // The prefix is stripped. Empty input, a bare prefix or "../.." gives "unknown". Slashes,
    // backslashes, colons, wildcards, spaces and the two-byte UTF-8 letter each become one
    // underscore. The text is cut to 40 characters.
    const TSerialCase cases[] = {
        {"The ZYRN serial# = ZYRN-00012345", "ZYRN-00012345"},
        {"ZYRN-00012345", "ZYRN-00012345"},
        {"", "unknown"},
        {"The ZYRN serial# = ", "unknown"},
        {"The ZYRN serial# = ../..", "unknown"},
        {"The ZYRN serial# = a/b\\c:d*e?f", "a_b_c_d_e_f"},
        {"The ZYRN serial# = Z\xc3\xbcrich 1", "Z_rich_1"},
        {"The ZYRN serial# = 0123456789012345678901234567890123456789XYZ",
         "0123456789012345678901234567890123456789"},
    };
    for (const TSerialCase &c : cases)
        EXPECT_EQ(SnapshotSerialText(QString::fromUtf8(c.Serial)), QString::fromUtf8(c.Text))
            << c.Serial;
}

TEST(SnapshotNames, DateTimeSerialAndCopyNumber) {
    // The first copy has no number; copy N adds "_N" before ".ses". The snapshot folder is the
    // data folder plus "Snapshots".
    EXPECT_EQ(SnapshotFileName(WHEN, SERIAL),
              QStringLiteral("2026-03-07_14-05-09_ZYRN-00012345.ses"));
    EXPECT_EQ(SnapshotFileName(WHEN, SERIAL, 3),
              QStringLiteral("2026-03-07_14-05-09_ZYRN-00012345_3.ses"));
    EXPECT_EQ(SnapshotFolderOf(QStringLiteral("/data/ZYRN_Files/")),
              QStringLiteral("/data/ZYRN_Files/Snapshots"));
}

class SnapshotFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString Folder() const { return Dir.filePath(QStringLiteral("Snapshots")); }
    // A snapshot taken minutes after WHEN, of size bytes.
    QString Take(int minutes, qsizetype bytes = 100) {
        // Minutes are turned into seconds, so each Take lands in a distinct second unless the same
        // offset is reused.
        return WriteSnapshot(Folder(), QByteArray(bytes, 'x'), WHEN.addSecs(60 * minutes), SERIAL);
    }

    QTemporaryDir Dir;
};

TEST_F(SnapshotFolder, SnapshotsInTheSameSecondNeverReplaceOneAnother) {
    const QString first = WriteSnapshot(Folder(), "first", WHEN, SERIAL);
    const QString second = WriteSnapshot(Folder(), "second", WHEN, SERIAL);
    // A file someone put there under the next name is not replaced either.
    const QString third = QDir(Folder()).filePath(SnapshotFileName(WHEN, SERIAL, 3));
    WriteAll(third, "not a snapshot of ours");
    const QString fourth = WriteSnapshot(Folder(), "fourth", WHEN, SERIAL);

    EXPECT_EQ(QFileInfo(first).fileName(), SnapshotFileName(WHEN, SERIAL));
    EXPECT_EQ(QFileInfo(second).fileName(), SnapshotFileName(WHEN, SERIAL, 2));
    EXPECT_EQ(QFileInfo(fourth).fileName(), SnapshotFileName(WHEN, SERIAL, 4));
    EXPECT_EQ(ReadAll(first), QByteArray("first"));
    EXPECT_EQ(ReadAll(second), QByteArray("second"));
    EXPECT_EQ(ReadAll(third), QByteArray("not a snapshot of ours"));
    EXPECT_EQ(ReadAll(fourth), QByteArray("fourth"));
    // Nothing half-written or temporary is left behind.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// Only runs on POSIX, where file modes exist. With a 022 creation mask in effect, a snapshot must
// get the same 0644 mode as a file written by WriteFileAtomically.
TEST_F(SnapshotFolder, ASnapshotGetsThePermissionsOfASavedSession) {
    if (!HasPosixFiles())
        GTEST_SKIP() << NO_POSIX_FILES;
    QString snapshot, saved;
    {
        // The mask holds only inside this block, and both files are written under it.
        TCreationMask mask(022);
        snapshot = Take(0);
        saved = Dir.filePath(QStringLiteral("saved.ses"));
        WriteFileAtomically(saved, "x");
    }
    EXPECT_EQ(FileMode(snapshot), 0644);
    EXPECT_EQ(FileMode(snapshot), FileMode(saved));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(snapshot).fileName()});
}

TEST_F(SnapshotFolder, ListedInTheOrderTheyWereTaken) {
    // The later snapshot is taken first, yet it is listed last, so the order comes from the names
    // and not from creation order.
    const QString later = Take(1);
    QStringList sameSecond;
    for (int i = 0; i < 11; ++i) // copies 1 to 11: "_10" and "_11" sort after "_9"
        sameSecond << Take(0);
    // A file that is not a snapshot is left out of the list.
    WriteAll(QDir(Folder()).filePath(QStringLiteral("notes.txt")), "mine");
    EXPECT_EQ(ListSnapshots(Folder()), sameSecond + QStringList{later});
}

TEST_F(SnapshotFolder, PruningKeepsTheNewestWithinTheCountLimit) {
    QStringList taken;
    for (int i = 0; i < 5; ++i)
        taken << Take(i);
    const QString mine = QDir(Folder()).filePath(QStringLiteral("keep me.ses"));
    WriteAll(mine, "a file that is not a snapshot");

    // With count 3 and no size limit, the two oldest of the five are removed and returned oldest
    // first, and "keep me.ses" survives.
    const QStringList removed = PruneSnapshots(Folder(), {3, 0});

    EXPECT_EQ(removed, taken.mid(0, 2));
    EXPECT_EQ(ListSnapshots(Folder()), taken.mid(2));
    EXPECT_TRUE(QFileInfo::exists(mine));
}

TEST_F(SnapshotFolder, PruningKeepsTheNewestWithinTheSizeLimit) {
    QStringList taken;
    for (int i = 0; i < 4; ++i)
        taken << Take(i, 1000);

    // The newest two total 2000 bytes, which fits in 2500. Adding a third would make 3000, so the
    // oldest two go.
    EXPECT_EQ(PruneSnapshots(Folder(), {0, 2500}), taken.mid(0, 2));
    EXPECT_EQ(ListSnapshots(Folder()), taken.mid(2));
}

TEST_F(SnapshotFolder, TheOnlySnapshotIsNeverRemoved) {
    Take(0, 5000);
    const QString newest = Take(1, 5000);

    // The count limit removes the older snapshot. The newest is kept even though its 5000 bytes
    // exceed the 100-byte limit, so a repeat prune removes nothing.
    EXPECT_EQ(PruneSnapshots(Folder(), {1, 100}).size(), 1);
    EXPECT_EQ(PruneSnapshots(Folder(), {1, 100}), QStringList());
    EXPECT_EQ(ListSnapshots(Folder()), QStringList{newest});
    // Count 0 and size 0 are no limits at all.
    Take(2);
    EXPECT_TRUE(PruneSnapshots(Folder(), {0, 0}).isEmpty());
}

TEST_F(SnapshotFolder, AFolderThatCanNotBeMadeIsAnError) {
    const QString file = Dir.filePath(QStringLiteral("plain-file"));
    WriteAll(file, "x");
    try {
        // The folder path runs through a plain file, so creating it fails. The error names that
        // plain file together with the system's reason.
        WriteSnapshot(file + QStringLiteral("/Snapshots"), "data", WHEN, SERIAL);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Can not create the folder %1: Not a directory").arg(file));
    }
}

// A full disk is named as the system names it, as a saved session's write does.
TEST_F(SnapshotFolder, AFailedWriteGivesTheSystemsReason) {
    if (!HasPosixFiles())
        GTEST_SKIP() << NO_POSIX_FILES;
    TFileSizeLimit full(16);
    // Checking Active ensures the 16-byte limit is really in force, so the expected failure cannot
    // be skipped silently.
    ASSERT_TRUE(full.Active);
    try {
        WriteSnapshot(Folder(), QByteArray(4096, 'x'), WHEN, SERIAL);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Can not write \"%1\": File too large")
                      .arg(QDir(Folder()).filePath(SnapshotFileName(WHEN, SERIAL))));
    }
    // After the failed write, no partial or temporary file remains in the folder.
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(RestoreSettingsStore, DefaultsRoundTripAndUnusableValues) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    // An empty store gives the defaults: both options on, 50 snapshots and 20 MiB.
    const TRestoreSettings defaults = ReadRestoreSettings(settings);
    EXPECT_TRUE(defaults.Snapshot);
    EXPECT_TRUE(defaults.Verify);
    EXPECT_EQ(defaults.Limits.KeepCount, 50);
    EXPECT_EQ(defaults.Limits.KeepBytes, 20 * 1024 * 1024);

    TRestoreSettings changed;
    changed.Snapshot = false;
    changed.Verify = false;
    changed.Limits = {7, 3 * 1024 * 1024};
    WriteRestoreSettings(settings, changed);
    const TRestoreSettings read = ReadRestoreSettings(settings);
    EXPECT_FALSE(read.Snapshot);
    EXPECT_FALSE(read.Verify);
    EXPECT_EQ(read.Limits.KeepCount, 7);
    EXPECT_EQ(read.Limits.KeepBytes, 3 * 1024 * 1024);

    // A count that is not a number and a negative size are unusable, so reading falls back to the
    // defaults for both.
    settings.setValue(QLatin1String(RESTORE_KEEP_COUNT_KEY), QStringLiteral("many"));
    settings.setValue(QLatin1String(RESTORE_KEEP_MB_KEY), -4);
    EXPECT_EQ(ReadRestoreSettings(settings).Limits.KeepCount, 50);
    EXPECT_EQ(ReadRestoreSettings(settings).Limits.KeepBytes, 20 * 1024 * 1024);
}

} // namespace
