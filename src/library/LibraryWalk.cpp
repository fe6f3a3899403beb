/*
 * Walks folders and their subfolders for session files and turns each into a TFoundFile, giving
 * anything that cannot be read a problem text instead of leaving it out. FindSessionFiles cleans
 * each folder to an absolute path and starts one TWalk per folder. All walks share one result
 * vector and one set of seen paths, so folders nested in one another yield each path once.
 * TWalk::Folder lists raw bytes, recurses into real subfolders, checks each ".ses" name with and
 * without following links, and sorts it into a problem or a file to read. Names that are not valid
 * UTF-8 are shown through EscapedFileName, which relies on Utf8Length's byte-level check.
 */
#include "LibraryWalk.h"

#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include <cerrno>
#include <cstring>

namespace {

// The name needs more than four bytes, so a bare ".ses" is no session file. Only the last four
// bytes are lowercased, so "A.SES" counts.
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
    // 0xc0 and 0xc1 could only begin overlong two-byte forms. Continuation bytes 0x80..0xbf and
    // leads 0xf5..0xff fall through to 0.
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
    // A sequence cut short by the end of data is invalid rather than read past the end.
    if (i + length > data.size())
        return 0;
    // Keeps the lead's payload bits: 0x7f >> 2 is 0x1f for two bytes, 0x0f for three and 0x07 for
    // four; 0xc3 & 0x1f gives 0x03.
    unsigned code = lead & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    // Rejects overlong forms (0xe0 0x80 0x80 decodes to 0, below 0x800), values past U+10FFFF
    // (0xf4 0x90 0x80 0x80 gives 0x110000) and the surrogates U+D800..U+DFFF.
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

// An empty name passes.
bool IsValidUtf8(const QByteArray &name) {
    for (qsizetype i = 0; i < name.size();) {
        const int length = Utf8Length(name, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QString TypeProblem(TFileType type) {
    switch (type) {
    case TFileType::Pipe:
        return QStringLiteral("not a file but a named pipe; it is not read");
    case TFileType::Device:
        return QStringLiteral("not a file but a device; it is not read");
    case TFileType::Socket:
        return QStringLiteral("not a file but a socket; it is not read");
    default:
        return QStringLiteral("not a file; it is not read");
    }
}

class TWalk {
public:
    TWalk(std::vector<TFoundFile> &found, QSet<QString> &seen, const std::atomic<bool> &cancel)
        : Found(found), Seen(seen), Cancel(cancel) {}

    // rawPath: the folder's bytes; shown: how it is named in the index; openable: whether its
    // path is one Qt can open (every part valid UTF-8).
    void Folder(const QByteArray &rawPath, const QString &shown, bool openable) {
        std::vector<QByteArray> names;
        // errno is read at once because the status call that follows may change it. The folder is
        // added with its folder flag set, and a modified time of 0 when even its status cannot be
        // read.
        if (!ListFolder(rawPath, names)) {
            const int error = errno;
            TFileStatus folder;
            const qint64 modified = FileStatusOfBytes(rawPath, true, folder) ? folder.ChangedMs : 0;
            Add(shown, 0, modified,
                QStringLiteral("the folder can not be read (%1); its session files are left as "
                               "they were")
                    .arg(QString::fromLocal8Bit(std::strerror(error))),
                true);
            return;
        }
        for (const QByteArray &name : names) {
            // Returning here leaves the entries found so far in Found.
            if (Cancel)
                return;
            const QByteArray raw = rawPath + '/' + name;
            const bool valid = IsValidUtf8(name);
            // raw keeps the exact bytes for the platform calls. path is only for display, with an
            // invalid part escaped.
            const QString path = shown + QLatin1Char('/') +
                                 (valid ? QString::fromUtf8(name) : EscapedFileName(name));
            TFileStatus st;
            // This first status does not follow links, so a Folder here is a real folder and a
            // link keeps the Link type until it is checked below.
            if (!FileStatusOfBytes(raw, false, st))
                continue; // gone meanwhile
            if (st.Type == TFileType::Folder) {
                // openable is handed down and-ed with this name's validity, so one invalid folder
                // name marks everything beneath it as unopenable. Folders are entered whatever
                // their names.
                Folder(raw, path, openable && valid);
                continue;
            }
            if (!IsSessionName(name))
                continue;
            // For a link, st is overwritten with its target's status, so the size and time
            // reported are the target's. A failed follow means the link points nowhere.
            if (st.Type == TFileType::Link && !FileStatusOfBytes(raw, true, st)) {
                Add(path, 0, 0, QStringLiteral("a link to a file that is not there"));
                continue;
            }
            if (st.Type == TFileType::Folder)
                continue; // a link to a folder: not followed
            // Pipes, devices and sockets are reported with size 0 and never opened.
            if (st.Type != TFileType::Regular)
                Add(path, 0, st.ChangedMs, TypeProblem(st.Type));
            else if (!openable || !valid)
                Add(path, st.Size, st.ChangedMs,
                    QStringLiteral("its name is not valid UTF-8, so it can not be opened here; "
                                   "rename it (or its folder)"));
            else
                Add(path, st.Size, st.ChangedMs, QString());
        }
    }

private:
    void Add(const QString &path, qint64 size, qint64 modified, const QString &problem,
             bool folder = false) {
        // Keyed on the shown path: the first walk to reach a path wins, so a folder listed inside
        // an earlier one adds nothing twice.
        if (Seen.contains(path))
            return;
        Seen.insert(path);
        Found.push_back({path, size, modified, problem, folder});
    }

    std::vector<TFoundFile> &Found;
    QSet<QString> &Seen;
    const std::atomic<bool> &Cancel;
};

} // namespace

// Valid names come back verbatim, with no backslash doubling. Otherwise bytes 'a', 0xff, '\'
// become the text a\xff\\.
QString EscapedFileName(const QByteArray &name) {
    if (IsValidUtf8(name))
        return QString::fromUtf8(name);
    QString text;
    for (qsizetype i = 0; i < name.size();) {
        const int length = Utf8Length(name, i);
        if (length == 0) {
            // Width 2, base 16, zero fill: byte 0x05 becomes "\x05", written with lowercase hex
            // digits.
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

// Follows links and checks neither the ".ses" ending nor UTF-8 validity; a missing path or a
// folder gives nothing.
std::optional<TFoundFile> FindSessionFile(const QString &path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    TFileStatus st;
    if (!FileStatusOf(clean, true, st) || st.Type == TFileType::Folder)
        return std::nullopt;
    if (st.Type != TFileType::Regular)
        return TFoundFile{clean, 0, st.ChangedMs, TypeProblem(st.Type), false};
    return TFoundFile{clean, st.Size, st.ChangedMs, {}, false};
}

std::vector<TFoundFile> FindSessionFiles(const QStringList &folders,
                                         const std::atomic<bool> &cancel) {
    std::vector<TFoundFile> found;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
        // QFile::encodeName turns the clean path into local 8-bit bytes. The TWalk is a temporary;
        // all its results live in found and seen.
        TWalk(found, seen, cancel).Folder(QFile::encodeName(clean), clean, true);
    }
    return found;
}
