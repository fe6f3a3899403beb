#pragma once

#include "ElementVersion.h"
#include "SlotDrop.h"

class TWorkspace;

// Bringing a version of an element (from a file, a backup or the ZYRN) back into the working
// session, by a button or by dragging it onto a slot: both go the road of the library's drags.

// What a drag of version carries: its element, to be dropped on a slot of its kind. A version
// without a name (the ZYRN's) leaves the slot its name.
TCarriedElements CarriedVersion(const TElementVersion &version);

// Puts version into slot target of the working session as a drop of it there: one undoable
// step, "Bring back Pattern 23", announced as a drop. Not taken (Done false) when target is no
// slot of the version's kind.
TDropResult BringBackVersion(TWorkspace &workspace, int target, const TElementVersion &version);
