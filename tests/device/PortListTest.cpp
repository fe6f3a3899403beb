/*
 * Checks that ListSerialPorts takes a colon-separated list of extra places (a folder, whose files
 * are listed in name order without its subfolders, a wildcard pattern, or a single file), adds
 * them after the system's /dev entries, and skips a missing path.
 */
#include "PortList.h"
#include "QtTestApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates an empty file; a failed ASSERT_TRUE here returns only from this helper, not from the
// test.
void Touch(const QString &path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(PortListTest, ExtraPlacesAreFoldersPatternsOrPorts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    ASSERT_TRUE(d.mkpath(QStringLiteral("a/sub")));
    ASSERT_TRUE(d.mkpath(QStringLiteral("b")));
    Touch(d.filePath(QStringLiteral("a/port2")));
    Touch(d.filePath(QStringLiteral("a/port1")));
    Touch(d.filePath(QStringLiteral("b/zyrn-sim-1")));
    Touch(d.filePath(QStringLiteral("b/other")));
    Touch(d.filePath(QStringLiteral("single")));

    const QString dirs = d.filePath(QStringLiteral("a")) + QLatin1Char(':') +
                         d.filePath(QStringLiteral("b/zyrn-sim*")) + QLatin1Char(':') +
                         d.filePath(QStringLiteral("single")) + QLatin1Char(':') +
                         d.filePath(QStringLiteral("missing"));
    const QStringList ports = ListSerialPorts(dirs);
    // a/port1 sorts first among the extra places, so the slice from its index holds exactly the
    // extra entries.
    const QStringList extra = ports.mid(ports.indexOf(d.filePath(QStringLiteral("a/port1"))));
    EXPECT_EQ(extra, (QStringList{d.filePath(QStringLiteral("a/port1")),
                                  d.filePath(QStringLiteral("a/port2")),
                                  d.filePath(QStringLiteral("b/zyrn-sim-1")),
                                  d.filePath(QStringLiteral("single"))}));
    // The system's own entries come first and are device paths.
    for (const QString &port : ports.mid(0, ports.size() - extra.size()))
        EXPECT_TRUE(port.startsWith(QStringLiteral("/dev/"))) << port.toStdString();
    // removeDuplicates returns how many entries it dropped, so zero means no port is listed twice.
    QStringList unique = ports;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}
