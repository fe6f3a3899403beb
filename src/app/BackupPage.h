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
    TBackupPage(TWorkspace &Workspace, TSessionFiles &Files, TDeviceCommands &Commands,
                IDialogs &Dialogs, QWidget *parent);

    // The "Send Session" button is usable once a session file has been read.
    void EnableSessionSend(bool Enable);
    void ShowIdentity(const QString &Version, const QString &Serial);

private:
    void SetLinkIdle(bool Idle);

    QToolButton *bSendZYRNSession = nullptr;
    QToolButton *bFetchSession = nullptr;
    QToolButton *bCompareZYRN = nullptr;
    QLabel *lZYRNver = nullptr;
    QLabel *lZYRNSerial = nullptr;
    QLabel *lBackupZYRNFileName = nullptr;
    QLabel *lInfo2 = nullptr;
    bool SendAllowed = false;
    bool LinkIdle = true;
};
