#pragma once

#include "Session.h"

#include <QString>
#include <optional>

// How the library reads a session file: the one place that calls the session file reader, so
// that the library always reads files as the window reads them.

struct TLibraryRead {
    // The whole session the file holds, its values derived with range checking off; nothing
    // when the file could not be read.
    std::optional<TSession> Session;
    // Why the file could not be read ("not a session file: ...", "Error in getting Rhythms").
    QString Reason;
};

// Reads FileName into a fresh factory session. Never throws and never shows anything: every
// failure comes back as its reason. A file that fails part-way counts as unreadable as a whole.
TLibraryRead ReadLibrarySession(const QString &FileName);
