#pragma once

#include "AppEnvironment.h"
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
// goes here; the pages only bind their buttons to it and show what the link's signals report
// (identity, port list).
class TDeviceCommands : public QObject {
    Q_OBJECT
public:
    TDeviceCommands(QWidget &window, TWorkspace &workspace, TSettings &settings,
                    TSessionFiles &files, IDialogs &dialogs, const TAppEnvironment &environment);
    ~TDeviceCommands() override;

    TZyrnLink &Link() { return *ZyrnLink; }
    // A run of the window goes on (until what follows it is done), or the link is busy.
    bool Busy() const { return Running != nullptr || LinkBusy; }
    // "Send Session" is usable once a session file has been read, while nothing runs.
    bool SessionSendAllowed() const { return SessionRead && !Busy(); }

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
    // "Compare with ZYRN": the working session against the device's, shown in a window.
    void bCompareZYRNClick();
    void bStorePresetsClick();
    void bStoreClick(TElementKind kind);

    // The dialog of the run in progress; none between runs.
    QProgressDialog *ProgressDialog() const { return Progress; }

signals:
    // A run or an exchange started or ended: device commands are refused meanwhile.
    void BusyChanged(bool busy);
    void SessionSendAllowedChanged(bool allowed);

private:
    // Runs Job; with a title, in a progress dialog with its Cancel button. Once it is over,
    // after runs (it shows the run's notes first).
    void Run(std::unique_ptr<TLinkJob> owned, const QString &title, std::function<void()> after);
    void Identify(bool announce, std::function<void(const TIdentifyResult &)> after);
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
    // Opens the port for a command that needs the device; false (and says so) when it is not.
    bool EnsureConnected();
    QString ProgressText(const QString &status) const;
    void UpdateBusy();
    // A comparison's outcome in its window.
    void ShowComparison(const QString &title, const QString &summary, const QStringList &lines);

    QWidget &Window;
    TWorkspace &Workspace;
    TSettings &Settings;
    TSessionFiles &Files;
    IDialogs &Dialogs;
    std::unique_ptr<TZyrnLink> ZyrnLink;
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
