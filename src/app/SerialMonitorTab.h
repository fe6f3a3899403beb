#pragma once

#include <QWidget>

class QPlainTextEdit;
class TTrafficLog;

// The "    Data Received   " tab of the Setup page: the traffic with the ZYRN as the link's
// traffic log records it.
class TSerialMonitorTab : public QWidget {
    Q_OBJECT
public:
    TSerialMonitorTab(TTrafficLog &Log, QWidget *parent);

private:
    QPlainTextEdit *mComIn = nullptr;
};
