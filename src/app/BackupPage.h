#pragma once

#include <QWidget>

class IDialogs;
class QLabel;
class QToolButton;
class TDeviceCommands;
class TSessionFiles;
class TWorkspace;

// "Backup Session": save, open, send and fetch the whole session; the device's identity, the
// working session's file and the status line.
class TBackupPage : public QWidget {
    Q_OBJECT
public:
    TBackupPage(TWorkspace &workspace, TSessionFiles &files, TDeviceCommands &commands,
                IDialogs &dialogs, QWidget *parent);

    void ShowIdentity(const QString &version, const QString &serial);

private:
    QToolButton *bSendZYRNSession = nullptr;
    QToolButton *bFetchSession = nullptr;
    QToolButton *bCompareZYRN = nullptr;
    QLabel *lZYRNver = nullptr;
    QLabel *lZYRNSerial = nullptr;
    QLabel *lBackupZYRNFileName = nullptr;
    QLabel *lInfo2 = nullptr;
};
