#pragma once

#include "EditorContext.h"
#include "ElementKind.h"
#include "LinkResults.h"

#include <QString>
#include <functional>

// Sending one slot's element to the device straight from its number label: into the device's
// buffer, and on request then into its flash memory.

// The store command for the element of Kind in Slot, under the kind's Out number when one is
// chosen: "<STRPre02>", "<STRPatt33>", "<STRRhym21>", "<STRCSeq4>".
QString ClickStoreCommand(TElementKind Kind, int Slot, int OutNumber);

// What the status line says when the device's buffer did not get What: "Not taken by the
// ZYRN: " + What (cut to 150 characters, then "..."), or why nothing was sent (not connected,
// busy).
QString NotSentText(TSendResult Result, const QString &What);

struct TClickSend {
    TSendResult Loaded = TSendResult::NotConnected; // the element's line(s) into the buffer
    bool StoreSent = false;                         // the store command was written
    TSendResult Stored = TSendResult::NotConnected; // the store command's result
    QString Status;                                 // what the status line says
};

// Sends DeviceSession's element Slot of Kind to the device's buffer: a preset its ten lines,
// the others their line under the kind's Out number. With Store, the store command follows,
// but only once the whole element was taken; then the device gets StorePauseMs to write its
// flash, during which the link stays busy. The outcome goes to the status line (WriteInfo) and
// to Done. Nothing is written while not connected or while another exchange runs (Done hears
// it at once).
void SendSlotByClick(const TEditorContext &Context, TElementKind Kind, int Slot, bool Store,
                     int StorePauseMs = 500, std::function<void(const TClickSend &)> Done = {});
