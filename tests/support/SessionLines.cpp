/*
 * Test helpers that turn a session into text that can be compared, and that build sessions with
 * known content. LineTexts and AllTexts read each element's built value line, name and dump
 * header. The builders change steps, beats or keys first and then rebuild the value strings, so
 * the text helpers see the new values.
 */
#include "SessionLines.h"

QStringList LineTexts(const TSession &session) {
    QStringList lines;
    for (const TPreset &p : session.Presets)
        for (const TStrLine &line : p.Lines)
            lines << line.Text;
    for (const TPattern &p : session.Patterns)
        lines << p.Line.Text;
    for (const TRhythm &r : session.Rhythms)
        lines << r.Line.Text;
    for (const TChordSeq &c : session.ChordSeqs)
        lines << c.Line.Text;
    return lines;
}

QStringList AllTexts(const TSession &session) {
    // The line texts come first, then names and headers kind by kind, so two lists are equal only
    // when the values and the labels match in the same order.
    QStringList all = LineTexts(session);
    for (const auto &p : session.Presets)
        all << p.Name << p.DumpHeader;
    for (const auto &p : session.Patterns)
        all << p.Name << p.DumpHeader;
    for (const auto &r : session.Rhythms)
        all << r.Name << r.DumpHeader;
    for (const auto &c : session.ChordSeqs)
        all << c.Name << c.DumpHeader;
    return all;
}

std::vector<int> FactoryPatternWith(int slot, const std::vector<int> &first) {
    // A newly built TPattern(slot) gives the factory values. Only as many leading values as both
    // vectors hold are overwritten, so an empty first returns the factory values and a longer
    // first is cut off.
    std::vector<int> values = TPattern(slot).Line.Values;
    for (std::size_t i = 0; i < first.size() && i < values.size(); ++i)
        values[i] = first[i];
    return values;
}

TSession SessionWithPattern(int slot, const QString &name, int first) {
    TSession s;
    // slot is used unchecked as an index, so it must lie within the session's patterns.
    TPattern &p = s.Patterns[static_cast<std::size_t>(slot)];
    p.Name = name;
    p.PatType = 3;
    // Steps wrap at 40: first 38 gives 38, 39, 0, 1, and so on.
    for (int k = 0; k < NUM_OF_STEPS; ++k)
        p.Steps[static_cast<std::size_t>(k)] = (first + k) % 40;
    // The lines are rebuilt after the edit, so Line.Text carries the new steps and type.
    s.BuildSessionStrings();
    return s;
}

TSession UnlikeFactorySession() {
    TSession s;
    for (TPreset &p : s.Presets) {
        p.Pad.Velocity = 30 + p.Index;
        p.BuildValString();
    }
    for (TPattern &p : s.Patterns) {
        // One more where the factory pattern has that value already.
        p.Steps[0] = p.Steps[0] == p.Index ? p.Index + 1 : p.Index;
        p.BuildValString();
    }
    for (TRhythm &r : s.Rhythms) {
        r.Beats[0] = 100 + r.Index;
        r.BuildValString();
    }
    for (TChordSeq &c : s.ChordSeqs) {
        c.Sections[0].Changes[0].Key = 1 + c.Index;
        c.BuildValString();
    }
    return s;
}

TSession SessionWithDistinctPatterns(int count, const QString &name) {
    TSession s;
    for (int i = 0; i < count; ++i) {
        TPattern &p = s.Patterns[std::size_t(i)];
        p.Name = QStringLiteral("%1 %2").arg(name).arg(i);
        for (std::size_t j = 0; j < p.Steps.size(); ++j)
            p.Steps[j] = int((std::size_t(i) * 7 + j * 3) % 40);
        p.BuildValString();
    }
    return s;
}
