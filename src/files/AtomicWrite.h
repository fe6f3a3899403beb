#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>

// Replacing a file so that its name never stands for a partial file and is never empty.
//
// The steps, in order. The new contents go to a temporary file in the same folder and are on
// disk (fsync) before any name changes. The backup, when one is wanted, is a hard link to the
// current file (a copy where the file system has no hard links) made under a temporary name and
// renamed over the old backup. Last, the temporary file is renamed over the target: the name
// holds the old file or the new one, never neither. A failure at any step removes the temporary
// files and leaves the target as it was.
enum class TWriteStep {
    CreateTemporary, // create the temporary file beside the target
    WriteData,       // write every byte
    SyncData,        // fsync the temporary file
    CloseTemporary,  // close it (a late write error shows here on some file systems)
    LinkBackup,      // hard-link the current file under a temporary backup name
    CopyBackup,      // where hard links are not supported: copy it instead, and fsync the copy
    PlaceBackup,     // rename the temporary backup over the backup name
    PlaceFile        // rename the temporary file over the target
};

// A failed write: what() is "Can not write \"<path>\": <the system's reason>" (or "Can not keep
// the backup ..." for the backup steps), with the step and errno for callers that tell them apart.
class EFileWrite : public std::runtime_error {
public:
    EFileWrite(const QString &text, TWriteStep step, int errorNumber)
        : std::runtime_error(text.toStdString()), Step(step), Errno(errorNumber) {}
    TWriteStep Step;
    int Errno;
    // The step made or replaced the backup; the target itself was not touched yet.
    bool AtBackup() const {
        return Step == TWriteStep::LinkBackup || Step == TWriteStep::CopyBackup ||
               Step == TWriteStep::PlaceBackup;
    }
};

// Replaces fileName with data as described above; throws EFileWrite on failure. A file that
// exists keeps its permissions.
//
// Temporary names are "." + the file's name + ".tmp-" + random letters and digits. A writer
// holds a lock (flock) on its temporary file while it lives. Every write into a folder first
// removes what earlier writes there left behind when they were killed: files of that pattern
// that no writer holds locked and that have not changed for a while (see
// SetStaleTemporaryAge), so that a concurrent writer's file is never taken from it.
void WriteFileAtomically(const QString &fileName, const QByteArray &data);

// Writes data as a new file fileName, whole or not at all (a temporary file, synced, then linked
// under the name), and never in place of another file: false, with nothing written, when the
// name is taken. Throws EFileWrite with the system's reason on any other failure. Where the
// file system has no hard links, the name is created exclusively and filled, and removed again
// when that fails.
bool WriteNewFile(const QString &fileName, const QByteArray &data);

// How long a temporary file must have been left unchanged before a later write removes it
// (default 10 minutes; the lock protects a live writer in any case). Test seam.
void SetStaleTemporaryAge(int seconds);

// The same, and the file fileName held before (if any) stays under backupName, which must be in
// the same folder; an existing file of that name is replaced.
void ReplaceFileKeepingBackup(const QString &fileName, const QByteArray &data,
                              const QString &backupName);

// Test seam: called before every step; a non-zero result makes that step fail with this errno.
// An empty function (the default) lets every step run.
using TWriteStepHook = std::function<int(TWriteStep)>;
void SetWriteStepHook(TWriteStepHook hook);
