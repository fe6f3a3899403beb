#pragma once

#include "Session.h"

#include <QString>
#include <optional>

// How the library reads a session file: the one place that calls the session file reader
// (ReadXMLToMemo, the staging reader the window opens files with), so that the library always
// reads files as the window does.

struct TLibraryRead {
    // The whole session the file holds, its values derived with range checking off; nothing
    // when the file could not be read.
    std::optional<TSession> Session;
    // Why the file could not be read, as the reader says it ("the section \"Rhythms\" is
    // missing", "Pattern 25, line 1: \"\" is not a valid integer").
    QString Reason;
    // The header's "Serial" and "Date_Saved" texts of a file that was read.
    QString Serial;
    QString Saved;
};

// Reads fileName into a fresh factory session (a line with too few values keeps the factory
// values for the rest). Never throws and never shows anything: every failure comes back as its
// reason; a file that fails part-way counts as unreadable as a whole.
TLibraryRead ReadLibrarySession(const QString &fileName);
