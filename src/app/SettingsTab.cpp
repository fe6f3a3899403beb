/*
 * Builds the settings tab and keeps each control in step with TSettings in both directions. A user
 * change runs a handler, wrapped in Guarded or passed through OnClick with the dialogs, and the
 * handler writes the setting. TSettings::Changed then calls ShowSetting, which puts the stored
 * value back into the control, either with its signals blocked or relying on cbAutoChange finding
 * nothing to change, so the round trip stops after one pass. Workspace status changes refill the
 * last-file labels, and the device link's port list refills the port list. The ten boxes and the
 * restore controls must exist before the constructor's connect loops read their pointers.
 */
#include "SettingsTab.h"

#include "AppConstants.h"
#include "DeviceCommands.h"
#include "Dialogs.h"
#include "EditSerial.h"
#include "ErrorGuard.h"
#include "SessionFile.h"
#include "UpDown.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The four objects are held by reference, so they must outlive the tab. Every widget is created
// with this tab, or a group inside it, as parent.
TSettingsTab::TSettingsTab(TSettings &settings, TWorkspace &workspace, TDeviceCommands &commands,
                           IDialogs &dialogs, const QString &donationUrl, QWidget *parent)
    : QWidget(parent), Settings(settings), Workspace(workspace), Commands(commands),
      Dialogs(dialogs), DonationUrl(donationUrl) {
    setObjectName(QStringLiteral("tsSettings"));
    auto *layout = new QHBoxLayout(this);
    auto *boxes = new QVBoxLayout;
    // AddBox appends each box to Boxes in call order. Boxes holds exactly ten pairs and AddBox
    // does not check BoxCount, so an eleventh box needs the array in the header enlarged first.
    AddBox(this, TSetting::AutoSave, "cbSessionAutoSave",
           QStringLiteral("When fetching ZYRN session - Auto Save to file?"));
    AddBox(this, TSetting::StartLoadResource, "cbReloadFiles",
           QStringLiteral("Reload on startup the last Resource file used"));
    AddBox(this, TSetting::EditBoxSend, "cbClkShiftSend",
           QStringLiteral("Allow SHIFT+ Click Editbox to Send Element to ZYRN buffer"));
    AddBox(this, TSetting::ErrNote, "cbShowErrors",
           QStringLiteral("Notify if there are errors sending data to ZYRN"));
    // AddBox returns the new box, so its tooltip can be set in the same statement.
    AddBox(this, TSetting::BreakOnSendError, "cbBreakOnSendError",
           QStringLiteral("Break when a \"Send\" error occurs"))
        ->setToolTip(QStringLiteral(
            "This stops the Message dialog display\r\nafter one error. The rest are ignored."));
    AddBox(this, TSetting::SessionRangeCheck, "cbSessionErrorCheck",
           QStringLiteral("Allow Session range error checking"));
    AddBox(this, TSetting::Randomise, "cbRandom",
           QStringLiteral("Enable SHIFT + drag (paint) values, randomising values"));
    AddBox(this, TSetting::Extras, "cbExtras",
           QStringLiteral("View and enable extra Pattern or Rhythm editing controls,"));
    AddBox(this, TSetting::HideWarning, "cbHideWarning",
           QStringLiteral("Hide the Warning message"));
    AddBox(this, TSetting::HintsOff, "cbHintsOff", QStringLiteral("Turn off Hints"));
    // Boxes is filled only by the AddBox calls above, so the boxes appear in that order.
    for (const auto &[which, box] : Boxes)
        boxes->addWidget(box);
    // BuildRestoreBox creates the five restore controls and shows their stored values. It must run
    // before the connect loops further down, which read those pointers.
    boxes->addWidget(BuildRestoreBox());

    auto *wheel = new QHBoxLayout;
    wheel->addWidget(MakeLabel(this, "lMouseWheel", QStringLiteral("Mouse wheel divisor")));
    stMWval = MakeLabel(this, "stMWval", settings.MouseWheelText());
    udMouseWheel = Named(new TUpDown(this), "udMouseWheel");
    udMouseWheel->SetRange(MOUSE_WHEEL_MIN, MOUSE_WHEEL_MAX);
    // Each click moves the divisor by 10. Through SetAssociate the up-down shows its new position
    // in stMWval, and udMouseWheelClick saves that label's text.
    udMouseWheel->SetIncrement(10);
    udMouseWheel->SetAssociate(stMWval);
    udMouseWheel->SetPosition(settings.MouseWheelDivisor());
    wheel->addWidget(stMWval);
    wheel->addWidget(udMouseWheel);
    wheel->addStretch();
    boxes->addLayout(wheel);

    auto *dir = new QHBoxLayout;
    // The session folder label and its Browse button are built hidden. ShowSetting still updates
    // the label, and the button stays wired to bSelDirClick.
    lSessionDir = MakeLabel(this, "lSessionDir", settings.SessionDir());
    lSessionDir->setVisible(false);
    auto *browse = Named(new QPushButton(QStringLiteral("Browse"), this), "bSelDir");
    browse->setVisible(false);
    dir->addWidget(lSessionDir);
    dir->addWidget(browse);
    boxes->addLayout(dir);

    auto *donate = Named(new QToolButton(this), "sbDonate");
    donate->setText(QStringLiteral("Donate"));
    boxes->addWidget(donate, 0, Qt::AlignLeft);

    auto *fileInfo = new QVBoxLayout;
    // These are the names and first texts of the six file labels. Only the first has text: the
    // caption that ShowFileInformation keeps. The loop below indexes this table by FileInfoLabels'
    // size, so both must hold six entries.
    const std::pair<const char *, const char *> infoLabels[] = {
        {"lFile", "Last Loaded File:"}, {"lFileName", ""},   {"lFileType", ""}, {"lFileDate", ""},
        {"lFileZYRNSerial", ""},        {"lFileZYRNver", ""}};
    for (size_t i = 0; i < FileInfoLabels.size(); ++i) {
        auto *label = MakeLabel(this, infoLabels[i].first, QLatin1String(infoLabels[i].second));
        // All six labels stay hidden until ShowFileInformation has a file to show.
        label->setVisible(false);
        fileInfo->addWidget(label);
        FileInfoLabels[i] = label;
    }
    boxes->addLayout(fileInfo);
    boxes->addStretch();
    // Stretch factors 2 and 1 give the left column two thirds of any spare width and the port
    // column one third.
    layout->addLayout(boxes, 2);

    auto *port = new QVBoxLayout;
    port->addWidget(MakeLabel(this, "Label28", QStringLiteral("ZYRN Serial Device")));
    // The port label starts as PLEASE_SELECT and is replaced only when ShowSetting receives
    // ComPort.
    lSerialPort = MakeLabel(this, "lSerialPort", PLEASE_SELECT);
    port->addWidget(lSerialPort);
    lbListSerialPort = Named(new QListWidget(this), "lbListSerialPort");
    lbListSerialPort->setToolTip(QStringLiteral("Cick to select."));
    port->addWidget(lbListSerialPort);
    auto *list =
        Named(new QPushButton(QStringLiteral("List available ports"), this), "bListSerialPort");
    list->setToolTip(QStringLiteral("Usually \"/dev/cu.usbmodem111111"));
    port->addWidget(list);
    cbFindAnyPort =
        Named(new QCheckBox(QStringLiteral("Find the ZYRN on any port"), this), "cbFindAnyPort");
    cbFindAnyPort->setToolTip(
        QStringLiteral("While no ZYRN is connected, ask every serial port that appears whether "
                       "it is a ZYRN,\nnot only the chosen one. The first that answers becomes "
                       "the chosen port."));
    // Both port checkboxes start from the stored values. Their toggles below write the setting
    // directly, and ShowSetting writes it back with signals blocked.
    cbFindAnyPort->setChecked(settings.FindOnAnyPort());
    port->addWidget(cbFindAnyPort);
    cbBackupWhenChanged =
        Named(new QCheckBox(QStringLiteral("Back up the ZYRN when it has changed"), this),
              "cbBackupWhenChanged");
    cbBackupWhenChanged->setToolTip(
        QStringLiteral("Each time a ZYRN is connected, read its session in the background and "
                       "keep it in \"Backups\"\nof the data folder when it differs from its "
                       "last backup."));
    cbBackupWhenChanged->setChecked(settings.BackupWhenChanged());
    port->addWidget(cbBackupWhenChanged);
    layout->addLayout(port, 1);

    // Every box goes to cbAutoChange with its own pointer. The init-capture copies the pointer out
    // of the structured binding so the lambda holds it.
    for (const auto &[which, box] : Boxes)
        connect(box, &QCheckBox::toggled, this,
                [this, box = box] { Guarded(this->Dialogs, [&] { cbAutoChange(box); }); });
    connect(udMouseWheel, &TUpDown::Clicked, this,
            [this] { Guarded(this->Dialogs, [this] { udMouseWheelClick(); }); });
    OnClick(browse, dialogs, [this] { bSelDirClick(); });
    OnClick(donate, dialogs, [this] { sbDonateClick(); });
    // The list button only asks the device commands for a port list. The answer arrives later
    // through PortListRefreshed and ShowPorts.
    OnClick(list, dialogs, [&commands] { commands.bListSerialPortClick(); });
    connect(cbFindAnyPort, &QCheckBox::toggled, this,
            [this](bool on) { Guarded(this->Dialogs, [&] { Settings.SetFindOnAnyPort(on); }); });
    connect(cbBackupWhenChanged, &QCheckBox::toggled, this, [this](bool on) {
        Guarded(this->Dialogs, [&] { Settings.SetBackupWhenChanged(on); });
    });
    connect(lbListSerialPort, &QListWidget::itemClicked, this,
            [this] { Guarded(this->Dialogs, [this] { lbListSerialPortClick(); }); });
    // A change to any of the five restore controls rebuilds the whole restore setting from all
    // five in RestoreChange, so changing one never drops the others.
    for (QCheckBox *box : {cbSnapshotBeforeSend, cbSendChangedOnly, cbVerifyAfterSend})
        connect(box, &QCheckBox::toggled, this,
                [this] { Guarded(this->Dialogs, [this] { RestoreChange(); }); });
    for (QSpinBox *spin : {seSnapshotKeepCount, seSnapshotKeepMB})
        connect(spin, &QSpinBox::valueChanged, this,
                [this] { Guarded(this->Dialogs, [this] { RestoreChange(); }); });
    // Setting changes from anywhere, including the handlers above, come back through ShowSetting.
    connect(&settings, &TSettings::Changed, this, &TSettingsTab::ShowSetting);
    connect(&workspace, &TWorkspace::StatusChanged, this, &TSettingsTab::ShowFileInformation);
    connect(&commands.Link(), &TZyrnLink::PortListRefreshed, this, &TSettingsTab::ShowPorts);
    // Choosing a port is a device command.
    connect(&commands, &TDeviceCommands::BusyChanged, lbListSerialPort,
            [this](bool busy) { lbListSerialPort->setEnabled(!busy); });
}

// Creates a box with the given object name and ticks it from the stored setting before any signal
// is connected. It stores the pair at slot BoxCount, then advances the count.
QCheckBox *TSettingsTab::AddBox(QWidget *parent, TSetting which, const char *name,
                                const QString &caption) {
    auto *box = Named(new QCheckBox(caption, parent), name);
    box->setChecked(Settings.Box(which));
    Boxes[BoxCount++] = {which, box};
    return box;
}

// Builds the "Sending a whole session" group: three checkboxes, two spin boxes for the snapshot
// limits, and a button that opens the snapshot folder. The checkboxes are laid out as snapshot,
// send-changed-only, verify, which is not their creation order.
QWidget *TSettingsTab::BuildRestoreBox() {
    auto *group =
        Named(new QGroupBox(QStringLiteral("Sending a whole session"), this), "gbRestore");
    auto *layout = new QVBoxLayout(group);
    cbSnapshotBeforeSend =
        Named(new QCheckBox(QStringLiteral("Save a snapshot of the ZYRN's session before sending"),
                            group),
              "cbSnapshotBeforeSend");
    cbSnapshotBeforeSend->setToolTip(
        QStringLiteral("The session the ZYRN holds is saved in \"Snapshots\" in the data folder\r\n"
                       "before a whole-session send overwrites it."));
    cbVerifyAfterSend =
        Named(new QCheckBox(QStringLiteral("Verify the ZYRN's session after sending"), group),
              "cbVerifyAfterSend");
    cbVerifyAfterSend->setToolTip(
        QStringLiteral("The session is read back from the ZYRN and compared with what was sent."));
    cbSendChangedOnly =
        Named(new QCheckBox(QStringLiteral("Send only what differs"), group), "cbSendChangedOnly");
    cbSendChangedOnly->setToolTip(
        QStringLiteral("Only the elements that differ from the snapshot are sent and stored;\r\n"
                       "the others are in the ZYRN already. Needs the snapshot."));
    layout->addWidget(cbSnapshotBeforeSend);
    layout->addWidget(cbSendChangedOnly);
    layout->addWidget(cbVerifyAfterSend);
    auto *keep = new QHBoxLayout;
    keep->addWidget(MakeLabel(group, "lSnapshotKeep", QStringLiteral("Keep the newest")));
    seSnapshotKeepCount = Named(new QSpinBox(group), "seSnapshotKeepCount");
    // Both spin boxes take 0 to 100000. At 0, their minimum, Qt shows the special text "all" or
    // "any size" instead of the number.
    seSnapshotKeepCount->setRange(0, 100000);
    seSnapshotKeepCount->setSpecialValueText(QStringLiteral("all"));
    keep->addWidget(seSnapshotKeepCount);
    keep->addWidget(MakeLabel(group, "lSnapshotKeepMB", QStringLiteral("snapshots, within")));
    seSnapshotKeepMB = Named(new QSpinBox(group), "seSnapshotKeepMB");
    seSnapshotKeepMB->setRange(0, 100000);
    seSnapshotKeepMB->setSuffix(QStringLiteral(" MB"));
    seSnapshotKeepMB->setSpecialValueText(QStringLiteral("any size"));
    keep->addWidget(seSnapshotKeepMB);
    auto *open =
        Named(new QPushButton(QStringLiteral("Open snapshots folder"), group), "bOpenSnapshots");
    keep->addWidget(open);
    keep->addStretch();
    layout->addLayout(keep);
    OnClick(open, Dialogs, [this] { bOpenSnapshotsClick(); });
    // ShowRestore fills the controls from the stored restore setting. The connects for these
    // controls are made later in the constructor.
    ShowRestore();
    return group;
}

void TSettingsTab::ShowRestore() {
    // Shown all at once: a control that reported its change now would hand the others' old
    // values back to the setting.
    const TRestoreSettings &r = Settings.Restore();
    const QSignalBlocker b1(cbSnapshotBeforeSend), b2(cbVerifyAfterSend), b3(seSnapshotKeepCount),
        b4(seSnapshotKeepMB), b5(cbSendChangedOnly);
    cbSnapshotBeforeSend->setChecked(r.Snapshot);
    // Without the snapshot there is nothing to compare with: the whole session is sent. The
    // choice is kept for when the snapshot is back.
    cbSendChangedOnly->setChecked(r.ChangedOnly);
    cbSendChangedOnly->setEnabled(r.Snapshot);
    cbVerifyAfterSend->setChecked(r.Verify);
    seSnapshotKeepCount->setValue(r.Limits.KeepCount);
    // KeepBytes is shown in whole mebibytes, truncated: 5,500,000 bytes divided by 1,048,576 gives
    // 5. Values saved by RestoreChange are exact multiples, so they come back unchanged.
    seSnapshotKeepMB->setValue(static_cast<int>(r.Limits.KeepBytes / (1024 * 1024)));
}

void TSettingsTab::RestoreChange() {
    TRestoreSettings r;
    r.Snapshot = cbSnapshotBeforeSend->isChecked();
    r.Verify = cbVerifyAfterSend->isChecked();
    r.ChangedOnly = cbSendChangedOnly->isChecked();
    r.Limits.KeepCount = seSnapshotKeepCount->value();
    // The widening to qint64 comes before the multiply. At the maximum of 100000 MB the product is
    // 104,857,600,000 bytes, far past the int range.
    r.Limits.KeepBytes = qint64(seSnapshotKeepMB->value()) * 1024 * 1024;
    Settings.SetRestore(r);
}

// Opens the snapshot folder under the data folder through Dialogs.OpenUrl. mkpath creates the
// folder first, so it opens even before any snapshot has been saved. A failed open reports the
// path in a message.
void TSettingsTab::bOpenSnapshotsClick() {
    const QString folder = SnapshotFolderOf(Settings.DataFolder());
    QDir().mkpath(folder);
    if (!Dialogs.OpenUrl(QUrl::fromLocalFile(folder)))
        Dialogs.Message(QStringLiteral("Can not open the folder ") + folder);
}

// Puts the stored value of one setting into its control. Box settings are matched in the loop, the
// switch handles the other controls, and settings with no control on this tab fall to default.
void TSettingsTab::ShowSetting(TSetting setting) {
    for (const auto &[which, box] : Boxes)
        if (which == setting)
            box->setChecked(Settings.Box(setting)); // runs cbAutoChange, which finds it in step
    switch (setting) {
    case TSetting::ComPort:
        // An empty port shows PLEASE_SELECT again, the same text as at start.
        lSerialPort->setText(Settings.ComPort().isEmpty() ? PLEASE_SELECT : Settings.ComPort());
        break;
    case TSetting::SessionDir:
        lSessionDir->setText(Settings.SessionDir());
        break;
    case TSetting::Restore:
        ShowRestore();
        break;
    case TSetting::FindAnyPort: {
        // The blocker stops the toggled handler from writing the value straight back to the
        // setting it came from.
        const QSignalBlocker quiet(cbFindAnyPort);
        cbFindAnyPort->setChecked(Settings.FindOnAnyPort());
        break;
    }
    case TSetting::BackupWhenChanged: {
        const QSignalBlocker quiet(cbBackupWhenChanged);
        cbBackupWhenChanged->setChecked(Settings.BackupWhenChanged());
        break;
    }
    case TSetting::MouseWheelDivisor:
        stMWval->setText(Settings.MouseWheelText());
        udMouseWheel->SetPosition(Settings.MouseWheelDivisor(), false);
        break;
    default:
        break;
    }
}

// Writes a box's new state into the setting it stands for. For StartLoadResource, the workspace's
// current session file name is passed along with the flag.
void TSettingsTab::cbAutoChange(QCheckBox *changed) {
    for (const auto &[which, box] : Boxes) {
        // Skips boxes other than the one that changed, and skips it too when the setting already
        // matches. That second case is what ends the loop when ShowSetting ticks a box from the
        // setting.
        if (box != changed || Settings.Box(which) == changed->isChecked())
            continue;
        if (which == TSetting::StartLoadResource)
            Settings.SetReloadLastResource(changed->isChecked(), Workspace.SessionFileName());
        else
            Settings.SetBox(which, changed->isChecked());
    }
}

void TSettingsTab::udMouseWheelClick() {
    // The up-down has already moved by one step and shows its position; at either end the text
    // stays the same, and the file is written all the same.
    if (!Settings.SetMouseWheelText(stMWval->text()))
        Settings.CreateXMLConfig();
}

// Asks for a session folder, starting at the current one. A cancelled dialog gives an empty name;
// then, and when SetSessionDir returns false, CreateXMLConfig is called instead.
void TSettingsTab::bSelDirClick() {
    const QString dir = Dialogs.SelectFolder(Settings.SessionDir());
    if (dir.isEmpty() || !Settings.SetSessionDir(dir))
        Settings.CreateXMLConfig();
}

// Opens DonationUrl. When that fails, the message includes the URL. The thank-you is shown only
// after a successful open.
void TSettingsTab::sbDonateClick() {
    if (!Dialogs.OpenUrl(QUrl(DonationUrl))) {
        Dialogs.Message(QStringLiteral("Could not open the donation page:\n") + DonationUrl);
        return;
    }
    Dialogs.Message(QStringLiteral("Thank you.\nPlease wait for donation URL to load"));
}

// Opens the port dialog prefilled, and hands the port to the device commands only when the dialog
// is accepted.
void TSettingsTab::lbListSerialPortClick() {
    TEditSerial dialog(window());
    dialog.leSerialPort->clear();
    // With several selected items the last one wins. With none, the field falls back to the
    // current port label, which may be PLEASE_SELECT.
    for (const QListWidgetItem *item : lbListSerialPort->selectedItems())
        dialog.leSerialPort->setText(item->text());
    if (dialog.leSerialPort->text().isEmpty())
        dialog.leSerialPort->setText(lSerialPort->text());
    if (Dialogs.ExecModal(dialog) != QDialog::Accepted)
        return;
    // The port is saved once a ZYRN answers there.
    Commands.ChoosePort(dialog.leSerialPort->text());
}

// Replaces the list with the given ports. setCurrentRow(-1) leaves no row current, so picking a
// port takes a click, which fires itemClicked.
void TSettingsTab::ShowPorts(const QStringList &ports) {
    lbListSerialPort->clear();
    lbListSerialPort->addItems(ports);
    lbListSerialPort->setCurrentRow(-1);
}

// Shows the name, type, date, serial and version of the last loaded file under the caption.
void TSettingsTab::ShowFileInformation() {
    const std::optional<TSessionFileInfo> info = Workspace.LastLoadedFile();
    if (!info)
        return; // hidden until a file has been read
    // The first label keeps its own caption, so its current text is written back unchanged.
    const QString texts[] = {
        FileInfoLabels[0]->text(), info->Name, info->Type, info->Date, info->Serial, info->Version};
    // Once shown, the labels stay visible. A later call with no file returns early and leaves the
    // old texts.
    for (size_t i = 0; i < FileInfoLabels.size(); ++i) {
        FileInfoLabels[i]->setText(texts[i]);
        FileInfoLabels[i]->setVisible(true);
    }
}
