#include "DeviceReply.h"

#include "ConvertError.h"
#include "DeviceErrors.h"
#include "Session.h"

#include <array>
#include <bitset>
#include <set>

namespace {

const QString PRESET_HEADER_MARK = QStringLiteral("Preset:");
const QString PRESET_LINE_MARK = QStringLiteral("<PreL");
const QString PATTERN_MARK = QStringLiteral("<Pa");
const QString RHYTHM_MARK = QStringLiteral("<Rh");
const QString CHORD_MARK = QStringLiteral("<CS");
const QString SERIAL_MARK = QStringLiteral("<SN");

// The number in the digits of text: ASCII digits only, nothing else.
bool DigitsValue(const QString &text, int &value) {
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

bool PresetsComplete(const QStringList &lines) {
    std::array<std::bitset<PRESET_LINE_COUNT>, PRESET_NUM> seen{};
    std::bitset<PRESET_NUM> headers;
    int current = 0;
    for (const QString &line : lines) {
        if (line.contains(PRESET_HEADER_MARK)) {
            const int n = NumberOrNone(line, line.size() - 1, 0, 1, 1, PRESET_NUM);
            if (n > 0) {
                current = n - 1;
                headers.set(static_cast<std::size_t>(current));
            }
            continue;
        }
        const qsizetype mark = line.indexOf(PRESET_LINE_MARK);
        if (mark < 0)
            continue;
        const int k = NumberOrNone(line, mark, 5, 2, 1, PRESET_LINE_COUNT);
        if (k > 0)
            seen[static_cast<std::size_t>(current)].set(static_cast<std::size_t>(k - 1));
    }
    if (!headers.all())
        return false;
    for (const auto &s : seen)
        if (!s.all())
            return false;
    return true;
}

bool NumberedComplete(const QStringList &lines, const QString &mark, int digits, int low,
                      int high) {
    std::set<int> seen;
    for (const QString &line : lines) {
        const qsizetype pos = line.indexOf(mark);
        if (pos < 0)
            continue;
        const int n = NumberOrNone(line, pos, 5, digits, low, high);
        if (n > 0)
            seen.insert(n);
    }
    return static_cast<int>(seen.size()) == high - low + 1;
}

} // namespace

QString ReplyText(const QByteArray &bytes) {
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
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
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
        if (success || line.contains(QLatin1String("ERR"))) {
            if (decidingLine)
                *decidingLine = line;
            return success ? TAttemptResult::Success : TAttemptResult::Refused;
        }
    }
    return TAttemptResult::Undecided;
}

qsizetype DecidingLineEnd(const QByteArray &bytes, qsizetype from, QStringList *lines) {
    QStringList seen;
    qsizetype start = from;
    for (qsizetype i = from; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        const QString line = ReplyText(bytes.mid(start, i - start));
        seen << line;
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
        if (DecideReply({line}) != TAttemptResult::Undecided) {
            if (lines)
                *lines = seen;
            return start;
        }
    }
    return -1;
}

TReplyShape ShapeOfRequest(const QString &command) {
    if (command == QLatin1String("<a>"))
        return TReplyShape::Presets;
    if (command == QLatin1String("<b>"))
        return TReplyShape::Patterns;
    if (command == QLatin1String("<c>"))
        return TReplyShape::Rhythms;
    if (command == QLatin1String("<d>"))
        return TReplyShape::Chords;
    if (command == QLatin1String("<n>"))
        return TReplyShape::Serial;
    return TReplyShape::Free;
}

bool ReplyComplete(TReplyShape shape, const QByteArray &received) {
    const QStringList lines = ClosedReplyLines(received);
    switch (shape) {
    case TReplyShape::Confirm:
        return DecideReply(lines) != TAttemptResult::Undecided;
    case TReplyShape::Presets:
        return PresetsComplete(lines);
    case TReplyShape::Patterns:
        return NumberedComplete(lines, PATTERN_MARK, 2, 21, 20 + PATTERN_NUM);
    case TReplyShape::Rhythms:
        return NumberedComplete(lines, RHYTHM_MARK, 2, 21, 20 + RHYTHM_NUM);
    case TReplyShape::Chords:
        return NumberedComplete(lines, CHORD_MARK, 1, 1, CHORDSEQ_NUM);
    case TReplyShape::Serial:
        for (const QString &line : lines)
            if (line.contains(SERIAL_MARK))
                return true;
        return false;
    case TReplyShape::Free:
        return false;
    }
    return false;
}

int StorePresetDump(const QStringList &lines, TSession &session) {
    std::array<std::bitset<PRESET_LINE_COUNT>, PRESET_NUM> seen{};
    std::size_t current = 0; // lines before any header go to the first preset
    for (const QString &line : lines) {
        if (line.contains(PRESET_HEADER_MARK)) {
            const int n = NumberAt(line, line.size() - 1, 0, 1, 1, PRESET_NUM, "Preset");
            current = static_cast<std::size_t>(n - 1);
            session.Presets[current].DumpHeader = line;
            continue;
        }
        const qsizetype mark = line.indexOf(PRESET_LINE_MARK);
        if (mark < 0)
            continue;
        const int k = NumberAt(line, mark, 5, 2, 1, PRESET_LINE_COUNT, "Preset line");
        const qsizetype close = line.indexOf(QLatin1Char('>'), mark);
        TStrLine &target = session.Presets[current].Lines[static_cast<std::size_t>(k - 1)];
        target.LineNum = k - 1;
        // The line up to its first ">": whatever follows (a trailing blank) is dropped.
        target.Text = close < 0 ? line.mid(mark) : line.mid(mark, close - mark + 1);
        seen[current].set(static_cast<std::size_t>(k - 1));
    }
    int whole = 0;
    for (const auto &s : seen)
        whole += s.all() ? 1 : 0;
    return whole;
}

namespace {

template <class Element>
int StoreNumbered(const QStringList &lines, std::vector<Element> &elements, const QString &mark,
                  int digits, int first, const char *kind) {
    std::set<int> seen;
    const int last = first + static_cast<int>(elements.size()) - 1;
    for (const QString &line : lines) {
        const qsizetype pos = line.indexOf(mark);
        if (pos < 0)
            continue;
        const int n = NumberAt(line, pos, 5, digits, first, last, kind);
        TStrLine &target = elements[static_cast<std::size_t>(n - first)].Line;
        target.LineNum = n - 1;
        target.Text = line;
        seen.insert(n);
    }
    return static_cast<int>(seen.size());
}

} // namespace

int StorePatternDump(const QStringList &lines, TSession &session) {
    return StoreNumbered(lines, session.Patterns, PATTERN_MARK, 2, 21, "Pattern");
}

int StoreRhythmDump(const QStringList &lines, TSession &session) {
    return StoreNumbered(lines, session.Rhythms, RHYTHM_MARK, 2, 21, "Rhythm");
}

int StoreChordDump(const QStringList &lines, TSession &session) {
    return StoreNumbered(lines, session.ChordSeqs, CHORD_MARK, 1, 1, "Chord sequence");
}
