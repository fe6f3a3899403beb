#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

class QFile;

// The file-system calls that the writers and readers of files make, in one place for POSIX
// systems (Linux, macOS: FileSystemPosix.cpp) and Windows (FileSystemWindows.cpp). A call that
// fails leaves its reason in errno; on Windows the system's error is turned into the nearest
// errno value, so that callers tell failures apart and word them the same way everywhere.

enum class TFileType { Regular, Folder, Link, Pipe, Device, Socket, Other };

struct TFileStatus {
    TFileType Type = TFileType::Other;
    qint64 Size = 0;
    qint64 ModifiedAt = 0; // seconds since the epoch
    // The last change of the file or of its names (a write, a new link, a rename); on Windows,
    // which does not keep it, the same as ModifiedAt.
    qint64 ChangedAt = 0;
    unsigned Permissions = 0; // the POSIX mode bits (07777); 0 on Windows
    // The later of the last change of the content and of the state (permissions, owner), in ms
    // since the epoch: a file that could not be read for its permissions reads as changed once
    // they change.
    qint64 ChangedMs = 0;
};

// The status of path, of the link itself when followLinks is false. False when there is none.
bool FileStatusOf(const QString &path, bool followLinks, TFileStatus &status);
// The same for a path given by its bytes: a POSIX file name is any bytes, not always valid text.
// On Windows the bytes are UTF-8.
bool FileStatusOfBytes(const QByteArray &path, bool followLinks, TFileStatus &status);
// The names in the folder at path, by their bytes ("." and ".." left out), in byte order. False,
// with the reason in errno, when the folder can not be listed.
bool ListFolder(const QByteArray &path, std::vector<QByteArray> &names);

// A file opened for one writer's work, closed when the object goes.
class TOpenFile {
public:
    TOpenFile() = default;
    ~TOpenFile();
    TOpenFile(const TOpenFile &) = delete;
    TOpenFile &operator=(const TOpenFile &) = delete;

    // Creates path for writing, never in place of another file (EEXIST when the name is taken).
    // With model, the new file takes its permissions where the system has them (a courtesy:
    // failing to is no failure).
    bool CreateNew(const QString &path, const TFileStatus *model);
    // Opens path for reading without following a symbolic link and without waiting for a writer
    // of a named pipe. On Windows only when no other program has the file open for writing.
    bool OpenNoFollow(const QString &path);
    bool IsOpen() const { return Handle != INVALID; }

    bool WriteAll(const char *data, qint64 size);
    // Appends the whole contents of the file at path.
    bool CopyFrom(const QString &path);
    // Makes what was written last on the disk itself (F_FULLFSYNC on macOS, where fsync leaves
    // it in the drive's cache; FlushFileBuffers on Windows).
    bool Sync();
    // Closes the file; a late write error shows here on some file systems.
    bool Close();

    // Takes an exclusive lock without waiting: false when another process holds one.
    bool TryLock();
    // Keeps the file open in holder with an exclusive lock that lasts until holder closes, also
    // after this object is closed. Best effort: false when it could not be taken. On Windows,
    // where a file that a program has open for writing cannot be opened by OpenNoFollow, holder
    // keeps it open.
    bool HoldLock(TOpenFile &holder) const;

private:
    static constexpr qintptr INVALID = -1;
    qintptr Handle = INVALID; // a descriptor, or a Windows HANDLE
};

// Makes newName a second name of the file existing (a hard link), never in place of another
// file (EEXIST when the name is taken).
bool MakeHardLink(const QString &existing, const QString &newName);
// Renames from to to, replacing a file of that name in one step.
bool RenameOver(const QString &from, const QString &to);
bool RemoveFile(const QString &path);
// Makes the names changed in the folder of path last across a power failure; nothing where the
// folder can not be synced (or, on Windows, the renames write through already).
void SyncFolderOf(const QString &path);
// Makes one folder (the one above it must exist); EEXIST when the name is taken.
bool MakeOneFolder(const QString &path);

// Opening a file to read when it is a regular file, never waiting on a named pipe or device.
enum class TReadOpen {
    Opened,
    Failed,     // the system refused: errno in error
    NotRegular, // a folder, pipe, device, ...: the type in type
    TooLarge,   // larger than maxBytes
    NotAdopted  // QFile did not take the open file: file.errorString()
};
TReadOpen OpenRegularFileForReading(const QString &path, qint64 maxBytes, QFile &file, int &error,
                                    TFileType &type);
