#pragma once

#include "EditorContext.h"
#include "ElementKind.h"
#include "LinkResults.h"

#include <QString>
#include <functional>

// Sending the element under edit to the device's buffer, shared by the "SEND" label, the
// slot labels' Shift-click, the editors' tools and the randomiser.

// text with its header's device number replaced by outNumber: "<Patt" / "<Rhym" + the number in
// two digits + the text from its eighth character on; "<CSeq" + the number + the text from its
// seventh character on. outNumber 0 ("Selected") gives text unchanged; presets are never
// renumbered.
QString LineForOut(TElementKind kind, const QString &text, int outNumber);

// The line that goes to the buffer for DeviceSession's element of kind at its selected slot:
// its current text under the kind's Out number. Not for presets, which are ten lines.
QString OutLine(const TEditorContext &context, TElementKind kind);

// Sends DeviceSession's element of kind at its selected slot to the device's buffer (a preset:
// its ten lines) under the Out number, as soon as the link is free: a send asked for while
// another exchange runs waits for it, in turn, with the element's line as it was when asked.
// The "SEND" marker is cleared only when the device took it; anything else leaves it set. done,
// when given, hears the result (at once, NotConnected, when the port is not open).
void SendCurrentElement(const TEditorContext &context, TElementKind kind,
                        std::function<void(TSendResult)> done = {});

// After a tool changed the element under edit: rebuild its lines and show it (ElementEdited),
// then, when send is set, send it; a send the device did not take sets the "SEND" marker.
void UpdateElement(const TEditorContext &context, TElementKind kind, bool send);
