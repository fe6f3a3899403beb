#pragma once

#include <QString>
#include <functional>
#include <memory>

class ISerialTransport;

// Where the main window finds the outside world; tests replace every part of it.
struct TAppEnvironment {
    // The user's Documents folder; empty: ask the system.
    QString DocumentsFolder;
    QString DonationUrl;
    QString ForumUrl;
    // The serial port; empty: the real one.
    std::function<std::unique_ptr<ISerialTransport>()> MakeTransport;
    // How long the device link awaits the first byte of a reply, in ms; 0: the link's default.
    int ReplyTimeoutMs = 0;
    // How often the serial ports are looked at, to find the ZYRN when it is plugged in, in ms;
    // 0: never (the port is connected only at start and when chosen).
    int PortWatchMs = 0;
    // The folder of the library's database; empty: the application's data location.
    QString LibraryFolder;
    // The settings kept beside "Config.xml" (snapshots, verification) as an INI file; empty: the
    // librarian's own Qt settings (organisation "ZYRN", application "ZYRN Library").
    QString QtSettingsFile;
};
