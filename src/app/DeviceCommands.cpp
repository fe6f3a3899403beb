#include "DeviceCommands.h"

#include "Dialogs.h"
#include "FollowSettings.h"
#include "QtSerialTransport.h"
#include "SessionFiles.h"
#include "Settings.h"
#include "Workspace.h"

#include <QProgressDialog>

TDeviceCommands::TDeviceCommands(QWidget &Window, TWorkspace &Workspace, TSettings &Settings,
                                 TSessionFiles &Files, IDialogs &Dialogs,
                                 const TAppEnvironment &Environment)
    : Window(Window), Workspace(Workspace), Settings(Settings), Files(Files), DeviceHost() {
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
    // A connection found while the configuration is read does not rewrite it.
    connect(link, &TZyrnLink::DeviceFound, this, [this] {
        if (!this->Settings.ReadingConfig())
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
    TFetchResult result;
    RunWithProgress(QStringLiteral("Fetching the ZYRN session"),
                    [&] { result = ZyrnLink->FetchSession(Workspace.DeviceSession()); });
    if (result.Status == TRunStatus::NotConnected || result.Status == TRunStatus::Busy)
        return;
    // Until it is saved, the working session is not what its file holds.
    Workspace.SetFetchedUnsaved(true);
    // A fetch the user stopped is no backup: it is shown but not saved.
    if (result.Status != TRunStatus::Cancelled) {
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

void TDeviceCommands::bSendZYRNSessionClick() {
    if (!ZyrnLink->Connected())
        return;
    Workspace.ShowSessionFileText(
        QStringLiteral(" Please wait while ZYRN data is sent and saved."));
    TStoreResult result;
    RunWithProgress(QStringLiteral("Sending the session to the ZYRN"), [&] {
        result = ZyrnLink->SendSession(Workspace.DeviceSession(), Workspace.Keys().ShiftDown,
                                       Workspace.CurPreset());
    });
    if (result.Status == TRunStatus::Done || result.Status == TRunStatus::Broken)
        Workspace.ShowSessionFileText(
            QStringLiteral(" ZYRN Session sent to and saved in the ZYRN "));
    else
        Workspace.ShowSessionFileText(
            QStringLiteral(" ZYRN Session send stopped before its end. "));
}

void TDeviceCommands::bStorePresetsClick() {
    RunWithProgress(QStringLiteral("Storing the presets"), [&] {
        ZyrnLink->StorePresets(Workspace.DeviceSession(), Workspace.Keys().ShiftDown,
                               Workspace.CurPreset());
    });
}

void TDeviceCommands::bStoreClick(TElementKind Kind) {
    RunWithProgress(QStringLiteral("Storing in the ZYRN"), [&] {
        ZyrnLink->StoreClick(Workspace.DeviceSession(), Kind, Workspace.Keys().ShiftDown,
                             Workspace.CurChordSeq());
    });
}
