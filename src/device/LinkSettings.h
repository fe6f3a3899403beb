#pragma once

#include <QString>

// The settings the device link reads. The owner keeps them in step with its own settings before
// it starts a command; the link never changes them.
struct TLinkSettings {
    QString ComPort;               // path of the device to open; empty: no port chosen
    bool FindOnAnyPort = false;    // "Find the ZYRN on any port": not only on ComPort
    bool BreakOnSendError = false; // "Break when a \"Send\" error occurs"
    // The least wait for the first byte of a reply, in ms. The link learns how long the device
    // takes and waits longer for a slower one (TLinkTiming); a reply still ends the moment it is
    // complete, so a fast device costs no more.
    int ReplyTimeoutMs = 1000;
    // The pauses of "Config.xml": the least wait for the first byte of a request's and of a
    // confirmed send's reply. They count only when set above the reply timeout.
    int SleepTimeGet = 20;
    int SleepTimeSend = 40;
    // A reply without a known end (the version and boot texts) ends when the port has stayed
    // quiet this long; the interval restarts with every piece received.
    int QuietMs = 150;
    // No reply is collected for longer than this after its first byte ...
    int ReplyCapMs = 15000;
    // ... nor beyond this many bytes (the longest reply, the presets dump, has about 6000):
    // what comes after is read and dropped, so a device that floods the port costs no memory.
    int ReplyCapBytes = 65536;
    QString DataFolder; // "ERROR.LOG" is kept here
    // The session file whose elements a store run sends; the error log quotes it.
    QString SessionFileName;
};
