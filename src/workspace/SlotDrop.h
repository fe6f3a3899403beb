#pragma once

#include "CarriedElements.h"
#include "ElementKind.h"
#include "Session.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class TWorkspace;

// Dragging elements into the slots of the working session: from a resource list (its ticked
// entries are copied into consecutive slots) or from another slot of the same kind (swap, or
// copy with Control). Widget-free: the Edit page reads the widgets and calls these.

// Where a drag began.
struct TDragSource {
    TElementKind Kind = TElementKind::Preset;
    bool FromResource = false; // the resource list of Kind; otherwise slot Slot of DeviceSession
    int Slot = -1;

    bool operator==(const TDragSource &other) const {
        return Kind == other.Kind && FromResource == other.FromResource && Slot == other.Slot;
    }
};

// The program's own MIME type for a dragged element. Its data also names this run of the
// program, so that a drag from another window or program is never taken for one of ours.
QString ElementMimeType();
std::unique_ptr<QMimeData> MakeDragData(const TDragSource &source);
// The source a drag carries; nothing for foreign data, plain text and drags of another run.
std::optional<TDragSource> ReadDragData(const QMimeData *data);

// Whether slot targetSlot of targetKind takes a drag from source: the resource list of the same
// kind, or another slot of the same kind.
bool AcceptsDrop(TElementKind targetKind, int targetSlot, const TDragSource &source);

struct TDropResult {
    bool Done = false; // the drop was taken (AcceptsDrop)
    int Copied = 0;    // elements copied or exchanged
    int LeftOut = 0;   // ticked resource entries that found no slot below the target
    // What the status line says about entries that were not copied; empty when all were.
    QString Status;
};

// Drops source on slot target of kind in DeviceSession. From a resource list: ResourceSession's
// elements Ticked (rows in list order) are copied into target, target + 1, ... up to the last
// slot; the rest are left out. From a slot: the two elements are exchanged, names included, or
// with copy the source is copied over the target. Every drop that was taken announces the
// working session's content as replaced (TContentChange::Dropped), also when nothing was
// ticked.
TDropResult DropOnSlot(TWorkspace &workspace, TElementKind kind, int target,
                       const TDragSource &source, const std::vector<int> &ticked, bool copy);

// Drops elements on slot target of their kind in DeviceSession, as a drop from the resource
// list with those entries ticked: copied into target, target + 1, ... up to the last slot, the
// rest left out, one undoable step ("Drop into Pattern 23"). Not taken (Done false) when
// elements is empty or target is no slot of the kind.
TDropResult DropCarried(TWorkspace &workspace, int target, const TCarriedElements &elements);
