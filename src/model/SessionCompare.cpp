#include "SessionCompare.h"

#include "ConvertError.h"
#include "Session.h"

#include <algorithm>
#include <array>

namespace {

// The values of a line as the model reads them (TStrLine's own parser): at most the line's
// ValNum, fewer when the line is short; what stands after them is ignored, as the model ignores
// it.
struct TParsedLine {
    bool Empty = false; // no text at all
    std::vector<int> Values;
    QString Problem; // why the line does not parse; empty when it does
};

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

template <class Layer, std::size_t N>
void CollectFields(const Layer &layer, const QString &prefix, const TField<Layer> (&fields)[N],
                   QStringList &found) {
    for (const TField<Layer> &f : fields)
        if (layer.*f.Member == PROBE)
            found << prefix + QLatin1Char('.') + QLatin1String(f.Name);
}

using TLayerTable = std::array<std::array<QString, PRE_VAL_NUM>, PRESET_LINE_COUNT>;

TLayerTable BuildLayerTable() {
    TLayerTable table;
    for (int line = 0; line < PRESET_LINE_COUNT; ++line) {
        for (int pos = 0; pos < LINEELEMENTCOUNT[line]; ++pos) {
            TPreset probe(0);
            for (TStrLine &l : probe.Lines)
                std::fill(l.Values.begin(), l.Values.end(), 0);
            probe.Lines[static_cast<std::size_t>(line)].Values[static_cast<std::size_t>(pos)] =
                PROBE;
            probe.GetPreVar();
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
        if (!la.Problem.isEmpty() || !lb.Problem.isEmpty())
            continue;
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

QString ValueText(TElementKind kind, const TValueDifference &d, const std::optional<int> &v) {
    if (!v)
        return QStringLiteral("none");
    QString text = QString::number(*v);
    if (kind == TElementKind::Pattern && d.Position == 1) {
        static const char *const TYPES[] = {"chords", "scale", "chromatic"};
        if (*v == 20 || *v == 40 || *v == 60)
            text += QStringLiteral(" (%1)").arg(QLatin1String(TYPES[*v / 20 - 1]));
    }
    return text;
}

} // namespace

int TSessionComparison::Count(TElementState State) const {
    return static_cast<int>(std::count_if(Elements.begin(), Elements.end(),
                                          [State](const auto &e) { return e.State == State; }));
}

QStringList TSessionComparison::Labels(TElementState State) const {
    QStringList labels;
    for (const TElementComparison &e : Elements)
        if (e.State == State)
            labels << e.Label;
    return labels;
}

QString CompactLabels(const QStringList &Labels) {
    const auto kindOf = [](const QString &label) { return label.section(QLatin1Char(' '), 0, 0); };
    const auto numberOf = [](const QString &label) {
        return label.section(QLatin1Char(' '), 1).toInt();
    };
    QStringList parts;
    for (qsizetype i = 0; i < Labels.size();) {
        qsizetype j = i;
        while (j + 1 < Labels.size() && kindOf(Labels[j + 1]) == kindOf(Labels[i]) &&
               numberOf(Labels[j + 1]) == numberOf(Labels[j]) + 1)
            ++j;
        parts << (j == i ? Labels[i]
                         : QStringLiteral("%1-%2").arg(Labels[i]).arg(numberOf(Labels[j])));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

QString ValueName(TElementKind Kind, int Line, int Position) {
    const int count = ValuesOnLine(Kind, Line);
    if (Position < 1 || Position > count)
        return QStringLiteral("value %1 (beyond the line's %2)").arg(Position).arg(count);
    switch (Kind) {
    case TElementKind::Preset: {
        const QString name = QString::fromUtf8(LAYERPARAM[Line - 1][Position - 1].Name).trimmed();
        const QString &fields = LayerFields(Line - 1, Position - 1);
        return fields.isEmpty() ? QStringLiteral("\"%1\"").arg(name)
                                : QStringLiteral("\"%1\" (%2)").arg(name, fields);
    }
    case TElementKind::Pattern:
        return Position == 1 ? QStringLiteral("type") : QStringLiteral("step %1").arg(Position - 1);
    case TElementKind::Rhythm:
        return QStringLiteral("beat %1").arg(Position);
    case TElementKind::ChordSeq: {
        static const char *const FIELDS[] = {"beat", "degree", "type", "key", "mode"};
        const int i = Position - 1;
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

TSessionComparison CompareSessions(const TSession &A, const TSession &B, bool CompareNames) {
    TSessionComparison result;
    result.NamesCompared = CompareNames;
    auto kind = [&](TElementKind k, const auto &as, const auto &bs) {
        const std::size_t n = std::max(as.size(), bs.size());
        for (std::size_t i = 0; i < n; ++i) {
            const TSide a = i < as.size() ? SideOf(as[i]) : TSide{};
            const TSide b = i < bs.size() ? SideOf(bs[i]) : TSide{};
            result.Elements.push_back(CompareElement(k, static_cast<int>(i), a, b, CompareNames));
        }
    };
    kind(TElementKind::Preset, A.Presets, B.Presets);
    kind(TElementKind::Pattern, A.Patterns, B.Patterns);
    kind(TElementKind::Rhythm, A.Rhythms, B.Rhythms);
    kind(TElementKind::ChordSeq, A.ChordSeqs, B.ChordSeqs);
    return result;
}

QString DifferenceText(TElementKind Kind, const TValueDifference &Difference,
                       const TComparisonLabels &Labels) {
    QString where = ValueName(Kind, Difference.Line, Difference.Position);
    if (Kind == TElementKind::Preset)
        where = QStringLiteral("line %1, value %2, %3")
                    .arg(Difference.Line)
                    .arg(Difference.Position)
                    .arg(where);
    return QStringLiteral("%1: %2 %3, %4 %5")
        .arg(where, Labels.A, ValueText(Kind, Difference, Difference.A), Labels.B,
             ValueText(Kind, Difference, Difference.B));
}

QStringList DetailText(const TElementComparison &Element, const TComparisonLabels &Labels) {
    QStringList lines;
    const QString indent = QStringLiteral("  ");
    if (Element.State == TElementState::Missing) {
        if (Element.MissingA)
            lines << indent + QStringLiteral("%1 holds no text for it").arg(Labels.A);
        if (Element.MissingB)
            lines << indent + QStringLiteral("%1 holds no text for it").arg(Labels.B);
        return lines;
    }
    if (Element.NameDiffers)
        lines << indent + QStringLiteral("name: %1 \"%2\", %3 \"%4\"")
                              .arg(Labels.A, Element.NameA, Labels.B, Element.NameB);
    for (QString problem : Element.Unparsed) {
        problem.replace(QStringLiteral(" of A "), QStringLiteral(" of %1 ").arg(Labels.A));
        problem.replace(QStringLiteral(" of B "), QStringLiteral(" of %1 ").arg(Labels.B));
        lines << indent + problem;
    }
    for (const TValueDifference &d : Element.Values)
        lines << indent + DifferenceText(Element.Kind, d, Labels);
    return lines;
}

QStringList ComparisonText(const TSessionComparison &Comparison, const TComparisonLabels &Labels,
                           bool ListEqual) {
    QStringList lines;
    for (const TElementComparison &e : Comparison.Elements) {
        if (e.State == TElementState::Equal && !ListEqual)
            continue;
        QString head = e.Label + QStringLiteral(": ") + StateText(e.State);
        if (e.State == TElementState::Missing)
            head += QStringLiteral(" in ") + (e.MissingA && e.MissingB
                                                  ? Labels.A + QStringLiteral(" and ") + Labels.B
                                              : e.MissingA ? Labels.A
                                                           : Labels.B);
        lines << head;
        if (e.State != TElementState::Missing)
            lines << DetailText(e, Labels);
    }
    return lines;
}

QString ComparisonSummary(const TSessionComparison &Comparison) {
    QStringList parts;
    parts << QStringLiteral("%1 equal").arg(Comparison.Count(TElementState::Equal));
    for (const TElementState state :
         {TElementState::Renamed, TElementState::Different, TElementState::Missing})
        if (const int n = Comparison.Count(state); n > 0)
            parts << QStringLiteral("%1 %2").arg(n).arg(StateText(state));
    return QStringLiteral("%1 elements: %2")
        .arg(Comparison.Elements.size())
        .arg(parts.join(QStringLiteral(", ")));
}
