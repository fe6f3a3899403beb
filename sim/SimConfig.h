#pragma once

#include "SimDevice.h"
#include "SimSchedule.h"

#include <QString>

class QCoreApplication;

// Everything the zyrn-sim command line sets.
struct TSimConfig {
    TSimOptions Device;
    TSimTiming Timing;
    QString SessionFile;         // start from this session instead of the factory one
    QString Link;                // also make this path a symbolic link to the serial end
    QString SaveFile;            // written on SIGUSR1
    QString SaveOnExit;          // written when the simulator ends
    QString CommandLog;          // every command received is appended here
    bool Pace = false;           // commands and replies take their time at 57600 baud
    bool StartUnplugged = false; // the port appears only when plugged in
    int UnplugAfterMs = -1;      // >= 0: unplugged this long after each plug-in
    int ReplugAfterMs = -1;      // >= 0: plugged in again this long after going away
    bool Verbose = false;
};

// Parses the program's arguments. --help and bad values end the program with the help text.
TSimConfig ParseSimCommandLine(const QCoreApplication &app);
