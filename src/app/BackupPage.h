#pragma once

#include <QWidget>

class QLabel;
class TCommandActions;
class TDeviceCommands;
class TWorkspace;

// "Backup Session": save, open, send and fetch the whole session; the device's identity, the
// working session's file and the status line.
class TBackupPage : public QWidget {
    Q_OBJECT
public:
    // The buttons run the window's commands (actions).
    TBackupPage(TWorkspace &workspace, const TCommandActions &actions, TDeviceCommands &commands,
                QWidget *parent);

    void ShowIdentity(const QString &version, const QString &serial);

private:
    // The file label and the status line show the workspace's status.
    void ShowStatus();

    TWorkspace &Workspace;
    QLabel *lZYRNver = nullptr;
    QLabel *lZYRNSerial = nullptr;
    QLabel *lBackupZYRNFileName = nullptr;
    QLabel *lInfo2 = nullptr;
};
