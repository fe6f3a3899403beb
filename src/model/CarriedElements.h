#pragma once

#include "ElementKind.h"
#include "Session.h"

#include <memory>

class QMimeData;

// Whole elements of one kind that a drag carries from outside the Edit page (the library's
// search results), in the order in which they are to land in the slots. Here, below both the
// library that starts such drags and the workspace that takes them.
struct TCarriedElements : TElementLists {
    TElementKind Kind = TElementKind::Preset;
    // The elements carry no names of their own (the ZYRN keeps none): each slot keeps its name.
    bool KeepNames = false;

    int Count() const;
};

// Drag data that carries elements. It exists only inside this run of the program: no other
// window or program can read it, and nothing else is taken for it.
std::unique_ptr<QMimeData> MakeCarriedDragData(TCarriedElements elements);
// The elements data carries; null for any other data.
const TCarriedElements *CarriedElements(const QMimeData *data);
