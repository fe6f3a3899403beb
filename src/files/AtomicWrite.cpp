#include "AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TWriteStepHook &StepHook() {
    static TWriteStepHook hook;
    return hook;
}

int &StaleAge() {
    static int seconds = 10 * 60;
    return seconds;
}

// errno for the step: the one a test injects, else what the system call left.
int Injected(TWriteStep step) {
    const TWriteStepHook &hook = StepHook();
    return hook ? hook(step) : 0;
}

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void Fail(const QString &fileName, TWriteStep step, int error) {
    const bool backup = step == TWriteStep::LinkBackup || step == TWriteStep::CopyBackup ||
                        step == TWriteStep::PlaceBackup;
    throw EFileWrite(QStringLiteral("%1 \"%2\": %3")
                         .arg(backup ? QStringLiteral("Can not keep the backup")
                                     : QStringLiteral("Can not write"),
                              QDir::toNativeSeparators(fileName), Reason(error)),
                     step, error);
}

// Runs one step: the injected failure, or the system call's. True when the step succeeded;
// otherwise errno holds the reason.
template <class Call> bool Step(TWriteStep step, Call call) {
    if (const int injected = Injected(step)) {
        errno = injected;
        return false;
    }
    return call();
}

// A temporary name beside path: "<folder>/.<name>.tmp-<random>".
QByteArray TemporaryName(const QString &path) {
    const QFileInfo fi(path);
    return QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                             QStringLiteral(".tmp-") +
                             QString::number(QRandomGenerator::global()->generate64(), 36));
}

// Calls make(name) with fresh temporary names until one is not taken; the name is kept in
// `made`. make returns true on success and leaves errno otherwise.
template <class Make> bool MakeUnique(const QString &path, QByteArray &made, Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = TemporaryName(path);
        if (make(made))
            return true;
        if (errno != EEXIST)
            break;
    }
    made.clear();
    return false;
}

bool WriteAll(int fd, const char *data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Closes a descriptor on every path out.
struct TFd {
    int Fd = -1;
    ~TFd() {
        if (Fd >= 0)
            ::close(Fd);
    }
    bool Close() {
        const int fd = Fd;
        Fd = -1;
        return ::close(fd) == 0;
    }
};

// Removes the temporary names that were made, unless they were renamed into place.
struct TTemporaries {
    QByteArray File, Backup;
    ~TTemporaries() {
        if (!File.isEmpty())
            ::unlink(File.constData());
        if (!Backup.isEmpty())
            ::unlink(Backup.constData());
    }
};

// Creates a new file exclusively, with the permissions of model when given (otherwise the
// umask's). The descriptor stays open in fd.
bool CreateExclusive(const QByteArray &name, const struct stat *model, TFd &fd) {
    fd.Fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd.Fd < 0)
        return false;
    if (model)
        ::fchmod(fd.Fd, model->st_mode & 07777); // keeping the mode is a courtesy, not a must
    return true;
}

bool CopyFile(const QByteArray &from, int to) {
    TFd in;
    in.Fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in.Fd < 0)
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in.Fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!WriteAll(to, buffer, n))
            return false;
    }
}

// A hard link cannot be made here, but a copy can.
bool LinkUnsupported(int error) {
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ||
           error == EMLINK || error == EXDEV;
}

// Makes a temporary second name for the file at target, as a hard link or a synced copy.
void MakeBackupTemporary(const QByteArray &target, const QString &backup, const struct stat &st,
                         QByteArray &made) {
    const bool linked = MakeUnique(backup, made, [&](const QByteArray &name) {
        return Step(TWriteStep::LinkBackup,
                    [&] { return ::link(target.constData(), name.constData()) == 0; });
    });
    if (linked)
        return;
    if (!LinkUnsupported(errno))
        Fail(backup, TWriteStep::LinkBackup, errno);
    TFd fd;
    const bool copied = MakeUnique(
        backup, made, [&](const QByteArray &name) { return CreateExclusive(name, &st, fd); });
    if (!copied || !Step(TWriteStep::CopyBackup, [&] {
            return CopyFile(target, fd.Fd) && ::fsync(fd.Fd) == 0 && fd.Close();
        }))
        Fail(backup, TWriteStep::CopyBackup, errno);
}

// The temporaries an interrupted write leaves: "." + name + ".tmp-" + base-36 digits.
const QRegularExpression &TemporaryPattern() {
    static const QRegularExpression PATTERN(QStringLiteral("^\\..+\\.tmp-[0-9a-z]{1,13}$"));
    return PATTERN;
}

// Holds an exclusive lock on the temporary file for as long as the writer works with it, on a
// descriptor of its own, so that closing the written descriptor does not end it.
struct TLock {
    int Fd = -1;
    void Take(int fd) {
        Fd = ::dup(fd);
        if (Fd >= 0 && ::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(Fd);
            Fd = -1;
        }
    }
    ~TLock() {
        if (Fd >= 0)
            ::close(Fd); // releases the lock
    }
};

// Removes the temporary files in folder that killed writers left: our pattern only, regular
// files only, unchanged for StaleAge() seconds and locked by no writer. Failures are ignored: a
// leftover costs disk space, never a write.
void RemoveStaleTemporaries(const QString &folder) {
    const QByteArray dir = QFile::encodeName(folder);
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    const time_t now = ::time(nullptr);
    for (const QString &name : names) {
        if (!TemporaryPattern().match(name).hasMatch())
            continue;
        const QByteArray path = dir + '/' + QFile::encodeName(name);
        struct stat st {};
        // ctime: a write, a new link or a rename of the file all renew it.
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            now - st.st_mtime < StaleAge() || now - st.st_ctime < StaleAge())
            continue;
        TFd fd;
        fd.Fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd.Fd < 0 || ::flock(fd.Fd, LOCK_EX | LOCK_NB) != 0)
            continue; // a writer still holds it
        ::unlink(path.constData());
    }
}

// Makes the renames durable; a file system that cannot sync a folder loses nothing by it.
void SyncFolder(const QString &path) {
    TFd dir;
    dir.Fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.Fd >= 0)
        ::fsync(dir.Fd);
}

// The first steps of every write: the folder is cleaned of stale temporaries, then data goes to
// a new temporary file beside FileName (its name in temp.File, locked by lock until the write is
// done), with the permissions of model when given, synced and closed.
void WriteTemporary(const QString &fileName, const QByteArray &data, const struct stat *model,
                    TTemporaries &temp, TLock &lock) {
    RemoveStaleTemporaries(QFileInfo(fileName).absolutePath());
    TFd fd;
    const bool created = MakeUnique(fileName, temp.File, [&](const QByteArray &name) {
        return Step(TWriteStep::CreateTemporary, [&] { return CreateExclusive(name, model, fd); });
    });
    if (!created)
        Fail(fileName, TWriteStep::CreateTemporary, errno);
    lock.Take(fd.Fd);
    if (!Step(TWriteStep::WriteData,
              [&] { return WriteAll(fd.Fd, data.constData(), data.size()); }))
        Fail(fileName, TWriteStep::WriteData, errno);
    if (!Step(TWriteStep::SyncData, [&] { return ::fsync(fd.Fd) == 0; }))
        Fail(fileName, TWriteStep::SyncData, errno);
    if (!Step(TWriteStep::CloseTemporary, [&] { return fd.Close(); }))
        Fail(fileName, TWriteStep::CloseTemporary, errno);
}

void Replace(const QString &name, const QByteArray &data, const QString *backupName) {
    // A symbolic link stays one: the file it points to is replaced.
    const QFileInfo info(name);
    const QString FileName = info.isSymLink() && info.exists() ? info.canonicalFilePath() : name;
    const QByteArray target = QFile::encodeName(FileName);
    struct stat st {};
    const bool exists = ::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode);

    TTemporaries temp;
    TLock lock;
    WriteTemporary(FileName, data, exists ? &st : nullptr, temp, lock);

    if (backupName && exists) {
        MakeBackupTemporary(target, *backupName, st, temp.Backup);
        const QByteArray backup = QFile::encodeName(*backupName);
        if (!Step(TWriteStep::PlaceBackup,
                  [&] { return ::rename(temp.Backup.constData(), backup.constData()) == 0; }))
            Fail(*backupName, TWriteStep::PlaceBackup, errno);
        // The temporary name stays on the list: rename leaves it in place when the backup
        // already was another link to the same file.
    }
    if (!Step(TWriteStep::PlaceFile,
              [&] { return ::rename(temp.File.constData(), target.constData()) == 0; }))
        Fail(FileName, TWriteStep::PlaceFile, errno);
    temp.File.clear();
    SyncFolder(FileName);
}

} // namespace

void WriteFileAtomically(const QString &fileName, const QByteArray &data) {
    Replace(fileName, data, nullptr);
}

void ReplaceFileKeepingBackup(const QString &fileName, const QByteArray &data,
                              const QString &backupName) {
    Replace(fileName, data, &backupName);
}

bool WriteNewFile(const QString &fileName, const QByteArray &data) {
    const QByteArray target = QFile::encodeName(fileName);
    TTemporaries temp;
    TLock lock;
    WriteTemporary(fileName, data, nullptr, temp, lock);
    // A hard link fails when the name exists, so nothing is ever replaced.
    if (Step(TWriteStep::PlaceFile,
             [&] { return ::link(temp.File.constData(), target.constData()) == 0; })) {
        SyncFolder(fileName);
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (!LinkUnsupported(errno))
        Fail(fileName, TWriteStep::PlaceFile, errno);
    // A file system without hard links: the name is created exclusively and filled.
    TFd direct;
    direct.Fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (direct.Fd < 0) {
        if (errno == EEXIST)
            return false;
        Fail(fileName, TWriteStep::PlaceFile, errno);
    }
    if (!WriteAll(direct.Fd, data.constData(), data.size()) || ::fsync(direct.Fd) != 0 ||
        !direct.Close()) {
        const int error = errno;
        ::unlink(target.constData());
        Fail(fileName, TWriteStep::WriteData, error);
    }
    SyncFolder(fileName);
    return true;
}

void SetStaleTemporaryAge(int seconds) {
    StaleAge() = seconds;
}

void SetWriteStepHook(TWriteStepHook hook) {
    StepHook() = std::move(hook);
}
