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

const char *const KIND_TAGS[] = {"Pre", "Pat", "Rhy", "Chd"};

std::optional<TElementKind> KindOfTag(const QString &Tag) {
    for (int k = 0; k < 4; ++k)
        if (Tag == QLatin1String(KIND_TAGS[k]))
            return static_cast<TElementKind>(k);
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

// Copies of the kind's elements into the working session's slots from Target on.
struct TCopies {
    std::vector<const TPreset *> Presets;
    std::vector<const TPattern *> Patterns;
    std::vector<const TRhythm *> Rhythms;
    std::vector<const TChordSeq *> ChordSeqs;
};

int CopyIntoSlots(TSession &Device, TElementKind Kind, const TCopies &From, int Target,
                  int &LeftOut) {
    switch (Kind) {
    case TElementKind::Preset:
        return CopyInto(Device, From.Presets, Device.Presets, Target, LeftOut);
    case TElementKind::Pattern:
        return CopyInto(Device, From.Patterns, Device.Patterns, Target, LeftOut);
    case TElementKind::Rhythm:
        return CopyInto(Device, From.Rhythms, Device.Rhythms, Target, LeftOut);
    case TElementKind::ChordSeq:
        break;
    }
    return CopyInto(Device, From.ChordSeqs, Device.ChordSeqs, Target, LeftOut);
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

template <class Element>
void SlotToSlot(TSession &Device, std::vector<Element> &Slots, int Source, int Target, bool Copy) {
    if (Copy)
        Device.CopyTo(Slots[Source], Slots[Target]);
    else
        Device.SwapTo(Slots[Source], Slots[Target]);
}

QString LeftOutText(TElementKind Kind, int LeftOut) {
    const int last = FirstDeviceNumber(Kind) + SlotCount(Kind) - 1;
    return QStringLiteral("%1 ticked %2%3 not copied: no slot after %4.")
        .arg(LeftOut)
        .arg(KindName(Kind), LeftOut == 1 ? QString() : QStringLiteral("s"))
        .arg(last);
}

QString DropText(TElementKind Kind, int Target, const TDragSource &Source, bool Copy) {
    const QString target = ElementText(Kind, Target);
    if (Source.FromResource)
        return QStringLiteral("Drop into ") + target;
    const QString source = ElementText(Kind, Source.Slot);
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
        QStringList{RunToken(), QLatin1String(KIND_TAGS[static_cast<int>(Source.Kind)]),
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
    const std::optional<TElementKind> kind = KindOfTag(parts[1]);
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
        const TCopies ticked{
            TickedOf(resource.Presets, Ticked), TickedOf(resource.Patterns, Ticked),
            TickedOf(resource.Rhythms, Ticked), TickedOf(resource.ChordSeqs, Ticked)};
        result.Copied = CopyIntoSlots(device, Kind, ticked, Target, result.LeftOut);
        if (result.LeftOut > 0)
            result.Status = LeftOutText(Kind, result.LeftOut);
        else if (result.Copied == 0)
            result.Status = QStringLiteral("Nothing ticked in the Resource list: no ") +
                            KindName(Kind) + QStringLiteral(" copied.");
    } else {
        switch (Kind) {
        case TElementKind::Preset:
            SlotToSlot(device, device.Presets, Source.Slot, Target, Copy);
            break;
        case TElementKind::Pattern:
            SlotToSlot(device, device.Patterns, Source.Slot, Target, Copy);
            break;
        case TElementKind::Rhythm:
            SlotToSlot(device, device.Rhythms, Source.Slot, Target, Copy);
            break;
        case TElementKind::ChordSeq:
            SlotToSlot(device, device.ChordSeqs, Source.Slot, Target, Copy);
            break;
        }
        result.Copied = 1;
    }
    Workspace.ContentReplaced(TSessionRole::Device, TContentChange::Dropped);
    return result;
}

int TCarriedElements::Count() const {
    switch (Kind) {
    case TElementKind::Preset:
        return int(Presets.size());
    case TElementKind::Pattern:
        return int(Patterns.size());
    case TElementKind::Rhythm:
        return int(Rhythms.size());
    case TElementKind::ChordSeq:
        break;
    }
    return int(ChordSeqs.size());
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
    const TCopies all{AllOf(Elements.Presets), AllOf(Elements.Patterns), AllOf(Elements.Rhythms),
                      AllOf(Elements.ChordSeqs)};
    result.Copied = CopyIntoSlots(Workspace.DeviceSession(), kind, all, Target, result.LeftOut);
    if (result.LeftOut > 0)
        result.Status = LeftOutText(kind, result.LeftOut);
    Workspace.ContentReplaced(TSessionRole::Device, TContentChange::Dropped);
    return result;
}

int SlotCount(TElementKind Kind) {
    switch (Kind) {
    case TElementKind::Preset:
        return PRESET_NUM;
    case TElementKind::Pattern:
        return PATTERN_NUM;
    case TElementKind::Rhythm:
        return RHYTHM_NUM;
    case TElementKind::ChordSeq:
        break;
    }
    return CHORDSEQ_NUM;
}

int FirstDeviceNumber(TElementKind Kind) {
    return Kind == TElementKind::Pattern || Kind == TElementKind::Rhythm ? 21 : 1;
}
