#pragma once

#include "Session.h"

#include <QStringList>

// Every value line text of session: presets, patterns, rhythms, chord sequences, in order.
// Two sessions hold the same content when these are equal.
QStringList LineTexts(const TSession &session);
