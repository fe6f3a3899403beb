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
class TSettings;
class TWorkspace;
struct TIdentifyResult;
struct TRestoreRequest;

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
    TDeviceCommands(QWidget &Window, TWorkspace &Workspace, TSettings &Settings,
                    TSessionFiles &Files, IDialogs &Dialogs, const TAppEnvironment &Environment);
    ~TDeviceCommands() override;

    TZyrnLink &Link() { return *ZyrnLink; }
    // A run of the window goes on (until what follows it is done), or the link is busy.
    bool Busy() const { return Running != nullptr || LinkBusy; }

    // The next identity check is the one at start-up: it does not announce the connection.
    void SetStartupConnect() { StartupConnect = true; }
    // Reconnects to the chosen port and checks the device.
    void TryNewComPort();
    // A port chosen in the port dialog: tried, and saved as the chosen port only when a ZYRN
    // answers there.
    void ChoosePort(const QString &Port);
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
    void bStoreClick(TElementKind Kind);

    // The dialog of the run in progress; none between runs.
    QProgressDialog *ProgressDialog() const { return Progress; }

signals:
    // A run or an exchange started or ended: device commands are refused meanwhile.
    void BusyChanged(bool Busy);

private:
    // Runs Job; with a Title, in a progress dialog with its Cancel button. Once it is over,
    // After runs (it shows the run's notes first).
    void Run(std::unique_ptr<TLinkJob> Job, const QString &Title, std::function<void()> After);
    void Identify(bool Announce, std::function<void(const TIdentifyResult &)> After);
    void FetchDone(const TFetchJob &Fetch);
    void StartRestore(const TRestoreRequest &Request);
    void RestoreDone(const TRestoreJob &Restore, const TRestoreRequest &Request);
    // Messages of a run, as the settings say (error notes only with "Notify if there are
    // errors sending data to ZYRN").
    void ShowNotes(const TLinkNotes &Notes);
    // Opens the port for a command that needs the device; false (and says so) when it is not.
    bool EnsureConnected();
    QString ProgressText(const QString &Status) const;
    void UpdateBusy();
    // A comparison's outcome in its window.
    void ShowComparison(const QString &Title, const QString &Summary, const QStringList &Lines);

    QWidget &Window;
    TWorkspace &Workspace;
    TSettings &Settings;
    TSessionFiles &Files;
    IDialogs &Dialogs;
    std::unique_ptr<TZyrnLink> ZyrnLink;
    TLinkJob *Running = nullptr; // deleted once it is over
    QPointer<QProgressDialog> Progress;
    QString TitleBeforeLooking; // the window's title while the link looks for the port
    bool StartupConnect = false;
    bool LinkBusy = false; // as the link's BusyChanged last said
    bool BusyShown = false;
};
