#pragma once

#include <QWidget>

class IDialogs;
class QButtonGroup;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class TZyrnLink;

// The "    Data Received   " tab of the Setup page: the traffic with the ZYRN as the link's
// traffic log records it, and the requests a user can send by hand. A dump is only shown here;
// it never goes into a session.
class TSerialMonitorTab : public QWidget {
    Q_OBJECT
public:
    TSerialMonitorTab(TZyrnLink &link, IDialogs &dialogs, QWidget *parent);

    // item of "ZYRN Request" clicked (also the one already chosen): 0 the version query,
    // 1 the boot settings, 2 to 5 the dumps of presets, patterns, rhythms and chord sequences.
    // The reply shows in the log once it is in; what went wrong in a message box.
    void rgComSendClick(int item);
    void bClearDispClick();

private:
    // The requests wait while the port is closed or an exchange runs; clearing waits for the
    // exchange only.
    void FollowLinkState();

    TZyrnLink &Link;
    IDialogs &Dialogs;
    QPlainTextEdit *mComIn = nullptr;
    QGroupBox *rgComSend = nullptr;
    QButtonGroup *ComSendItems = nullptr;
    QPushButton *bClearDisp = nullptr;
};
