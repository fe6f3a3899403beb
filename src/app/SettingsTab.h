#pragma once

#include "Settings.h"

#include <QWidget>
#include <array>
#include <utility>

class IDialogs;
class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;
class TDeviceCommands;
class TUpDown;
class TWorkspace;

// The "   Settings   " tab of the Setup page: the setting boxes, the mouse-wheel divisor, the
// session directory, the donation link, the information of the last file read and the serial
// port choice. The boxes are the live copy of the settings the user sees: a change of a box
// changes the setting (which rewrites the file), a change of a setting ticks its box.
class TSettingsTab : public QWidget {
    Q_OBJECT
public:
    TSettingsTab(TSettings &settings, TWorkspace &workspace, TDeviceCommands &commands,
                 IDialogs &dialogs, const QString &donationUrl, QWidget *parent);

    // The handler of every box: the box's state becomes the setting.
    void cbAutoChange(QCheckBox *changed);
    void udMouseWheelClick();
    void bSelDirClick();
    void sbDonateClick();
    // A click on the port list: the port dialog, then the chosen port is saved and tried.
    void lbListSerialPortClick();
    void ShowPorts(const QStringList &ports);
    // The snapshot, send and verification controls: their state becomes the setting.
    void RestoreChange();
    // "Open snapshots folder".
    void bOpenSnapshotsClick();
    // "Last Loaded File:" and the information of the file last read that is still in use.
    void ShowFileInformation();

private:
    // Shows the setting Which in its control.
    void ShowSetting(TSetting setting);
    QCheckBox *AddBox(QWidget *parent, TSetting which, const char *name, const QString &caption);
    QWidget *BuildRestoreBox();
    void ShowRestore();

    TSettings &Settings;
    TWorkspace &Workspace;
    TDeviceCommands &Commands;
    IDialogs &Dialogs;
    QString DonationUrl;
    std::array<std::pair<TSetting, QCheckBox *>, 10> Boxes{};
    int BoxCount = 0;
    QLabel *stMWval = nullptr;
    TUpDown *udMouseWheel = nullptr;
    QLabel *lSessionDir = nullptr;
    QLabel *lSerialPort = nullptr;
    QListWidget *lbListSerialPort = nullptr;
    QCheckBox *cbFindAnyPort = nullptr;
    QCheckBox *cbBackupWhenChanged = nullptr;
    std::array<QLabel *, 6> FileInfoLabels{};
    QCheckBox *cbSnapshotBeforeSend = nullptr;
    QCheckBox *cbSendChangedOnly = nullptr;
    QCheckBox *cbVerifyAfterSend = nullptr;
    QSpinBox *seSnapshotKeepCount = nullptr;
    QSpinBox *seSnapshotKeepMB = nullptr;
};
