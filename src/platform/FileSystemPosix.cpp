// The file-system calls on POSIX systems: Linux and macOS.
#include "FileSystem.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Converts to the local 8-bit file-name encoding, which every system call in this file expects.
QByteArray Native(const QString &path) {
    return QFile::encodeName(path);
}

int Fd(qintptr handle) {
    return static_cast<int>(handle);
}

// Link is only reported for a status taken without following links (lstat).
TFileType TypeOf(mode_t mode) {
    if (S_ISREG(mode))
        return TFileType::Regular;
    if (S_ISDIR(mode))
        return TFileType::Folder;
    if (S_ISLNK(mode))
        return TFileType::Link;
    if (S_ISFIFO(mode))
        return TFileType::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return TFileType::Device;
    if (S_ISSOCK(mode))
        return TFileType::Socket;
    return TFileType::Other;
}

// ChangedMs takes the later of the content time and the status time, truncated to ms: an mtime of
// 10.5 s and a ctime of 12.25 s give 12250. macOS names the timespec fields differently.
TFileStatus StatusFrom(const struct stat &st) {
    TFileStatus status;
    status.Type = TypeOf(st.st_mode);
    status.Size = st.st_size;
    status.ModifiedAt = st.st_mtime;
    status.ChangedAt = st.st_ctime;
    status.Permissions = st.st_mode & 07777;
#if defined(Q_OS_MACOS)
    const timespec &modified = st.st_mtimespec;
    const timespec &changed = st.st_ctimespec;
#else
    const timespec &modified = st.st_mtim;
    const timespec &changed = st.st_ctim;
#endif
    const auto ms = [](const timespec &t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    status.ChangedMs = std::max(ms(modified), ms(changed));
    return status;
}

// write may store fewer bytes than asked, so the loop advances by n; EINTR is retried. A zero-byte
// write is reported as ENOSPC, so the caller gets a reason in errno and the loop cannot spin.
bool WriteAllTo(int fd, const char *data, qint64 size) {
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

} // namespace

bool FileStatusOf(const QString &path, bool followLinks, TFileStatus &status) {
    struct stat st {};
    const QByteArray name = Native(path);
    if ((followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0)
        return false;
    status = StatusFrom(st);
    return true;
}

bool FileStatusOfBytes(const QByteArray &path, bool followLinks, TFileStatus &status) {
    struct stat st {};
    if ((followLinks ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st)) != 0)
        return false;
    status = StatusFrom(st);
    return true;
}

// names is cleared only once the folder has opened, so a failure leaves the caller's vector
// untouched; sorting QByteArray compares raw bytes.
bool ListFolder(const QByteArray &path, std::vector<QByteArray> &names) {
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return false;
    names.clear();
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

TOpenFile::~TOpenFile() {
    if (IsOpen())
        ::close(Fd(Handle));
}

// O_EXCL makes an existing name, a symbolic link among them, fail with EEXIST; 0666 is further
// narrowed by the umask.
bool TOpenFile::CreateNew(const QString &path, const TFileStatus *model) {
    const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    Handle = fd;
    if (model)
        ::fchmod(fd, static_cast<mode_t>(model->Permissions)); // a courtesy, not a must
    return true;
}

bool TOpenFile::OpenNoFollow(const QString &path) {
    // O_NONBLOCK keeps the open of a named pipe from waiting for a writer; O_NOFOLLOW makes it
    // fail when the last path component is a symbolic link.
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    Handle = fd;
    return true;
}

bool TOpenFile::WriteAll(const char *data, qint64 size) {
    return WriteAllTo(Fd(Handle), data, size);
}

bool TOpenFile::CopyFrom(const QString &path) {
    // in owns the descriptor, so every return below closes it through the destructor.
    TOpenFile in;
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    in.Handle = fd;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!WriteAll(buffer, n))
            return false;
    }
}

bool TOpenFile::Sync() {
#if defined(Q_OS_MACOS)
    // macOS: through the drive's cache; a file system without it takes a plain fsync.
    if (::fcntl(Fd(Handle), F_FULLFSYNC) == 0)
        return true;
#endif
    return ::fsync(Fd(Handle)) == 0;
}

// Handle is reset before close, so the destructor never closes the descriptor a second time, even
// when close fails.
bool TOpenFile::Close() {
    const int fd = Fd(Handle);
    Handle = INVALID;
    return ::close(fd) == 0;
}

// With LOCK_NB a lock held elsewhere makes flock fail at once, with EWOULDBLOCK.
bool TOpenFile::TryLock() {
    return ::flock(Fd(Handle), LOCK_EX | LOCK_NB) == 0;
}

// flock locks belong to the open file description, which the duplicate shares: the lock lasts
// until the last of the descriptors is closed, and a lock this object already holds is taken again
// by holder without conflict.
bool TOpenFile::HoldLock(TOpenFile &holder) const {
    // A descriptor of its own, so that closing this one does not end the lock.
    const int fd = ::dup(Fd(Handle));
    if (fd < 0)
        return false;
    holder.Handle = fd;
    if (holder.TryLock())
        return true;
    // On failure holder is closed and left without a handle.
    holder.Close();
    return false;
}

bool MakeHardLink(const QString &existing, const QString &newName) {
    return ::link(Native(existing).constData(), Native(newName).constData()) == 0;
}

// rename replaces an existing target in one step, so a reader sees either the old file or the new
// one.
bool RenameOver(const QString &from, const QString &to) {
    return ::rename(Native(from).constData(), Native(to).constData()) == 0;
}

bool RemoveFile(const QString &path) {
    return ::unlink(Native(path).constData()) == 0;
}

// Opens the parent folder and fsyncs it so that renames and new names in it reach the disk; any
// failure is ignored.
void SyncFolderOf(const QString &path) {
    const int fd = ::open(Native(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The 0777 mode is narrowed by the umask.
bool MakeOneFolder(const QString &path) {
    return ::mkdir(Native(path).constData(), 0777) == 0;
}

TReadOpen OpenRegularFileForReading(const QString &path, qint64 maxBytes, QFile &file, int &error,
                                    TFileType &type) {
    error = 0;
    const QByteArray name = Native(path);
    struct stat st {};
    // Looked at before opening: opening a named pipe waits for a writer.
    if (::stat(name.constData(), &st) != 0) {
        error = errno;
        return TReadOpen::Failed;
    }
    type = TypeOf(st.st_mode);
    if (type != TFileType::Regular)
        return TReadOpen::NotRegular;
    // Without blocking all the same, should the name have changed in between; checked again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return TReadOpen::Failed;
    }
    // Checks the descriptor actually opened, since the name may have been replaced after the first
    // stat; a file that grew past maxBytes is refused here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        ::close(fd);
        type = TypeOf(st.st_mode);
        return type == TFileType::Regular ? TReadOpen::TooLarge : TReadOpen::NotRegular;
    }
    // With AutoCloseHandle, QFile closes fd when it closes; when QFile refuses the descriptor, it
    // is closed here instead.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return TReadOpen::NotAdopted;
    }
    return TReadOpen::Opened;
}
