/*
 * Tests CompareSessions, which walks the 53 elements of two TSessions in send order (8 presets, 20
 * patterns, 20 rhythms, 5 sequences). It gives each element a state (Equal, Renamed, Different or
 * Missing) plus detail lines naming the changed values. It also tests the text forms
 * (ComparisonText, ComparisonSummary, CompactLabels, ValueName) and single-element versions
 * (VersionOf, PutVersion, CompareVersions). Each test starts from factory sessions and changes B,
 * usually followed by BuildValString, because the comparison reads the line text, not the fields.
 */
#include "SessionCompare.h"
#include "ElementVersion.h"
#include "ModelTestUtil.h"
#include "Session.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// BuildSessionStrings writes every element's line text, which the comparison reads.
TSession Factory() {
    TSession s;
    s.BuildSessionStrings();
    return s;
}

// Throwing on an unknown label makes the test fail instead of returning a reference to nothing.
const TElementComparison &Find(const TSessionComparison &c, const QString &label) {
    for (const TElementComparison &e : c.Elements)
        if (e.Label == label)
            return e;
    throw std::runtime_error("no element " + label.toStdString());
}

TEST(SessionCompare, EqualSessionsHaveEveryElementEqualInSendOrder) {
    const TSessionComparison c = CompareSessions(Factory(), Factory());
    ASSERT_EQ(c.Elements.size(), 53u);
    EXPECT_TRUE(c.Equal());
    EXPECT_EQ(c.Elements.front().Label, QStringLiteral("Preset 1"));
    EXPECT_EQ(c.Elements[8].Label, QStringLiteral("Pattern 21"));
    EXPECT_EQ(c.Elements[28].Label, QStringLiteral("Rhythm 21"));
    EXPECT_EQ(c.Elements.back().Label, QStringLiteral("Sequence 5"));
    EXPECT_EQ(ComparisonSummary(c), QStringLiteral("53 elements: 53 equal"));
}

// One change to session B, and what the comparison must say about the changed element.
struct TChangeCase {
    const char *Name;
    std::function<void(TSession &)> Change;
    const char *Label;
    TElementState State;
    QStringList Details; // DetailText of the element with the labels A and B
};

// Gives gtest the case name to print for a parameter, in place of a dump of the struct's bytes.
void PrintTo(const TChangeCase &c, std::ostream *os) {
    *os << c.Name;
}

class SessionCompareChange : public ::testing::TestWithParam<TChangeCase> {};

TEST_P(SessionCompareChange, NamesTheElementAndItsValues) {
    const TChangeCase &change = GetParam();
    const TSession a = Factory();
    TSession b = Factory();
    change.Change(b);

    const TSessionComparison c = CompareSessions(a, b);

    const TElementComparison &e = Find(c, QString::fromLatin1(change.Label));
    EXPECT_EQ(e.State, change.State);
    EXPECT_EQ(DetailText(e, {}), change.Details);
    // Every other element is untouched.
    EXPECT_EQ(c.Count(TElementState::Equal), 52);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionCompareChange,
    ::testing::Values(
        TChangeCase{"RenamedPreset",
                    [](TSession &s) { s.Presets[1].Name = QStringLiteral("Warm pad"); },
                    "Preset 2",
                    TElementState::Renamed,
                    {QStringLiteral("  name: A \"Preset 2\", B \"Warm pad\"")}},
        TChangeCase{"PatternStep",
                    [](TSession &s) {
                        // The step change reaches the comparison only through the rebuilt text.
                        // Pattern 27 is Patterns[6], and index 4 is reported as step 5.
                        s.Patterns[6].Steps[4] = 9;
                        s.Patterns[6].BuildValString();
                    },
                    "Pattern 27",
                    TElementState::Different,
                    {QStringLiteral("  step 5: A 7, B 9")}},
        TChangeCase{"PatternType",
                    [](TSession &s) {
                        s.Patterns[0].PatType = 2;
                        s.Patterns[0].BuildValString();
                    },
                    "Pattern 21",
                    TElementState::Different,
                    {QStringLiteral("  type: A 20 (chords), B 40 (scale)")}},
        TChangeCase{"PresetValueWithItsLayerField",
                    [](TSession &s) {
                        s.Presets[2].Pad.Position = 60;
                        s.Presets[2].BuildValString();
                    },
                    "Preset 3",
                    TElementState::Different,
                    {QStringLiteral("  line 1, value 1, \"Pad Pos\" (Pad.Position): A 50, B 60")}},
        TChangeCase{"PresetValueShared",
                    [](TSession &s) {
                        // Only this line is rebuilt, with its own header. A shared position lists
                        // both motif fields in its detail.
                        s.Presets[0].Lines[7].Values[9] = 70;
                        s.Presets[0].Lines[7].BuildValString(QStringLiteral("<PreL08-"));
                    },
                    "Preset 1",
                    TElementState::Different,
                    {QStringLiteral("  line 8, value 10, \"Motif min Vel\" (Motif[1].MinVelocity, "
                                    "Motif[2].MinVelocity): A 75, B 70")}},
        TChangeCase{"PresetValueWithoutLayerField",
                    [](TSession &s) {
                        // A value with no layer field gets only its table name in the detail.
                        s.Presets[7].Lines[0].Values[10] = 3;
                        s.Presets[7].Lines[0].BuildValString(QStringLiteral("<PreL01-"));
                    },
                    "Preset 8",
                    TElementState::Different,
                    {QStringLiteral("  line 1, value 11, \"Global Load\": A 0, B 3")}},
        TChangeCase{"RhythmBeat",
                    [](TSession &s) {
                        s.Rhythms[19].Beats[11] = 0;
                        s.Rhythms[19].BuildValString();
                    },
                    "Rhythm 40",
                    TElementState::Different,
                    {QStringLiteral("  beat 12: A 120, B 0")}},
        TChangeCase{"ChordChangeAndStructure",
                    [](TSession &s) {
                        // Sections are lettered from A, so Sections[1] is section B, Changes[2] is
                        // change 3 and Repeats[3] is structure entry 4. Each changed value yields
                        // its own detail line.
                        s.ChordSeqs[2].Sections[1].Changes[2].Key = 5;
                        s.ChordSeqs[2].Repeats[3].Repeat = 7;
                        s.ChordSeqs[2].BuildValString();
                    },
                    "Sequence 3",
                    TElementState::Different,
                    {QStringLiteral("  section B, change 3, key: A 9, B 5"),
                     QStringLiteral("  structure entry 4, repeat: A 5, B 7")}},
        TChangeCase{"RenamedAndChanged",
                    [](TSession &s) {
                        // A rename combined with a value change is Different, not Renamed, and
                        // both details are listed.
                        s.Rhythms[0].Name = QStringLiteral("Swing");
                        s.Rhythms[0].Beats[0] = 11;
                        s.Rhythms[0].BuildValString();
                    },
                    "Rhythm 21",
                    TElementState::Different,
                    {QStringLiteral("  name: A \"Rhythm 21\", B \"Swing\""),
                     QStringLiteral("  beat 1: A 10, B 11")}},
        TChangeCase{"ShorterLine",
                    [](TSession &s) {
                        // This line holds 16 values; position 1 is the type, so only 15 steps
                        // remain and step 16 is reported as "none" for B.
                        s.Patterns[1].Line.Text =
                            QStringLiteral("<Patt22-20,1,2,3,5,7,9,10,12,14,17,18,8,10,9,20>");
                    },
                    "Pattern 22",
                    TElementState::Different,
                    {QStringLiteral("  step 16: A 0, B none")}},
        TChangeCase{
            "LineThatDoesNotParse",
            [](TSession &s) {
                // A value that fails to parse makes the element Different, with B's parse error as
                // its one detail.
                s.Rhythms[4].Line.Text.replace(QStringLiteral("<Rhym25-10,"),
                                               QStringLiteral("<Rhym25-1x,"));
            },
            "Rhythm 25",
            TElementState::Different,
            {QStringLiteral("  the line of B does not parse: \"1x\" is not a valid integer")}},
        TChangeCase{"NoText",
                    [](TSession &s) { s.ChordSeqs[4].Line.Text.clear(); },
                    "Sequence 5",
                    TElementState::Missing,
                    {QStringLiteral("  B holds no text for it")}}),
    [](const ::testing::TestParamInfo<TChangeCase> &info) { return std::string(info.param.Name); });

TEST(SessionCompare, HeadersAndDumpHeadersAreNotCompared) {
    const TSession a = Factory();
    TSession b = Factory();
    // A copied pattern keeps its source's header until it is rebuilt.
    b.Patterns[0].Line.Text.replace(QStringLiteral("<Patt21-"), QStringLiteral("<Patt33-"));
    // A different DumpHeader alone must not make the sessions differ.
    b.Presets[3].DumpHeader = QStringLiteral("Dump RAW Preset:7");
    EXPECT_TRUE(CompareSessions(a, b).Equal());
}

// The comparison reads a line as the model does: what stands after the line's values (more
// values, even a malformed one) is no part of the element, so it can not make two sessions
// differ that the program holds alike.
TEST(SessionCompare, ValuesBeyondTheLineAreNotCompared) {
    const TSession a = Factory();
    TSession b = Factory();
    b.Patterns[2].Line.Text.replace(QLatin1Char('>'), QStringLiteral(",99,x>"));
    b.Presets[0].Lines[8].Text.replace(QLatin1Char('>'), QStringLiteral(",7>"));
    // On failure, the listing of the differing elements is printed to explain the result.
    EXPECT_TRUE(CompareSessions(a, b).Equal())
        << ComparisonText(CompareSessions(a, b), {}, false).join(QLatin1Char('\n')).toStdString();
}

TEST(SessionCompare, WithoutNamesARenamedElementIsEqual) {
    const TSession a = Factory();
    TSession b = Factory();
    b.Presets[0].Name = QStringLiteral("Other");
    // The third argument turns off name comparison, and NamesCompared records that it was off.
    const TSessionComparison c = CompareSessions(a, b, false);
    EXPECT_TRUE(c.Equal());
    EXPECT_FALSE(c.NamesCompared);
}

TEST(SessionCompare, TextListsEveryElementWithItsDifferencesAndASummary) {
    const TSession a = Factory();
    TSession b = Factory();
    b.Presets[1].Name = QStringLiteral("Warm pad");
    b.Patterns[6].Steps[4] = 9;
    b.Patterns[6].BuildValString();
    b.Rhythms[0].Line.Text.clear();
    const TSessionComparison c = CompareSessions(a, b);

    // Empty labels default to A and B, and by default every element gets a line. There are 53
    // state lines plus the rename detail and the step detail; the missing rhythm adds no detail
    // here.
    const QStringList all = ComparisonText(c, {});
    EXPECT_EQ(all.size(), 53 + 2); // one line per element, plus the rename and the step
    EXPECT_EQ(all[0], QStringLiteral("Preset 1: equal"));
    EXPECT_EQ(all[1], QStringLiteral("Preset 2: renamed"));
    EXPECT_EQ(all[2], QStringLiteral("  name: A \"Preset 2\", B \"Warm pad\""));

    // Given labels replace A and B in the details, and passing false lists only the elements that
    // are not equal. A missing element names the side that lacks it.
    const QStringList changed =
        ComparisonText(c, {QStringLiteral("file"), QStringLiteral("ZYRN")}, false);
    EXPECT_EQ(changed, (QStringList{QStringLiteral("Preset 2: renamed"),
                                    QStringLiteral("  name: file \"Preset 2\", ZYRN \"Warm pad\""),
                                    QStringLiteral("Pattern 27: different"),
                                    QStringLiteral("  step 5: file 7, ZYRN 9"),
                                    QStringLiteral("Rhythm 21: missing in ZYRN")}));
    EXPECT_EQ(ComparisonSummary(c),
              QStringLiteral("53 elements: 50 equal, 1 renamed, 1 different, 1 missing"));
    EXPECT_EQ(c.Labels(TElementState::Different), QStringList{QStringLiteral("Pattern 27")});
}

TEST(SessionCompare, ValueNamesFollowEachKindsLayout) {
    EXPECT_EQ(ValueName(TElementKind::Preset, 1, 10),
              QStringLiteral("\"Humanise\" (Motif[1].Humanise, Motif[2].Humanise)"));
    EXPECT_EQ(ValueName(TElementKind::Preset, 1, 4),
              QStringLiteral("\"MOD Source1\" (Mods[1].Source)"));
    EXPECT_EQ(ValueName(TElementKind::Preset, 8, 8), QStringLiteral("\"LFO2 Prob\" (LFO[2].Prob)"));
    EXPECT_EQ(ValueName(TElementKind::Preset, 9, 13),
              QStringLiteral("value 13 (beyond the line's 12)"));
    EXPECT_EQ(ValueName(TElementKind::Pattern, 1, 17), QStringLiteral("step 16"));
    EXPECT_EQ(ValueName(TElementKind::Rhythm, 1, 32), QStringLiteral("beat 32"));
    EXPECT_EQ(ValueName(TElementKind::ChordSeq, 1, 1), QStringLiteral("section A, change 1, beat"));
    EXPECT_EQ(ValueName(TElementKind::ChordSeq, 1, 90),
              QStringLiteral("section C, change 6, mode"));
    EXPECT_EQ(ValueName(TElementKind::ChordSeq, 1, 91),
              QStringLiteral("structure entry 1, section"));
    EXPECT_EQ(ValueName(TElementKind::ChordSeq, 1, 106),
              QStringLiteral("structure entry 8, repeat"));
}

// --- Versions of one element ---

// A version taken from one session and put into another slot of another session is the same
// element there, and compares as the sessions' slots would.
TEST(ElementVersions, PutIntoAnotherSlotTheyCompareAsTheirSlotsWould) {
    // Patterns[4] is Pattern 25. Its version carries the slot's line text as Lines.
    TSession from = Factory();
    from.Patterns[4].Name = QStringLiteral("Walking bass");
    from.Patterns[4].Steps[2] = 30;
    from.Patterns[4].BuildValString();
    const TElementVersion v =
        VersionOf(from, TElementKind::Pattern, 4, QStringLiteral("file"), TVersionOrigin::File);
    EXPECT_EQ(v.Label(), QStringLiteral("Pattern 25"));
    EXPECT_EQ(v.Lines, QStringList{from.Patterns[4].Line.Text});

    TSession to = Factory();
    // PutVersion copies the name, parses the values from the lines and writes the line under the
    // header of the new slot 9 (Pattern 30).
    ASSERT_TRUE(PutVersion(to, 9, v));
    EXPECT_EQ(to.Patterns[9].Name, QStringLiteral("Walking bass"));
    EXPECT_EQ(to.Patterns[9].Steps[2], 30) << "values are read from the lines";
    EXPECT_TRUE(to.Patterns[9].Line.Text.startsWith(QStringLiteral("<Patt30-")))
        << "the line is headed for its new slot";

    // Despite the different slots and headers the two versions are Equal, and the comparison takes
    // its label from A.
    const TElementComparison same = CompareVersions(
        v, VersionOf(to, TElementKind::Pattern, 9, QStringLiteral("to"), TVersionOrigin::File));
    EXPECT_EQ(same.State, TElementState::Equal);
    EXPECT_EQ(same.Label, QStringLiteral("Pattern 25")) << "named after A's slot";
}

struct TVersionCase {
    const char *Name;
    TElementKind Kind;
    int Slot;
    std::function<void(TSession &)> Change;
    TVersionOrigin OriginB;
    TElementState State;
    QStringList Details;
};

void PrintTo(const TVersionCase &c, std::ostream *os) {
    *os << c.Name;
}

class ElementVersionCompare : public ::testing::TestWithParam<TVersionCase> {};

// Comparing two versions says what comparing their sessions says about that slot; a version of
// the ZYRN has no name, so names do not count against it.
TEST_P(ElementVersionCompare, AgreesWithTheSessionComparison) {
    const TVersionCase &c = GetParam();
    const TSession a = Factory();
    TSession b = Factory();
    c.Change(b);
    const TElementVersion va =
        VersionOf(a, c.Kind, c.Slot, QStringLiteral("A"), TVersionOrigin::WorkingSession);
    const TElementVersion vb = VersionOf(b, c.Kind, c.Slot, QStringLiteral("B"), c.OriginB);

    const TElementComparison e = CompareVersions(va, vb);

    EXPECT_EQ(e.State, c.State);
    EXPECT_EQ(DetailText(e, {}), c.Details);
    // A Device version has no names, so the session comparison is run with names off to give the
    // same answer.
    const bool names = c.OriginB != TVersionOrigin::Device;
    const TSessionComparison sessions = CompareSessions(a, b, names);
    // The version comparison must give exactly the detail lines the session comparison gives for
    // the same label.
    EXPECT_EQ(DetailText(Find(sessions, e.Label), {}), DetailText(e, {}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ElementVersionCompare,
    ::testing::Values(
        TVersionCase{"PresetValue",
                     TElementKind::Preset,
                     2,
                     [](TSession &s) {
                         s.Presets[2].Pad.Position = 60;
                         s.Presets[2].BuildValString();
                     },
                     TVersionOrigin::File,
                     TElementState::Different,
                     {QStringLiteral("  line 1, value 1, \"Pad Pos\" (Pad.Position): A 50, B 60")}},
        TVersionCase{"RenamedRhythm",
                     TElementKind::Rhythm,
                     3,
                     [](TSession &s) { s.Rhythms[3].Name = QStringLiteral("Swing"); },
                     TVersionOrigin::File,
                     TElementState::Renamed,
                     {QStringLiteral("  name: A \"Rhythm 24\", B \"Swing\"")}},
        TVersionCase{"DeviceKeepsNoNames",
                     TElementKind::Rhythm,
                     3,
                     [](TSession &s) { s.Rhythms[3].Name = QStringLiteral("Swing"); },
                     TVersionOrigin::Device,
                     TElementState::Equal,
                     {}},
        TVersionCase{"ChordStructure",
                     TElementKind::ChordSeq,
                     2,
                     [](TSession &s) {
                         s.ChordSeqs[2].Repeats[3].Repeat = 7;
                         s.ChordSeqs[2].BuildValString();
                     },
                     TVersionOrigin::Device,
                     TElementState::Different,
                     {QStringLiteral("  structure entry 4, repeat: A 5, B 7")}}),
    [](const ::testing::TestParamInfo<TVersionCase> &info) {
        return std::string(info.param.Name);
    });

TEST(SessionCompare, TextNamesTheColumnsOfADifferentElementWhenAsked) {
    const TSession a = Factory();
    TSession b = Factory();
    b.Presets[1].Name = QStringLiteral("Warm pad");
    b.Patterns[6].Steps[4] = 9;
    b.Patterns[6].BuildValString();
    // The callback adds a "columns:" line ahead of a Different element's details. The renamed
    // preset gets none in the expected output.
    const TColumnNames columns = [](const TElementComparison &e) {
        return QStringList{e.Label + QStringLiteral(" column")};
    };

    EXPECT_EQ(ComparisonText(CompareSessions(a, b), {}, false, columns),
              (QStringList{QStringLiteral("Preset 2: renamed"),
                           QStringLiteral("  name: A \"Preset 2\", B \"Warm pad\""),
                           QStringLiteral("Pattern 27: different"),
                           QStringLiteral("  columns: Pattern 27 column"),
                           QStringLiteral("  step 5: A 7, B 9")}));
}

// Consecutive numbers of one kind collapse into a range such as "Pattern 24-26". A lone element,
// or numbers with a gap (Sequence 1 and 3), stay separate.
TEST(SessionCompare, CompactLabelsJoinRunsOfOneKind) {
    EXPECT_EQ(CompactLabels({QStringLiteral("Pattern 24"), QStringLiteral("Pattern 25"),
                             QStringLiteral("Pattern 26"), QStringLiteral("Rhythm 27"),
                             QStringLiteral("Sequence 1"), QStringLiteral("Sequence 3")}),
              QStringLiteral("Pattern 24-26, Rhythm 27, Sequence 1, Sequence 3"));
}

} // namespace
