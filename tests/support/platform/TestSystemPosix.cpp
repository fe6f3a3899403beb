/*
 * POSIX versions of the test set-ups, built on raw system calls with paths encoded by
 * QFile::encodeName. TCreationMask, TFileSizeLimit and TWithoutRoot each change process-wide state
 * in their constructor (creation mask, file size limit with SIGXFSZ handling, effective user and
 * group). Each saves what it replaced and puts it back in its destructor, so overlapping objects
 * of one kind must end in reverse order. The child-process helpers run between fork and exec and
 * touch only the child. The group and user lookups serve the foreign-group file helper and the
 * name queries.
 */
#include "TestSystem.h"

#include "GroupOwnedFile.h"
#include "HostileFiles.h"

#include <QFile>
#include <QProcess>

#include <csignal>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString &path) {
    return QFile::encodeName(path);
}

// The effective group is checked first, then the supplementary groups. If getgroups fails, for
// instance with more than 256 groups, count is -1, the loop does not run, and only the effective
// group counts.
bool ProcessHas(gid_t group) {
    if (group == getegid())
        return true;
    gid_t groups[256];
    const int count = getgroups(256, groups);
    for (int i = 0; i < count; ++i)
        if (groups[i] == group)
            return true;
    return false;
}

// "dialout" if the system has it and this process is not in it, else any such group.
const struct group *ForeignGroup() {
    // dialout is preferred. Otherwise the group database is scanned from its start (setgrent), and
    // the first group this process is not in is taken.
    const struct group *dialout = getgrnam("dialout");
    if (dialout && !ProcessHas(dialout->gr_gid))
        return dialout;
    setgrent();
    const struct group *found = nullptr;
    while (const struct group *entry = getgrent()) {
        if (!ProcessHas(entry->gr_gid)) {
            found = entry;
            break;
        }
    }
    endgrent();
    return found;
}

} // namespace

bool HasPosixFiles() {
    return true;
}

bool RunningAsRoot() {
    return geteuid() == 0;
}

int FileMode(const QString &path) {
    struct stat st {};
    if (::stat(Native(path).constData(), &st) != 0)
        return -1;
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file type.
    // stat follows links, so a link reports its target's mode, and a dangling link gives -1.
    return static_cast<int>(st.st_mode & 07777);
}

bool SetFileMode(const QString &path, int mode) {
    return ::chmod(Native(path).constData(), static_cast<mode_t>(mode)) == 0;
}

bool MakeSymbolicLink(const QString &target, const QString &path) {
    return ::symlink(Native(target).constData(), Native(path).constData()) == 0;
}

bool MakeNamedPipe(const QString &path) {
    // The requested mode 0600 is further reduced by the current creation mask.
    return ::mkfifo(Native(path).constData(), 0600) == 0;
}

TCreationMask::TCreationMask(int mask)
    : Previous(static_cast<int>(::umask(static_cast<mode_t>(mask)))) {}

TCreationMask::~TCreationMask() {
    ::umask(static_cast<mode_t>(Previous));
}

TFileSizeLimit::TFileSizeLimit(qint64 limit) {
    // Without this, a write past the limit raises SIGXFSZ, which ends the process; ignored, the
    // write fails with EFBIG. The old handler is put back after the limit in the destructor.
    OldHandler = std::signal(SIGXFSZ, SIG_IGN); // fail the write instead of killing us
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    Saved[0] = static_cast<qint64>(saved.rlim_cur);
    Saved[1] = static_cast<qint64>(saved.rlim_max);
    rlimit limited = saved;
    // Only the soft limit is lowered and the hard limit is left as it was, so the destructor can
    // raise the soft limit again without privilege.
    limited.rlim_cur = static_cast<rlim_t>(limit);
    Active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

TFileSizeLimit::~TFileSizeLimit() {
    const rlimit saved{static_cast<rlim_t>(Saved[0]), static_cast<rlim_t>(Saved[1])};
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, OldHandler);
}

bool SendSignal(qint64 processId, TProcessSignal signal) {
    // Interrupt maps to SIGINT, User1 to SIGUSR1, and any other value to SIGUSR2.
    const int number = signal == TProcessSignal::Interrupt ? SIGINT
                       : signal == TProcessSignal::User1   ? SIGUSR1
                                                           : SIGUSR2;
    return ::kill(static_cast<pid_t>(processId), number) == 0;
}

bool SetInChild(QProcess &process, const std::function<void()> &inChild) {
    // Qt runs the modifier in the child after fork and before exec. It has to be set before the
    // process starts.
    process.setChildProcessModifier(inChild);
    return true;
}

void LimitFileSizeInChild(qint64 limit) {
    // The soft and hard limits are both set, so the child cannot raise its own limit again.
    const rlimit limited{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

void EndWithParentInChild() {
#ifdef __linux__
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
}

std::optional<TUserIds> UserIdsOf(const char *name) {
    const struct passwd *entry = getpwnam(name);
    if (!entry)
        return std::nullopt;
    return TUserIds{entry->pw_uid, entry->pw_gid};
}

QString MakeForeignGroupFile(const QString &path, int mode) {
    // Only root can give a file to a group it is not in, so any other user gets an empty name and
    // no file.
    if (geteuid() != 0)
        return {};
    const struct group *group = ForeignGroup();
    if (!group)
        return {};
    const QString name = QString::fromLocal8Bit(group->gr_name);
    const gid_t gid = group->gr_gid;
    QFile file(path);
    // The file is created empty, or truncated, before its owner and mode are set.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.close();
    const QByteArray native = Native(path);
    // The file is owned by root and the foreign group. If either step fails, the file is removed,
    // so it never remains with the wrong group or mode.
    if (chown(native.constData(), 0, gid) != 0 ||
        chmod(native.constData(), static_cast<mode_t>(mode)) != 0) {
        QFile::remove(path);
        return {};
    }
    return name;
}

QString OwnGroupName() {
    if (const struct group *entry = getgrgid(getegid()))
        return QString::fromLocal8Bit(entry->gr_name);
    // With no group entry, the numeric group id is returned as text.
    return QString::number(getegid());
}

QString OwnUserName() {
    if (const struct passwd *entry = getpwuid(getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return {};
}

// open_memstream points Buffer and Size at the written text. The buffer belongs to this object and
// is freed after the stream is closed.
TCapturedStream::TCapturedStream() : Stream(open_memstream(&Buffer, &Size)) {}

TCapturedStream::~TCapturedStream() {
    if (Stream)
        std::fclose(Stream);
    std::free(Buffer);
}

QByteArray TCapturedStream::Contents() {
    // Buffer and Size are brought up to date only by a flush. The QByteArray copy stays valid
    // after later writes move Buffer.
    std::fflush(Stream);
    return QByteArray(Buffer, static_cast<qsizetype>(Size));
}

TWithoutRoot::TWithoutRoot() {
    if (geteuid() != 0)
        return;
    const passwd *nobody = getpwnam("nobody");
    if (!nobody)
        return;
    // The group is changed first, while the process is still root; once the effective user is
    // nobody, it could no longer set the group. Active is true only if both calls succeed.
    Active = setegid(nobody->pw_gid) == 0 && seteuid(nobody->pw_uid) == 0;
}

TWithoutRoot::~TWithoutRoot() {
    if (Active) {
        // The user goes back to root first, because only root may then set the group back to 0.
        [[maybe_unused]] const int user = seteuid(0);
        [[maybe_unused]] const int group = setegid(0);
    }
}

bool TWithoutRoot::Counts() {
    return geteuid() != 0;
}

TBrokenWrites::TBrokenWrites(const QString &fileName) {
    // Writing to a socket that is shut for writing raises SIGPIPE; ignored, the write returns
    // EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN); // the write fails instead of ending the process
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, Pair) != 0)
        return;
    ::shutdown(Pair[0], SHUT_WR);
    // Descriptors 3 to 1023 are checked through their /proc/self/fd links. The first whose target
    // equals fileName exactly, as an absolute path, is replaced with dup2, and the search stops.
    for (int fd = 3; fd < 1024 && !Done; ++fd)
        if (QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)) == fileName)
            Done = ::dup2(Pair[0], fd) >= 0;
}

TBrokenWrites::~TBrokenWrites() {
    ::close(Pair[0]);
    ::close(Pair[1]);
}
