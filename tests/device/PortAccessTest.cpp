#include "PortAccess.h"
#include "GroupOwnedFile.h"
#include "QtPrinters.h"
#include "TestSystem.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

const QString DENIED = qt_error_string(EACCES);
const char *const ROOT_ONLY = "giving a file a group this process does not have needs root";

QString Remedy(const QString &group) {
    return QStringLiteral("The port belongs to the group \"%1\": join it (sudo usermod -aG %1 %2), "
                          "then log out and log in again.")
        .arg(group, OwnUserName());
}

class PortAccessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // A device file of a group this process lacks; *group stays empty where that needs root.
    QString ForeignDevice(int mode, QString *group) {
        const QString path = Dir.filePath(QStringLiteral("ttyACM0"));
        *group = MakeForeignGroupFile(path, mode);
        return path;
    }

    QTemporaryDir Dir;
};

TEST_F(PortAccessTest, ADeniedDeviceOfAnotherGroupNamesThatGroup) {
    QString group;
    const QString device = ForeignDevice(0660, &group);
    if (group.isEmpty())
        GTEST_SKIP() << ROOT_ONLY;

    EXPECT_EQ(PortAccessRemedy(device, DENIED), Remedy(group));
    // The simulator's ports and /dev/serial/by-id are links: the device behind one counts.
    const QString link = Dir.filePath(QStringLiteral("ZYRN-port"));
    ASSERT_TRUE(QFile::link(device, link));
    EXPECT_EQ(PortAccessRemedy(link, DENIED), Remedy(group));
}

TEST_F(PortAccessTest, NoRemedyWhereJoiningTheGroupWouldNotHelp) {
    QString group;
    const QString device = ForeignDevice(0640, &group);
    if (group.isEmpty())
        GTEST_SKIP() << ROOT_ONLY;

    // Members of the group could not write it either.
    EXPECT_EQ(PortAccessRemedy(device, DENIED), QString());
    ASSERT_TRUE(SetFileMode(device, 0660));
    EXPECT_FALSE(PortAccessRemedy(device, DENIED).isEmpty());
    // Another reason: the port is in use, locked by another program, or no serial port.
    for (const QString &reason :
         {qt_error_string(EBUSY), QStringLiteral("Permission error while locking the device"),
          qt_error_string(ENOTTY), QString()})
        EXPECT_EQ(PortAccessRemedy(device, reason), QString()) << qPrintable(reason);
}

TEST_F(PortAccessTest, NoRemedyForAGroupTheProcessHasOrAMissingDevice) {
    if (!HasPosixFiles())
        GTEST_SKIP() << NO_POSIX_FILES;
    // A file of our own group, readable and writable by the group: the group is no news.
    const QString own = Dir.filePath(QStringLiteral("own"));
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(SetFileMode(own, 0060));
    EXPECT_EQ(PortAccessRemedy(own, DENIED), QString()) << qPrintable(OwnGroupName());

    EXPECT_EQ(PortAccessRemedy(Dir.filePath(QStringLiteral("missing")), DENIED), QString());
    EXPECT_EQ(PortAccessRemedy(QString(), DENIED), QString());
}

} // namespace
