#pragma once

#include "Dialogs.h"
#include "Result.h"
#include "Session.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Session files (".ses"): one whole session as XML, every value line kept as its exact text.

inline constexpr char FILE_VERSION[] = "ZYRN_Session_v1.0";

// Quick look at the first three lines: 0 looks like a session file, -2 nothing has that name,
// 1 line 1 lacks the XML declaration, 2 line 2 lacks "<ZYRN_Session_v1.0>", 3 line 3 lacks
// "<ZYRN_Info>". Missing lines count as empty. A name that stands for something that can not be
// read as a file (a folder, a named pipe, a loop of symbolic links, a file without permission)
// gives 0: the reader says why (ReadXMLToMemo). Prints nothing.
int CheckXMLFile(const QString &fileName);
// The same check on a file's contents.
int CheckSessionHead(const QByteArray &data);
// What a check code means: "the file does not exist", "line 1 lacks the XML declaration", ...
QString CheckCodeText(int code);

// The backup's path, in the file's folder: fileName with its last three characters replaced by
// "bak" ("Test.ses" gives "Test.bak"). When that would name the file itself (a name ending in
// "bak", in any case) or reach beyond the file's name (a name of three characters or fewer),
// ".bak" is appended instead ("Old.bak" gives "Old.bak.bak").
QString BackupFileName(const QString &fileName);

// The texts of the file-information labels of the Settings page.
struct TSessionFileInfo {
    QString Name;    // "Name: " + the file name (its last 100 characters when longer)
    QString Type;    // "Type: " + the root element's name
    QString Version; // "Created on ZYRN Version: " + text
    QString Serial;  // "Created on ZYRN Serial: " + text
    QString Date;    // "Creation Date: " + text
};

// Why a session file was not read.
enum class TReadFailure {
    None,
    NotFound,       // nothing has that name
    Unreadable,     // the name can not be read as a file: a folder, a named pipe, a device, a
                    // loop of symbolic links, no permission, over 16 MiB, a read error
    NotSessionFile, // it fails the three-line check
    Malformed,      // not well-formed XML, a section more than once, or more than a session
                    // file ever holds
    Incomplete,     // a section is missing or has fewer parts than it needs
    BadValue        // a value line does not parse
};

// The outcome of reading a session file: either the whole session was read, or nothing was
// taken and the failure says why.
struct TSessionFileRead {
    QString File; // the path read
    TSessionFileInfo Info;
    TReadFailure Failure = TReadFailure::None;
    // The three-line check's code when the file's first lines were looked at or nothing has the
    // name (-2); 0 otherwise.
    int CheckCode = 0;
    // Why the file was not read: "the file does not exist", "it is a folder, not a file",
    // "the section \"Rhythms\" is missing", "the section \"Patterns\" appears more than once",
    // "Pattern 25, line 1: \"\" is not a valid integer".
    QString Reason;
    // For a missing section, the reader's own message for it, the first line of the refusal:
    // "Error in getting Preset_5", "Error in getting Pattern", "Error in getting Rhythms",
    // "Error in getting Chord Sequences". Empty otherwise.
    QString Heading;
    // Elements with a value line of too few values ("Pattern 21"): their missing values are the
    // factory ones, and their line texts are rebuilt whole.
    QStringList ShortElements;
    // The range repairs made while the values were built (none when read silently or with
    // range checking off), one message each.
    QStringList Repairs;

    bool Ok() const { return Failure == TReadFailure::None; }
    // "Error in reading the session file \"D.ses\": " + Reason, after Heading and a line break
    // when there is one; empty after a successful read.
    QString ErrorText() const;
    // "Too few values in Pattern 21, Rhythm 23 of \"D.ses\": the missing values are the
    // factory ones." Empty when no line was short.
    QString ShortText() const;
};

// Reads fileName into session as one transaction. The file is opened and read once; its first
// three lines are checked (CheckSessionHead), it is parsed with the bounds of ParseXmlBounded
// (refused without being parsed: what is not a regular file, over 16 MiB, nested deeper than a
// session file's three levels, more than 10000 elements, a document type declaration), and its
// names, dump headers and line texts go into a session of its own that starts as the factory
// session and checks ranges as session does. Sections are found by name, their children taken
// by position; a section that is missing, incomplete or there more than once refuses the file. The
// values of every element are built there (BuildValList, range repairs silent unless silent is
// false); a line that does not parse refuses the file, naming the element and the line. A line with
// fewer values than its element has keeps the factory values for the rest (ShortElements). Only a
// whole, successful read replaces session's content (TSession::TakeContent): after a failure
// session is as it was. Never throws for a bad file. Time and memory grow linearly with the size.
TSessionFileRead ReadXMLToMemo(const QString &fileName, TSession &session, bool silent = true);
// The same for a file's contents already in memory; fileName is only named in the texts.
TSessionFileRead ReadSessionXml(const QByteArray &data, const QString &fileName, TSession &session,
                                bool silent = true);

// Gives every element whose name is empty or blanks only (after XmlSafeText) its fallback name
// (FallbackName: "Pattern 24", "Chord Seq 2"). Names that are kept lose their control characters
// (XmlSafeText) so that the session matches its file.
void ApplyNameFallbacks(TSession &session);

// The whole document for session as it stands (names are written unchanged; run
// ApplyNameFallbacks first). The patterns', rhythms' and chord sequences' shared dump header
// is taken from their first element.
QByteArray SessionDocument(const TSession &session, const QString &deviceVersion,
                           const QString &deviceSerial, const QDateTime &saved);

enum class TSaveResult {
    Written, // the file was written; the caller records the name and reloads the file
    Declined // the user declined the backup or the deletion of the old backup
};

enum class TSaveFailure {
    Backup, // the existing file could not become the backup: "ERROR: Can not rename file.\n
            // Exiting file saving\n" + the reason
    Write   // the file could not be written: "Can not write \"<path>\": " + the system's reason
};

// Saves session to fileName. An existing file is kept under its backup name, after the user
// agreed (and agreed to replace an older backup); dialogs is asked those questions only. The
// replacement is atomic (see AtomicWrite.h): the new file is complete on disk before any name
// changes, and on every failure fileName still holds the previous file. Blank names get their
// fallback names in session once the file is written.
TResult<TSaveResult, TSaveFailure> CreateXML(const QString &fileName, TSession &session,
                                             IDialogs &dialogs, const QString &deviceVersion,
                                             const QString &deviceSerial,
                                             const QDateTime &now = QDateTime::currentDateTime());
