#pragma once

#include <QString>

// The settings the device link reads. The owner keeps them in step with its own settings before
// it starts a command; the link never changes them.
struct TLinkSettings {
    QString ComPort;               // path of the device to open; empty: no port chosen
    bool ShowErrors = true;        // "Notify if there are errors sending data to ZYRN"
    bool BreakOnSendError = false; // "Break when a \"Send\" error occurs"
    // How long the first byte of a reply is awaited, in ms. A reply still ends the moment it
    // is complete, so a fast device costs no more; only silence costs the whole timeout.
    int ReplyTimeoutMs = 1000;
    // The pauses of "Config.xml": the least wait for the first byte of a request's and of a
    // confirmed send's reply. They count only when set above ReplyTimeoutMs.
    int SleepTimeGet = 20;
    int SleepTimeSend = 40;
    // A reply that is not recognisably complete ends when the port has stayed quiet this long;
    // the interval restarts with every fragment received.
    int QuietMs = 150;
    // No reply is collected for longer than this ...
    int ReplyCapMs = 15000;
    // ... nor beyond this many bytes (the longest reply, the presets dump, has about 6000):
    // what comes after is read and dropped, so a device that floods the port costs no memory.
    int ReplyCapBytes = 65536;
    QString DataFolder; // "ERROR.LOG" is kept here
    // The session file whose elements a store run sends; the error log quotes it.
    QString SessionFileName;
};
