// The file-system calls on Windows, through the Win32 API. Paths go to the wide-character
// functions; errors are turned into errno values (ErrnoOf) for the callers.
#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay usable
#endif
#include <windows.h>

namespace {

std::wstring Native(const QString &path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

HANDLE Os(qintptr handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The errno value nearest to a Win32 error.
int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
        return ENOTSUP;
    case ERROR_TOO_MANY_LINKS:
        return EMLINK;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

// Leaves the last Win32 error in errno; returns false for the callers' convenience.
bool Failed() {
    errno = ErrnoOf(GetLastError());
    return false;
}

qint64 UnixSeconds(const FILETIME &time) {
    // FILETIME counts 100 ns from 1601-01-01; the Unix epoch is 11644473600 s later.
    const qint64 ticks = (static_cast<qint64>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return ticks / 10000000 - Q_INT64_C(11644473600);
}

TFileType TypeOf(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return TFileType::Link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return TFileType::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return TFileType::Device;
    return TFileType::Regular;
}

// The type of what an open handle stands for.
TFileType TypeOfHandle(HANDLE handle) {
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(handle, &info))
            return TFileType::Other;
        return info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? TFileType::Folder
                                                                : TFileType::Regular;
    }
    case FILE_TYPE_CHAR:
        return TFileType::Device;
    case FILE_TYPE_PIPE:
        return TFileType::Pipe;
    default:
        return TFileType::Other;
    }
}

} // namespace

bool FileStatusOf(const QString &path, bool followLinks, TFileStatus &status) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Native(path).c_str(), GetFileExInfoStandard, &data))
        return Failed();
    if (followLinks && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // The attributes above are the link's: the file it leads to is asked through a handle.
        const HANDLE handle =
            CreateFileW(Native(path).c_str(), FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return Failed();
        BY_HANDLE_FILE_INFORMATION info{};
        const bool read = GetFileInformationByHandle(handle, &info);
        CloseHandle(handle);
        if (!read)
            return Failed();
        data.dwFileAttributes = info.dwFileAttributes;
        data.ftLastWriteTime = info.ftLastWriteTime;
        data.nFileSizeHigh = info.nFileSizeHigh;
        data.nFileSizeLow = info.nFileSizeLow;
    }
    status = TFileStatus();
    status.Type = TypeOf(data.dwFileAttributes);
    status.Size = (static_cast<qint64>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    status.ModifiedAt = UnixSeconds(data.ftLastWriteTime);
    status.ChangedAt = status.ModifiedAt;
    const qint64 ticks = (static_cast<qint64>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                         data.ftLastWriteTime.dwLowDateTime;
    status.ChangedMs = ticks / 10000 - Q_INT64_C(11644473600000);
    return true;
}

TOpenFile::~TOpenFile() {
    if (IsOpen())
        CloseHandle(Os(Handle));
}

bool TOpenFile::CreateNew(const QString &path, const TFileStatus *) {
    // Shared for deleting, so that it can be renamed while the lock's handle is open; the new
    // file takes the permissions (ACL) of its folder.
    const HANDLE handle =
        CreateFileW(Native(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Failed();
    Handle = reinterpret_cast<qintptr>(handle);
    return true;
}

bool TOpenFile::OpenNoFollow(const QString &path) {
    // Not shared for writing: fails while a writer has the file open.
    const HANDLE handle =
        CreateFileW(Native(path).c_str(), GENERIC_READ | DELETE, FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Failed();
    Handle = reinterpret_cast<qintptr>(handle);
    return true;
}

bool TOpenFile::WriteAll(const char *data, qint64 size) {
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(qMin<qint64>(size, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(Os(Handle), data, piece, &written, nullptr))
            return Failed();
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool TOpenFile::CopyFrom(const QString &path) {
    const HANDLE in = CreateFileW(Native(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return Failed();
    char buffer[64 * 1024];
    bool copied = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr)) {
            copied = Failed();
            break;
        }
        if (got == 0)
            break;
        if (!WriteAll(buffer, got)) {
            copied = false;
            break;
        }
    }
    const int error = errno;
    CloseHandle(in);
    errno = error;
    return copied;
}

bool TOpenFile::Sync() {
    return FlushFileBuffers(Os(Handle)) || Failed();
}

bool TOpenFile::Close() {
    const HANDLE handle = Os(Handle);
    Handle = INVALID;
    return CloseHandle(handle) || Failed();
}

bool TOpenFile::TryLock() {
    OVERLAPPED from{};
    return LockFileEx(Os(Handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                      MAXDWORD, &from) ||
           Failed();
}

bool TOpenFile::HoldLock(TOpenFile &holder) const {
    // The open handle is the lock here: OpenNoFollow, not shared for writing, fails while it
    // lives. A byte-range lock would also bar the writer's own reads and writes elsewhere.
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), Os(Handle), GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return Failed();
    holder.Handle = reinterpret_cast<qintptr>(copy);
    return true;
}

bool MakeHardLink(const QString &existing, const QString &newName) {
    return CreateHardLinkW(Native(newName).c_str(), Native(existing).c_str(), nullptr) || Failed();
}

bool RenameOver(const QString &from, const QString &to) {
    // In one step on the same volume; written through, so no folder needs syncing after it.
    return MoveFileExW(Native(from).c_str(), Native(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           Failed();
}

bool RemoveFile(const QString &path) {
    return DeleteFileW(Native(path).c_str()) || Failed();
}

void SyncFolderOf(const QString &) {}

bool MakeOneFolder(const QString &path) {
    // A drive's root ("C:/") exists, but making it fails with another reason than EEXIST.
    if (QFileInfo(path).isDir()) {
        errno = EEXIST;
        return false;
    }
    return CreateDirectoryW(Native(path).c_str(), nullptr) || Failed();
}

TReadOpen OpenRegularFileForReading(const QString &path, qint64 maxBytes, QFile &file, int &error,
                                    TFileType &type) {
    error = 0;
    TFileStatus status;
    if (!FileStatusOf(path, true, status)) {
        error = errno;
        return TReadOpen::Failed;
    }
    type = status.Type;
    if (type != TFileType::Regular)
        return TReadOpen::NotRegular;
    const HANDLE handle = CreateFileW(Native(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        Failed();
        error = errno;
        return TReadOpen::Failed;
    }
    // Checked again on the open file, should the name have changed in between.
    type = TypeOfHandle(handle);
    LARGE_INTEGER size{};
    if (type != TFileType::Regular || !GetFileSizeEx(handle, &size) || size.QuadPart > maxBytes) {
        CloseHandle(handle);
        return type == TFileType::Regular ? TReadOpen::TooLarge : TReadOpen::NotRegular;
    }
    // The C runtime's descriptor owns the handle from here; closing it closes both.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        error = EMFILE;
        return TReadOpen::Failed;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return TReadOpen::NotAdopted;
    }
    return TReadOpen::Opened;
}

bool FileStatusOfBytes(const QByteArray &path, bool followLinks, TFileStatus &status) {
    return FileStatusOf(QString::fromUtf8(path), followLinks, status);
}

bool ListFolder(const QByteArray &path, std::vector<QByteArray> &names) {
    const QString folder = QString::fromUtf8(path);
    TFileStatus status;
    if (!FileStatusOf(folder, true, status))
        return false;
    if (status.Type != TFileType::Folder) {
        errno = ENOTDIR;
        return false;
    }
    const QDir dir(folder);
    if (!dir.isReadable()) {
        errno = EACCES;
        return false;
    }
    names.clear();
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names.push_back(name.toUtf8());
    std::sort(names.begin(), names.end());
    return true;
}
