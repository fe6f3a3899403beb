#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Files that readers must refuse without hanging: they pass the session file's three-line check
// (or begin like "Config.xml") and then hold what no such file holds.

// Root is "ZYRN_Session_v1.0" or "ZYRN_Config".
enum class THostileRoot { Session, Config };

// Elements nested Depth deep below the root's first child.
QByteArray DeepXml(THostileRoot Root, int Depth);
// One element with Count attributes below the root's first child.
QByteArray ManyAttributesXml(THostileRoot Root, int Count);
// An internal document type declaration whose entity is used Uses times.
QByteArray EntityXml(THostileRoot Root, int Uses);
// Count empty elements side by side below the root's first child.
QByteArray WideXml(THostileRoot Root, int Count);

// A named pipe at path with no writer: opening it for reading would wait for ever.
bool MakeNamedPipe(const QString &path);
// A file of Size bytes that starts like the root's file and takes no disk space (sparse).
bool MakeSparseFile(THostileRoot Root, const QString &path, qint64 Size);

// One row of a reader's refusal table: how the file is made at a path, and the reason the reader
// gives for it.
struct THostileCase {
    const char *Name;
    std::function<bool(const QString &)> Make;
    const char *Reason;
};

// A maker that writes Text to the path.
std::function<bool(const QString &)> WriteHostile(const QByteArray &Text);
