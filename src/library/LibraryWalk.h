#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

// Finding the session files (".ses", in any case) under folders and their subfolders, with
// everything that is there but can not be read named and not skipped: a folder that can not
// be listed, a name that is not valid UTF-8 (Qt can not open it: it is listed under its bytes,
// "\xff" for a byte that is no character), a named pipe, a device or a socket (never opened: a
// read would wait forever), a link to nothing. Links to files are followed; links to folders are
// not (they could lead round in a circle). The platform's calls are here alone.

struct TFoundFile {
    QString Path; // absolute and clean
    qint64 Size = 0;
    qint64 Modified = 0; // ms since the epoch
    QString Problem;     // why it is not read; empty for a file to read
    bool Folder = false; // a folder that can not be listed
};

// Every session file under folders, each once (folders may lie inside each other), in order of
// path within each folder.
std::vector<TFoundFile> FindSessionFiles(const QStringList &folders,
                                         const std::atomic<bool> &cancel);

// The one file at path as a scan would find it; nothing when there is none (or a folder).
std::optional<TFoundFile> FindSessionFile(const QString &path);

// name with every byte that is not part of a valid UTF-8 character written as "\xNN" (and "\"
// itself as "\\" when there is such a byte): a text that stands for exactly those bytes.
QString EscapedFileName(const QByteArray &name);
