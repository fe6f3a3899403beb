/*
 * Names, writes, lists and prunes session snapshot files in one folder. Each name holds the second
 * the snapshot was taken, a file-name-safe serial text, and a copy number from 2 up when that
 * second and serial repeat. WriteSnapshot creates the chain of folders, then tries copy numbers in
 * turn until WriteNewFile creates a new file. DatedSessionFiles reads names back through
 * SnapshotNameOf and orders them by time and then copy. ListSnapshots returns that order, and
 * PruneSnapshots deletes from its oldest end. Failures to make a folder or write a file are thrown
 * as std::runtime_error with the system's reason.
 */
#include "Snapshots.h"

#include "AtomicWrite.h"
#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

constexpr int SERIAL_MAX = 40;

// "2026-03-07_14-05-09_" + serial + optional "_N" + ".ses".
const QRegularExpression &SnapshotPattern() {
    // The serial is matched lazily and the "_N" suffix is optional, so "…_X1_2.ses" gives serial
    // "X1" and copy 2, and "…_X1.ses" gives serial "X1" with no copy.
    static const QRegularExpression PATTERN(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)_(.+?)(?:_(\\d+))?\\.ses$"));
    return PATTERN;
}

[[noreturn]] void Fail(const QString &what) {
    throw std::runtime_error(what.toStdString());
}

// Makes the folder and the folders above it; the system's reason when that fails.
void MakeFolder(const QString &folder) {
    // The path is made absolute and cleaned, then each prefix is created in turn. For
    // "/data/snaps" those are "/", "/data/" and "/data/snaps/".
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    QString made;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        made += part.isEmpty() && made.isEmpty() ? QStringLiteral("/") : part + QLatin1Char('/');
        // After cleanPath, an empty part only comes from the leading root, which is never created.
        if (part.isEmpty())
            continue;
        // A folder that already exists is accepted. A file already holding the name is reported as
        // ENOTDIR, not EEXIST.
        if (MakeOneFolder(made) || (errno == EEXIST && QFileInfo(made).isDir()))
            continue;
        const int error = errno == EEXIST ? ENOTDIR : errno;
        Fail(QStringLiteral("Can not create the folder %1: %2")
                 .arg(QDir::toNativeSeparators(QDir::cleanPath(made)),
                      QString::fromLocal8Bit(std::strerror(error))));
    }
}

} // namespace

QString FolderInData(const QString &dataFolder, const char *name) {
    // Joins with exactly one '/'. An empty data folder gives the bare name, a relative path.
    QString folder = dataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QLatin1String(name);
}

QString SnapshotFolderOf(const QString &dataFolder) {
    return FolderInData(dataFolder, SNAPSHOT_FOLDER_NAME);
}

QString SnapshotSerialText(const QString &deviceSerial) {
    QString serial = deviceSerial;
    // Only the text after the last '=' is kept. "Serial=AB 12" becomes "AB 12" and then, after
    // trimming and replacing each character outside letters, digits, '-' and '.', "AB_12".
    const qsizetype equals = serial.lastIndexOf(QLatin1Char('='));
    if (equals >= 0)
        serial = serial.mid(equals + 1);
    serial = serial.trimmed();
    QString safe;
    for (const QChar c : std::as_const(serial)) {
        const bool keep = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                          c == QLatin1Char('-') || c == QLatin1Char('.');
        safe += keep ? c : QLatin1Char('_');
    }
    // Cut to 40 characters so the file name stays bounded.
    safe = safe.left(SERIAL_MAX);
    // Only dots and underscores say nothing and would make a hidden or odd name.
    const bool empty = std::all_of(safe.begin(), safe.end(), [](QChar c) {
        return c == QLatin1Char('.') || c == QLatin1Char('_');
    });
    // An empty result also counts as saying nothing, so an empty serial gives "unknown".
    return empty ? QStringLiteral("unknown") : safe;
}

QString SnapshotFileName(const QDateTime &when, const QString &deviceSerial, int copy) {
    QString name =
        when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss_")) + SnapshotSerialText(deviceSerial);
    // Copy 0 or 1 adds no suffix; copy 2 adds "_2" before ".ses".
    if (copy >= 2)
        name += QStringLiteral("_%1").arg(copy);
    return name + QStringLiteral(".ses");
}

std::optional<TSnapshotName> SnapshotNameOf(const QString &fileName) {
    const QRegularExpressionMatch m = SnapshotPattern().match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    const QDateTime taken =
        QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    // The pattern checks only digits, so a name with an impossible time such as month 13 fails
    // here and is not a snapshot.
    if (!taken.isValid())
        return std::nullopt;
    const QString copy = m.captured(3);
    // No suffix reads as copy 1, matching what SnapshotFileName writes for copy 1.
    return TSnapshotName{taken, m.captured(2), copy.isEmpty() ? 1 : copy.toInt()};
}

QString WriteSnapshot(const QString &folder, const QByteArray &document, const QDateTime &when,
                      const QString &deviceSerial) {
    // The folder is made first; a failure throws before any name is tried.
    MakeFolder(folder);
    const QDir dir(folder);
    // Copies 1 to 9999 are tried. Names that exist are skipped, and a false result from
    // WriteNewFile moves on to the next number.
    for (int copy = 1; copy < 10000; ++copy) {
        const QString path = dir.absoluteFilePath(SnapshotFileName(when, deviceSerial, copy));
        if (QFileInfo::exists(path))
            continue;
        try {
            if (WriteNewFile(path, document))
                return path;
        } catch (const EFileWrite &e) {
            Fail(QString::fromStdString(e.what()));
        }
    }
    // Reached only when every one of the 9999 names for this second and serial is taken.
    Fail(QStringLiteral("Every snapshot name for this second is taken in %1").arg(folder));
}

std::vector<TDatedSessionFile> DatedSessionFiles(const QString &folder) {
    std::vector<TDatedSessionFile> files;
    // Only files are listed, and those whose names are not snapshot names are left out.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &info : entries)
        if (const std::optional<TSnapshotName> name = SnapshotNameOf(info.fileName()))
            files.push_back(
                {info.absoluteFilePath(), name->Taken, name->Serial, name->Copy, info.size()});
    // The order they were written in.
    std::stable_sort(files.begin(), files.end(), [](const auto &a, const auto &b) {
        // Equal times are ordered by copy. Files of the same time and copy but other serials keep
        // their name order, since the sort is stable.
        return a.When != b.When ? a.When < b.When : a.Copy < b.Copy;
    });
    return files;
}

QStringList ListSnapshots(const QString &folder) {
    QStringList paths;
    for (const TDatedSessionFile &f : DatedSessionFiles(folder))
        paths << f.Path;
    return paths;
}

QStringList PruneSnapshots(const QString &folder, const TSnapshotLimits &limits) {
    const std::vector<TDatedSessionFile> files = DatedSessionFiles(folder);
    qint64 bytes = 0;
    for (const TDatedSessionFile &f : files)
        bytes += f.Size;
    QStringList removed;
    std::size_t first = 0; // the oldest still kept
    auto over = [&] {
        const std::size_t kept = files.size() - first;
        // A KeepCount or KeepBytes of zero or less sets no limit of that kind.
        return (limits.KeepCount > 0 && kept > static_cast<std::size_t>(limits.KeepCount)) ||
               (limits.KeepBytes > 0 && bytes > limits.KeepBytes);
    };
    // The newest file is never removed, even when it alone is over KeepBytes. With KeepCount 3 and
    // five files, the two oldest are removed.
    while (files.size() - first > 1 && over()) {
        const TDatedSessionFile &oldest = files[first++];
        // Only removed files are reported and taken off the byte total. The loop moves past a file
        // either way, so none is tried twice.
        if (QFile::remove(oldest.Path)) {
            removed << oldest.Path;
            bytes -= oldest.Size;
        }
    }
    // Paths in the order removed, oldest first; empty when nothing was over the limits.
    return removed;
}
