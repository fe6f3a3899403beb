#include "PortAccess.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <QFile>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool ProcessHasGroup(gid_t group) {
    if (getegid() == group)
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    return false;
}

QString GroupName(gid_t group) {
    if (const struct group *entry = getgrgid(group))
        return QString::fromLocal8Bit(entry->gr_name);
    return QString::number(group);
}

QString UserName() {
    if (const struct passwd *entry = getpwuid(getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QStringLiteral("$USER");
}

} // namespace

QString PortAccessRemedy(const QString &devicePath, const QString &reason) {
    // The serial port reports the system's text for the error number, in the user's language.
    const QString denied = qt_error_string(EACCES);
    if (devicePath.isEmpty() || !reason.contains(denied))
        return {};
    struct stat info {};
    if (stat(QFile::encodeName(devicePath).constData(), &info) != 0)
        return {};
    if ((info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP) || ProcessHasGroup(info.st_gid))
        return {};
    const QString group = GroupName(info.st_gid);
    return QStringLiteral("The port belongs to the group \"%1\": join it (sudo usermod -aG %1 %2), "
                          "then log out and log in again.")
        .arg(group, UserName());
}

#else

QString PortAccessRemedy(const QString &, const QString &) {
    return {};
}

#endif
