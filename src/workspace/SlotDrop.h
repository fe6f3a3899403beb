#pragma once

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

    bool operator==(const TDragSource &Other) const {
        return Kind == Other.Kind && FromResource == Other.FromResource && Slot == Other.Slot;
    }
};

// The program's own MIME type for a dragged element. Its data also names this run of the
// program, so that a drag from another window or program is never taken for one of ours.
QString ElementMimeType();
std::unique_ptr<QMimeData> MakeDragData(const TDragSource &Source);
// The source a drag carries; nothing for foreign data, plain text and drags of another run.
std::optional<TDragSource> ReadDragData(const QMimeData *Data);

// Whether slot TargetSlot of TargetKind takes a drag from Source: the resource list of the same
// kind, or another slot of the same kind.
bool AcceptsDrop(TElementKind TargetKind, int TargetSlot, const TDragSource &Source);

struct TDropResult {
    bool Done = false; // the drop was taken (AcceptsDrop)
    int Copied = 0;    // elements copied or exchanged
    int LeftOut = 0;   // ticked resource entries that found no slot below the target
    // What the status line says about entries that were not copied; empty when all were.
    QString Status;
};

// Drops Source on slot Target of Kind in DeviceSession. From a resource list: ResourceSession's
// elements Ticked (rows in list order) are copied into Target, Target + 1, ... up to the last
// slot; the rest are left out. From a slot: the two elements are exchanged, names included, or
// with Copy the source is copied over the target. Every drop that was taken announces the
// working session's content as replaced (TContentChange::Dropped), also when nothing was
// ticked.
TDropResult DropOnSlot(TWorkspace &Workspace, TElementKind Kind, int Target,
                       const TDragSource &Source, const std::vector<int> &Ticked, bool Copy);

// Whole elements of one kind that a drag carries from outside the Edit page (the library's
// search results), in the order in which they are to land in the slots.
struct TCarriedElements : TElementLists {
    TElementKind Kind = TElementKind::Preset;

    int Count() const;
};

// Drag data that carries Elements. It exists only inside this run of the program: no other
// window or program can read it, and nothing else is taken for it.
std::unique_ptr<QMimeData> MakeCarriedDragData(TCarriedElements Elements);
// The elements Data carries; null for any other data.
const TCarriedElements *CarriedElements(const QMimeData *Data);

// Drops Elements on slot Target of their kind in DeviceSession, as a drop from the resource
// list with those entries ticked: copied into Target, Target + 1, ... up to the last slot, the
// rest left out, one undoable step ("Drop into Pattern 23"). Not taken (Done false) when
// Elements is empty or Target is no slot of the kind.
TDropResult DropCarried(TWorkspace &Workspace, int Target, const TCarriedElements &Elements);
