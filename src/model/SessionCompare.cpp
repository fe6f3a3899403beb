/*
 * Compares two sessions, or two versions of one element, by parsing each line text with the
 * model's own line parser and listing the values that differ. CompareSessions and CompareVersions
 * both turn each element into a TSide, a name plus pointers to its lines, and pass two sides to
 * CompareElement, which sets the state. The text functions then render a TSessionComparison as
 * lines and a summary. Preset value names come from a table built once from probe presets,
 * recording which layer fields take each value.
 */
#include "SessionCompare.h"

#include "ConvertError.h"
#include "ElementVersion.h"
#include "Session.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace {

// The values of a line as the model reads them (TStrLine's own parser): at most the line's
// ValNum, fewer when the line is short; what stands after them is ignored, as the model ignores
// it.
struct TParsedLine {
    bool Empty = false; // no text at all
    std::vector<int> Values;
    QString Problem; // why the line does not parse; empty when it does
};

// Only an empty text counts as Empty. A line with text but no closing ">" after LineStart, or with
// ">" right at LineStart, gets a Problem and no values. An EConvertError from TextValues becomes
// the Problem, so one bad line never aborts the comparison.
TParsedLine ParseLine(const TStrLine &line) {
    TParsedLine parsed;
    if (line.Text.isEmpty()) {
        parsed.Empty = true;
        return parsed;
    }
    const QString rest = line.Text.mid(line.LineStart);
    const qsizetype close = rest.indexOf(QLatin1Char('>'));
    if (line.Text.size() <= line.LineStart || close < 0) {
        parsed.Problem = QStringLiteral("it has no closing \">\"");
        return parsed;
    }
    if (close == 0) {
        parsed.Problem = QStringLiteral("it carries no values");
        return parsed;
    }
    try {
        parsed.Values = line.TextValues();
    } catch (const EConvertError &e) {
        parsed.Problem = QString::fromStdString(e.what());
    }
    return parsed;
}

// The layer fields that mirror each preset value, found by asking the model itself: a preset
// whose values are all 0 but one is read into its layer objects, and the fields that took that
// value mirror it.
constexpr int PROBE = 987654;

// Pairs a printed field name with a pointer to an int member of one layer type, so CollectFields
// can read any listed field the same way.
template <class Layer> struct TField {
    const char *Name;
    int Layer::*Member;
};

const TField<TDrone> DRONE_FIELDS[] = {{"MidiChan", &TDrone::MidiChan},
                                       {"OnOff", &TDrone::OnOff},
                                       {"Position", &TDrone::Position},
                                       {"DroneType", &TDrone::DroneType},
                                       {"Trig", &TDrone::Trig}};
const TField<TPad> PAD_FIELDS[] = {
    {"MidiChan", &TPad::MidiChan},   {"OnOff", &TPad::OnOff},
    {"Position", &TPad::Position},   {"Strum", &TPad::Strum},
    {"Range", &TPad::Range},         {"Spread", &TPad::Spread},
    {"PolyChain", &TPad::PolyChain}, {"ChordInvert", &TPad::ChordInvert},
    {"Quantize", &TPad::Quantize},   {"Velocity", &TPad::Velocity}};
const TField<TMotif> MOTIF_FIELDS[] = {
    {"MidiChan", &TMotif::MidiChan},       {"OnOff", &TMotif::OnOff},
    {"Position", &TMotif::Position},       {"Velocity", &TMotif::Velocity},
    {"MinVelocity", &TMotif::MinVelocity}, {"PatNum", &TMotif::PatNum},
    {"Variation", &TMotif::Variation},     {"PatLength", &TMotif::PatLength},
    {"RhyNum", &TMotif::RhyNum},           {"RhyLength", &TMotif::RhyLength},
    {"ClockDiv", &TMotif::ClockDiv},       {"Accent", &TMotif::Accent},
    {"Humanise", &TMotif::Humanise},       {"Offset", &TMotif::Offset}};
const TField<TMod> MOD_FIELDS[] = {{"Source", &TMod::Source},
                                   {"Dest", &TMod::Dest},
                                   {"Offset", &TMod::Offset},
                                   {"Amount", &TMod::Amount}};
const TField<TLFO> LFO_FIELDS[] = {
    {"Shape", &TLFO::Shape}, {"Rate", &TLFO::Rate}, {"Prob", &TLFO::Prob}};

// Appends "prefix.Name" for each listed field whose value equals PROBE, in table order.
template <class Layer, std::size_t N>
void CollectFields(const Layer &layer, const QString &prefix, const TField<Layer> (&fields)[N],
                   QStringList &found) {
    for (const TField<Layer> &f : fields)
        if (layer.*f.Member == PROBE)
            found << prefix + QLatin1Char('.') + QLatin1String(f.Name);
}

using TLayerTable = std::array<std::array<QString, PRE_VAL_NUM>, PRESET_LINE_COUNT>;

// For each line and position the layout defines, builds a probe preset with PROBE at that one
// place and records the comma-joined names of the fields that took it, such as "Pad.Position"; a
// value that no field mirrors keeps an empty entry. Motif, Mods and LFO are scanned only at
// indices 1 to 2, 1 to 8 and 1 to 3.
TLayerTable BuildLayerTable() {
    TLayerTable table;
    for (int line = 0; line < PRESET_LINE_COUNT; ++line) {
        for (int pos = 0; pos < LINEELEMENTCOUNT[line]; ++pos) {
            const TPreset probe = ProbePreset(line, pos, PROBE);
            QStringList found;
            CollectFields(probe.Drone, QStringLiteral("Drone"), DRONE_FIELDS, found);
            CollectFields(probe.Pad, QStringLiteral("Pad"), PAD_FIELDS, found);
            for (int n = 1; n <= 2; ++n)
                CollectFields(probe.Motif[static_cast<std::size_t>(n)],
                              QStringLiteral("Motif[%1]").arg(n), MOTIF_FIELDS, found);
            for (int m = 1; m <= 8; ++m)
                CollectFields(probe.Mods[static_cast<std::size_t>(m)],
                              QStringLiteral("Mods[%1]").arg(m), MOD_FIELDS, found);
            for (int n = 1; n <= 3; ++n)
                CollectFields(probe.LFO[static_cast<std::size_t>(n)],
                              QStringLiteral("LFO[%1]").arg(n), LFO_FIELDS, found);
            table[static_cast<std::size_t>(line)][static_cast<std::size_t>(pos)] =
                found.join(QStringLiteral(", "));
        }
    }
    return table;
}

const QString &LayerFields(int line, int pos) {
    // Built on the first call and shared by every later one. Line and pos count from 0 and are not
    // range checked here; ValueName checks them first.
    static const TLayerTable TABLE = BuildLayerTable();
    return TABLE[static_cast<std::size_t>(line)][static_cast<std::size_t>(pos)];
}

// Values per line of each kind, and its lines.
int ValuesOnLine(TElementKind kind, int line) {
    switch (kind) {
    case TElementKind::Preset:
        return line >= 1 && line <= PRESET_LINE_COUNT ? LINEELEMENTCOUNT[line - 1] : 0;
    case TElementKind::Pattern:
        return PAT_VAL_NUM;
    case TElementKind::Rhythm:
        return RHY_VAL_NUM;
    case TElementKind::ChordSeq:
        return CHORDSEQ_VAL_NUM;
    }
    return 0;
}

struct TSide {
    QString Name;
    std::vector<const TStrLine *> Lines;
};

template <class Element> TSide SideOf(const Element &e) {
    return {e.Name, {&e.Line}};
}
TSide SideOf(const TPreset &p) {
    TSide side{p.Name, {}};
    for (const TStrLine &line : p.Lines)
        side.Lines.push_back(&line);
    return side;
}

// Every line is parsed before any value is compared, because one empty line on either side,
// including a line that side lacks, makes the whole element Missing with no values or problems
// recorded. Otherwise differences are gathered line by line. The element is then Different when a
// value differs or a line fails to parse, else Renamed or Equal by the name test.
TElementComparison CompareElement(TElementKind kind, int slot, const TSide &a, const TSide &b,
                                  bool compareNames) {
    TElementComparison c;
    c.Kind = kind;
    c.Slot = slot;
    c.Label = ElementLabel(kind, slot);
    c.NameA = a.Name;
    c.NameB = b.Name;
    c.NameDiffers = compareNames && a.Name != b.Name;

    const std::size_t lines = std::max(a.Lines.size(), b.Lines.size());
    std::vector<TParsedLine> parsedA, parsedB;
    for (std::size_t i = 0; i < lines; ++i) {
        // The side with fewer lines is padded with empty parsed lines, which mark it missing.
        parsedA.push_back(i < a.Lines.size() ? ParseLine(*a.Lines[i]) : TParsedLine{true, {}, {}});
        parsedB.push_back(i < b.Lines.size() ? ParseLine(*b.Lines[i]) : TParsedLine{true, {}, {}});
        c.MissingA = c.MissingA || parsedA.back().Empty;
        c.MissingB = c.MissingB || parsedB.back().Empty;
    }
    if (c.MissingA || c.MissingB) {
        c.State = TElementState::Missing;
        return c;
    }
    for (std::size_t i = 0; i < lines; ++i) {
        const int line = static_cast<int>(i) + 1;
        const TParsedLine &la = parsedA[i];
        const TParsedLine &lb = parsedB[i];
        const bool multiLine = kind == TElementKind::Preset;
        const QString where =
            multiLine ? QStringLiteral("line %1").arg(line) : QStringLiteral("the line");
        if (!la.Problem.isEmpty())
            c.Unparsed << QStringLiteral("%1 of A does not parse: %2").arg(where, la.Problem);
        if (!lb.Problem.isEmpty())
            c.Unparsed << QStringLiteral("%1 of B does not parse: %2").arg(where, lb.Problem);
        // When either side fails to parse, that line's values are not compared; its Unparsed entry
        // alone makes the element Different.
        if (!la.Problem.isEmpty() || !lb.Problem.isEmpty())
            continue;
        // Positions run to the longer value list, and past a side's end its optional stays empty,
        // so a value against nothing always differs. With 3 values in A and 5 in B, positions 4
        // and 5 differ with A unset.
        const std::size_t count = std::max(la.Values.size(), lb.Values.size());
        for (std::size_t p = 0; p < count; ++p) {
            TValueDifference d;
            d.Line = line;
            d.Position = static_cast<int>(p) + 1;
            if (p < la.Values.size())
                d.A = la.Values[p];
            if (p < lb.Values.size())
                d.B = lb.Values[p];
            if (d.A != d.B)
                c.Values.push_back(d);
        }
    }
    if (!c.Values.empty() || !c.Unparsed.isEmpty())
        c.State = TElementState::Different;
    else
        c.State = c.NameDiffers ? TElementState::Renamed : TElementState::Equal;
    return c;
}

// The lines of a version in line objects laid out as its kind's (a factory element's), so that
// they parse as the model parses them.
template <class Element> std::vector<TStrLine> VersionLines(const TElementVersion &version) {
    // A factory element of the version's slot supplies each line's LineStart and ValNum, so the
    // texts parse with a session's layout; only Text is replaced.
    const Element e(version.Slot);
    std::vector<TStrLine> lines;
    if constexpr (std::is_same_v<Element, TPreset>)
        lines = e.Lines;
    else
        lines.push_back(e.Line);
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].Text = version.Lines.value(static_cast<qsizetype>(i));
    return lines;
}

// The side points into lines, which must outlive it; CompareVersions keeps both vectors alive for
// the whole comparison.
TSide SideOf(const QString &name, const std::vector<TStrLine> &lines) {
    TSide side{name, {}};
    for (const TStrLine &line : lines)
        side.Lines.push_back(&line);
    return side;
}

QString ValueText(TElementKind kind, const TValueDifference &d, const std::optional<int> &v) {
    if (!v)
        return QStringLiteral("none");
    QString text = QString::number(*v);
    // Only a pattern's first value is annotated, and only for 20, 40 or 60: v / 20 - 1 maps them
    // to 0, 1 and 2, so 40 reads "40 (scale)".
    if (kind == TElementKind::Pattern && d.Position == 1) {
        static const char *const TYPES[] = {"chords", "scale", "chromatic"};
        if (*v == 20 || *v == 40 || *v == 60)
            text += QStringLiteral(" (%1)").arg(QLatin1String(TYPES[*v / 20 - 1]));
    }
    return text;
}

} // namespace

QString StateText(TElementState state) {
    switch (state) {
    case TElementState::Equal:
        return QStringLiteral("equal");
    case TElementState::Renamed:
        return QStringLiteral("renamed");
    case TElementState::Different:
        return QStringLiteral("different");
    case TElementState::Missing:
        return QStringLiteral("missing");
    }
    return {};
}

// Lines.at and Values.at throw std::out_of_range for a line or position outside the preset's
// layout. All values are zeroed first, so the chosen value is the only nonzero one that GetPreVar
// reads.
TPreset ProbePreset(int line, int pos, int value) {
    TPreset probe(0);
    for (TStrLine &l : probe.Lines)
        std::fill(l.Values.begin(), l.Values.end(), 0);
    probe.Lines.at(static_cast<std::size_t>(line)).Values.at(static_cast<std::size_t>(pos)) = value;
    probe.GetPreVar();
    return probe;
}

// Equal() compares this count with the element count, so an empty comparison counts as equal.
int TSessionComparison::Count(TElementState state) const {
    return static_cast<int>(std::count_if(Elements.begin(), Elements.end(),
                                          [state](const auto &e) { return e.State == state; }));
}

QStringList TSessionComparison::Labels(TElementState state) const {
    QStringList labels;
    for (const TElementComparison &e : Elements)
        if (e.State == state)
            labels << e.Label;
    return labels;
}

// Joins consecutive labels that share the word before the first blank and whose numbers rise by
// exactly one, writing a run as its first label and last number. "Pattern 24", "Pattern 25",
// "Pattern 26", "Sequence 2" gives "Pattern 24-26, Sequence 2". Labels are not sorted, so only
// adjacent labels form a run; an empty list gives an empty string.
QString CompactLabels(const QStringList &labels) {
    const auto kindOf = [](const QString &label) { return label.section(QLatin1Char(' '), 0, 0); };
    const auto numberOf = [](const QString &label) {
        return label.section(QLatin1Char(' '), 1).toInt();
    };
    QStringList parts;
    for (qsizetype i = 0; i < labels.size();) {
        qsizetype j = i;
        while (j + 1 < labels.size() && kindOf(labels[j + 1]) == kindOf(labels[i]) &&
               numberOf(labels[j + 1]) == numberOf(labels[j]) + 1)
            ++j;
        parts << (j == i ? labels[i]
                         : QStringLiteral("%1-%2").arg(labels[i]).arg(numberOf(labels[j])));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

QString ValueName(TElementKind kind, int line, int position) {
    const int count = ValuesOnLine(kind, line);
    // Line and position are checked against the kind's layout before any table is indexed.
    if (position < 1 || position > count)
        return QStringLiteral("value %1 (beyond the line's %2)").arg(position).arg(count);
    switch (kind) {
    case TElementKind::Preset: {
        // The parameter table and LayerFields both index from 0, hence line - 1 and position - 1.
        const QString name = QString::fromUtf8(LAYERPARAM[line - 1][position - 1].Name).trimmed();
        const QString &fields = LayerFields(line - 1, position - 1);
        return fields.isEmpty() ? QStringLiteral("\"%1\"").arg(name)
                                : QStringLiteral("\"%1\" (%2)").arg(name, fields);
    }
    case TElementKind::Pattern:
        return position == 1 ? QStringLiteral("type") : QStringLiteral("step %1").arg(position - 1);
    case TElementKind::Rhythm:
        return QStringLiteral("beat %1").arg(position);
    case TElementKind::ChordSeq: {
        static const char *const FIELDS[] = {"beat", "degree", "type", "key", "mode"};
        const int i = position - 1;
        // The first 90 values are three sections of 30, each holding six changes of five fields;
        // the rest pair a section with a repeat. Position 38 gives i = 37: section B, change 37 %
        // 30 / 5 + 1 = 2, field 37 % 5 = 2, "type". Position 96 gives i = 95: entry 5 / 2 + 1 = 3,
        // repeat.
        if (i < 90)
            return QStringLiteral("section %1, change %2, %3")
                .arg(QLatin1Char(static_cast<char>('A' + i / 30)))
                .arg(i % 30 / 5 + 1)
                .arg(QLatin1String(FIELDS[i % 5]));
        return QStringLiteral("structure entry %1, %2")
            .arg((i - 90) / 2 + 1)
            .arg((i - 90) % 2 == 0 ? QStringLiteral("section") : QStringLiteral("repeat"));
    }
    }
    return {};
}

TSessionComparison CompareSessions(const TSession &a, const TSession &b, bool compareNames) {
    TSessionComparison result;
    result.NamesCompared = compareNames;
    auto kind = [&](TElementKind k, const auto &as, const auto &bs) {
        // Slots are paired by index within each kind; a slot held by only one session is compared
        // against an empty side and comes out Missing.
        const std::size_t n = std::max(as.size(), bs.size());
        for (std::size_t i = 0; i < n; ++i) {
            const TSide sideA = i < as.size() ? SideOf(as[i]) : TSide{};
            const TSide sideB = i < bs.size() ? SideOf(bs[i]) : TSide{};
            result.Elements.push_back(
                CompareElement(k, static_cast<int>(i), sideA, sideB, compareNames));
        }
    };
    kind(TElementKind::Preset, a.Presets, b.Presets);
    kind(TElementKind::Pattern, a.Patterns, b.Patterns);
    kind(TElementKind::Rhythm, a.Rhythms, b.Rhythms);
    kind(TElementKind::ChordSeq, a.ChordSeqs, b.ChordSeqs);
    return result;
}

TElementComparison CompareVersions(const TElementVersion &a, const TElementVersion &b) {
    // Both versions are laid out with the element type of a's kind.
    return WithElementType(a.Kind, [&](auto type) {
        using Element = typename decltype(type)::Element;
        const std::vector<TStrLine> linesA = VersionLines<Element>(a);
        const std::vector<TStrLine> linesB = VersionLines<Element>(b);
        return CompareElement(a.Kind, a.Slot, SideOf(a.Name, linesA), SideOf(b.Name, linesB),
                              a.NameKnown() && b.NameKnown());
    });
}

QString DifferenceText(TElementKind kind, const TValueDifference &difference,
                       const TComparisonLabels &labels) {
    QString where = ValueName(kind, difference.Line, difference.Position);
    if (kind == TElementKind::Preset)
        where = QStringLiteral("line %1, value %2, %3")
                    .arg(difference.Line)
                    .arg(difference.Position)
                    .arg(where);
    return QStringLiteral("%1: %2 %3, %4 %5")
        .arg(where, labels.A, ValueText(kind, difference, difference.A), labels.B,
             ValueText(kind, difference, difference.B));
}

QStringList DetailText(const TElementComparison &element, const TComparisonLabels &labels) {
    QStringList lines;
    const QString indent = QStringLiteral("  ");
    // A missing element shows only which sides lack text; its name and values are not listed.
    if (element.State == TElementState::Missing) {
        if (element.MissingA)
            lines << indent + QStringLiteral("%1 holds no text for it").arg(labels.A);
        if (element.MissingB)
            lines << indent + QStringLiteral("%1 holds no text for it").arg(labels.B);
        return lines;
    }
    if (element.NameDiffers)
        lines << indent + QStringLiteral("name: %1 \"%2\", %3 \"%4\"")
                              .arg(labels.A, element.NameA, labels.B, element.NameB);
    // Problems are stored with the fixed words "of A" and "of B", which are replaced here by the
    // caller's labels; problem is a copy, so the stored text stays unchanged.
    for (QString problem : element.Unparsed) {
        problem.replace(QStringLiteral(" of A "), QStringLiteral(" of %1 ").arg(labels.A));
        problem.replace(QStringLiteral(" of B "), QStringLiteral(" of %1 ").arg(labels.B));
        lines << indent + problem;
    }
    for (const TValueDifference &d : element.Values)
        lines << indent + DifferenceText(element.Kind, d, labels);
    return lines;
}

QStringList ComparisonText(const TSessionComparison &comparison, const TComparisonLabels &labels,
                           bool listEqual, const TColumnNames &columns) {
    QStringList lines;
    for (const TElementComparison &e : comparison.Elements) {
        if (e.State == TElementState::Equal && !listEqual)
            continue;
        QString head = e.Label + QStringLiteral(": ") + StateText(e.State);
        // Names the side that lacks text, or both labels when neither side has any.
        if (e.State == TElementState::Missing)
            head += QStringLiteral(" in ") + (e.MissingA && e.MissingB
                                                  ? labels.A + QStringLiteral(" and ") + labels.B
                                              : e.MissingA ? labels.A
                                                           : labels.B);
        lines << head;
        if (e.State == TElementState::Missing)
            continue;
        // The columns callback runs only for elements with differing values; missing elements have
        // already skipped every detail.
        if (columns && !e.Values.empty())
            lines << QStringLiteral("  columns: ") + columns(e).join(QStringLiteral(", "));
        lines << DetailText(e, labels);
    }
    return lines;
}

QString ComparisonSummary(const TSessionComparison &comparison) {
    QStringList parts;
    // Equal is always listed, even at 0; the other states appear only when they occur.
    parts << QStringLiteral("%1 equal").arg(comparison.Count(TElementState::Equal));
    for (const TElementState state :
         {TElementState::Renamed, TElementState::Different, TElementState::Missing})
        if (const int n = comparison.Count(state); n > 0)
            parts << QStringLiteral("%1 %2").arg(n).arg(StateText(state));
    return QStringLiteral("%1 elements: %2")
        .arg(comparison.Elements.size())
        .arg(parts.join(QStringLiteral(", ")));
}
