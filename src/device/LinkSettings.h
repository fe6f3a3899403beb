#pragma once

#include <QString>

// Caption of the port label while no port has been chosen.
inline constexpr char PORT_NOT_SELECTED[] = "Please Select";

// The settings the device link reads. The window keeps them in step with its settings page.
struct TLinkSettings {
    QString ComPort;                                              // path of the device to open
    QString PortCaption = QString::fromLatin1(PORT_NOT_SELECTED); // caption of the port label
    bool ShowErrors = true;        // "Notify if there are errors sending data to ZYRN"
    bool BreakOnSendError = false; // "Break when a \"Send\" error occurs"
    int SleepTimeGet = 20;         // ms to wait for the first byte of a request's reply
    int SleepTimeSend = 40;        // ms to wait for the first byte of a confirmed send's reply
    // A reply that is not recognisably complete ends when the port has stayed quiet this long;
    // the interval restarts with every fragment received.
    int QuietMs = 150;
    // No reply is collected for longer than this.
    int ReplyCapMs = 15000;
    QString DataFolder; // "ERROR.LOG" is kept here
};
