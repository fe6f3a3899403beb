#include "LibraryWalk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

bool IsSessionName(const QByteArray &name) {
    return name.size() > 4 && name.right(4).toLower() == ".ses";
}

// The length of the valid UTF-8 character at data[i], or 0.
int Utf8Length(const QByteArray &data, qsizetype i) {
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(data[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > data.size())
        return 0;
    unsigned code = lead & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

bool IsValidUtf8(const QByteArray &name) {
    for (qsizetype i = 0; i < name.size();) {
        const int length = Utf8Length(name, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

#ifdef Q_OS_UNIX

// The last change of the file's content or of its state (permissions, owner): a file that
// could not be read for its permissions is read again once they change.
qint64 MsOf(const struct stat &st) {
    const auto ms = [](const timespec &t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    return std::max(ms(st.st_mtim), ms(st.st_ctim));
}

QString TypeProblem(mode_t mode) {
    if (S_ISFIFO(mode))
        return QStringLiteral("not a file but a named pipe; it is not read");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("not a file but a device; it is not read");
    if (S_ISSOCK(mode))
        return QStringLiteral("not a file but a socket; it is not read");
    return QStringLiteral("not a file; it is not read");
}

class TWalk {
public:
    TWalk(std::vector<TFoundFile> &found, QSet<QString> &seen, const std::atomic<bool> &cancel)
        : Found(found), Seen(seen), Cancel(cancel) {}

    // rawPath: the folder's bytes; shown: how it is named in the index; readable: whether its
    // path is one Qt can open (every part valid UTF-8).
    void Folder(const QByteArray &rawPath, const QString &shown, bool openable) {
        DIR *dir = opendir(rawPath.constData());
        if (!dir) {
            const int error = errno;
            struct stat st {};
            const qint64 modified = ::stat(rawPath.constData(), &st) == 0 ? MsOf(st) : 0;
            Add(shown, 0, modified,
                QStringLiteral("the folder can not be read (%1); its session files are left as "
                               "they were")
                    .arg(QString::fromLocal8Bit(std::strerror(error))),
                true);
            return;
        }
        std::vector<QByteArray> names;
        while (const dirent *entry = readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
        std::sort(names.begin(), names.end());
        for (const QByteArray &name : names) {
            if (Cancel)
                return;
            const QByteArray raw = rawPath + '/' + name;
            const bool valid = IsValidUtf8(name);
            const QString path = shown + QLatin1Char('/') +
                                 (valid ? QString::fromUtf8(name) : EscapedFileName(name));
            struct stat st {};
            if (::lstat(raw.constData(), &st) != 0)
                continue; // gone meanwhile
            if (S_ISDIR(st.st_mode)) {
                Folder(raw, path, openable && valid);
                continue;
            }
            if (!IsSessionName(name))
                continue;
            if (S_ISLNK(st.st_mode) && ::stat(raw.constData(), &st) != 0) {
                Add(path, 0, 0, QStringLiteral("a link to a file that is not there"));
                continue;
            }
            if (S_ISDIR(st.st_mode))
                continue; // a link to a folder: not followed
            if (!S_ISREG(st.st_mode))
                Add(path, 0, MsOf(st), TypeProblem(st.st_mode));
            else if (!openable || !valid)
                Add(path, qint64(st.st_size), MsOf(st),
                    QStringLiteral("its name is not valid UTF-8, so it can not be opened here; "
                                   "rename it (or its folder)"));
            else
                Add(path, qint64(st.st_size), MsOf(st), QString());
        }
    }

private:
    void Add(const QString &path, qint64 size, qint64 modified, const QString &problem,
             bool folder = false) {
        if (Seen.contains(path))
            return;
        Seen.insert(path);
        Found.push_back({path, size, modified, problem, folder});
    }

    std::vector<TFoundFile> &Found;
    QSet<QString> &Seen;
    const std::atomic<bool> &Cancel;
};

#endif

} // namespace

QString EscapedFileName(const QByteArray &name) {
    if (IsValidUtf8(name))
        return QString::fromUtf8(name);
    QString text;
    for (qsizetype i = 0; i < name.size();) {
        const int length = Utf8Length(name, i);
        if (length == 0) {
            text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(name[i]), 2, 16,
                                                QLatin1Char('0'));
            ++i;
        } else {
            const QString part = QString::fromUtf8(name.constData() + i, length);
            text += part == QLatin1String("\\") ? QStringLiteral("\\\\") : part;
            i += length;
        }
    }
    return text;
}

std::optional<TFoundFile> FindSessionFile(const QString &path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(clean).constData(), &st) != 0)
        return std::nullopt;
    if (S_ISDIR(st.st_mode))
        return std::nullopt;
    if (!S_ISREG(st.st_mode))
        return TFoundFile{clean, 0, MsOf(st), TypeProblem(st.st_mode), false};
    return TFoundFile{clean, qint64(st.st_size), MsOf(st), {}, false};
#else
    const QFileInfo info(clean);
    if (!info.isFile())
        return std::nullopt;
    return TFoundFile{clean, info.size(), info.lastModified().toMSecsSinceEpoch(), {}, false};
#endif
}

std::vector<TFoundFile> FindSessionFiles(const QStringList &folders,
                                         const std::atomic<bool> &cancel) {
    std::vector<TFoundFile> found;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
#ifdef Q_OS_UNIX
        TWalk(found, seen, cancel).Folder(QFile::encodeName(clean), clean, true);
#else
        QDirIterator it(clean, {QStringLiteral("*.ses")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext() && !cancel) {
            it.next();
            const QFileInfo info = it.fileInfo();
            const QString path = info.absoluteFilePath();
            if (seen.contains(path))
                continue;
            seen.insert(path);
            found.push_back(
                {path, info.size(), info.lastModified().toMSecsSinceEpoch(), {}, false});
        }
#endif
    }
    return found;
}
