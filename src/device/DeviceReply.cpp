/*
 * Turns raw reply bytes into Latin-1 lines and decides when a reply is over and what it holds.
 * TReplyProgress is fed the growing buffer; it keeps its scan position, line start and a pending
 * CR across calls, and hands each closed line to TakeLine, which counts what the reply's shape
 * needs. DumpLines chooses which lines may be stored. The Store functions read each line's number
 * with NumberAt, which raises on a bad number, stage the lines and commit only elements that came
 * whole, also before rethrowing.
 */
#include "DeviceReply.h"

#include "ConvertError.h"
#include "DeviceErrors.h"
#include "Session.h"

#include <array>
#include <bitset>
#include <set>

namespace {

const QString PRESET_HEADER_MARK = QStringLiteral("Preset:");
const QString PRESET_LINE_MARK = QLatin1String(KindTraits(TElementKind::Preset).LineHead);
// A pattern's, rhythm's or chord sequence's line: its header's first three characters ("<Pa"
// of "<Patt23-"), the number from the header's sixth character on.
QString MarkOf(TElementKind kind) {
    // The first three characters of the kind's LineHead are searched for in each line.
    return QLatin1String(KindTraits(kind).LineHead).left(3);
}
constexpr int NUMBER_OFFSET = 5;
const QString SERIAL_MARK = QStringLiteral("<SN");

// The number in the digits of text: ASCII digits only, nothing else.
bool DigitsValue(const QString &text, int &value) {
    // Empty text, such as a slice taken past a line's end, is no number.
    if (text.isEmpty())
        return false;
    value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

// The element number of a dump line: the count characters at offset from the line's mark.
int NumberAt(const QString &line, qsizetype markPos, int offset, int count, int low, int high,
             const char *kind) {
    // Example: a preset header is read with markPos at its last character, offset 0 and count 1,
    // so "Preset: 3" gives 3.
    const QString text = line.mid(markPos + offset, count);
    int value = 0;
    if (!DigitsValue(text, value))
        throw EConvertError(text);
    if (value < low || value > high)
        throw EDeviceDataError(QStringLiteral("%1 number %2 is outside %3 to %4 in the line \"%5\"")
                                   .arg(QLatin1String(kind))
                                   .arg(value)
                                   .arg(low)
                                   .arg(high)
                                   .arg(line));
    return value;
}

// The number without raising: -1 when it is no number or out of range.
int NumberOrNone(const QString &line, qsizetype markPos, int offset, int count, int low, int high) {
    int value = 0;
    if (!DigitsValue(line.mid(markPos + offset, count), value) || value < low || value > high)
        return -1;
    return value;
}

} // namespace

QString ReplyText(const QByteArray &bytes) {
    // One character per byte, so positions in the text are byte positions in the reply.
    return QString::fromLatin1(bytes);
}

namespace {

QStringList SplitLines(const QByteArray &bytes, bool keepOpenTail) {
    QStringList lines;
    const QString text = ReplyText(bytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // CR LF counts as one break, while LF CR counts as two. Example: "a\r\nb\n\nc" gives "a",
        // "b", "" and, as the open tail, "c".
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // An empty tail after the last line end is never added.
    if (keepOpenTail && start < text.size())
        lines << text.mid(start);
    return lines;
}

} // namespace

QStringList ReplyLines(const QByteArray &bytes) {
    return SplitLines(bytes, true);
}

QStringList ClosedReplyLines(const QByteArray &bytes) {
    return SplitLines(bytes, false);
}

TAttemptResult DecideReply(const QStringList &lines, QString *decidingLine) {
    for (const QString &line : lines) {
        const bool success = line.contains(QLatin1String("SUCCESS"));
        // The first line that holds either word decides; one holding both counts as Success, since
        // SUCCESS is tested first, and any line holding "ERR", "ERROR" included, counts as
        // Refused.
        if (success || line.contains(QLatin1String("ERR"))) {
            if (decidingLine)
                *decidingLine = line;
            return success ? TAttemptResult::Success : TAttemptResult::Refused;
        }
    }
    return TAttemptResult::Undecided;
}

TReplyShape ShapeOfRequest(const QString &command) {
    // Indexed by the kind's enum value, in the order of ALL_ELEMENT_KINDS.
    static const TReplyShape DUMPS[] = {TReplyShape::Presets, TReplyShape::Patterns,
                                        TReplyShape::Rhythms, TReplyShape::Chords};
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        if (command == QLatin1String(KindTraits(kind).Request))
            return DUMPS[static_cast<int>(kind)];
    if (command == QLatin1String("<n>"))
        return TReplyShape::Serial;
    return TReplyShape::Free;
}

bool TReplyProgress::Take(const QString &line) {
    // Once the reply is complete, further lines are ignored.
    if (!Done)
        TakeLine(line);
    return Done;
}

void TReplyProgress::TakeLine(const QString &line) {
    switch (Kind) {
    case TReplyShape::Confirm:
        Done = DecideReply({line}) != TAttemptResult::Undecided;
        return;
    case TReplyShape::Serial:
        Done = line.contains(SERIAL_MARK);
        return;
    case TReplyShape::Presets: {
        if (line.contains(PRESET_HEADER_MARK)) {
            // Unlike StorePresetDump, a header with a bad number is passed over here rather than
            // raising.
            const int n = NumberOrNone(line, line.size() - 1, 0, 1, 1, PRESET_NUM);
            if (n > 0) {
                // Lines that follow count toward this preset; lines before any header count toward
                // the first.
                CurrentPreset = n - 1;
                PresetHeaders.set(static_cast<std::size_t>(CurrentPreset));
            }
            return;
        }
        const qsizetype mark = line.indexOf(PRESET_LINE_MARK);
        const int k = mark < 0 ? -1 : NumberOrNone(line, mark, 5, 2, 1, PRESET_LINE_COUNT);
        if (k <= 0)
            return;
        PresetLines[static_cast<std::size_t>(CurrentPreset)].set(static_cast<std::size_t>(k - 1));
        // Complete only when every header has come and every preset holds every one of its line
        // numbers.
        if (PresetHeaders.count() < PRESET_NUM)
            return;
        for (int p = 0; p < PRESET_NUM; ++p)
            if (PresetLines[static_cast<std::size_t>(p)].count() < PRESET_LINE_COUNT)
                return;
        Done = true;
        return;
    }
    case TReplyShape::Patterns:
    case TReplyShape::Rhythms:
    case TReplyShape::Chords: {
        const TElementKind kind = Kind == TReplyShape::Patterns  ? TElementKind::Pattern
                                  : Kind == TReplyShape::Rhythms ? TElementKind::Rhythm
                                                                 : TElementKind::ChordSeq;
        const TKindTraits &traits = KindTraits(kind);
        const int low = traits.FirstNumber;
        const int high = low + traits.Count - 1;
        const qsizetype pos = line.indexOf(MarkOf(kind));
        const int n =
            pos < 0 ? -1 : NumberOrNone(line, pos, NUMBER_OFFSET, traits.NumberDigits, low, high);
        // The bit is the device number itself, not its offset from low. Example: patterns 21 to 40
        // set bits 21 to 40, and the reply is complete at 20 distinct numbers; a repeated number
        // adds nothing.
        if (n > 0)
            Numbers.set(static_cast<std::size_t>(n));
        Done = static_cast<int>(Numbers.count()) == high - low + 1;
        return;
    }
    case TReplyShape::Free:
        return;
    }
}

bool TReplyProgress::Update(const QByteArray &received) {
    if (Kind == TReplyShape::Free)
        return false; // only silence ends it: no need to look at its lines
    // Only bytes not yet scanned are looked at, and the scan stops as soon as the reply is
    // complete.
    for (; Scanned < received.size() && !Done; ++Scanned) {
        const char c = received.at(Scanned);
        // A CR that ended the previous piece may be followed by the LF that begins this one;
        // SkipLineFeed lasts across calls so that the pair still counts as one break.
        if (SkipLineFeed) {
            SkipLineFeed = false;
            if (c == '\n') {
                LineStart = Scanned + 1;
                continue;
            }
        }
        if (c != '\r' && c != '\n')
            continue;
        // Only a line that a break has closed is taken; the open tail waits for a later update.
        TakeLine(ReplyText(received.mid(LineStart, Scanned - LineStart)));
        SkipLineFeed = c == '\r';
        LineStart = Scanned + 1;
    }
    return Done;
}

bool ReplyComplete(TReplyShape shape, const QByteArray &received) {
    // A fresh progress scans the whole buffer, so each call costs time in proportion to everything
    // received.
    TReplyProgress progress(shape);
    return progress.Update(received);
}

QStringList DumpLines(const QByteArray &bytes) {
    QStringList lines = ClosedReplyLines(bytes);
    const QStringList all = ReplyLines(bytes);
    // ReplyLines has one more line than ClosedReplyLines exactly when a non-empty open tail
    // exists; that tail is added only when it holds ">".
    if (all.size() > lines.size() && all.last().contains(QLatin1Char('>')))
        lines << all.last();
    return lines;
}

QStringList DumpLines(const QStringList &lines, bool openTail) {
    // Only the last line is in doubt, and it is dropped when it lacks ">".
    if (!openTail || lines.isEmpty() || lines.last().contains(QLatin1Char('>')))
        return lines;
    return lines.mid(0, lines.size() - 1);
}

int StorePresetDump(const QStringList &lines, TSession &session) {
    // Lines are staged per preset; a preset is taken only when all ten of its lines came.
    struct TStaged {
        QString Header;
        std::array<QString, PRESET_LINE_COUNT> Lines;
        std::bitset<PRESET_LINE_COUNT> Seen;
    };
    // Each Header stays a null string until a header arrives, so a preset without a header keeps
    // its previous DumpHeader.
    std::array<TStaged, PRESET_NUM> staged{};
    const auto commit = [&staged, &session] {
        int whole = 0;
        for (std::size_t p = 0; p < staged.size(); ++p) {
            if (!staged[p].Seen.all())
                continue;
            ++whole;
            TPreset &preset = session.Presets[p];
            if (!staged[p].Header.isNull())
                preset.DumpHeader = staged[p].Header;
            for (std::size_t k = 0; k < staged[p].Lines.size(); ++k) {
                preset.Lines[k].Text = staged[p].Lines[k];
                // LineNum is the line's 0-based index within its preset.
                preset.Lines[k].LineNum = static_cast<int>(k);
            }
        }
        return whole;
    };
    std::size_t current = 0; // lines before any header go to the first preset
    try {
        for (const QString &line : lines) {
            if (line.contains(PRESET_HEADER_MARK)) {
                const int n = NumberAt(line, line.size() - 1, 0, 1, 1, PRESET_NUM, "Preset");
                current = static_cast<std::size_t>(n - 1);
                staged[current].Header = line;
                continue;
            }
            const qsizetype mark = line.indexOf(PRESET_LINE_MARK);
            if (mark < 0)
                continue;
            // The number is checked before the ">" test, so a broken-off line with a bad number
            // still raises.
            const int k = NumberAt(line, mark, 5, 2, 1, PRESET_LINE_COUNT, "Preset line");
            const qsizetype close = line.indexOf(QLatin1Char('>'), mark);
            if (close < 0)
                continue; // not a whole line
            // The line up to its first ">": whatever follows (a trailing blank) is dropped.
            staged[current].Lines[static_cast<std::size_t>(k - 1)] =
                line.mid(mark, close - mark + 1);
            staged[current].Seen.set(static_cast<std::size_t>(k - 1));
        }
    } catch (...) {
        commit();
        throw;
    }
    return commit();
}

namespace {

template <class Element>
int StoreNumbered(const QStringList &lines, std::vector<Element> &elements, const char *kind) {
    const TKindTraits &traits = KindTraits(Element::KIND);
    const QString mark = MarkOf(Element::KIND);
    const int first = traits.FirstNumber;
    // An element's line is taken once it holds its closing ">"; the last one of a number wins.
    std::vector<QString> staged(elements.size());
    const auto commit = [&staged, &elements, first] {
        int whole = 0;
        for (std::size_t i = 0; i < staged.size(); ++i) {
            if (staged[i].isNull())
                continue;
            ++whole;
            elements[i].Line.Text = staged[i];
            // Example: with first at 21, the element at index 0 gets LineNum 20, one less than its
            // device number.
            elements[i].Line.LineNum = static_cast<int>(i) + first - 1;
        }
        return whole;
    };
    // The accepted range comes from the size of the session's vector, starting at the kind's first
    // number.
    const int last = first + static_cast<int>(elements.size()) - 1;
    try {
        for (const QString &line : lines) {
            const qsizetype pos = line.indexOf(mark);
            if (pos < 0)
                continue;
            const int n =
                NumberAt(line, pos, NUMBER_OFFSET, traits.NumberDigits, first, last, kind);
            if (line.indexOf(QLatin1Char('>'), pos) < 0)
                continue; // not a whole line
            // A later line with the same number overwrites the earlier one.
            staged[static_cast<std::size_t>(n - first)] = line;
        }
    } catch (...) {
        commit();
        throw;
    }
    return commit();
}

} // namespace

int StorePatternDump(const QStringList &lines, TSession &session) {
    // The kind's name appears in the text of a range error.
    return StoreNumbered(lines, session.Patterns, "Pattern");
}

int StoreRhythmDump(const QStringList &lines, TSession &session) {
    return StoreNumbered(lines, session.Rhythms, "Rhythm");
}

int StoreChordDump(const QStringList &lines, TSession &session) {
    return StoreNumbered(lines, session.ChordSeqs, "Chord sequence");
}
