#pragma once

#include "ElementKind.h"

#include <QString>
#include <QStringList>
#include <vector>

class TSession;

// What the library keeps of one element of a session file.
struct TElementRecord {
    TElementKind Kind = TElementKind::Preset;
    int Slot = 0; // from 0
    QString Name;
    QString DumpHeader;
    QString Lines; // the value-line texts as the file holds them, one a line
    qint64 ContentKey = 0;
};

// Every slot element of session, in send order: presets, patterns, rhythms, chord sequences.
// The content key is taken from the values the lines carry, so that the same element under
// another name or in another slot (another header number) has the same key; the kind is part
// of it.
std::vector<TElementRecord> ElementRecords(const TSession &session);

// The content keys of the factory session's elements (the session a new file or a reset device
// starts from), each once, in ascending order. Every session holds many of them, so they are
// copies of each other in every library.
const std::vector<qint64> &FactoryContentKeys();

// The part of a name after its first "//" (without the "//"), or an empty text.
QString NameDescription(const QString &name);
