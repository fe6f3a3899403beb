// Backing up the device when it has changed: what is compared, what is written, what is said.

#include "DeviceBackup.h"
#include "Session.h"
#include "SessionFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString SERIAL_A = QStringLiteral("The ZYRN serial# = ZYRN-00000001");
const QString SERIAL_B = QStringLiteral("The ZYRN serial# = ZYRN-00000002");
const QDateTime FIRST(QDate(2026, 12, 12), QTime(14, 3, 7));
const QDateTime LATER(QDate(2026, 12, 14), QTime(9, 30, 0));

// The factory session with count patterns changed in their first step.
TSession Changed(int count) {
    TSession session;
    for (int slot = 0; slot < count; ++slot) {
        session.Patterns[static_cast<std::size_t>(slot)].Steps[0] ^= 1;
        session.BuildElementString(TElementKind::Pattern, slot);
    }
    return session;
}

TReadBack Whole() {
    return {};
}

class DeviceBackup : public ::testing::Test {
protected:
    QString Folder() const { return Dir.filePath(QStringLiteral("Backups")); }
    QStringList Files() const {
        return QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    TBackupResult BackUp(const TSession &device, const QDateTime &when,
                         const QString &serial = SERIAL_A, const TReadBack &read = Whole()) {
        return BackUpWhenChanged(read, device, Folder(), QStringLiteral("ZYRN ver 1.0.3"), serial,
                                 when);
    }

    QTemporaryDir Dir;
};

TEST_F(DeviceBackup, TheFirstBackupOfASerialIsWrittenAndNamedByTimeAndSerial) {
    const TBackupResult result = BackUp(TSession(), FIRST);
    ASSERT_EQ(result.Status, TBackupStatus::Written) << result.Text().toStdString();
    EXPECT_EQ(QFileInfo(result.File).fileName(), "2026-12-12_14-03-07_ZYRN-00000001.ses");
    EXPECT_EQ(Files(), QStringList{"2026-12-12_14-03-07_ZYRN-00000001.ses"});
    EXPECT_EQ(result.Text(), "Backed up the ZYRN: first backup of ZYRN-00000001");
    // Read back through the session reader, it is the device's session.
    TSession read;
    ASSERT_TRUE(ReadXMLToMemo(result.File, read).Ok());
    EXPECT_EQ(ChangedElements(TSession(), read), 0);
}

// Against the newest backup of the serial: nothing written when equal, one file when not, and
// the message counts the elements and names the time of the backup compared with.
TEST_F(DeviceBackup, OnlyAChangeWritesAndTheMessageCountsTheChangedElements) {
    ASSERT_TRUE(BackUp(TSession(), FIRST).Wrote());
    const struct {
        int Changed;
        const char *Text;
    } cases[] = {
        {0, "The ZYRN has not changed since its backup of 2026-12-12 14:03"},
        {1, "Backed up the ZYRN: 1 element changed since 2026-12-12 14:03"},
        {3, "Backed up the ZYRN: 3 elements changed since 2026-12-12 14:03"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Changed);
        const TBackupResult result = BackUp(Changed(c.Changed), LATER.addSecs(c.Changed));
        EXPECT_EQ(result.Text(), c.Text);
        EXPECT_EQ(result.Changed, c.Changed);
        EXPECT_EQ(Files().size(), c.Changed == 0 ? 1 : 2);
        // Each case against the first backup.
        if (result.Wrote()) {
            ASSERT_TRUE(QFile::remove(result.File));
        }
    }
}

TEST_F(DeviceBackup, EachSerialIsComparedWithItsOwnBackupsOnly) {
    ASSERT_TRUE(BackUp(TSession(), FIRST, SERIAL_A).Wrote());
    // Another ZYRN, newer and different: its own first backup.
    const TBackupResult other = BackUp(Changed(5), FIRST.addSecs(60), SERIAL_B);
    EXPECT_EQ(other.Text(), "Backed up the ZYRN: first backup of ZYRN-00000002");
    // The first ZYRN again, unchanged: compared with its own backup, not with the newer one.
    const TBackupResult again = BackUp(TSession(), LATER, SERIAL_A);
    EXPECT_EQ(again.Status, TBackupStatus::Unchanged);
    EXPECT_EQ(QFileInfo(again.Previous).fileName(), "2026-12-12_14-03-07_ZYRN-00000001.ses");
    EXPECT_EQ(Files().size(), 2);
}

TEST_F(DeviceBackup, AReadThatIsNotWholeWritesNothing) {
    ASSERT_TRUE(BackUp(TSession(), FIRST).Wrote());
    const struct {
        TRunStatus Status;
        const char *Reason;
        const char *Text;
    } cases[] = {
        {TRunStatus::Cancelled, "it was cancelled",
         "The ZYRN was not backed up: the backup was stopped; nothing was written"},
        {TRunStatus::NotConnected, "the connection to the ZYRN was lost",
         "The ZYRN was not backed up: the connection to the ZYRN was lost; nothing was written"},
        {TRunStatus::Done, "the ZYRN did not send Pattern 40",
         "The ZYRN was not backed up: the ZYRN did not send Pattern 40; nothing was written"},
    };
    for (const auto &c : cases) {
        TReadBack read;
        read.Status = c.Status;
        read.Reason = QString::fromLatin1(c.Reason);
        const TBackupResult result = BackUp(Changed(2), LATER, SERIAL_A, read);
        EXPECT_EQ(result.Status, TBackupStatus::CutShort);
        EXPECT_EQ(result.Text(), c.Text);
    }
    EXPECT_EQ(Files().size(), 1);
}

TEST_F(DeviceBackup, ABackupThatCanNotBeReadIsNotTakenForTheDevicesSession) {
    ASSERT_TRUE(BackUp(TSession(), FIRST).Wrote());
    const QString damaged = Dir.filePath("Backups/2026-12-13_08-00-00_ZYRN-00000001.ses");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a session");
    file.close();
    const TBackupResult result = BackUp(TSession(), LATER);
    EXPECT_EQ(result.Status, TBackupStatus::Written);
    EXPECT_EQ(result.Previous, damaged);
    EXPECT_TRUE(result.Text().startsWith(
        "Backed up the ZYRN: its backup of 2026-12-13 08:00 could not be read"));
    EXPECT_EQ(Files().size(), 3); // nothing removed
}

TEST_F(DeviceBackup, AFolderThatCanNotBeMadeFailsWithTheReason) {
    QFile blocker(Folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const TBackupResult result = BackUp(TSession(), FIRST);
    EXPECT_EQ(result.Status, TBackupStatus::Failed);
    EXPECT_TRUE(result.Text().startsWith("The ZYRN could not be backed up: "))
        << result.Text().toStdString();
}

} // namespace
