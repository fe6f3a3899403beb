#pragma once

#include "ElementKind.h"

#include <QString>
#include <QStringList>

class TSession;

// Where a version of an element comes from: what it may be used for follows from it.
enum class TVersionOrigin {
    File,           // a session file, a backup or a snapshot: it can be brought back and sent
    WorkingSession, // the working session's own slot: it can be sent, not brought back
    Device          // the ZYRN's memory: it can be brought back; the ZYRN keeps no names
};

// One version of one element, whoever holds it: its kind, the slot it was found in, its name
// and value lines, and what the user is to read as its source ("the working session",
// "Backup 2026-12-12 1403.ses", "the ZYRN"). A plain value: comparisons, the side-by-side view
// and bringing back work on it alone.
struct TElementVersion {
    TElementKind Kind = TElementKind::Preset;
    int Slot = 0; // from 0
    // Empty when the holder keeps no names (the ZYRN): bringing it back keeps the slot's name.
    QString Name;
    QStringList Lines; // the value line texts: ten for a preset, one for the other kinds
    QString Source;
    TVersionOrigin Origin = TVersionOrigin::File;

    // "Pattern 23": the slot it was found in.
    QString Label() const { return ElementLabel(Kind, Slot); }
    bool NameKnown() const { return Origin != TVersionOrigin::Device; }
};

// The element in slot of kind of session as a version from source. A Device version carries no
// name.
TElementVersion VersionOf(const TSession &session, TElementKind kind, int slot,
                          const QString &source, TVersionOrigin origin);

// Puts version into slot (of the version's kind) of session: its lines with the slot's own line
// headers, its name (unless it has none), its values read from the lines without repairs or
// messages. False when a line does not parse: its element then holds the texts and the values
// read before the fault.
bool PutVersion(TSession &session, int slot, const TElementVersion &version);
