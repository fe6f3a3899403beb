#include "DeviceCommands.h"

#include "CompareDialog.h"
#include "Dialogs.h"
#include "FollowSettings.h"
#include "QtSerialTransport.h"
#include "Restore.h"
#include "SessionFiles.h"
#include "Settings.h"
#include "Workspace.h"

#include <QProgressDialog>
#include <optional>

namespace {
// The status line of a device command that can not run for want of a connection.
const QString NOT_CONNECTED_INFO =
    QStringLiteral("%1 can not be sent: the ZYRN is not connected. Go to Setup and select the "
                   "ZYRN Port.");
} // namespace

TDeviceCommands::TDeviceCommands(QWidget &Window, TWorkspace &Workspace, TSettings &Settings,
                                 TSessionFiles &Files, IDialogs &Dialogs,
                                 const TAppEnvironment &Environment)
    : Window(Window), Workspace(Workspace), Settings(Settings), Files(Files), Dialogs(Dialogs),
      DeviceHost() {
    ZyrnLink = std::make_unique<TZyrnLink>(Environment.MakeTransport
                                               ? Environment.MakeTransport()
                                               : std::make_unique<TQtSerialTransport>(),
                                           Dialogs, DeviceHost);
    if (Environment.ReplyTimeoutMs > 0)
        ZyrnLink->Settings().ReplyTimeoutMs = Environment.ReplyTimeoutMs;
    KeepLinkSettings(Settings, Workspace, *ZyrnLink);
    FollowLink();
    DeviceHost.OnProgress = [this](const QString &element, int done, int total) {
        return ShowProgress(element, done, total);
    };
    connect(ZyrnLink.get(), &TZyrnLink::BusyChanged, this, &TDeviceCommands::BusyChanged);
    connect(&Workspace, &TWorkspace::InfoWritten, this, [this](const QString &text) {
        if (Progress)
            Progress->setLabelText(ProgressText(text));
    });
}

TDeviceCommands::~TDeviceCommands() = default;

void TDeviceCommands::FollowLink() {
    TZyrnLink *link = ZyrnLink.get();
    connect(link, &TZyrnLink::StatusText, &Workspace, &TWorkspace::WriteInfo);
    // The configuration file records the device last identified.
    connect(link, &TZyrnLink::IdentityChanged, &Settings, &TSettings::SetDeviceIdentity);
    connect(link, &TZyrnLink::LookingForPort, this, [this](bool looking) {
        if (looking) {
            TitleBeforeLooking = Window.windowTitle();
            Window.setWindowTitle(QStringLiteral("Looking for the Serial Port..."));
        } else {
            Window.setWindowTitle(TitleBeforeLooking);
        }
    });
    // A port is saved as the chosen one once a ZYRN has answered there; a connection found
    // while the configuration is read does not rewrite it.
    connect(link, &TZyrnLink::DeviceFound, this, [this](const QString &port) {
        if (!this->Settings.ReadingConfig() && !this->Settings.SetComPort(port))
            this->Settings.CreateXMLConfig();
    });
    // The link asks to end the program when no serial device is present at all. The window
    // stays: ending would throw away unsaved edits of the working session, and the librarian is
    // useful without the device. The link's message has told the user what is missing.
    connect(link, &TZyrnLink::QuitRequested, this, [] {});
}

void TDeviceCommands::TryNewComPort() {
    ZyrnLink->TryNewComPort();
}

void TDeviceCommands::ChoosePort(const QString &Port) {
    ZyrnLink->Settings().ComPort = Port;
    if (ZyrnLink->TryNewComPort())
        return;
    // Not a ZYRN's port (or none that opens): the saved choice stays.
    ZyrnLink->Settings().ComPort = Settings.ComPort();
    Workspace.WriteInfo(
        QStringLiteral("No ZYRN on %1: the chosen port stays %2")
            .arg(Port.isEmpty() ? QStringLiteral("\"\"") : Port,
                 Settings.ComPort().isEmpty() ? QStringLiteral("unset") : Settings.ComPort()));
}

void TDeviceCommands::bListSerialPortClick() {
    ZyrnLink->RefreshPortList();
}

void TDeviceCommands::RunWithProgress(const QString &Title, const std::function<void()> &Run) {
    auto dialog = std::make_unique<QProgressDialog>(&Window);
    dialog->setObjectName(QStringLiteral("dlgProgress"));
    dialog->setWindowTitle(Title);
    dialog->setWindowModality(Qt::WindowModal); // no other command while the run goes on
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->setRange(0, 0);
    dialog->setMinimumWidth(420);
    dialog->setLabelText(Title);
    Progress = dialog.get();
    if (ZyrnLink->Connected())
        dialog->show();
    Run();
}

bool TDeviceCommands::ShowProgress(const QString &Element, int Done, int Total) {
    if (!Progress)
        return true;
    if (!Progress->isVisible())
        Progress->show();
    Progress->setRange(0, Total);
    Progress->setValue(Done);
    Q_UNUSED(Element) // the status line already names the element in flight
    Progress->setLabelText(ProgressText(Workspace.Info()));
    return !Progress->wasCanceled();
}

QString TDeviceCommands::ProgressText(const QString &Status) const {
    if (!Progress || Progress->maximum() <= 0)
        return Status;
    return Status +
           QStringLiteral("\n%1 of %2 done").arg(Progress->value()).arg(Progress->maximum());
}

void TDeviceCommands::bFetchSessionClick() {
    // The fetch, and the save that may follow, are one step of the working session's history.
    TEditStep step(Workspace, QStringLiteral("Fetch session"));
    TFetchResult result;
    RunWithProgress(QStringLiteral("Fetching the ZYRN session"),
                    [&] { result = ZyrnLink->FetchSession(Workspace.DeviceSession()); });
    if (result.Status == TRunStatus::Busy || result.ReceivedCount() == 0)
        return; // nothing of the working session changed
    // Until it is saved, the working session is not what its file holds.
    Workspace.SetFetchedUnsaved(true);
    if (result.Status == TRunStatus::NotConnected || result.Status == TRunStatus::NoAnswer) {
        // What came whole is shown; a fetch cut short is no backup and is not saved.
        Workspace.ShowSessionFileText(
            QStringLiteral(" ZYRN Session not fetched whole, file not saved. "));
    } else if (result.Status != TRunStatus::Cancelled) {
        // A fetch the user stopped is no backup either: it is shown but not saved.
        if (Settings.Box(TSetting::AutoSave)) {
            Files.ZYRNFileLoaded(QStringLiteral(" Auto saving ZYRN Session. "));
            Files.bSaveZYRNSessionClick();
        } else {
            Files.ZYRNFileLoaded(
                QStringLiteral(" ZYRN Session fetched, but file not saved. Auto Save is OFF. "));
        }
    }
    Workspace.ContentReplaced(TSessionRole::Device, TContentChange::Fetched);
}

TRestoreObserver TDeviceCommands::Observer() {
    TRestoreObserver observer;
    observer.Status = [this](const QString &text) { Workspace.WriteInfo(text); };
    observer.Progress = [this](const QString &element, int done, int total) {
        return ShowProgress(element, done, total);
    };
    return observer;
}

bool TDeviceCommands::SnapshotBeforeSend(const TRestoreSettings &Restore) {
    const TSnapshotResult snapshot = TakeSnapshot(
        *ZyrnLink, SnapshotFolderOf(Settings.DataFolder()), Restore.Limits, Observer());
    if (snapshot.Saved || snapshot.Cancelled)
        return snapshot.Saved;
    if (Progress)
        Progress->hide();
    return Dialogs.Question(
        QStringLiteral("Snapshot failed"),
        snapshot.Reason +
            QStringLiteral("\n\nNothing has been sent: the snapshot keeps what the ZYRN holds "
                           "before a send overwrites it.\nSend the session anyway, without a "
                           "snapshot?"));
}

void TDeviceCommands::ShowComparison(const QString &Title, const QString &Summary,
                                     const QStringList &Lines) {
    TfCompare dialog(Title, Summary, Lines, &Window);
    Dialogs.ExecModal(dialog);
}

void TDeviceCommands::bSendZYRNSessionClick() {
    if (!ZyrnLink->Connected()) {
        Workspace.WriteInfo(NOT_CONNECTED_INFO.arg(QStringLiteral("The session")));
        return;
    }
    const TRestoreSettings restore = Settings.Restore();
    // Read before anything else: a question may take the keys' state with it.
    const bool shiftDown = Workspace.Keys().ShiftDown;
    Workspace.ShowSessionFileText(
        QStringLiteral(" Please wait while ZYRN data is sent and saved."));
    bool started = false;
    TStoreResult result;
    QString runStatus;
    std::optional<TVerifyResult> verified;
    RunWithProgress(QStringLiteral("Sending the session to the ZYRN"), [&] {
        if (restore.Snapshot && !SnapshotBeforeSend(restore))
            return;
        started = true;
        result = ZyrnLink->SendSession(Workspace.DeviceSession(), shiftDown, Workspace.CurPreset());
        runStatus = Workspace.Info();
        const bool finished =
            result.Status == TRunStatus::Done || result.Status == TRunStatus::Broken;
        if (restore.Verify && finished && ZyrnLink->Connected())
            verified = VerifySession(*ZyrnLink, Workspace.DeviceSession(), !shiftDown, Observer());
    });
    if (!started) {
        Workspace.WriteInfo(QStringLiteral("Nothing sent: there is no snapshot"));
        Workspace.ShowSessionFileText(QStringLiteral(" ZYRN Session not sent. "));
        return;
    }
    if (result.Ok())
        Workspace.ShowSessionFileText(
            QStringLiteral(" ZYRN Session sent to and saved in the ZYRN "));
    else if (result.Status == TRunStatus::Done || result.Status == TRunStatus::Broken) {
        Workspace.ShowSessionFileText(QStringLiteral(" ZYRN Session not stored whole in the "
                                                     "ZYRN: see the status line. "));
        // The verification's count must not hide what the run could not store.
        if (verified)
            Workspace.WriteInfo(runStatus + QStringLiteral(". ") + Workspace.Info());
    } else
        Workspace.ShowSessionFileText(
            QStringLiteral(" ZYRN Session send stopped before its end. "));
    if (verified && !verified->Ok()) {
        QStringList lines;
        if (!verified->Reason.isEmpty())
            lines << QStringLiteral("The ZYRN's session could not be read back whole: %1.")
                         .arg(verified->Reason);
        lines << verified->Details();
        ShowComparison(QStringLiteral("Verification after sending"),
                       verified->Summary() +
                           QStringLiteral(": the ZYRN does not hold everything as sent."),
                       lines);
    }
}

void TDeviceCommands::bCompareZYRNClick() {
    if (!ZyrnLink->Connected())
        ZyrnLink->Connect(MAKE_ZYRN);
    if (!ZyrnLink->Connected()) {
        Dialogs.Message(QStringLiteral("Error Serial port not connected.\nGo to Setup and select "
                                       "the ZYRN Port."));
        return;
    }
    TSession device;
    TReadBack read;
    RunWithProgress(QStringLiteral("Comparing with the ZYRN"), [&] {
        read = ReadDeviceSession(*ZyrnLink, device, QStringLiteral("Compare: "), Observer());
    });
    if (read.Status == TRunStatus::Cancelled || read.Status == TRunStatus::Busy)
        return;
    if (!read.Whole()) {
        Workspace.WriteInfo(QStringLiteral("Compare: the ZYRN's session could not be read"));
        Dialogs.Message(
            QStringLiteral("The ZYRN's session could not be read: %1.").arg(read.Reason));
        return;
    }
    // The device keeps no names: only the values count.
    const TSessionComparison comparison = CompareSessions(Workspace.DeviceSession(), device, false);
    const int differ =
        static_cast<int>(comparison.Elements.size()) - comparison.Count(TElementState::Equal);
    Workspace.WriteInfo(differ == 0
                            ? QStringLiteral("Compare: the ZYRN holds the working session")
                            : QStringLiteral("Compare: the ZYRN holds something else in %1 of %2 "
                                             "elements")
                                  .arg(differ)
                                  .arg(comparison.Elements.size()));
    QStringList lines =
        ComparisonText(comparison, {QStringLiteral("session"), QStringLiteral("ZYRN")}, false);
    if (lines.isEmpty())
        lines << QStringLiteral("Every element of the working session is in the ZYRN as it is "
                                "here.");
    ShowComparison(QStringLiteral("Compare with ZYRN"),
                   ComparisonSummary(comparison) +
                       QStringLiteral(" (the working session against the ZYRN; names not "
                                      "compared: the ZYRN keeps none)"),
                   lines);
}

void TDeviceCommands::bStorePresetsClick() {
    if (!ZyrnLink->Connected()) {
        Workspace.WriteInfo(NOT_CONNECTED_INFO.arg(QStringLiteral("The presets")));
        return;
    }
    RunWithProgress(QStringLiteral("Storing the presets"), [&] {
        ZyrnLink->StorePresets(Workspace.DeviceSession(), Workspace.Keys().ShiftDown,
                               Workspace.CurPreset());
    });
}

void TDeviceCommands::bStoreClick(TElementKind Kind) {
    if (!ZyrnLink->Connected())
        Workspace.WriteInfo(NOT_CONNECTED_INFO.arg(QStringLiteral("The ") +
                                                   KindName(Kind).toLower() + QLatin1Char('s')));
    RunWithProgress(QStringLiteral("Storing in the ZYRN"), [&] {
        ZyrnLink->StoreClick(Workspace.DeviceSession(), Kind, Workspace.Keys().ShiftDown,
                             Workspace.CurChordSeq());
    });
}
