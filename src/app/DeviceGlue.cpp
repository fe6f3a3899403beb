#include "MainWindow.h"

#include "Dialogs.h"
#include "EditSerial.h"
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

void TfMain::SyncLinkSettings() {
    TLinkSettings &s = Link->Settings();
    s.ComPort = ComPort;
    s.PortCaption = lSerialPort->text();
    s.ShowErrors = cbShowErrors->isChecked();
    s.BreakOnSendError = cbBreakOnSendError->isChecked();
    s.SleepTimeGet = SleepTimeGet;
    s.SleepTimeSend = SleepTimeSend;
    s.DataFolder = DataFolder;
}

void TfMain::ConnectDeviceCommands() {
    const auto bind = [this](QAbstractButton *button, std::function<void()> handler) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler = std::move(handler)] { Guard(handler); });
    };
    bind(Control<QAbstractButton>(QStringLiteral("bFetchSession")),
         [this] { bFetchSessionClick(); });
    for (const char *send : {"bSendZYRNSession", "bEditSendZYRN"})
        bind(Control<QAbstractButton>(QLatin1String(send)), [this] { bSendZYRNSessionClick(); });
    bind(StoreButtons[0], [this] { bStorePresetsClick(); });
    bind(StoreButtons[1], [this] { bStoreClick(TElementKind::Pattern); });
    bind(StoreButtons[2], [this] { bStoreClick(TElementKind::Rhythm); });
    bind(StoreButtons[3], [this] { bStoreClick(TElementKind::ChordSeq); });
    connect(lbListSerialPort, &QListWidget::itemClicked, this,
            [this] { Guard([&] { lbListSerialPortClick(); }); });
}

void TfMain::MirrorTrafficLog() {
    TTrafficLog &log = Link->TrafficLog();
    connect(&log, &TTrafficLog::Appended, mComIn, [this](const QStringList &lines) {
        mComIn->appendPlainText(lines.join(QLatin1Char('\n')));
    });
    connect(&log, &TTrafficLog::Trimmed, mComIn, [this](int count) {
        QTextCursor cursor(mComIn->document()->firstBlock());
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, count);
        cursor.removeSelectedText();
    });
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
    dialog.leSerialPort->clear();
    for (const QListWidgetItem *item : lbListSerialPort->selectedItems())
        dialog.leSerialPort->setText(item->text());
    if (dialog.leSerialPort->text().isEmpty())
        dialog.leSerialPort->setText(lSerialPort->text());
    if (Dialogs.ExecModal(dialog) != QDialog::Accepted)
        return;
    ComPort = dialog.leSerialPort->text();
    lSerialPort->setText(ComPort);
    cbAutoChange(lbListSerialPort);
    TryNewComPort();
}

void TfMain::RunWithProgress(const QString &Title, const std::function<void()> &Run) {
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
    struct Clear {
        QProgressDialog *&Dialog;
        ~Clear() { Dialog = nullptr; }
    } clear{ProgressDialog};
    if (Connected())
        dialog->show();
    Run();
}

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
    FillEditSession();
    InitEditPages();
}

void TfMain::bSendZYRNSessionClick() {
    SyncLinkSettings();
    if (!Connected())
        return;
    RunWithProgress(QStringLiteral("Sending the session to the ZYRN"),
                    [&] { Link->SendSession(*DeviceSession, Keys.ShiftDown, CurPreset); });
}

void TfMain::bStorePresetsClick() {
    SyncLinkSettings();
    RunWithProgress(QStringLiteral("Storing the presets"),
                    [&] { Link->StorePresets(*DeviceSession, Keys.ShiftDown, CurPreset); });
}

void TfMain::bStoreClick(TElementKind Kind) {
    SyncLinkSettings();
    RunWithProgress(QStringLiteral("Storing in the ZYRN"),
                    [&] { Link->StoreClick(*DeviceSession, Kind, Keys.ShiftDown, CurChordSeq); });
}
