#pragma once

#include "Dialogs.h"
#include "Session.h"

#include <QDateTime>
#include <QString>
#include <optional>

// Session files (".ses"): one whole session as XML, every value line kept as its exact text.

inline constexpr char FILE_VERSION[] = "ZYRN_Session_v1.0";

// Quick look at the first three lines: 0 looks like a session file, -2 no such file (a folder
// counts as none), 1 line 1 lacks the XML declaration, 2 line 2 lacks "<ZYRN_Session_v1.0>",
// 3 line 3 lacks "<ZYRN_Info>". Missing lines count as empty. When the file exists but can not
// be read (or is no regular file, or is too large: see ReadXMLToMemo), prints "CheckXMLFile
// handling error occurred. Details: " + the error to stdout and returns 0, so that the reader
// reports the failure.
int CheckXMLFile(const QString &FileName);

// The backup's path, in the file's folder: FileName with its last three characters replaced by
// "bak" ("Test.ses" gives "Test.bak"). When that would name the file itself (a name ending in
// "bak", in any case) or reach beyond the file's name (a name of three characters or fewer),
// ".bak" is appended instead ("Old.bak" gives "Old.bak.bak").
QString BackupFileName(const QString &FileName);

// The texts of the file-information labels of the Settings page.
struct TSessionFileInfo {
    QString Name;    // "Name: " + the file name (its last 100 characters when longer)
    QString Type;    // "Type: " + the root element's name
    QString Version; // "Created on ZYRN Version: " + text
    QString Serial;  // "Created on ZYRN Serial: " + text
    QString Date;    // "Creation Date: " + text
    // The document was parsed and its information read: the caller makes the labels visible
    // and enables the "Send Session" buttons.
    bool InfoRead = false;
    // Every section was read completely.
    bool Complete = false;
};

// Reads the names, dump headers and line texts of a file that passed CheckXMLFile into Session
// (values are not touched: the caller runs BuildSessionValues). Sections are found by name,
// their children taken by position. Never throws for a bad file; problems are reported through
// Dialogs and reading stops at the first one:
// - a missing section: "Error in getting Preset_" + n, "Error in getting Pattern",
//   "Error in getting Rhythms" or "Error in getting Chord Sequences";
// - a section with fewer children than it needs: "Error in getting " + section +
//   ": the section is incomplete"; the complete elements before the gap are read, an element
//   with missing parts is left as it was;
// - a file that can not be read or parsed: "Error in reading the session file \"" + name +
//   "\": " + the reason. Refused this way without being parsed: what is not a regular file (a
//   named pipe is not opened, so nothing waits), a file over 16 MiB, elements nested deeper
//   than a session file's three levels, more than 10000 elements, a document type declaration.
//   Nothing has been read then (InfoRead is false).
// Everything not read keeps its previous contents. Time and memory grow linearly with the size.
TSessionFileInfo ReadXMLToMemo(const QString &FileName, TSession &Session, IDialogs &Dialogs);
// The same for a file's contents already in memory; FileName is only named in the texts.
TSessionFileInfo ReadSessionXml(const QByteArray &Data, const QString &FileName, TSession &Session,
                                IDialogs &Dialogs);

// Loading without a dialog: nothing when CheckXMLFile refuses the file (no message, Session
// unchanged); otherwise ReadXMLToMemo followed by Session.BuildSessionValues(true), whose
// conversion errors propagate.
std::optional<TSessionFileInfo> LoadSessionFile(const QString &FileName, TSession &Session,
                                                IDialogs &Dialogs);

// Gives every element whose name is empty or blanks only (after XmlSafeText) its fallback name:
// "Preset " + n, "Pattern " + (20 + i), "Rhythm " + (20 + i), "Chord Seq " + i. Names that are
// kept lose their control characters (XmlSafeText) so that the session matches its file.
void ApplyNameFallbacks(TSession &Session);

// The whole document for Session as it stands (names are written unchanged; run
// ApplyNameFallbacks first). The patterns', rhythms' and chord sequences' shared dump header
// is taken from their first element.
QByteArray SessionDocument(const TSession &Session, const QString &DeviceVersion,
                           const QString &DeviceSerial, const QDateTime &Saved);

enum class TSaveResult {
    Written,     // the file was written; the caller records the name and reloads the file
    Declined,    // the user declined the backup or the deletion of the old backup
    RenameFailed // the existing file could not become the backup; message shown
};

// Saves Session to FileName. An existing file is kept under its backup name, after the user
// agreed (and agreed to replace an older backup). The replacement is atomic (see AtomicWrite.h):
// the new file is complete on disk before any name changes, and on every failure FileName
// still holds the previous file. A failure to keep the backup shows "ERROR: Can not rename
// file.\nExiting file saving" with the reason on a third line and gives RenameFailed; any other
// failure throws EFileWrite with the system's reason. Blank names get their fallback names in
// Session once the file is written.
TSaveResult CreateXML(const QString &FileName, TSession &Session, IDialogs &Dialogs,
                      const QString &DeviceVersion, const QString &DeviceSerial,
                      const QDateTime &Now = QDateTime::currentDateTime());
