#include "AtomicWrite.h"
#include "FailingWrite.h"
#include "FileContent.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(AtomicWrite, CreatesAndReplacesTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    WriteFileAtomically(path, "first, and longer");
    EXPECT_EQ(ReadAll(path), QByteArray("first, and longer"));
    WriteFileAtomically(path, "second");
    EXPECT_EQ(ReadAll(path), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.xml")});
}

TEST(AtomicWrite, FailedWriteKeepsThePreviousFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    WriteFileAtomically(path, "previous");
    {
        TFileSizeLimit full(16);
        ASSERT_TRUE(full.Active);
        EXPECT_THROW(WriteFileAtomically(path, QByteArray(4096, 'x')), std::runtime_error);
    }
    EXPECT_EQ(ReadAll(path), QByteArray("previous"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.xml")});
}

TEST(AtomicWrite, ErrorNamesTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    WriteFileAtomically(notAFolder, "x");
    // A path below a regular file can not be written by anyone, root included.
    const QString path = notAFolder + QStringLiteral("/a.xml");
    try {
        WriteFileAtomically(path, "data");
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QDir::toNativeSeparators(path)))
            << e.what();
    }
    EXPECT_EQ(ReadAll(notAFolder), QByteArray("x"));
}

} // namespace
