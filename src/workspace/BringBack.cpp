/*
 * Turns an element version into a drag payload and drops it through DropCarried, the same path the
 * library's drags use.
 */
#include "BringBack.h"

#include "Workspace.h"

TCarriedElements CarriedVersion(const TElementVersion &version) {
    TCarriedElements carried;
    carried.Kind = version.Kind;
    carried.KeepNames = !version.NameKnown();
    // The version goes into a scratch session at its own slot and is copied out of that slot's
    // list, so the payload holds a session element.
    TSession holder;
    PutVersion(holder, version.Slot, version);
    WithElementType(version.Kind, [&](auto type) {
        using Element = typename decltype(type)::Element;
        carried.ListOf<Element>().push_back(holder.ListOf<Element>().at(std::size_t(version.Slot)));
    });
    return carried;
}

TDropResult BringBackVersion(TWorkspace &workspace, int target, const TElementVersion &version) {
    if (target < 0 || target >= SlotCount(version.Kind))
        return {};
    const TEditStep step(workspace,
                         QStringLiteral("Bring back ") + ElementLabel(version.Kind, target));
    return DropCarried(workspace, target, CarriedVersion(version));
}
