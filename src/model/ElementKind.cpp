/*
 * Turns the KIND_TRAITS table into the texts for element names, line headers, dump headers and
 * store commands, and parses a kind back from its key.
 */
#include "ElementKind.h"

#include "Digits.h"

#include <algorithm>

// Numbers shorter than two digits are zero-padded: 7 gives "07", while 123 stays "123".
QString TwoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString NumberText(TElementKind kind, int number, int minDigits) {
    // The wider of the kind's own digits and minDigits wins: a preset (1 digit) with minDigits 2
    // and number 1 gives "01".
    const int digits = std::max(KindTraits(kind).NumberDigits, minDigits);
    return QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
}

QString KindName(TElementKind kind) {
    return QLatin1String(KindTraits(kind).Label);
}

QString ElementName(TElementKind kind, int number) {
    return KindName(kind) + QLatin1Char(' ') + QString::number(number);
}

QString ElementLabel(TElementKind kind, int slot) {
    return ElementName(kind, DeviceNumber(kind, slot));
}

QString DefaultName(TElementKind kind, int slot) {
    return QLatin1String(KindTraits(kind).NamePrefix) + QString::number(DeviceNumber(kind, slot));
}

QString FallbackName(TElementKind kind, int slot) {
    return QLatin1String(KindTraits(kind).FallbackPrefix) +
           QString::number(DeviceNumber(kind, slot));
}

QString DumpHeaderText(TElementKind kind, int slot) {
    const QString header = QLatin1String(KindTraits(kind).DumpHeader);
    // Only a preset's header carries its device number: preset slot 2 gives "Dump RAW Preset:3".
    return kind == TElementKind::Preset ? header + QString::number(DeviceNumber(kind, slot))
                                        : header;
}

QString LineHeader(TElementKind kind, int slot) {
    // Pattern slot 2 has device number 23 and gives "<Patt23-".
    return QLatin1String(KindTraits(kind).LineHead) + NumberText(kind, DeviceNumber(kind, slot)) +
           QLatin1Char('-');
}

QString StoreCommand(TElementKind kind, int number, int minDigits) {
    return QLatin1String(KindTraits(kind).StoreHead) + NumberText(kind, number, minDigits) +
           QLatin1Char('>');
}

QString KindKey(TElementKind kind) {
    return QLatin1String(KindTraits(kind).Key);
}

std::optional<TElementKind> KindFromKey(const QString &text) {
    // One trailing 's' is dropped after trimming and lowercasing: "Patterns" becomes "pattern" and
    // "chords" becomes "chord". "chord" and "sequence" are checked before the table because they
    // are not keys of their own.
    QString key = text.trimmed().toLower();
    if (key.endsWith(QLatin1Char('s')))
        key.chop(1);
    if (key == QLatin1String("chord") || key == QLatin1String("sequence"))
        return TElementKind::ChordSeq;
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        if (key == QLatin1String(KindTraits(kind).Key))
            return kind;
    return std::nullopt;
}
