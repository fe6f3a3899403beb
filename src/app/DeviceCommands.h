#pragma once

#include "AppEnvironment.h"
#include "EditorContext.h"
#include "LinkResults.h"
#include "ZyrnLink.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <functional>
#include <memory>

class IDialogs;
class QWidget;
class TFetchJob;
class TLinkJob;
class TRestoreJob;
class TDevicePresence;
class TDeviceBackup;
class TSessionFiles;
class TSession;
class TSettings;
class TWorkspace;
struct TIdentifyResult;
struct TRestoreRequest;
struct TRestoreResult;

// The window's device commands: it owns the link, starts its runs (connect and identify,
// fetch, store, restore, compare) with a progress dialog inside the window, and turns what they
// report into the window's messages, status lines and labels once they are over. Every command
// returns at once; the window keeps painting and answering while a run goes on, and the pages
// disable their device commands while Busy (BusyChanged). A new device command of the window
// goes here; the pages only bind their buttons to it (FollowDevice) and show what the link's
// signals report (identity, port list).
//
// The ZYRN is found by itself: while none is connected, the chosen port (or, with "Find the
// ZYRN on any port", any port) is connected and identified as soon as it appears
// (TDevicePresence). The link's ZyrnIdentified and ZyrnGone tell when a ZYRN came and went.
class TDeviceCommands : public QObject {
    Q_OBJECT
public:
    TDeviceCommands(QWidget &window, TWorkspace &workspace, TSettings &settings,
                    TSessionFiles &files, IDialogs &dialogs, const TAppEnvironment &environment);
    ~TDeviceCommands() override;

    TZyrnLink &Link() { return *ZyrnLink; }
    // A run of the window goes on (until what follows it is done), or the link is busy.
    bool Busy() const { return Running != nullptr || LinkBusy; }
    // A ZYRN is connected: device commands can run, when nothing else does.
    bool DeviceReady() const { return ZyrnLink->Connected(); }
    // Why device commands can not run for want of a ZYRN; empty when one is connected.
    QString DeviceAbsence() const;
    // "Send Session" is usable once a session file has been read, while nothing runs and a ZYRN
    // is connected.
    bool SessionSendAllowed() const { return SessionRead && !Busy() && DeviceReady(); }
    bool SessionFileRead() const { return SessionRead; }

    // The next identity check is the one at start-up: it does not announce the connection.
    void SetStartupConnect() { StartupConnect = true; }
    // Reconnects to the chosen port and checks the device.
    void TryNewComPort();
    // A port chosen in the port dialog: tried, and saved as the chosen port only when a ZYRN
    // answers there.
    void ChoosePort(const QString &port);
    // "List available ports".
    void bListSerialPortClick();
    void bFetchSessionClick();
    // Sends the whole session; before it, as the settings say, a snapshot of the device's
    // session (a failed one asks whether to send without), after it a verification (differences
    // are shown in a window).
    void bSendZYRNSessionClick();
    // "Compare with ZYRN": the working session against the device's, shown in a window beside
    // the main window.
    void bCompareZYRNClick();
    // "Compare with File": the working session against a session file the user chooses.
    void bCompareFileClick();
    void bStorePresetsClick();
    void bStoreClick(TElementKind kind);

    // A backup of the ZYRN reads its session in the background (see TDeviceBackup).
    bool BackingUp() const { return BackupRun != nullptr; }
    // Stops that backup after the element in flight: nothing is written.
    void CancelBackup();
    TDeviceBackup &Backup() { return *Backups; }

    // The dialog of the run in progress; none between runs.
    QProgressDialog *ProgressDialog() const { return Progress; }

signals:
    // A run or an exchange started or ended: device commands are refused meanwhile.
    void BusyChanged(bool busy);
    void SessionSendAllowedChanged(bool allowed);
    // DeviceReady or DeviceAbsence may read otherwise: a ZYRN came or went, or is looked for.
    void DeviceStateChanged();
    // A session file was written by a device command (a snapshot before a send, a backup).
    void FileWritten(const QString &path);

private:
    // Runs Job; with a title, in a progress dialog with its Cancel button. Once it is over,
    // after runs (it shows the run's notes first). What a run says belongs to the working session
    // as the run leaves it; a run in the background (heldStatus false) changes no session, and
    // what it says belongs to the session as it is when said.
    void Run(std::unique_ptr<TLinkJob> owned, const QString &title, std::function<void()> after,
             bool heldStatus = true);
    // Starts the backup a ZYRN identified waits for, once nothing else runs.
    void StartDueBackup();
    // oneMessage: the notes are shown together, in one message box.
    void Identify(bool announce, std::function<void(const TIdentifyResult &)> after,
                  bool oneMessage = false);
    // Runs then once a ZYRN is connected: at once, or after identifying the chosen port; when
    // none answers there, one message says why.
    void WithZyrn(std::function<void()> then);
    // A ZYRN was found without a click on port: it is the chosen port from now on.
    void FoundByItself(const QString &port);
    void CompareWithZyrn();
    void FetchDone(const TFetchJob &fetch);
    // A restore of session (the working session, or the copy a resumed one goes on with).
    void StartRestore(const TRestoreRequest &request, TSession &session);
    void RestoreDone(const TRestoreJob &restore, const TRestoreRequest &request, TSession &session);
    // A restore the ZYRN's going away cut off is kept to go on with once it is back.
    void KeepForResume(const TRestoreResult &result, const TRestoreRequest &request,
                       const TSession &session);
    // A ZYRN was identified: if it is the one a restore was cut off from, asks whether to go
    // on (a restore of what still differs).
    void OfferResume();
    // Messages of a run, as the settings say (error notes only with "Notify if there are
    // errors sending data to ZYRN").
    void ShowNotes(const TLinkNotes &notes);
    QString ProgressText(const QString &status) const;
    void UpdateBusy();
    // What the comparison windows work with.
    TEditorContext EditorContext() const;
    // A comparison's outcome in its window.
    void ShowComparison(const QString &title, const QString &summary, const QStringList &lines);

    QWidget &Window;
    TWorkspace &Workspace;
    TSettings &Settings;
    TSessionFiles &Files;
    IDialogs &Dialogs;
    std::unique_ptr<TZyrnLink> ZyrnLink;
    std::unique_ptr<TDevicePresence> Presence;
    std::unique_ptr<TDeviceBackup> Backups;
    TLinkJob *BackupRun = nullptr; // the backup's read while it runs
    int Concluding = 0;            // what follows a run is running (it may ask a question)
    struct TResume;
    std::unique_ptr<TResume> Resume;    // a restore cut off, until it is offered
    std::unique_ptr<TSession> Resuming; // the session a resumed restore sends
    QString RestoreSerial;              // the serial text of the ZYRN the restore began with
    TLinkJob *Running = nullptr;        // deleted once it is over
    QPointer<QProgressDialog> Progress;
    QString TitleBeforeLooking; // the window's title while the link looks for the port
    bool StartupConnect = false;
    bool LinkBusy = false; // as the link's BusyChanged last said
    bool SessionRead = false;
    bool BusyShown = false;
};

// Keeps control, a device command's button, usable only while a ZYRN is connected, nothing
// runs and usable (when given) holds. While there is no ZYRN, its tooltip adds why.
void FollowDevice(QWidget &control, TDeviceCommands &commands, std::function<bool()> usable = {});
