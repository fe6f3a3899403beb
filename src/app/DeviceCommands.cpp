#include "DeviceCommands.h"

#include "BackupOnConnect.h"
#include "CompareDialog.h"
#include "DevicePresence.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "FetchJob.h"
#include "FollowSettings.h"
#include "Identity.h"
#include "QtSerialTransport.h"
#include "RestoreJob.h"
#include "SessionFiles.h"
#include "Settings.h"
#include "StoreJob.h"
#include "Workspace.h"

#include <QProgressDialog>

// A restore cut off by the ZYRN's going away: how it was asked for, the session it sent, the
// ZYRN it sent to and where it stopped.
struct TDeviceCommands::TResume {
    TRestoreRequest Request;
    TSession Session;
    QString Serial;
    QString Where;
};

namespace {
// The status line of a device command that can not run for want of a connection.
const QString NOT_CONNECTED_INFO =
    QStringLiteral("%1 can not be sent: the ZYRN is not connected. Go to Setup and select the "
                   "ZYRN Port.");
} // namespace

TDeviceCommands::TDeviceCommands(QWidget &window, TWorkspace &workspace, TSettings &settings,
                                 TSessionFiles &files, IDialogs &dialogs,
                                 const TAppEnvironment &environment)
    : Window(window), Workspace(workspace), Settings(settings), Files(files), Dialogs(dialogs) {
    ZyrnLink = std::make_unique<TZyrnLink>(environment.MakeTransport
                                               ? environment.MakeTransport()
                                               : std::make_unique<TQtSerialTransport>());
    if (environment.ReplyTimeoutMs > 0)
        ZyrnLink->Settings().ReplyTimeoutMs = environment.ReplyTimeoutMs;
    KeepLinkSettings(settings, workspace, *ZyrnLink);
    TZyrnLink *link = ZyrnLink.get();
    Presence = std::make_unique<TDevicePresence>(*link);
    connect(Presence.get(), &TDevicePresence::StateChanged, this, [this] {
        emit DeviceStateChanged();
        emit SessionSendAllowedChanged(SessionSendAllowed());
    });
    connect(Presence.get(), &TDevicePresence::Found, this,
            [this](const QString &port) { Guarded(Dialogs, [&] { FoundByItself(port); }); });
    // Before the presence: a ZYRN it identifies is due for its backup.
    Backups = std::make_unique<TDeviceBackup>(*link, workspace, settings);
    connect(Backups.get(), &TDeviceBackup::FileWritten, this, &TDeviceCommands::FileWritten);
    connect(
        link, &TZyrnLink::ZyrnIdentified, this, [this] { StartDueBackup(); }, Qt::QueuedConnection);
    connect(&settings, &TSettings::Changed, this, [this](TSetting which) {
        if (which == TSetting::ComPort || which == TSetting::FindAnyPort)
            Presence->Reconsider();
    });
    if (environment.PortWatchMs > 0)
        Presence->Start(environment.PortWatchMs);
    connect(link, &TZyrnLink::StatusText, &workspace, &TWorkspace::WriteInfo);
    // The configuration file records the device last identified.
    connect(link, &TZyrnLink::IdentityChanged, &settings, &TSettings::SetDeviceIdentity);
    connect(link, &TZyrnLink::LookingForPort, this, [this](bool looking) {
        if (looking) {
            TitleBeforeLooking = this->Window.windowTitle();
            this->Window.setWindowTitle(QStringLiteral("Looking for the Serial Port..."));
        } else {
            this->Window.setWindowTitle(TitleBeforeLooking);
        }
    });
    // The link asks to end the program when no serial device is present at all. The window
    // stays: ending would throw away unsaved edits of the working session, and the librarian is
    // useful without the device. The link's message has told the user what is missing.
    connect(link, &TZyrnLink::QuitRequested, this, [] {});
    connect(link, &TZyrnLink::BusyChanged, this, [this](bool busy) {
        LinkBusy = busy;
        UpdateBusy();
    });
    connect(&files, &TSessionFiles::FileInformationRead, this, [this] {
        SessionRead = true;
        emit SessionSendAllowedChanged(SessionSendAllowed());
    });
    connect(&workspace, &TWorkspace::InfoWritten, this, [this](const QString &text) {
        if (Progress)
            Progress->setLabelText(ProgressText(text));
    });
}

TDeviceCommands::~TDeviceCommands() {
    delete Running;
}

void TDeviceCommands::UpdateBusy() {
    const bool busy = Busy();
    if (!busy && Backups->Due())
        QMetaObject::invokeMethod(
            this, [this] { StartDueBackup(); }, Qt::QueuedConnection);
    if (busy == BusyShown)
        return;
    BusyShown = busy;
    emit BusyChanged(busy);
    emit SessionSendAllowedChanged(SessionSendAllowed());
}

void TDeviceCommands::ShowNotes(const TLinkNotes &notes) {
    for (const QString &text : NoteTexts(notes, Settings.Box(TSetting::ErrNote)))
        Dialogs.Message(text);
}

QString TDeviceCommands::ProgressText(const QString &status) const {
    if (!Progress || Progress->maximum() <= 0)
        return status;
    return status +
           QStringLiteral("\n%1 of %2 done").arg(Progress->value()).arg(Progress->maximum());
}

void TDeviceCommands::Run(std::unique_ptr<TLinkJob> owned, const QString &title,
                          std::function<void()> after, bool heldStatus) {
    TLinkJob *job = owned.release();
    Running = job;
    // What the run says belongs to the working session as the run leaves it (a fetch's result
    // to the fetched session).
    if (heldStatus)
        Workspace.HoldStatus();
    if (!title.isEmpty()) {
        // Inside the window and modal to it: nothing else starts while the run goes on, and the
        // window keeps painting.
        auto *dialog = new QProgressDialog(&Window);
        dialog->setObjectName(QStringLiteral("dlgProgress"));
        dialog->setWindowTitle(title);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(0);
        dialog->setRange(0, 0);
        dialog->setMinimumWidth(420);
        dialog->setLabelText(title);
        Progress = dialog;
        connect(dialog, &QProgressDialog::canceled, job, &TLinkJob::Cancel);
        connect(job, &TLinkJob::Progress, dialog,
                [this, dialog, job](const QString &, int done, int total) {
                    dialog->setRange(0, total);
                    dialog->setValue(done);
                    dialog->setLabelText(ProgressText(Workspace.Info()));
                    // Cancel, Escape or closing the dialog: the run stops after this element.
                    if (dialog->wasCanceled())
                        job->Cancel();
                });
        // A new step of a restore counts its own elements.
        if (auto *restore = qobject_cast<TRestoreJob *>(job))
            connect(restore, &TRestoreJob::Phase, dialog, [dialog](const QString &step) {
                dialog->setRange(0, 0);
                dialog->setValue(0);
                dialog->setLabelText(step);
            });
        dialog->show();
    }
    connect(job, &TLinkJob::Finished, this, [this, job, heldStatus, After = std::move(after)] {
        if (Progress) {
            QProgressDialog *dialog = Progress;
            Progress = nullptr;
            dialog->hide();
            dialog->deleteLater();
        }
        Running = nullptr;
        job->deleteLater();
        ++Concluding;
        if (After)
            Guarded(Dialogs, After);
        --Concluding;
        if (heldStatus)
            Workspace.ReleaseStatus();
        UpdateBusy();
    });
    UpdateBusy();
    job->Start();
}

void TDeviceCommands::StartDueBackup() {
    // Not while a run goes on or what follows one does (it may start another or ask whether to
    // go on with a send): the backup comes once the link is free for it.
    if (Busy() || Concluding > 0 || !Backups->Due())
        return;
    std::unique_ptr<TFetchJob> job = Backups->Begin();
    if (!job)
        return;
    TFetchJob *read = job.get();
    BackupRun = read;
    Run(
        std::move(job), QString(),
        [this, read] {
            BackupRun = nullptr;
            Backups->End(*read);
        },
        false);
}

void TDeviceCommands::CancelBackup() {
    if (BackupRun)
        BackupRun->Cancel();
}

QString TDeviceCommands::DeviceAbsence() const {
    return Presence->Absence();
}

void TDeviceCommands::WithZyrn(std::function<void()> then) {
    if (ZyrnLink->Connected())
        return then();
    // Identified, so that what follows knows which ZYRN it is (a snapshot's name).
    Identify(
        true,
        [this, then = std::move(then)](const TIdentifyResult &result) {
            if (result.Found())
                return then();
            // The reason was told; without one, the general advice.
            if (NoteTexts(result.Notes).isEmpty())
                Dialogs.Message(QStringLiteral(
                    "Error Serial port not connected.\nGo to Setup and select the ZYRN Port."));
        },
        true);
}

void TDeviceCommands::FoundByItself(const QString &port) {
    StartupConnect = false;
    // Kept as the chosen port, with what the ZYRN said of itself.
    if (!Settings.SetComPort(port))
        Settings.CreateXMLConfig();
}

void TDeviceCommands::Identify(bool announce, std::function<void(const TIdentifyResult &)> after,
                               bool oneMessage) {
    if (Busy())
        return;
    // A connection found while the configuration is read does not rewrite it.
    const bool reading = Settings.ReadingConfig();
    auto job = std::make_unique<TIdentifyJob>(*ZyrnLink, announce);
    TIdentifyJob *identify = job.get();
    const QString port = ZyrnLink->Settings().ComPort;
    Run(std::move(job), QString(),
        [this, identify, reading, port, oneMessage, After = std::move(after)] {
            const TIdentifyResult &result = identify->Result();
            if (result.Busy)
                return;
            Presence->Tried(port, result);
            const QStringList texts = NoteTexts(result.Notes, Settings.Box(TSetting::ErrNote));
            if (oneMessage && !texts.isEmpty())
                Dialogs.Message(texts.join(QStringLiteral("\n\n")));
            else
                ShowNotes(result.Notes);
            // A port is saved as the chosen one once a ZYRN has answered there.
            if (result.Found() && !reading && !Settings.SetComPort(ZyrnLink->Settings().ComPort))
                Settings.CreateXMLConfig();
            if (After)
                After(result);
            if (result.Found())
                OfferResume();
        });
}

void TDeviceCommands::TryNewComPort() {
    Identify(!StartupConnect, [this](const TIdentifyResult &result) {
        if (result.Found())
            StartupConnect = false;
    });
}

void TDeviceCommands::ChoosePort(const QString &port) {
    if (Busy())
        return;
    ZyrnLink->Settings().ComPort = port;
    Identify(true, [this, port](const TIdentifyResult &result) {
        if (result.Found())
            return;
        // Not a ZYRN's port (or none that opens): the saved choice stays. A device that went
        // away while it was asked is told as such (the status line says so already).
        ZyrnLink->Settings().ComPort = Settings.ComPort();
        if (result.Check.Lost)
            return;
        Workspace.WriteInfo(
            QStringLiteral("No ZYRN on %1: the chosen port stays %2")
                .arg(port.isEmpty() ? QStringLiteral("\"\"") : port,
                     Settings.ComPort().isEmpty() ? QStringLiteral("unset") : Settings.ComPort()));
    });
}

void TDeviceCommands::bListSerialPortClick() {
    ZyrnLink->RefreshPortList();
}

void TDeviceCommands::bFetchSessionClick() {
    if (Busy())
        return;
    WithZyrn([this] {
        auto job = std::make_unique<TFetchJob>(*ZyrnLink, Workspace.DeviceSession());
        TFetchJob *fetch = job.get();
        Run(std::move(job), QStringLiteral("Fetching the ZYRN session"),
            [this, fetch] { FetchDone(*fetch); });
    });
}

void TDeviceCommands::FetchDone(const TFetchJob &fetch) {
    const TFetchResult &result = fetch.Result();
    ShowNotes(result.Notes);
    if (result.Status == TRunStatus::Busy ||
        (result.ReceivedCount() == 0 && result.Status != TRunStatus::Unreadable))
        return; // nothing of the working session changed
    // The fetch, and the save that may follow, are one step of the working session's history.
    TEditStep step(Workspace, QStringLiteral("Fetch session"));
    TSession &session = Workspace.DeviceSession();
    TakeLineTexts(fetch.Session(), session);
    // Until it is saved, the working session is not what its file holds.
    Workspace.SetFetchedUnsaved(true);
    session.BuildNames();
    Guarded(Dialogs, [&session] { session.BuildSessionValues(false); });
    if (result.Complete()) {
        if (Settings.Box(TSetting::AutoSave)) {
            Files.ZYRNFileLoaded(QStringLiteral(" Auto saving ZYRN Session. "));
            Files.bSaveZYRNSessionClick();
        } else {
            Files.ZYRNFileLoaded(
                QStringLiteral(" ZYRN Session fetched, but file not saved. Auto Save is OFF. "));
        }
    } else if (result.Status != TRunStatus::Cancelled) {
        // What came whole is shown; a fetch cut short is no backup and is not saved, nor offered
        // for saving. One the user stopped is no backup either.
        Workspace.ShowSessionFileText(
            QStringLiteral(" ZYRN Session not fetched whole, file not saved. "));
    }
    Workspace.ContentReplaced(TSessionRole::Device, TContentChange::Fetched);
}

void TDeviceCommands::bSendZYRNSessionClick() {
    if (Busy())
        return;
    if (!ZyrnLink->Connected()) {
        Workspace.WriteInfo(NOT_CONNECTED_INFO.arg(QStringLiteral("The session")));
        return;
    }
    const TRestoreSettings restore = Settings.Restore();
    TRestoreRequest request;
    request.Snapshot = restore.Snapshot;
    request.Verify = restore.Verify;
    request.ChangedOnly = restore.SendsChangedOnly();
    request.Limits = restore.Limits;
    request.SnapshotFolder = SnapshotFolderOf(Settings.DataFolder());
    request.ShiftDown = Workspace.Keys().ShiftDown;
    request.CurPreset = Workspace.CurPreset();
    Workspace.ShowSessionFileText(
        QStringLiteral(" Please wait while ZYRN data is sent and saved."));
    Resume.reset(); // a new send: the one cut off before is not offered any more
    StartRestore(request, Workspace.DeviceSession());
}

void TDeviceCommands::StartRestore(const TRestoreRequest &request, TSession &session) {
    RestoreSerial = ZyrnLink->DeviceSerial();
    auto job = std::make_unique<TRestoreJob>(*ZyrnLink, session, request);
    TRestoreJob *restore = job.get();
    Run(std::move(job), QStringLiteral("Sending the session to the ZYRN"),
        [this, restore, request, &session] { RestoreDone(*restore, request, session); });
}

void TDeviceCommands::KeepForResume(const TRestoreResult &result, const TRestoreRequest &request,
                                    const TSession &session) {
    auto resume = std::make_unique<TResume>();
    resume->Request = request;
    if (!request.BufferOnly) {
        // What still differs is found by comparing with a snapshot of what the ZYRN holds now.
        resume->Request.Snapshot = true;
        resume->Request.ChangedOnly = true;
    }
    resume->Session = session;
    resume->Serial = RestoreSerial;
    resume->Where = !result.Sent ? QStringLiteral("before anything was sent")
                    : result.Send.Status == TRunStatus::NotConnected
                        ? QStringLiteral("at %1").arg(result.Send.Lost)
                        : QStringLiteral("during the verification");
    Resume = std::move(resume);
}

void TDeviceCommands::OfferResume() {
    if (!Resume || Busy())
        return;
    // Only the ZYRN the send was cut off from (as far as the serial numbers tell).
    const QString serial = ZyrnLink->DeviceSerial();
    if (!Resume->Serial.isEmpty() && !serial.isEmpty() && serial != Resume->Serial)
        return;
    std::unique_ptr<TResume> resume = std::move(Resume);
    const bool buffer = resume->Request.BufferOnly;
    if (!Dialogs.Question(
            QStringLiteral("Go on sending?"),
            QStringLiteral("The connection to the ZYRN was lost while the session was sent (%1)."
                           "\nThe ZYRN is back.\n\n")
                    .arg(resume->Where) +
                (buffer ? QStringLiteral("Send the session to its buffer again?")
                        : QStringLiteral("Go on: send and store what still differs from the "
                                         "ZYRN's session?"))))
        return;
    Resuming = std::make_unique<TSession>(std::move(resume->Session));
    Workspace.ShowSessionFileText(
        QStringLiteral(" Please wait while ZYRN data is sent and saved."));
    StartRestore(resume->Request, *Resuming);
}

void TDeviceCommands::RestoreDone(const TRestoreJob &restore, const TRestoreRequest &request,
                                  TSession &session) {
    const TRestoreResult &result = restore.Result();
    if (result.Busy)
        return;
    if (result.Snapshot && result.Snapshot->Saved)
        emit FileWritten(result.Snapshot->File);
    ShowNotes(result.Notes);
    if (result.DeviceLost)
        KeepForResume(result, request, session);
    if (!result.Sent) {
        if (result.SnapshotFailed() && !result.DeviceLost &&
            Dialogs.Question(
                QStringLiteral("Snapshot failed"),
                result.Snapshot->Reason +
                    QStringLiteral("\n\nNothing has been sent: the snapshot keeps what the ZYRN "
                                   "holds before a send overwrites it.\nSend the session anyway, "
                                   "without a snapshot?"))) {
            TRestoreRequest without = request;
            without.Snapshot = false;
            without.ChangedOnly = false; // nothing to compare with: every element
            return StartRestore(without, session);
        }
        if (result.Cancelled) {
            Workspace.ShowSessionFileText(QStringLiteral(" ZYRN Session not sent. "));
            return; // the status line says it was stopped
        }
        if (!result.DeviceLost)
            Workspace.WriteInfo(QStringLiteral("Nothing sent: there is no snapshot"));
        Workspace.ShowSessionFileText(QStringLiteral(" ZYRN Session not sent. "));
        return;
    }
    const TStoreResult &sent = result.Send;
    const bool ranToItsEnd = sent.Status == TRunStatus::Done || sent.Status == TRunStatus::Broken;
    if (sent.Ok()) {
        Workspace.ShowSessionFileText(
            QStringLiteral(" ZYRN Session sent to and saved in the ZYRN "));
    } else if (ranToItsEnd) {
        Workspace.ShowSessionFileText(QStringLiteral(" ZYRN Session not stored whole in the "
                                                     "ZYRN: see the status line. "));
        // The verification's count must not hide what the run could not store.
        if (result.Verify)
            Workspace.WriteInfo(result.SendStatus + QStringLiteral(". ") + Workspace.Info());
    } else {
        Workspace.ShowSessionFileText(
            QStringLiteral(" ZYRN Session send stopped before its end. "));
    }
    if (result.Verify && !result.Verify->Ok()) {
        QStringList lines;
        if (!result.Verify->Reason.isEmpty())
            lines << QStringLiteral("The ZYRN's session could not be read back whole: %1.")
                         .arg(result.Verify->Reason);
        lines << result.Verify->Details();
        ShowComparison(QStringLiteral("Verification after sending"),
                       result.Verify->Summary() +
                           QStringLiteral(": the ZYRN does not hold everything as sent."),
                       lines);
    }
}

void TDeviceCommands::ShowComparison(const QString &title, const QString &summary,
                                     const QStringList &lines) {
    TfCompare dialog(title, summary, lines, &Window);
    Dialogs.ExecModal(dialog);
}

void TDeviceCommands::bCompareZYRNClick() {
    if (Busy())
        return;
    WithZyrn([this] { CompareWithZyrn(); });
}

void TDeviceCommands::CompareWithZyrn() {
    TFetchOptions options;
    options.ReadBack = true;
    options.StatusPrefix = QStringLiteral("Compare: ");
    auto job = std::make_unique<TFetchJob>(*ZyrnLink, TSession(), options);
    TFetchJob *read = job.get();
    Run(std::move(job), QStringLiteral("Comparing with the ZYRN"), [this, read] {
        ShowNotes(read->Result().Notes);
        const TReadBack &back = read->ReadBack();
        if (back.Status == TRunStatus::Cancelled || back.Status == TRunStatus::Busy)
            return;
        if (!back.Whole()) {
            Workspace.WriteInfo(QStringLiteral("Compare: the ZYRN's session could not be read"));
            Dialogs.Message(
                QStringLiteral("The ZYRN's session could not be read: %1.").arg(back.Reason));
            return;
        }
        // The device keeps no names: only the values count.
        const TSessionComparison comparison =
            CompareSessions(Workspace.DeviceSession(), read->Session(), false);
        Workspace.WriteInfo(CompareInfo(comparison, QStringLiteral("the ZYRN")));
        TCompareTexts texts;
        texts.Note = QStringLiteral(" (the working session against the ZYRN; names not "
                                    "compared: the ZYRN keeps none)");
        texts.Labels = {QStringLiteral("session"), QStringLiteral("ZYRN")};
        texts.AllEqual = QStringLiteral("Every element of the working session is in the ZYRN "
                                        "as it is here.");
        ShowSessionComparison(
            Window, EditorContext(), QStringLiteral("Compare with ZYRN"), texts,
            WorkingSide(Workspace),
            {read->Session(), QStringLiteral("the ZYRN"), TVersionOrigin::Device});
    });
}

void TDeviceCommands::bCompareFileClick() {
    CompareWithFile(Window, EditorContext(), Files.SessionDirectory());
}

TEditorContext TDeviceCommands::EditorContext() const {
    return {Workspace, Settings, *ZyrnLink, Dialogs};
}

void TDeviceCommands::bStorePresetsClick() {
    if (Busy())
        return;
    if (!ZyrnLink->Connected()) {
        Workspace.WriteInfo(NOT_CONNECTED_INFO.arg(QStringLiteral("The presets")));
        return;
    }
    std::unique_ptr<TStoreJob> job = TStoreJob::StorePresets(
        *ZyrnLink, Workspace.DeviceSession(), Workspace.Keys().ShiftDown, Workspace.CurPreset());
    TStoreJob *store = job.get();
    Run(std::move(job), QStringLiteral("Storing the presets"),
        [this, store] { ShowNotes(store->Result().Notes); });
}

void TDeviceCommands::bStoreClick(TElementKind kind) {
    if (Busy())
        return;
    if (!ZyrnLink->Connected()) {
        Workspace.WriteInfo(NOT_CONNECTED_INFO.arg(QStringLiteral("The ") +
                                                   KindName(kind).toLower() + QLatin1Char('s')));
        Dialogs.Message(QStringLiteral("Error: The serial port is not connected."));
        return;
    }
    std::unique_ptr<TStoreJob> job =
        TStoreJob::StoreMD(*ZyrnLink, Workspace.DeviceSession(), kind, !Workspace.Keys().ShiftDown,
                           Workspace.CurChordSeq());
    TStoreJob *store = job.get();
    Run(std::move(job), QStringLiteral("Storing in the ZYRN"),
        [this, store] { ShowNotes(store->Result().Notes); });
}

void FollowDevice(QWidget &control, TDeviceCommands &commands, std::function<bool()> usable) {
    const QString hint = control.toolTip();
    const auto follow = [&control, &commands, hint, usable = std::move(usable)] {
        const bool ready = commands.DeviceReady();
        control.setEnabled(ready && !commands.Busy() && (!usable || usable()));
        const QString why = ready ? QString() : commands.DeviceAbsence();
        control.setToolTip(why.isEmpty()    ? hint
                           : hint.isEmpty() ? why
                                            : hint + QStringLiteral("\n\n") + why);
    };
    QObject::connect(&commands, &TDeviceCommands::BusyChanged, &control, follow);
    QObject::connect(&commands, &TDeviceCommands::DeviceStateChanged, &control, follow);
    QObject::connect(&commands, &TDeviceCommands::SessionSendAllowedChanged, &control, follow);
    follow();
}
