#include "SlotDrop.h"

#include "LinkResults.h"
#include "Workspace.h"

#include <QMimeData>
#include <QUuid>

namespace {

// Names this run of the program inside every drag it starts.
const QString &RunToken() {
    static const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return token;
}

std::optional<TElementKind> KindOfKey(const QString &Key) {
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        if (Key == KindKey(kind))
            return kind;
    return std::nullopt;
}

// Copies From into To[Target], To[Target + 1], ...; what finds no slot is counted in LeftOut.
template <class Element>
int CopyInto(TSession &Device, const std::vector<const Element *> &From, std::vector<Element> &To,
             int Target, int &LeftOut) {
    int t = Target;
    for (const Element *e : From) {
        if (t >= int(To.size())) {
            ++LeftOut;
            continue;
        }
        Device.CopyTo(*e, To[t]);
        ++t;
    }
    return t - Target;
}

// The entries Ticked (rows in list order) of From; rows outside it are skipped.
template <class Element>
std::vector<const Element *> TickedOf(const std::vector<Element> &From,
                                      const std::vector<int> &Ticked) {
    std::vector<const Element *> picked;
    for (int j : Ticked)
        if (j >= 0 && j < int(From.size()))
            picked.push_back(&From[j]);
    return picked;
}

template <class Element> std::vector<const Element *> AllOf(const std::vector<Element> &From) {
    std::vector<const Element *> all;
    for (const Element &e : From)
        all.push_back(&e);
    return all;
}

// Copies the elements of Kind that Picked gives for their element type into Device's slots
// from Target on.
template <class Pick>
int CopyIntoSlots(TSession &Device, TElementKind Kind, Pick &&Picked, int Target, int &LeftOut) {
    return WithElementType(Kind, [&](auto Type) {
        using Element = typename decltype(Type)::Element;
        return CopyInto(Device, Picked(Type), Device.ListOf<Element>(), Target, LeftOut);
    });
}

// The data of a carried drag: the elements themselves, for this run only.
class TCarriedMimeData : public QMimeData {
public:
    explicit TCarriedMimeData(TCarriedElements Elements) : Elements(std::move(Elements)) {}
    QStringList formats() const override { return {CarriedMimeType()}; }
    bool hasFormat(const QString &Type) const override { return Type == CarriedMimeType(); }
    static QString CarriedMimeType() {
        return QStringLiteral("application/x-zyrn-librarian-elements");
    }
    const TCarriedElements Elements;

protected:
    QVariant retrieveData(const QString &Type, QMetaType) const override {
        return Type == CarriedMimeType() ? QVariant(RunToken().toUtf8()) : QVariant();
    }
};

QString LeftOutText(TElementKind Kind, int LeftOut) {
    const int last = DeviceNumber(Kind, SlotCount(Kind) - 1);
    return QStringLiteral("%1 ticked %2%3 not copied: no slot after %4.")
        .arg(LeftOut)
        .arg(KindName(Kind), LeftOut == 1 ? QString() : QStringLiteral("s"))
        .arg(last);
}

QString DropText(TElementKind Kind, int Target, const TDragSource &Source, bool Copy) {
    const QString target = ElementLabel(Kind, Target);
    if (Source.FromResource)
        return QStringLiteral("Drop into ") + target;
    const QString source = ElementLabel(Kind, Source.Slot);
    if (Copy)
        return QStringLiteral("Copy %1 to %2").arg(source, target);
    return QStringLiteral("Swap %1 and %2").arg(source, target);
}

} // namespace

QString ElementMimeType() {
    return QStringLiteral("application/x-zyrn-librarian-element");
}

std::unique_ptr<QMimeData> MakeDragData(const TDragSource &Source) {
    auto data = std::make_unique<QMimeData>();
    const QString text =
        QStringList{RunToken(), KindKey(Source.Kind),
                    Source.FromResource ? QStringLiteral("list") : QStringLiteral("slot"),
                    QString::number(Source.Slot)}
            .join(QLatin1Char(' '));
    data->setData(ElementMimeType(), text.toUtf8());
    return data;
}

std::optional<TDragSource> ReadDragData(const QMimeData *Data) {
    if (!Data || !Data->hasFormat(ElementMimeType()))
        return std::nullopt;
    const QStringList parts = QString::fromUtf8(Data->data(ElementMimeType())).split(' ');
    if (parts.size() != 4 || parts[0] != RunToken())
        return std::nullopt;
    const std::optional<TElementKind> kind = KindOfKey(parts[1]);
    if (!kind || (parts[2] != QLatin1String("list") && parts[2] != QLatin1String("slot")))
        return std::nullopt;
    TDragSource source;
    source.Kind = *kind;
    source.FromResource = parts[2] == QLatin1String("list");
    bool ok = false;
    source.Slot = parts[3].toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (!source.FromResource && (source.Slot < 0 || source.Slot >= SlotCount(*kind)))
        return std::nullopt;
    return source;
}

bool AcceptsDrop(TElementKind TargetKind, int TargetSlot, const TDragSource &Source) {
    if (Source.Kind != TargetKind || TargetSlot < 0 || TargetSlot >= SlotCount(TargetKind))
        return false;
    if (Source.FromResource)
        return true;
    return Source.Slot >= 0 && Source.Slot < SlotCount(TargetKind) && Source.Slot != TargetSlot;
}

TDropResult DropOnSlot(TWorkspace &Workspace, TElementKind Kind, int Target,
                       const TDragSource &Source, const std::vector<int> &Ticked, bool Copy) {
    TDropResult result;
    if (!AcceptsDrop(Kind, Target, Source))
        return result;
    result.Done = true;
    TEditStep step(Workspace, DropText(Kind, Target, Source, Copy));
    TSession &device = Workspace.DeviceSession();
    if (Source.FromResource) {
        const TSession &resource = Workspace.ResourceSession();
        const auto ticked = [&resource, &Ticked](auto Type) {
            return TickedOf(resource.ListOf<typename decltype(Type)::Element>(), Ticked);
        };
        result.Copied = CopyIntoSlots(device, Kind, ticked, Target, result.LeftOut);
        if (result.LeftOut > 0)
            result.Status = LeftOutText(Kind, result.LeftOut);
        else if (result.Copied == 0)
            result.Status = QStringLiteral("Nothing ticked in the Resource list: no ") +
                            KindName(Kind) + QStringLiteral(" copied.");
    } else {
        if (Copy)
            device.CopySlot(Kind, Source.Slot, Target);
        else
            device.SwapSlots(Kind, Source.Slot, Target);
        result.Copied = 1;
    }
    Workspace.ContentReplaced(TSessionRole::Device, TContentChange::Dropped);
    return result;
}

int TCarriedElements::Count() const {
    return WithElementType(
        Kind, [this](auto Type) { return int(ListOf<typename decltype(Type)::Element>().size()); });
}

std::unique_ptr<QMimeData> MakeCarriedDragData(TCarriedElements Elements) {
    return std::make_unique<TCarriedMimeData>(std::move(Elements));
}

const TCarriedElements *CarriedElements(const QMimeData *Data) {
    const auto *carried = dynamic_cast<const TCarriedMimeData *>(Data);
    return carried ? &carried->Elements : nullptr;
}

TDropResult DropCarried(TWorkspace &Workspace, int Target, const TCarriedElements &Elements) {
    TDropResult result;
    const TElementKind kind = Elements.Kind;
    if (Elements.Count() == 0 || Target < 0 || Target >= SlotCount(kind))
        return result;
    result.Done = true;
    const TEditStep step(Workspace, DropText(kind, Target, {kind, true, -1}, false));
    const auto all = [&Elements](auto Type) {
        return AllOf(Elements.ListOf<typename decltype(Type)::Element>());
    };
    result.Copied = CopyIntoSlots(Workspace.DeviceSession(), kind, all, Target, result.LeftOut);
    if (result.LeftOut > 0)
        result.Status = LeftOutText(kind, result.LeftOut);
    Workspace.ContentReplaced(TSessionRole::Device, TContentChange::Dropped);
    return result;
}
