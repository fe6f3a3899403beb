#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <functional>
#include <optional>

class QProcess;

// The system calls that the tests' own set-ups make, for POSIX systems (TestSystemPosix.cpp)
// and Windows (TestSystemWindows.cpp). What a system lacks (permission bits, a creation mask,
// named pipes, signals, limits on file sizes) fails there, and the tests that need it skip.

// The system has POSIX files: permission bits, named pipes, symbolic links for anyone.
bool HasPosixFiles();
inline constexpr char NO_POSIX_FILES[] = "needs POSIX permission bits, named pipes and links";

bool RunningAsRoot();
// The permission bits (07777) of path; -1 when it has none.
int FileMode(const QString &path);
bool SetFileMode(const QString &path, int mode);
// A symbolic link at path holding target as written (relative, or even path itself).
bool MakeSymbolicLink(const QString &target, const QString &path);

// While alive, new files are created with this creation mask (umask).
class TCreationMask {
public:
    explicit TCreationMask(int mask);
    ~TCreationMask();
    TCreationMask(const TCreationMask &) = delete;
    TCreationMask &operator=(const TCreationMask &) = delete;

private:
    int Previous = 0;
};

// While alive, no file of this process can grow beyond limit bytes: writes fail as on a full
// disk (false Active where the system has no such limit). Unlike folder permissions this also
// holds when the tests run as root.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(qint64 limit);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

    bool Active = false;

private:
    qint64 Saved[2] = {0, 0};
    void (*OldHandler)(int) = nullptr;
};

enum class TProcessSignal {
    Interrupt, // as Ctrl+C in a terminal
    User1,     // the simulator's request to save its flash
    User2      // the simulator's request to unplug or plug in its port
};
bool SendSignal(qint64 processId, TProcessSignal signal);

// Runs inChild in the child process between fork and exec; false where the system has no such
// step (the process starts without it).
bool SetInChild(QProcess &process, const std::function<void()> &inChild);
// In a child (SetInChild): no file it writes may grow beyond limit bytes.
void LimitFileSizeInChild(qint64 limit);
// In a child (SetInChild): it is killed when the test process ends, also by a crash, so that a
// helper process (the simulator) never outlives its test holding the test runner's output open.
void EndWithParentInChild();

// The user and group numbers of a user of the system, by name.
struct TUserIds {
    unsigned User;
    unsigned Group;
};
std::optional<TUserIds> UserIdsOf(const char *name);

// While alive, the process runs with the effective user and group "nobody" when it runs as
// root, so that permissions count; nothing for another user or where the system has no such
// step.
class TWithoutRoot {
public:
    TWithoutRoot();
    ~TWithoutRoot();
    TWithoutRoot(const TWithoutRoot &) = delete;
    TWithoutRoot &operator=(const TWithoutRoot &) = delete;
    // Whether permissions now hold for this process.
    static bool Counts();

private:
    bool Active = false;
};

// While alive, the writes to the open file whose path is fileName fail with a system error (a
// broken pipe), as a driver that refuses them does: its descriptor is replaced by a socket closed
// for writing, whose other end stays open, so that nothing reads as the file going away. Done
// false where that can not be done (not found, or no such step on the system).
class TBrokenWrites {
public:
    explicit TBrokenWrites(const QString &fileName);
    ~TBrokenWrites();
    TBrokenWrites(const TBrokenWrites &) = delete;
    TBrokenWrites &operator=(const TBrokenWrites &) = delete;
    bool Done = false;

private:
    int Pair[2] = {-1, -1};
};

// A stdio stream whose text is read back while it stays open: in memory (open_memstream) on
// POSIX systems, a temporary file on Windows.
class TCapturedStream {
public:
    TCapturedStream();
    ~TCapturedStream();
    TCapturedStream(const TCapturedStream &) = delete;
    TCapturedStream &operator=(const TCapturedStream &) = delete;

    FILE *File() const { return Stream; }
    // Everything written so far.
    QByteArray Contents();

private:
    FILE *Stream = nullptr;
    char *Buffer = nullptr;
    std::size_t Size = 0;
};
