#pragma once

#include "EditorContext.h"
#include "ElementKind.h"
#include "LinkResults.h"

#include <QString>

// Sending the element under edit to the device's buffer, shared by the "SEND" label, the
// slot labels' Shift-click, the editors' tools and the randomiser.

// Text with its header's device number replaced by OutNumber: "<Patt" / "<Rhym" + the number in
// two digits + the text from its eighth character on; "<CSeq" + the number + the text from its
// seventh character on. OutNumber 0 ("Selected") gives Text unchanged; presets are never
// renumbered.
QString LineForOut(TElementKind Kind, const QString &Text, int OutNumber);

// The line that goes to the buffer for DeviceSession's element of Kind at its selected slot:
// its current text under the kind's Out number. Not for presets, which are ten lines.
QString OutLine(const TEditorContext &Context, TElementKind Kind);

// Sends DeviceSession's element of Kind at its selected slot to the device's buffer (a preset:
// its ten lines) under the Out number. The "SEND" marker is cleared only when the device took
// it; anything else leaves it set.
TSendResult SendCurrentElement(const TEditorContext &Context, TElementKind Kind);

// After a tool changed the element under edit: rebuild its lines and show it (ElementEdited),
// then, when Send is set, send it; a send the device did not take sets the "SEND" marker.
// Returns what the send gave (NotConnected when not sent).
TSendResult UpdateElement(const TEditorContext &Context, TElementKind Kind, bool Send);
