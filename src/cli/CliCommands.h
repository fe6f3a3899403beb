#pragma once

#include "CliExit.h"
#include "Dialogs.h"
#include "LinkResults.h"
#include "SessionFile.h"
#include "Snapshots.h"

#include <QString>
#include <QStringList>
#include <cstdio>

class TSession;
class TZyrnLink;
struct TRestoreRequest;
struct TRestoreResult;

// The name that stands for the connected ZYRN's session where a session file is expected.
inline constexpr char DEVICE_SOURCE[] = "device:";

// How to reach the device.
struct TPortOptions {
    QString Port;              // path of the serial device
    int ReplyTimeoutMs = 1000; // wait for the first byte of a reply
    int PauseGetMs = 20;       // least wait for the first byte of a request's reply
    int PauseSendMs = 40;      // least wait for the first byte of a confirmed send's reply
    int QuietMs = 150;         // a reply ends when the port has been quiet this long
    bool BreakOnSendError = false;
    bool RangeCheck = false; // repair out-of-range values and report each repair
    QString ErrorLogDir;     // folder of "ERROR.LOG"
};

// The steps around a whole-session send (not around a send into the buffer only).
struct TSendSafety {
    bool Snapshot = true; // save the ZYRN's session in SnapshotFolder before overwriting it
    bool Verify = true;   // read the session back afterwards and compare it with the file
    // Send and store only the elements that differ from the snapshot (none without one).
    bool ChangedOnly = true;
    QString SnapshotFolder; // where snapshots go
    TSnapshotLimits Limits; // how many are kept
};

// How init makes the data folder.
struct TInitOptions {
    bool IfMissing = false; // an existing data folder is left alone entirely
    QString Port;           // "ComPort" of a newly written Config.xml; empty: none
};

// The subcommands of zyrn-cli. Results go to Out, messages and reasons to Err; the messages the
// window shows in boxes come through Dialogs. Each command returns the exit status of its
// outcome (ExitCode).
class TCliCommands {
public:
    TCliCommands(IDialogs &dialogs, FILE *out, FILE *err);

    // Status lines and progress of device runs go to Err as well.
    bool Verbose = false;
    // The folder of the library's database: the session files the commands write (a fetched
    // session, a snapshot, a backup) are indexed there at once. Empty: not indexed.
    QString LibraryFolder;

    // Lists the serial ports, one path per line.
    int Ports();
    // Prints the version line and the serial text of the ZYRN on the port.
    int Identify(const TPortOptions &options);
    // Fetches the whole session and saves it to File; an existing file is kept as its backup.
    int Fetch(const TPortOptions &options, const QString &file);
    // Sends File to the device: every element stored, or with bufferOnly only the value lines.
    // A stored send is preceded by a snapshot and followed by a verification as safety says.
    int Send(const TPortOptions &options, const QString &file, bool bufferOnly,
             const TSendSafety &safety = {});
    // Reads the ZYRN's session and keeps it as a new backup in Folder when it differs from the
    // newest backup of its serial number there (or there is none). Prints the backup's path, or
    // "unchanged"; the message on Err says how many elements changed since when.
    int Backup(const TPortOptions &options, const QString &folder);
    // Compares two sessions element by element and prints per element whether it is equal,
    // renamed or different, and the values that differ. Either may be DEVICE_SOURCE, the
    // session of the ZYRN on the port. Ok when they are equal, Failed when not.
    int Diff(const TPortOptions &options, const QString &a, const QString &b);
    // Checks File and prints its information, names and line texts. With strict, repaired
    // out-of-range values and value lines of too few values make the check fail.
    int Check(const QString &file, bool strict);
    // Creates the data folder under documentsDir with the configuration, the default session
    // and the manual; existing files are left alone. The manual needs a QGuiApplication.
    int Init(const QString &documentsDir, const TInitOptions &options = {});

    // The Documents folder the librarian uses: $ZYRN_DOCUMENTS, else the system's first
    // documents location.
    static QString DefaultDocumentsFolder();
    // documentsDir + "/ZYRN_Files/".
    static QString DataFolderOf(const QString &documentsDir);

private:
    class TDevice;

    void Say(const QString &text); // to Err
    // The messages a run collected, to Err.
    void SayNotes(const TLinkNotes &notes);
    void Print(const QString &text); // to Out
    // Puts a file just written into the library; a failure is only told.
    void IndexWritten(const QString &path);
    // Opens the port and checks that a ZYRN answers. A loss of the device on the way is
    // Failed, as in every device command.
    int OpenDevice(TZyrnLink &link, const TPortOptions &options);
    // Reads File into session for sending; reasons go to Err.
    int LoadForSend(const QString &file, TSession &session);
    // What a send's restore did, told on Out and Err; its exit status.
    int Sent(const TRestoreResult &outcome, const TRestoreRequest &request, const QString &file);
    // Reads File into session (the whole file or nothing); the range repairs (unless silent),
    // the reason of a failure and the elements completed with factory values go to Err.
    TSessionFileRead Load(const QString &file, TSession &session, bool silent);

    IDialogs &Dialogs;
    FILE *Out;
    FILE *Err;
    TDevice *Device = nullptr; // the link of the device command in progress
};
