/*
 * Makes a test file owned by root and by a group this process lacks, and reports the process's own
 * group and user names. ProcessHas checks the effective group and the supplementary list;
 * ForeignGroup prefers "dialout" and otherwise walks the group database for the first group that
 * check rejects. Only a root process can make such a file.
 */
#include "GroupOwnedFile.h"

#include <QFile>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    const struct group *dialout = getgrnam("dialout");
    if (dialout && !ProcessHas(dialout->gr_gid))
        return dialout;
    // setgrent rewinds the group database so the walk starts at its first entry, and endgrent
    // closes it once the walk ends.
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

QString MakeForeignGroupFile(const QString &path, mode_t mode) {
    if (geteuid() != 0)
        return {};
    const struct group *group = ForeignGroup();
    if (!group)
        return {};
    const QString name = QString::fromLocal8Bit(group->gr_name);
    // The name and id are copied now because the group entry points into library storage that
    // later group lookups can overwrite.
    const gid_t gid = group->gr_gid;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.close();
    const QByteArray native = QFile::encodeName(path);
    // A failed chown or chmod removes the new file, so an empty result never leaves a file behind.
    if (chown(native.constData(), 0, gid) != 0 || chmod(native.constData(), mode) != 0) {
        QFile::remove(path);
        return {};
    }
    return name;
}

QString OwnGroupName() {
    if (const struct group *entry = getgrgid(getegid()))
        return QString::fromLocal8Bit(entry->gr_name);
    // Without a database entry the numeric group id is returned as text.
    return QString::number(getegid());
}

QString OwnUserName() {
    if (const struct passwd *entry = getpwuid(getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return {};
}
