#pragma once

#include "AppEnvironment.h"
#include "WindowDeviceHost.h"
#include "ZyrnLink.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <functional>
#include <memory>

class IDialogs;
class QWidget;
class TSessionFiles;
class TSettings;
class TWorkspace;
struct TRestoreObserver;
struct TRestoreSettings;

// The window's device commands: it owns the link, connects, fetches and stores with a progress
// dialog, and tells the pages when the link is busy so that they disable their device buttons.
// A new device command of the window goes here; the pages only bind their buttons to it and
// show what the link's signals report (identity, port list).
class TDeviceCommands : public QObject {
    Q_OBJECT
public:
    TDeviceCommands(QWidget &Window, TWorkspace &Workspace, TSettings &Settings,
                    TSessionFiles &Files, IDialogs &Dialogs, const TAppEnvironment &Environment);
    ~TDeviceCommands() override;

    TZyrnLink &Link() { return *ZyrnLink; }
    bool Busy() const { return ZyrnLink->Busy(); }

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

    // The dialog of the fetch or store run in progress; none between runs.
    QProgressDialog *ProgressDialog() const { return Progress; }
    // Progress of a fetch or store run; false once the user pressed Cancel.
    bool ShowProgress(const QString &Element, int Done, int Total);
    QString ProgressText(const QString &Status) const;

signals:
    // The link started or finished an exchange: device commands are refused meanwhile.
    void BusyChanged(bool Busy);

private:
    // Runs one fetch or store run with the progress dialog shown.
    void RunWithProgress(const QString &Title, const std::function<void()> &Run);
    // What the link reports that is the window's business: status, title, saving.
    void FollowLink();
    // The steps around a send report to the status line and the progress dialog.
    TRestoreObserver Observer();
    // Takes the snapshot before a send; false when the send must not start (the snapshot failed
    // and the user did not choose to send without one, or the user cancelled).
    bool SnapshotBeforeSend(const TRestoreSettings &Restore);
    // A comparison's outcome in its window.
    void ShowComparison(const QString &Title, const QString &Summary, const QStringList &Lines);

    QWidget &Window;
    TWorkspace &Workspace;
    TSettings &Settings;
    TSessionFiles &Files;
    IDialogs &Dialogs;
    TWindowDeviceHost DeviceHost;
    std::unique_ptr<TZyrnLink> ZyrnLink;
    QPointer<QProgressDialog> Progress;
    QString TitleBeforeLooking; // the window's title while the link looks for the port
};
