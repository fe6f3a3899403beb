/*
 * Connects the main window to the device link (TZyrnLink) and its settings, signals, buttons and
 * traffic log. Before each device command, SyncLinkSettings copies the window's settings into the
 * link. Status, identity, port-list and port-search news from the link update labels, the port
 * list and the window title. The fetch, send and store commands each run inside RunWithProgress.
 * That method publishes a modal progress dialog through ProgressDialog only while the run lasts,
 * so ShowProgress can update it and report a cancel.
 */
#include "MainWindow.h"

#include "Dialogs.h"
#include "EditSerial.h"
#include "TextFit.h"
#include "WindowDeviceHost.h"
#include "ZyrnLink.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

bool TfMain::Connected() const {
    return Link->Connected();
}

// Writes through a reference into the link's own settings, so the link reads the port, the error
// boxes, the sleep times and the file names as they are now.
void TfMain::SyncLinkSettings() {
    TLinkSettings &s = Link->Settings();
    s.ComPort = ComPort;
    s.ShowErrors = cbShowErrors->isChecked();
    s.BreakOnSendError = cbBreakOnSendError->isChecked();
    s.SleepTimeGet = SleepTimeGet;
    s.SleepTimeSend = SleepTimeSend;
    s.DataFolder = DataFolder;
    s.SessionFileName = SessionFileName;
}

void TfMain::FollowLink() {
    connect(Link.get(), &TZyrnLink::StatusText, this,
            [this](const QString &text) { WriteInfo(text); });
    connect(Link.get(), &TZyrnLink::IdentityChanged, this,
            [this](const QString &version, const QString &serial) {
                Control<QLabel>(QStringLiteral("lZYRNver"))->setText(version);
                Control<QLabel>(QStringLiteral("lZYRNSerial"))->setText(serial);
            });
    connect(Link.get(), &TZyrnLink::PortListRefreshed, this, [this](const QStringList &ports) {
        lbListSerialPort->clear();
        lbListSerialPort->addItems(ports);
        lbListSerialPort->setCurrentRow(-1);
    });
    connect(Link.get(), &TZyrnLink::LookingForPort, this, [this](bool looking) {
        if (looking) {
            // Keeps the current title so that the end of the search can put it back.
            TitleBeforeLooking = windowTitle();
            setWindowTitle(QStringLiteral("Looking for the Serial Port..."));
        } else {
            setWindowTitle(TitleBeforeLooking);
        }
    });
    // A connection found while the configuration is read does not rewrite it.
    connect(Link.get(), &TZyrnLink::DeviceFound, this, [this] {
        if (!ReadingConfig)
            CreateXMLConfig();
    });
    // The link asks to end the program when no serial device is present at all. The window
    // stays: ending would throw away unsaved edits of the working session, and the librarian is
    // useful without the device. The link's message has told the user what is missing.
    connect(Link.get(), &TZyrnLink::QuitRequested, this, [] {});
}

void TfMain::ShowSessionLabels(const QString &Text) {
    // The same session text goes to all three labels, each cut to fit that label's width by
    // SetLabelLength.
    for (const char *name : {"lEditZYRNFileName", "lShareZYRNFileName", "lBackupZYRNFileName"}) {
        auto *label = Control<QLabel>(QLatin1String(name));
        SetLabelLength(label, Text, label->width());
    }
}

void TfMain::ConnectDeviceCommands() {
    // Routes every bound click through Guard, so each command handler below runs wrapped by it.
    const auto bind = [this](QAbstractButton *button, std::function<void()> handler) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler = std::move(handler)] { Guard(handler); });
    };
    bind(Control<QAbstractButton>(QStringLiteral("bFetchSession")),
         [this] { bFetchSessionClick(); });
    // Both buttons start the same session send.
    for (const char *send : {"bSendZYRNSession", "bEditSendZYRN"})
        bind(Control<QAbstractButton>(QLatin1String(send)), [this] { bSendZYRNSessionClick(); });
    // StoreButtons is indexed in kind order: 0 stores presets, and 1 to 3 store pattern, rhythm
    // and chord sequence.
    bind(StoreButtons[0], [this] { bStorePresetsClick(); });
    bind(StoreButtons[1], [this] { bStoreClick(TElementKind::Pattern); });
    bind(StoreButtons[2], [this] { bStoreClick(TElementKind::Rhythm); });
    bind(StoreButtons[3], [this] { bStoreClick(TElementKind::ChordSeq); });
    connect(lbListSerialPort, &QListWidget::itemClicked, this,
            [this] { Guard([&] { lbListSerialPortClick(); }); });
}

void TfMain::MirrorTrafficLog() {
    TTrafficLog &log = Link->TrafficLog();
    // mComIn is the context object, so the connection ends when that widget is destroyed. The
    // joined lines are appended as new blocks after the last one.
    connect(&log, &TTrafficLog::Appended, mComIn, [this](const QStringList &lines) {
        mComIn->appendPlainText(lines.join(QLatin1Char('\n')));
    });
    // Removes the oldest count lines. For count 3, the selection runs from the start of block 0 to
    // the start of block 3, so the first three lines go, newline included.
    connect(&log, &TTrafficLog::Trimmed, mComIn, [this](int count) {
        QTextCursor cursor(mComIn->document()->firstBlock());
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, count);
        cursor.removeSelectedText();
    });
    // Rebuilds the whole view from the log's lines. The log is captured by reference, so it must
    // outlive mComIn's connection.
    connect(&log, &TTrafficLog::Reset, mComIn,
            [this, &log] { mComIn->setPlainText(log.Lines().join(QLatin1Char('\n'))); });
}

void TfMain::bListSerialPortClick() {
    Link->RefreshPortList();
}

void TfMain::TryNewComPort() {
    SyncLinkSettings();
    Link->TryNewComPort();
}

void TfMain::lbListSerialPortClick() {
    TEditSerial dialog(this);
    // Several selected items leave the last one's text. With no selection, the port label's
    // current text is used.
    dialog.leSerialPort->clear();
    for (const QListWidgetItem *item : lbListSerialPort->selectedItems())
        dialog.leSerialPort->setText(item->text());
    if (dialog.leSerialPort->text().isEmpty())
        dialog.leSerialPort->setText(lSerialPort->text());
    // A cancelled dialog leaves ComPort and the link untouched.
    if (Dialogs.ExecModal(dialog) != QDialog::Accepted)
        return;
    ComPort = dialog.leSerialPort->text();
    lSerialPort->setText(ComPort);
    cbAutoChange(lbListSerialPort);
    TryNewComPort();
}

void TfMain::RunWithProgress(const QString &Title, const std::function<void()> &Run) {
    // The dialog lives only for this call. Range 0..0 shows a busy indicator until ShowProgress
    // sets a real range.
    auto dialog = std::make_unique<QProgressDialog>(this);
    dialog->setObjectName(QStringLiteral("dlgProgress"));
    dialog->setWindowTitle(Title);
    dialog->setWindowModality(Qt::WindowModal); // no other command while the run goes on
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->setRange(0, 0);
    dialog->setMinimumWidth(420);
    dialog->setLabelText(Title);
    ProgressDialog = dialog.get();
    // Clear is declared after the dialog, so it is destroyed first: ProgressDialog is null again
    // before the dialog is deleted, even when Run throws.
    struct Clear {
        QProgressDialog *&Dialog;
        ~Clear() { Dialog = nullptr; }
    } clear{ProgressDialog};
    // Without a connection the dialog is not shown at first, but ShowProgress still shows it on
    // its first report.
    if (Connected())
        dialog->show();
    Run();
}

// Outside RunWithProgress it reports true and does nothing. Inside, it returns false once Cancel
// was pressed. For example, Done 3 and Total 10 fill the bar to 30%.
bool TfMain::ShowProgress(const QString &Element, int Done, int Total) {
    if (!ProgressDialog)
        return true;
    if (!ProgressDialog->isVisible())
        ProgressDialog->show();
    ProgressDialog->setRange(0, Total);
    ProgressDialog->setValue(Done);
    Q_UNUSED(Element) // the status line already names the element in flight
    ProgressDialog->setLabelText(ProgressText(stInfo->text()));
    return !ProgressDialog->wasCanceled();
}

void TfMain::bFetchSessionClick() {
    SyncLinkSettings();
    TFetchResult result;
    RunWithProgress(QStringLiteral("Fetching the ZYRN session"),
                    [&] { result = Link->FetchSession(*DeviceSession); });
    // Without a connection, or while the link is busy, the edit pages stay as they are.
    if (result.Status == TRunStatus::NotConnected || result.Status == TRunStatus::Busy)
        return;
    // A fetch the user stopped is no backup: it is shown but not saved.
    if (result.Status != TRunStatus::Cancelled) {
        if (cbSessionAutoSave->isChecked()) {
            ZYRNFileLoaded(QStringLiteral(" Auto saving ZYRN Session. "));
            bSaveZYRNSessionClick();
        } else {
            ZYRNFileLoaded(
                QStringLiteral(" ZYRN Session fetched, but file not saved. Auto Save is OFF. "));
        }
    }
    // Runs for every other status, cancelled included, so the pages show whatever the fetch put
    // into DeviceSession.
    FillEditSession();
    InitEditPages();
}

void TfMain::bSendZYRNSessionClick() {
    SyncLinkSettings();
    // SyncLinkSettings comes first, so the settings are current even when the send is skipped.
    if (!Connected())
        return;
    ShowSessionLabels(QStringLiteral(" Please wait while ZYRN data is sent and saved."));
    TStoreResult result;
    RunWithProgress(QStringLiteral("Sending the session to the ZYRN"),
                    [&] { result = Link->SendSession(*DeviceSession, Keys.ShiftDown, CurPreset); });
    // A Broken run is reported like a complete one. Any other status says the send stopped early.
    if (result.Status == TRunStatus::Done || result.Status == TRunStatus::Broken)
        ShowSessionLabels(QStringLiteral(" ZYRN Session sent to and saved in the ZYRN "));
    else
        ShowSessionLabels(QStringLiteral(" ZYRN Session send stopped before its end. "));
}

void TfMain::bStorePresetsClick() {
    SyncLinkSettings();
    // The result is not inspected here: whatever the store reports reaches the window through the
    // link's signals.
    RunWithProgress(QStringLiteral("Storing the presets"),
                    [&] { Link->StorePresets(*DeviceSession, Keys.ShiftDown, CurPreset); });
}

void TfMain::bStoreClick(TElementKind Kind) {
    SyncLinkSettings();
    RunWithProgress(QStringLiteral("Storing in the ZYRN"),
                    [&] { Link->StoreClick(*DeviceSession, Kind, Keys.ShiftDown, CurChordSeq); });
}
