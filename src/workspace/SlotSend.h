#pragma once

#include "EditorContext.h"
#include "ElementKind.h"
#include "ElementVersion.h"
#include "LinkResults.h"

#include <QString>
#include <functional>

// Sending one slot's element to the device straight from its number label: into the device's
// buffer, and on request then into its flash memory.

// The store command for the element of kind in slot, under the kind's Out number when one is
// chosen: "<STRPre02>", "<STRPatt33>", "<STRRhym21>", "<STRCSeq4>".
QString ClickStoreCommand(TElementKind kind, int slot, int outNumber);

// what the status line says when the device's buffer did not get what: "Not taken by the
// ZYRN: " + What (cut to 150 characters, then "..."), or why nothing was sent (not connected,
// busy).
QString NotSentText(TSendResult result, const QString &what);

struct TClickSend {
    TSendResult Loaded = TSendResult::NotConnected; // the element's line(s) into the buffer
    bool StoreSent = false;                         // the store command was written
    TSendResult Stored = TSendResult::NotConnected; // the store command's result
    QString Status;                                 // what the status line says
};

// Sends DeviceSession's element slot of kind to the device's buffer: a preset its ten lines,
// the others their line under the kind's Out number. With store, the store command follows,
// but only once the whole element was taken; then the device gets storePauseMs to write its
// flash, during which the link stays busy. The outcome goes to the status line (WriteInfo) and
// to done. Nothing is written while not connected or while another exchange runs (done hears
// it at once).
void SendSlotByClick(const TEditorContext &context, TElementKind kind, int slot, bool store,
                     int storePauseMs = 500, std::function<void(const TClickSend &)> done = {});

// Sends version to the device's buffer as the element in slot (of the version's kind, under that
// slot's own number) and stores it there, as a Shift-right-click on that slot's number label
// does with the working session's element; the working session is not touched.
void SendVersionByClick(const TEditorContext &context, const TElementVersion &version, int slot,
                        int storePauseMs = 500, std::function<void(const TClickSend &)> done = {});
