// Owners of device files on POSIX systems: the device's group and this process's groups.
#include "DeviceOwner.h"

#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The effective group is checked first because getgroups is not required to include it.
bool ProcessHasGroup(gid_t group) {
    if (getegid() == group)
        return true;
    // A first call with size 0 only returns how many supplementary groups there are.
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // got can be smaller, or -1 on failure; the loop then finds nothing.
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    return false;
}

// Falls back to the numeric id when the group database has no entry.
QString GroupName(gid_t group) {
    if (const struct group *entry = getgrgid(group))
        return QString::fromLocal8Bit(entry->gr_name);
    return QString::number(group);
}

} // namespace

std::optional<TDeviceGroup> DeviceGroupOf(const QString &path) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // Members count as able to use the device only when both the read and the write bit are set.
    return TDeviceGroup{GroupName(info.st_gid),
                        (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP),
                        ProcessHasGroup(info.st_gid)};
}

QString CurrentUserName() {
    if (const struct passwd *entry = getpwuid(getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QStringLiteral("$USER");
}
