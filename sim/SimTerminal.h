#pragma once

#include <QString>

// Ends the simulator after a failed system call, naming it and the system's reason.
[[noreturn]] void SimFail(const char *what);

// The pseudo-terminal the simulated device sits on. The simulator keeps the serial end open as
// well, so that a program can close and reopen the port without the terminal hanging up. The
// serial end is raw at 57600 baud; the device's end does not block.
//
// Unplugging closes both ends (a program holding the port open sees it hang up) and removes the
// link; plugging in opens a new terminal and puts the link back at the same path.
class TSimTerminal {
public:
    // link, when not empty, becomes a symbolic link to the serial end while plugged in.
    // pluggedIn false: the terminal is opened only by PlugIn.
    TSimTerminal(const QString &link, bool pluggedIn);
    // Unplugs (removes the link unless another simulator has taken its name).
    ~TSimTerminal();
    TSimTerminal(const TSimTerminal &) = delete;
    TSimTerminal &operator=(const TSimTerminal &) = delete;

    void PlugIn();
    void Unplug();
    bool PluggedIn() const { return Master >= 0; }

    int DeviceFd() const { return Master; }
    // Waits up to ms until the program on the serial end has read everything sent to it.
    void WaitUntilRead(int ms) const;
    // The serial end while plugged in (a new one after each plug-in).
    QString SerialPath() const { return Path; }

private:
    int Master = -1;
    int Slave = -1;
    QString Path;
    QString Link;
};
