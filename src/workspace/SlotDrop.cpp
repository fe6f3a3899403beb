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

template <class Element>
int CopyTicked(TSession &Device, const std::vector<Element> &From, std::vector<Element> &To,
               int Target, const std::vector<int> &Ticked, int &LeftOut) {
    int t = Target;
    int copied = 0;
    for (int j : Ticked) {
        if (j < 0 || j >= int(From.size()))
            continue;
        if (t >= int(To.size())) {
            ++LeftOut;
            continue;
        }
        Device.CopyTo(From[j], To[t]);
        ++t;
        ++copied;
    }
    return copied;
}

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
        int &left = result.LeftOut;
        switch (Kind) {
        case TElementKind::Preset:
            result.Copied =
                CopyTicked(device, resource.Presets, device.Presets, Target, Ticked, left);
            break;
        case TElementKind::Pattern:
            result.Copied =
                CopyTicked(device, resource.Patterns, device.Patterns, Target, Ticked, left);
            break;
        case TElementKind::Rhythm:
            result.Copied =
                CopyTicked(device, resource.Rhythms, device.Rhythms, Target, Ticked, left);
            break;
        case TElementKind::ChordSeq:
            result.Copied =
                CopyTicked(device, resource.ChordSeqs, device.ChordSeqs, Target, Ticked, left);
            break;
        }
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
