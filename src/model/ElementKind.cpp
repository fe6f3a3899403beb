#include "ElementKind.h"

#include "Digits.h"

#include <algorithm>

QString TwoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString NumberText(TElementKind Kind, int Number, int MinDigits) {
    const int digits = std::max(KindTraits(Kind).NumberDigits, MinDigits);
    return QStringLiteral("%1").arg(Number, digits, 10, QLatin1Char('0'));
}

QString KindName(TElementKind Kind) {
    return QLatin1String(KindTraits(Kind).Label);
}

QString ElementName(TElementKind Kind, int Number) {
    return KindName(Kind) + QLatin1Char(' ') + QString::number(Number);
}

QString ElementLabel(TElementKind Kind, int Slot) {
    return ElementName(Kind, DeviceNumber(Kind, Slot));
}

QString DefaultName(TElementKind Kind, int Slot) {
    return QLatin1String(KindTraits(Kind).NamePrefix) + QString::number(DeviceNumber(Kind, Slot));
}

QString FallbackName(TElementKind Kind, int Slot) {
    return QLatin1String(KindTraits(Kind).FallbackPrefix) +
           QString::number(DeviceNumber(Kind, Slot));
}

QString DumpHeaderText(TElementKind Kind, int Slot) {
    const QString header = QLatin1String(KindTraits(Kind).DumpHeader);
    return Kind == TElementKind::Preset ? header + QString::number(DeviceNumber(Kind, Slot))
                                        : header;
}

QString LineHeader(TElementKind Kind, int Slot) {
    return QLatin1String(KindTraits(Kind).LineHead) + NumberText(Kind, DeviceNumber(Kind, Slot)) +
           QLatin1Char('-');
}

QString StoreCommand(TElementKind Kind, int Number, int MinDigits) {
    return QLatin1String(KindTraits(Kind).StoreHead) + NumberText(Kind, Number, MinDigits) +
           QLatin1Char('>');
}

QString KindKey(TElementKind Kind) {
    return QLatin1String(KindTraits(Kind).Key);
}

std::optional<TElementKind> KindFromKey(const QString &Text) {
    QString key = Text.trimmed().toLower();
    if (key.endsWith(QLatin1Char('s')))
        key.chop(1);
    if (key == QLatin1String("chord") || key == QLatin1String("sequence"))
        return TElementKind::ChordSeq;
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        if (key == QLatin1String(KindTraits(kind).Key))
            return kind;
    return std::nullopt;
}
