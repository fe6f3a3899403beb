#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// Files that readers must refuse without hanging: they pass the session file's three-line check
// (or begin like "Config.xml") and then hold what no such file holds.

// Root is "ZYRN_Session_v1.0" or "ZYRN_Config".
enum class THostileRoot { Session, Config };

// Elements nested depth deep below the root's first child.
QByteArray DeepXml(THostileRoot root, int depth);
// One element with count attributes below the root's first child.
QByteArray ManyAttributesXml(THostileRoot root, int count);
// An internal document type declaration whose entity is used uses times.
QByteArray EntityXml(THostileRoot root, int uses);
// count empty elements side by side below the root's first child.
QByteArray WideXml(THostileRoot root, int count);

// A named pipe at path with no writer: opening it for reading would wait for ever.
bool MakeNamedPipe(const QString &path); // (platform/TestSystem*.cpp)
// A file of size bytes that starts like the root's file and takes no disk space (sparse).
bool MakeSparseFile(THostileRoot root, const QString &path, qint64 size);

// One row of a reader's refusal table: how the file is made at a path, and the reason the reader
// gives for it.
struct THostileCase {
    const char *Name;
    std::function<bool(const QString &)> Make;
    const char *Reason;
    const char *Heading = nullptr; // the refusal's first line, for a missing section
};

// The whole refusal of a session file named fileName (without its folder) for c, as every reader
// shows it: the heading line, if any, then "Error in reading the session file ...: " + reason.
QString RefusalText(const THostileCase &c, const QString &fileName);

// A maker that writes text to the path.
std::function<bool(const QString &)> WriteHostile(const QByteArray &text);

// A good session file's text (the factory session), the base of the bad ones below.
QByteArray GoodSessionText();

// Every kind of session file the reader refuses, each with the reader's reason: the hostile
// files that pass the three-line check, a name nothing has, a folder, a loop of symbolic links,
// files that are no session files, one cut short, files that lack a section or part of one or
// hold one twice, and well-formed files with a value line that does not parse. Each is made at
// a path of its own (the caller gives a fresh one per row); the window, the resource list and
// every command of zyrn-cli must refuse each with the same reason.
std::vector<THostileCase> BadSessionFiles();
