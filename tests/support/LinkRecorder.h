#pragma once

#include "LinkResults.h"

#include <QString>
#include <QStringList>
#include <ostream>

class TZyrnLink;

// Plays the window's part for the link's signals in tests: it keeps the status lines, the
// identity labels, the port list, the title while the port is looked for, the configuration
// saves a window would make (none while IsReadingConfig) and quit requests. Attach it to the
// link once the link is made.
class TLinkRecorder {
public:
    void Attach(TZyrnLink &link);

    QString Info;
    QStringList InfoHistory;
    QString Title;
    bool IsReadingConfig = false;
    int ConfigSaves = 0;
    QString VersionLabel;
    QString SerialLabel;
    int IdentityClears = 0; // the labels were cleared (the port closed, went away or changed)
    QStringList Ports;
    bool QuitRequested = false;

private:
    QString SavedTitle;
};

// Readable GoogleTest output for the link's results: their names and numbers.
void PrintTo(TSendResult result, std::ostream *os);
void PrintTo(TAttemptResult result, std::ostream *os);
void PrintTo(TRequestResult result, std::ostream *os);
void PrintTo(TIdentity result, std::ostream *os);
void PrintTo(TRunStatus status, std::ostream *os);
