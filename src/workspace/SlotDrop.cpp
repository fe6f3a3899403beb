/*
 * Builds and reads the payload of slot drags, and carries out drops into the working session's
 * slots. MakeDragData writes four space-separated words: this run's token, the kind key, "list" or
 * "slot", and the slot number; ReadDragData refuses data whose token or fields do not match.
 * DropOnSlot checks AcceptsDrop, then either copies ticked resource entries into consecutive slots
 * or copies or swaps one slot. DropCarried does the same with carried elements and can keep the
 * target slots' own names. Each taken drop ends by announcing the working session's content as
 * replaced (Dropped) and reports its counts and status text in a TDropResult.
 */
#include "SlotDrop.h"

#include "LinkResults.h"
#include "Workspace.h"

#include <QMimeData>
#include <QUuid>

namespace {

// Names this run of the program inside every drag it starts.
const QString &RunToken() {
    // Created once per run; a UUID without braces holds no blank, so splitting the payload on ' '
    // still yields exactly four parts.
    static const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return token;
}

// A key that matches no kind gives nullopt, and ReadDragData then refuses the drag.
std::optional<TElementKind> KindOfKey(const QString &key) {
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        if (key == KindKey(kind))
            return kind;
    return std::nullopt;
}

// Copies from into to[target], to[target + 1], ...; what finds no slot is counted in leftOut.
template <class Element>
int CopyInto(TSession &device, const std::vector<const Element *> &from, std::vector<Element> &to,
             int target, int &leftOut) {
    // Example: with four slots, target 2 and three elements, slots 2 and 3 are filled, the third
    // element adds 1 to leftOut, and 2 is returned. leftOut is added to, never reset.
    int t = target;
    for (const Element *e : from) {
        if (t >= int(to.size())) {
            ++leftOut;
            continue;
        }
        device.CopyTo(*e, to[t]);
        ++t;
    }
    return t - target;
}

// The entries Ticked (rows in list order) of from; rows outside it are skipped.
template <class Element>
std::vector<const Element *> TickedOf(const std::vector<Element> &from,
                                      const std::vector<int> &ticked) {
    // The result keeps the order of ticked; a row listed twice is picked twice.
    std::vector<const Element *> picked;
    for (int j : ticked)
        if (j >= 0 && j < int(from.size()))
            picked.push_back(&from[j]);
    return picked;
}

template <class Element> std::vector<const Element *> AllOf(const std::vector<Element> &from) {
    std::vector<const Element *> all;
    for (const Element &e : from)
        all.push_back(&e);
    return all;
}

// Copies the elements of kind that picked gives for their element type into device's slots
// from target on.
template <class Pick>
int CopyIntoSlots(TSession &device, TElementKind kind, Pick &&picked, int target, int &leftOut) {
    // The same type tag selects both the source list (through picked) and the device list, so both
    // sides always have one element type. Returns the number copied.
    return WithElementType(kind, [&](auto type) {
        using Element = typename decltype(type)::Element;
        return CopyInto(device, picked(type), device.ListOf<Element>(), target, leftOut);
    });
}

QString LeftOutText(TElementKind kind, int leftOut) {
    // The device number of the kind's last slot. A count other than one appends "s" to the kind's
    // name.
    const int last = DeviceNumber(kind, SlotCount(kind) - 1);
    return QStringLiteral("%1 ticked %2%3 not copied: no slot after %4.")
        .arg(leftOut)
        .arg(KindName(kind), leftOut == 1 ? QString() : QStringLiteral("s"))
        .arg(last);
}

// This text names the undoable step: from a resource list "Drop into <target>", otherwise a copy
// or a swap of the two labels.
QString DropText(TElementKind kind, int target, const TDragSource &source, bool copy) {
    const QString targetLabel = ElementLabel(kind, target);
    if (source.FromResource)
        return QStringLiteral("Drop into ") + targetLabel;
    const QString sourceLabel = ElementLabel(kind, source.Slot);
    if (copy)
        return QStringLiteral("Copy %1 to %2").arg(sourceLabel, targetLabel);
    return QStringLiteral("Swap %1 and %2").arg(sourceLabel, targetLabel);
}

} // namespace

QString ElementMimeType() {
    return QStringLiteral("application/x-zyrn-librarian-element");
}

std::unique_ptr<QMimeData> MakeDragData(const TDragSource &source) {
    auto data = std::make_unique<QMimeData>();
    // The field order must match what ReadDragData expects.
    const QString text =
        QStringList{RunToken(), KindKey(source.Kind),
                    source.FromResource ? QStringLiteral("list") : QStringLiteral("slot"),
                    QString::number(source.Slot)}
            .join(QLatin1Char(' '));
    data->setData(ElementMimeType(), text.toUtf8());
    return data;
}

std::optional<TDragSource> ReadDragData(const QMimeData *data) {
    if (!data || !data->hasFormat(ElementMimeType()))
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(data->data(ElementMimeType())).split(' ');
    // A different token rejects drags that began in another run or another program.
    if (parts.size() != 4 || parts[0] != RunToken())
        return std::nullopt;
    const std::optional<TElementKind> kind = KindOfKey(parts[1]);
    if (!kind || (parts[2] != QLatin1String("list") && parts[2] != QLatin1String("slot")))
        return std::nullopt;
    TDragSource source;
    source.Kind = *kind;
    source.FromResource = parts[2] == QLatin1String("list");
    bool ok = false;
    // The number is parsed for list sources too; it is range-checked only for slot sources.
    source.Slot = parts[3].toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (!source.FromResource && (source.Slot < 0 || source.Slot >= SlotCount(*kind)))
        return std::nullopt;
    return source;
}

bool AcceptsDrop(TElementKind targetKind, int targetSlot, const TDragSource &source) {
    if (source.Kind != targetKind || targetSlot < 0 || targetSlot >= SlotCount(targetKind))
        return false;
    if (source.FromResource)
        return true;
    // A slot dropped on itself is refused.
    return source.Slot >= 0 && source.Slot < SlotCount(targetKind) && source.Slot != targetSlot;
}

TDropResult DropOnSlot(TWorkspace &workspace, TElementKind kind, int target,
                       const TDragSource &source, const std::vector<int> &ticked, bool copy) {
    TDropResult result;
    // Not taken: Done stays false, and nothing is changed or announced.
    if (!AcceptsDrop(kind, target, source))
        return result;
    result.Done = true;
    // The step stays alive until return, so the content announcement below happens while it is
    // open.
    TEditStep step(workspace, DropText(kind, target, source, copy));
    TSession &device = workspace.DeviceSession();
    if (source.FromResource) {
        const TSession &resource = workspace.ResourceSession();
        const auto tickedOfType = [&resource, &ticked](auto type) {
            return TickedOf(resource.ListOf<typename decltype(type)::Element>(), ticked);
        };
        result.Copied = CopyIntoSlots(device, kind, tickedOfType, target, result.LeftOut);
        // Left-out entries take precedence over the nothing-ticked note; when every ticked entry
        // fits, Status stays empty.
        if (result.LeftOut > 0)
            result.Status = LeftOutText(kind, result.LeftOut);
        else if (result.Copied == 0)
            result.Status = QStringLiteral("Nothing ticked in the Resource list: no ") +
                            KindName(kind) + QStringLiteral(" copied.");
    } else {
        if (copy)
            device.CopySlot(kind, source.Slot, target);
        else
            device.SwapSlots(kind, source.Slot, target);
        // A copy and a swap each count as one element.
        result.Copied = 1;
    }
    workspace.ContentReplaced(TSessionRole::Device, TContentChange::Dropped);
    return result;
}

TDropResult DropCarried(TWorkspace &workspace, int target, const TCarriedElements &elements) {
    TDropResult result;
    const TElementKind kind = elements.Kind;
    if (elements.Count() == 0 || target < 0 || target >= SlotCount(kind))
        return result;
    result.Done = true;
    // A resource-style source makes the step text "Drop into <target>".
    const TEditStep step(workspace, DropText(kind, target, {kind, true, -1}, false));
    const auto all = [&elements](auto type) {
        return AllOf(elements.ListOf<typename decltype(type)::Element>());
    };
    TSession &device = workspace.DeviceSession();
    QStringList names; // of the slots from target on, for elements without names of their own
    // The target slots' names are read before the copy overwrites them, then written back in order
    // onto each copied slot.
    if (elements.KeepNames)
        device.ForKind(kind, [&](const auto &list) {
            for (std::size_t i = std::size_t(target); i < list.size(); ++i)
                names << list[i].Name;
        });
    result.Copied = CopyIntoSlots(device, kind, all, target, result.LeftOut);
    if (elements.KeepNames)
        device.ForKind(kind, [&](auto &list) {
            for (int i = 0; i < result.Copied; ++i)
                list[std::size_t(target + i)].Name = names.value(i);
        });
    if (result.LeftOut > 0)
        result.Status = LeftOutText(kind, result.LeftOut);
    // This is announced even when every element was left out.
    workspace.ContentReplaced(TSessionRole::Device, TContentChange::Dropped);
    return result;
}
