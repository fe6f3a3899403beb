#pragma once

#include "Session.h"

#include <QStringList>
#include <vector>

// Every value line text of session: presets, patterns, rhythms, chord sequences, in order.
// Two sessions hold the same content when these are equal.
QStringList LineTexts(const TSession &session);

// LineTexts followed by every element's name and dump header: the whole text of a session, for
// comparing a session before a change with the same session after undoing it.
QStringList AllTexts(const TSession &session);

// The values of the factory pattern in Slot with its first values replaced by First: what a
// short line carrying First reads as.
std::vector<int> FactoryPatternWith(int Slot, const std::vector<int> &First);

// The factory session with pattern Slot (from 0) named Name, chromatic, its steps First,
// First + 1, ... (each modulo 40), every line rebuilt: sessions made with the same First hold
// the same pattern, whatever its name and slot.
TSession SessionWithPattern(int Slot, const QString &Name, int First);
