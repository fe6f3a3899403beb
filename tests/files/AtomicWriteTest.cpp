/*
 * Tests the atomic writers against a fresh temporary folder. WriteFileAtomically replaces a file,
 * ReplaceFileKeepingBackup also keeps the previous contents under a backup name, and WriteNewFile
 * only creates a file. TFailingWriteStep fails a chosen TWriteStep with a chosen errno and records
 * every step it sees in Seen, and TFileSizeLimit caps the file size, so a test can check that the
 * thrown EFileWrite carries the step, the errno and the system's message. Most tests end by
 * comparing Names(), which lists hidden files too, so a temporary file left behind fails the
 * comparison.
 */
#include "AtomicWrite.h"
#include "FailingWrite.h"
#include "FileContent.h"
#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// A quota exceeded shows first at close on network file systems; Windows has no such errno.
#ifdef EDQUOT
constexpr int QUOTA_EXCEEDED = EDQUOT;
#else
// Only the injected errno and its strerror text are compared, so the close case works with ENOSPC
// where EDQUOT is not defined.
constexpr int QUOTA_EXCEEDED = ENOSPC;
#endif

// Each test gets its own QTemporaryDir, so a listing holds only what that test and the writer
// made.
class AtomicWrite : public testing::Test {
protected:
    // Without a valid folder every path below it would be meaningless, so the test stops here
    // rather than failing later on a read.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString Path(const char *name) const { return Dir.filePath(QLatin1String(name)); }
    // Every name in the folder, hidden temporary files included.
    QStringList Names() const {
        // QDir::Hidden is needed because temporary files start with a dot; sorting by name makes
        // the result comparable with literal lists, where "a.bak" comes before "a.ses".
        return QDir(Dir.path())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QTemporaryDir Dir;
};

TEST_F(AtomicWrite, CreatesAndReplacesTheFile) {
    const QString path = Path("a.xml");
    // The first text is longer than the second, so a replace that kept the old bytes beyond the
    // new length would show up in the next read.
    WriteFileAtomically(path, "first, and longer");
    EXPECT_EQ(ReadAll(path), QByteArray("first, and longer"));
    // SetFileMode succeeds only where POSIX files exist, so its result must equal HasPosixFiles(),
    // and the mode check below runs only there.
    ASSERT_EQ(SetFileMode(path, 0640), HasPosixFiles());
    WriteFileAtomically(path, "second");
    EXPECT_EQ(ReadAll(path), QByteArray("second"));
    if (HasPosixFiles()) {
        EXPECT_EQ(FileMode(path), 0640); // a replaced file keeps its permissions
    }
    // Only the target is listed, so neither write left its temporary file behind.
    EXPECT_EQ(Names(), QStringList{QStringLiteral("a.xml")});
}

TEST_F(AtomicWrite, KeepsThePreviousFileAsBackupAndReplacesAnOldBackup) {
    const QString path = Path("a.ses");
    const QString backup = Path("a.bak");
    WriteAll(path, "previous");
    WriteAll(backup, "older backup");
    // The old backup is overwritten with the previous file's text rather than kept beside it.
    ReplaceFileKeepingBackup(path, "new", backup);
    EXPECT_EQ(ReadAll(path), QByteArray("new"));
    EXPECT_EQ(ReadAll(backup), QByteArray("previous"));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("a.bak"), QStringLiteral("a.ses")}));

    // Without a previous file there is nothing to keep.
    ReplaceFileKeepingBackup(Path("b.ses"), "b", Path("b.bak"));
    EXPECT_FALSE(QFileInfo::exists(Path("b.bak")));
}

// Here the backup name already refers to the file itself through a hard link; the replace must
// still end with exactly these two names and the backup holding the old text.
TEST_F(AtomicWrite, ABackupThatIsAlreadyALinkToTheFileLeavesNothingBehind) {
    const QString path = Path("a.ses");
    WriteAll(path, "previous");
    ASSERT_TRUE(MakeHardLink(path, Path("a.bak")));
    ReplaceFileKeepingBackup(path, "new", Path("a.bak"));
    EXPECT_EQ(ReadAll(path), QByteArray("new"));
    EXPECT_EQ(ReadAll(Path("a.bak")), QByteArray("previous"));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("a.bak"), QStringLiteral("a.ses")}));
}

// Replacing through a symbolic link writes into the target and leaves the link in place, while the
// backup is named after the link.
TEST_F(AtomicWrite, ALinkedTargetStaysALink) {
    if (!HasPosixFiles())
        GTEST_SKIP() << NO_POSIX_FILES;
    const QString real = Path("real.ses");
    const QString link = Path("link.ses");
    WriteAll(real, "previous");
    ASSERT_TRUE(QFile::link(real, link));
    ReplaceFileKeepingBackup(link, "new", Path("link.bak"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(real), QByteArray("new"));
    EXPECT_EQ(ReadAll(Path("link.bak")), QByteArray("previous"));
}

// A failure at any step of a replace leaves the previous file readable under its name, removes
// every temporary file and names the system's reason.
TEST_F(AtomicWrite, AFailureAtAnyStepKeepsThePreviousFile) {
    // Backup is the text expected in a.bak after the failure.
    struct TCase {
        TWriteStep Step;
        int Errno;
        const char *Backup; // what the backup holds afterwards
    };
    const TCase cases[] = {
        {TWriteStep::CreateTemporary, EACCES, "older backup"},
        {TWriteStep::WriteData, ENOSPC, "older backup"},
        {TWriteStep::SyncData, EIO, "older backup"},
        {TWriteStep::CloseTemporary, QUOTA_EXCEEDED, "older backup"},
        {TWriteStep::LinkBackup, ENOSPC, "older backup"},
        {TWriteStep::PlaceBackup, EISDIR, "older backup"},
        // The backup was made; the file itself was not replaced.
        {TWriteStep::PlaceFile, EROFS, "previous"},
    };
    const QString path = Path("a.ses");
    const QString backup = Path("a.bak");
    // Both files are rewritten at the start of every pass, so each case starts from the same state
    // whatever the one before it left.
    for (const TCase &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Step));
        WriteAll(path, "previous");
        WriteAll(backup, "older backup");
        // Created after the starting files are written, so WriteAll itself is never failed; the
        // injection ends with this pass of the loop.
        TFailingWriteStep fail(c.Step, c.Errno);
        try {
            ReplaceFileKeepingBackup(path, "new", backup);
            ADD_FAILURE() << "no exception";
        } catch (const EFileWrite &e) {
            EXPECT_EQ(e.Step, c.Step);
            EXPECT_EQ(e.Errno, c.Errno);
            // The C library returns strerror text in the local 8-bit encoding, hence fromLocal8Bit
            // before comparing the end of the message.
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(
                QString::fromLocal8Bit(std::strerror(c.Errno))))
                << e.what();
        }
        // The failing step must be the last one recorded, so no later step ran after the failure.
        EXPECT_EQ(fail.Seen.back(), c.Step);
        EXPECT_EQ(ReadAll(path), QByteArray("previous"));
        EXPECT_EQ(ReadAll(backup), QByteArray(c.Backup));
        // Listing hidden files shows that the temporary made before the failing step was removed
        // again.
        EXPECT_EQ(Names(), (QStringList{QStringLiteral("a.bak"), QStringLiteral("a.ses")}));
    }
}

TEST_F(AtomicWrite, WithoutHardLinksTheBackupIsACopy) {
    const QString path = Path("a.ses");
    const QString backup = Path("a.bak");
    WriteAll(path, "previous");
    {
        // A refused hard link is not an error: the replace must go on to CopyBackup, which Seen
        // has to contain.
        TFailingWriteStep noLinks(TWriteStep::LinkBackup, EPERM);
        ReplaceFileKeepingBackup(path, "new", backup);
        EXPECT_NE(std::find(noLinks.Seen.begin(), noLinks.Seen.end(), TWriteStep::CopyBackup),
                  noLinks.Seen.end());
    }
    EXPECT_EQ(ReadAll(path), QByteArray("new"));
    EXPECT_EQ(ReadAll(backup), QByteArray("previous"));

    // The copy can fail too.
    TFailingWriteStep copyFails(
        {{TWriteStep::LinkBackup, EPERM}, {TWriteStep::CopyBackup, ENOSPC}});
    // When both the link and the copy fail no backup can be kept, so the replace throws and leaves
    // the file and its old backup as they were.
    EXPECT_THROW(ReplaceFileKeepingBackup(path, "newer", backup), EFileWrite);
    EXPECT_EQ(ReadAll(path), QByteArray("new"));
    EXPECT_EQ(ReadAll(backup), QByteArray("previous"));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("a.bak"), QStringLiteral("a.ses")}));
}

TEST_F(AtomicWrite, AFileSizeLimitIsAReportedErrorAndKeepsThePreviousFile) {
    if (!HasPosixFiles())
        GTEST_SKIP() << NO_POSIX_FILES;
    const QString path = Path("a.xml");
    WriteFileAtomically(path, "previous");
    {
        // The 16-byte limit makes the 4096-byte write fail with EFBIG; the assert turns an unset
        // limit into a failure instead of a silent pass.
        TFileSizeLimit full(16);
        ASSERT_TRUE(full.Active);
        try {
            WriteFileAtomically(path, QByteArray(4096, 'x'));
            ADD_FAILURE() << "no exception";
        } catch (const EFileWrite &e) {
            EXPECT_EQ(e.Errno, EFBIG);
            // The path in the message goes through QDir::toNativeSeparators, so on Windows it
            // shows with backslashes.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Can not write \"%1\": %2")
                          .arg(QDir::toNativeSeparators(path),
                               QString::fromLocal8Bit(std::strerror(EFBIG))));
        }
    }
    EXPECT_EQ(ReadAll(path), QByteArray("previous"));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("a.xml")});
}

TEST_F(AtomicWrite, ErrorNamesTheFileAndTheReason) {
    const QString notAFolder = Path("plain");
    WriteFileAtomically(notAFolder, "x");
    // A path below a regular file can not be written by anyone, root included.
    const QString path = notAFolder + QStringLiteral("/a.xml");
    try {
        WriteFileAtomically(path, "data");
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        // The writer's error must also be catchable as std::runtime_error, and its reason is the
        // system's text for ENOTDIR.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Can not write \"%1\": Not a directory")
                      .arg(QDir::toNativeSeparators(path)));
    }
    // The regular file that blocked the path keeps its contents.
    EXPECT_EQ(ReadAll(notAFolder), QByteArray("x"));
}

} // namespace

namespace {

// While alive, temporary files count as stale at once (a test can not age a file's ctime).
struct TStaleAtOnce {
    // An age of 0 makes every temporary file count as stale.
    TStaleAtOnce() { SetStaleTemporaryAge(0); }
    // The destructor sets the age back to 10 * 60 when the scope ends, also when the write throws,
    // so later tests again see recent temporary files as live.
    ~TStaleAtOnce() { SetStaleTemporaryAge(10 * 60); }
};

TEST_F(AtomicWrite, AWriteRemovesWhatKilledWritesLeftInItsFolderButNothingElse) {
    if (!HasPosixFiles())
        GTEST_SKIP() << NO_POSIX_FILES;
    WriteAll(Path("a.ses"), "old");
    // Left by killed writes: the data of a save, a backup's second name, another file's.
    for (const char *name : {".a.ses.tmp-1x9k2", ".a.bak.tmp-zz0", ".Config.xml.tmp-q"})
        WriteAll(Path(name), "partial");
    // Not ours: other hidden files, names that only look alike, a link in the pattern.
    for (const char *name : {".hidden", "a.ses.tmp-abc", ".a.ses.tmp-ABC", ".a.ses.tmp-"})
        WriteAll(Path(name), "someone else's");
    // A symbolic link whose name fits the pattern must survive, and with it the file it points to.
    ASSERT_TRUE(MakeSymbolicLink(QStringLiteral("a.ses"), Path(".link.tmp-abc")));
    // A writer still at work holds its temporary locked.
    WriteAll(Path(".b.ses.tmp-live"), "being written");
    auto held = std::make_unique<TOpenFile>();
    ASSERT_TRUE(held->OpenNoFollow(Path(".b.ses.tmp-live")));
    // The lock marks the file as being written: although the age of 0 makes it stale, it must
    // survive because it is still held.
    ASSERT_TRUE(held->TryLock());

    {
        TStaleAtOnce stale;
        WriteFileAtomically(Path("a.ses"), "new");
    }
    // The lock is released only after the write, so the cleanup ran while it was held.
    held.reset();
    EXPECT_EQ(ReadAll(Path("a.ses")), QByteArray("new"));
    // Of the ten entries made here, only the three left by killed writes are gone, including
    // another file's; a name without the leading dot, an uppercase or an empty suffix after
    // "tmp-", and the link all stay.
    EXPECT_EQ(QDir(Dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name),
              (QStringList{".a.ses.tmp-", ".a.ses.tmp-ABC", ".b.ses.tmp-live", ".hidden",
                           ".link.tmp-abc", "a.ses", "a.ses.tmp-abc"}));
}

// With the usual stale age, a temporary file written a moment ago is recent, so a write into the
// same folder leaves it alone.
TEST_F(AtomicWrite, RecentTemporariesAreLeftToTheirWriters) {
    WriteAll(Path(".a.ses.tmp-fresh1"), "a moment ago");
    WriteFileAtomically(Path("b.ses"), "b");
    EXPECT_TRUE(QFileInfo::exists(Path(".a.ses.tmp-fresh1")));
}

TEST_F(AtomicWrite, NewFileNeverReplacesOneAndLeavesNoTemporary) {
    EXPECT_TRUE(WriteNewFile(Path("n.ses"), "first"));
    // A second WriteNewFile on an existing name returns false rather than throwing, and the file
    // keeps its first text.
    EXPECT_FALSE(WriteNewFile(Path("n.ses"), "second"));
    EXPECT_EQ(ReadAll(Path("n.ses")), QByteArray("first"));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("n.ses")});

    // Every failure gives the system's reason and leaves no file.
    for (const TWriteStep step : {TWriteStep::CreateTemporary, TWriteStep::WriteData,
                                  TWriteStep::SyncData, TWriteStep::PlaceFile}) {
        SCOPED_TRACE(static_cast<int>(step));
        // ENOSPC is compared by its wording, so the expected message holds the C library's text
        // for it.
        TFailingWriteStep full(step, ENOSPC);
        try {
            WriteNewFile(Path("m.ses"), "data");
            ADD_FAILURE() << "no error";
        } catch (const EFileWrite &e) {
            EXPECT_EQ(
                QString::fromUtf8(e.what()),
                QStringLiteral("Can not write \"%1\": No space left on device").arg(Path("m.ses")));
        }
        // Only n.ses remains after each case, so even a failure at PlaceFile, after the data was
        // written, leaves neither m.ses nor a temporary file.
        EXPECT_EQ(Names(), QStringList{QStringLiteral("n.ses")});
    }
}

} // namespace
