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

// The values of the factory pattern in slot with its first values replaced by first: what a
// short line carrying first reads as.
std::vector<int> FactoryPatternWith(int slot, const std::vector<int> &first);

// The factory session with pattern Slot (from 0) named name, chromatic, its steps first,
// first + 1, ... (each modulo 40), every line rebuilt: sessions made with the same first hold
// the same pattern, whatever its name and slot.
TSession SessionWithPattern(int slot, const QString &name, int first);

// A session unlike the factory one in every element, its lines built.
TSession UnlikeFactorySession();
// The factory session with patterns 21 to 20 + count named name + " 0", name + " 1", ..., each
// over steps of its own: count contents unlike each other and the factory's.
TSession SessionWithDistinctPatterns(int count, const QString &name);
