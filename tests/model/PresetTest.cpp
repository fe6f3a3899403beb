/*
 * Tests the preset model, which holds ten value lines plus layer objects (Pad, Drone, Motif, Mods,
 * LFO) that mirror some of those values. It checks the factory lines, the parameter table
 * LAYERPARAM, and the two-way copy between lines and layers. GetPreVar reads lines into layers,
 * SetPreVar writes layers into lines, and BuildValString rebuilds the text with the layer values
 * taking precedence. It also checks range repair and its messages. The range tests share a fixture
 * that turns ErrChk on and sends messages to a TMessageLog; each test writes values, sometimes
 * stores them as text, then calls BuildValList or CheckDataRange. Mirrors() lists the 81 mirrored
 * positions and drives both the read test and the write test.
 */
#include "Preset.h"
#include "ConvertError.h"
#include "ModelTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

// The ten lines of a new preset, value for value.
const char *const FACTORY_LINES[PRESET_LINE_COUNT] = {
    "<PreL01-50,0,1,0,0,0,0,24,26,0,0,0,0,0,0,1,1,1,1,1>",
    "<PreL02-10,0,2,0,0,0,0,29,19,0,1,0,1,0,0,100,1,1,2,2>",
    "<PreL03-4,1,10,0,0,0,0,75,5,1,0,0,1,0,0,100,1,1,3,3>",
    "<PreL04-90,1,1,0,0,0,0,100,12,0,1,0,1,0,0,63,1,1,4,4>",
    "<PreL05-8,0,8,4,12,21,8,1,15,127,1,0,1,0,0,63,21,21,5,5>",
    "<PreL06-1,0,1,50,20,20,6,2,16,127,1,0,1,0,0,100,3,3,6,6>",
    "<PreL07-3,0,8,5,13,22,9,4,1,127,0,0,1,0,0,100,8,8,7,7>",
    "<PreL08-0,1,0,50,16,16,4,100,1,75,0,0,1,0,0,63,0,0,8,8>",
    "<PreL09-8,0,8,1,0,1,3,0,8,0,1,0>",
    "<PreL10-6,0,8,2,0,2,3,0,8,0,14,0>",
};

// The constructor takes a zero-based index, so TPreset(2) names itself "Preset 3". Every parsed
// value is compared with its LAYERPARAM default, which ties FACTORY_LINES to the table value by
// value.
TEST(PresetFactory, LinesNamesAndLayers) {
    const TPreset p(2);
    EXPECT_EQ(p.Name, QStringLiteral("Preset 3"));
    EXPECT_EQ(p.DumpHeader, QStringLiteral("Dump RAW Preset:3"));
    // ASSERT ends the test on a wrong size, so the loop below can never index past the end of
    // Lines.
    ASSERT_EQ(p.Lines.size(), 10u);
    for (int i = 0; i < PRESET_LINE_COUNT; ++i) {
        const TStrLine &line = p.Lines[static_cast<std::size_t>(i)];
        EXPECT_EQ(line.Text, QString::fromLatin1(FACTORY_LINES[i])) << "line " << i + 1;
        EXPECT_EQ(line.LineNum, i);
        EXPECT_EQ(line.ValNum, LINEELEMENTCOUNT[i]);
        EXPECT_EQ(line.LineStart, PRE_LINE_START);
        // Only the first ValNum positions are compared; the table's padding positions on the short
        // lines are checked in the next test.
        for (int k = 0; k < line.ValNum; ++k)
            EXPECT_EQ(line.GetVal(k), LAYERPARAM[i][k].Default) << i + 1 << "/" << k + 1;
    }
    // A new preset starts with range checking off.
    EXPECT_FALSE(p.ErrChk);
    EXPECT_EQ(p.Pad.Position, 50);
    EXPECT_EQ(p.LFO[1].Rate, 24);
    EXPECT_EQ(p.LFO[3].Prob, 100);
    EXPECT_EQ(p.Motif[2].RhyNum, 14);
    EXPECT_EQ(p.Mods[8].Dest, 9);
}

TEST(PresetParamTable, WidthsLimitsAndSpans) {
    // Each line's names are padded with trailing blanks to one width, and that width differs from
    // line to line.
    const int width[PRESET_LINE_COUNT] = {14, 14, 15, 15, 14, 15, 14, 15, 15, 15};
    for (int i = 0; i < PRESET_LINE_COUNT; ++i) {
        // SPREHEAD[i] must be "<PreL", the two-digit line number and "-", for example "<PreL07-"
        // for i = 6.
        EXPECT_STREQ(
            SPREHEAD[i],
            QStringLiteral("<PreL%1-").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1().constData());
        // The loop runs over all PRE_VAL_NUM positions, including those past the end of the short
        // lines.
        for (int k = 0; k < PRE_VAL_NUM; ++k) {
            const PreParam &par = LAYERPARAM[i][k];
            const QString name = QString::fromUtf8(par.Name);
            // Every failure below is tagged with its line, its position and the padded name.
            SCOPED_TRACE(QStringLiteral("line %1 pos %2 '%3'")
                             .arg(i + 1)
                             .arg(k + 1)
                             .arg(name)
                             .toStdString());
            EXPECT_EQ(name.size(), width[i]);
            EXPECT_FALSE(name.trimmed().isEmpty());
            EXPECT_LE(par.Min, par.Default);
            EXPECT_LE(par.Default, par.Max);
            const QString bare = name.trimmed();
            // Span is Max - Min for every parameter except these two, where it is one less; for
            // example, Min 0 and Max 10 give Span 10, or 9 for a narrow one.
            const bool narrowSpan = bare == QStringLiteral("Seq Chord Attr") ||
                                    bare == QStringLiteral("Seq: Edit Song");
            EXPECT_EQ(par.Span, par.Max - par.Min - (narrowSpan ? 1 : 0));
            // Unused and "Menu 2"/"Menu 3" parameters must have the range 0..0, so the range check
            // repairs any non-zero value there to 0 (see the MenuTwoNonZero and NotUsedNonZero
            // cases).
            const bool mustBeZero =
                bare.contains(QStringLiteral("not used"), Qt::CaseInsensitive) ||
                bare.startsWith(QStringLiteral("Menu 2")) ||
                bare.startsWith(QStringLiteral("Menu 3"));
            if (mustBeZero) {
                EXPECT_TRUE(par.Min == 0 && par.Max == 0);
            }
            if (k >= PRE_VAL_NUM_SHORT && i >= 8) {
                EXPECT_EQ(name, QStringLiteral("N/A Small Line "));
                EXPECT_TRUE(par.Min == 0 && par.Max == 0 && par.Default == 0 && par.Span == 0);
            }
        }
    }
    // A name may hold embedded quotes and still fills its line's width.
    EXPECT_STREQ(LAYERPARAM[6][8].Name, "Chord \"CNTL\"  ");
    EXPECT_STREQ(LAYERPARAM[5][11].Name, "Motif1 - On/Off");
}

// Every mirrored value: line and position (from 1) and the layer field that mirrors it.
using FieldOf = std::function<int &(TPreset &)>;
// Line and Pos are one-based. Field returns a reference, so the same entry serves both reading
// (GetPreVar) and writing (SetPreVar).
struct Mirror {
    int Line, Pos;
    FieldOf Field;
};

// The list has 25 explicit entries, 9 for each of the 2 motifs, 4 for each of the 8 mod slots and
// 2 for each of the 3 LFOs: 25 + 18 + 32 + 6 = 81, the count both layer tests expect.
std::vector<Mirror> Mirrors() {
    std::vector<Mirror> m = {
        {1, 1, [](TPreset &p) -> int & { return p.Pad.Position; }},
        {1, 3, [](TPreset &p) -> int & { return p.Pad.Strum; }},
        {1, 9, [](TPreset &p) -> int & { return p.Pad.MidiChan; }},
        {2, 1, [](TPreset &p) -> int & { return p.Pad.Range; }},
        {2, 3, [](TPreset &p) -> int & { return p.Pad.Spread; }},
        {2, 11, [](TPreset &p) -> int & { return p.Pad.PolyChain; }},
        {4, 11, [](TPreset &p) -> int & { return p.Pad.ChordInvert; }},
        {4, 12, [](TPreset &p) -> int & { return p.Pad.OnOff; }},
        {5, 10, [](TPreset &p) -> int & { return p.Pad.Velocity; }},
        {6, 11, [](TPreset &p) -> int & { return p.Pad.Quantize; }},
        {2, 9, [](TPreset &p) -> int & { return p.Drone.MidiChan; }},
        {3, 1, [](TPreset &p) -> int & { return p.Drone.Position; }},
        {3, 2, [](TPreset &p) -> int & { return p.Drone.DroneType; }},
        {3, 3, [](TPreset &p) -> int & { return p.Drone.Trig; }},
        {3, 12, [](TPreset &p) -> int & { return p.Drone.OnOff; }},
        {3, 9, [](TPreset &p) -> int & { return p.Motif[1].MidiChan; }},
        {4, 9, [](TPreset &p) -> int & { return p.Motif[2].MidiChan; }},
        {5, 12, [](TPreset &p) -> int & { return p.Motif[1].OnOff; }},
        {6, 12, [](TPreset &p) -> int & { return p.Motif[2].OnOff; }}, // "Motif1 - On/Off"
        {6, 10, [](TPreset &p) -> int & { return p.Motif[1].Velocity; }},
        {7, 10, [](TPreset &p) -> int & { return p.Motif[2].Velocity; }},
        {8, 10, [](TPreset &p) -> int & { return p.Motif[2].MinVelocity; }}, // shared
        {1, 10, [](TPreset &p) -> int & { return p.Motif[2].Humanise; }},    // shared
        {4, 8, [](TPreset &p) -> int & { return p.LFO[1].Prob; }},
        {8, 8, [](TPreset &p) -> int & { return p.LFO[2].Prob; }},
    };
    for (int n = 1; n <= 2; ++n) {
        const int line = 8 + n;
        // Passing a pointer-to-member lets one lambda build the accessor for any of the nine
        // TMotif fields.
        auto motif = [n](auto field) {
            return [n, field](TPreset &p) -> int & {
                return p.Motif[static_cast<std::size_t>(n)].*field;
            };
        };
        m.push_back({line, 1, motif(&TMotif::Position)});
        m.push_back({line, 3, motif(&TMotif::PatLength)});
        m.push_back({line, 4, motif(&TMotif::Variation)});
        m.push_back({line, 6, motif(&TMotif::PatNum)});
        m.push_back({line, 7, motif(&TMotif::ClockDiv)});
        m.push_back({line, 9, motif(&TMotif::RhyLength)});
        m.push_back({line, 10, motif(&TMotif::Accent)});
        m.push_back({line, 11, motif(&TMotif::RhyNum)});
        m.push_back({line, 12, motif(&TMotif::Offset)});
    }
    for (int slot = 1; slot <= 8; ++slot) {
        const int pos = 4 + (slot - 1) / 2;
        const int first = slot % 2 == 1 ? 1 : 3;
        auto mod = [slot](auto field) {
            return [slot, field](TPreset &p) -> int & {
                return p.Mods[static_cast<std::size_t>(slot)].*field;
            };
        };
        m.push_back({first, pos, mod(&TMod::Source)});
        m.push_back({first + 1, pos, mod(&TMod::Amount)});
        m.push_back({first + 4, pos, mod(&TMod::Dest)});
        m.push_back({first + 5, pos, mod(&TMod::Offset)});
    }
    for (int n = 1; n <= 3; ++n) {
        m.push_back(
            {n, 8, [n](TPreset &p) -> int & { return p.LFO[static_cast<std::size_t>(n)].Rate; }});
        m.push_back({n + 4, 8, [n](TPreset &p) -> int & {
                         return p.LFO[static_cast<std::size_t>(n)].Shape;
                     }});
    }
    return m;
}

int Marker(int line, int pos) {
    return 1000 + 100 * line + pos;
}

// With a marker in every value, a field read from the wrong position shows a marker that names
// that position.
TEST(PresetLayers, GetPreVarReadsEveryMirroredValue) {
    TPreset p(0);
    for (int i = 0; i < PRESET_LINE_COUNT; ++i)
        for (int k = 0; k < LINEELEMENTCOUNT[i]; ++k)
            p.Lines[static_cast<std::size_t>(i)].Values[static_cast<std::size_t>(k)] =
                Marker(i + 1, k + 1);
    p.GetPreVar();
    const auto mirrors = Mirrors();
    // Checking the count guards the Mirrors table itself against a lost or doubled entry.
    EXPECT_EQ(mirrors.size(), 81u);
    for (const Mirror &m : mirrors)
        EXPECT_EQ(m.Field(p), Marker(m.Line, m.Pos)) << "line " << m.Line << " pos " << m.Pos;
    // The shared values reach both motifs; LFO 3 has no probability on the lines.
    EXPECT_EQ(p.Motif[1].MinVelocity, Marker(8, 10));
    EXPECT_EQ(p.Motif[1].Humanise, Marker(1, 10));
    // LFO 3 has no probability position, so GetPreVar leaves its factory value of 100.
    EXPECT_EQ(p.LFO[3].Prob, 100);
}

// The -1 sentinel exposes positions SetPreVar leaves alone. The marker check proves each written
// position holds its own field, and the count of 81 proves every mirrored position was written.
TEST(PresetLayers, SetPreVarWritesExactlyTheMirroredValues) {
    TPreset p(0);
    const auto mirrors = Mirrors();
    for (const Mirror &m : mirrors)
        m.Field(p) = Marker(m.Line, m.Pos);
    p.Motif[1].MinVelocity = p.Motif[2].MinVelocity; // shared values: motif 2 is written last
    p.Motif[1].Humanise = p.Motif[2].Humanise;
    for (TStrLine &line : p.Lines)
        std::fill(line.Values.begin(), line.Values.end(), -1);
    p.SetPreVar();
    int written = 0;
    for (int i = 0; i < PRESET_LINE_COUNT; ++i)
        for (int k = 0; k < LINEELEMENTCOUNT[i]; ++k) {
            const int v = p.Lines[static_cast<std::size_t>(i)].GetVal(k);
            if (v != -1) {
                ++written;
                EXPECT_EQ(v, Marker(i + 1, k + 1)) << "line " << i + 1 << " pos " << k + 1;
            }
        }
    EXPECT_EQ(written, 81);
}

TEST(PresetLayers, SharedMinVelocityTakesMotif2) {
    TPreset p(0);
    p.Motif[1].MinVelocity = 60;
    p.Motif[2].MinVelocity = 70;
    p.SetPreVar();
    EXPECT_EQ(p.Lines[7].GetVal(9), 70);
    p.GetPreVar();
    EXPECT_EQ(p.Motif[1].MinVelocity, 70);
    EXPECT_EQ(p.Motif[2].MinVelocity, 70);
}

// BuildValString pushes the layer fields into the values before writing the text. The result is
// Pad.Position 50 in place of the 77, Strum 4 at value 3, and the unmirrored value 11 keeping its
// 5.
TEST(PresetLayers, BuildValStringLetsLayerObjectsWin) {
    TPreset p(0);
    p.Lines[0].Values[0] = 77; // mirrored by Pad.Position: lost
    p.Lines[0].Values[10] = 5; // "Global Load", not mirrored: kept
    p.Pad.Strum = 4;
    p.BuildValString();
    EXPECT_EQ(p.Lines[0].Text,
              QStringLiteral("<PreL01-50,0,4,0,0,0,0,24,26,0,5,0,0,0,0,1,1,1,1,1>"));
}

// Layer numbers are one-based: motifs 1..2, mods 1..8, LFOs 1..3. Any other number throws
// std::out_of_range from both the getters and the setters.
TEST(PresetLayers, LayerNumbersOutsideTheirRangeAreRejected) {
    TPreset p(0);
    EXPECT_THROW(p.GetMotif(0), std::out_of_range);
    EXPECT_THROW(p.SetMotif(3), std::out_of_range);
    EXPECT_THROW(p.GetMod(0), std::out_of_range);
    EXPECT_THROW(p.SetMod(9), std::out_of_range);
    EXPECT_THROW(p.GetLFO(4), std::out_of_range);
    EXPECT_THROW(p.SetLFO(-1), std::out_of_range);
}

// A preset with checking on and its messages collected.
class PresetRange : public ::testing::Test {
protected:
    // Index 0 is reported as "Preset 1" in the messages.
    PresetRange() : P(0) {
        P.ErrChk = true;
        P.Sink = Log.Sink();
    }
    // Put and Get take one-based line and position and touch Values directly, bypassing the text.
    void Put(int line, int pos, int value) {
        P.Lines[static_cast<std::size_t>(line - 1)].Values[static_cast<std::size_t>(pos - 1)] =
            value;
    }
    int Get(int line, int pos) const {
        return P.Lines[static_cast<std::size_t>(line - 1)].GetVal(pos - 1);
    }
    // Stores the current values as line text, as a fetch would.
    void StoreTexts() {
        // BuildValList parses Text, so values set with Put survive it only after they are written
        // back into the text here.
        for (int i = 0; i < PRESET_LINE_COUNT; ++i)
            P.Lines[static_cast<std::size_t>(i)].BuildValString(QString::fromLatin1(SPREHEAD[i]));
    }
    TMessageLog Log;
    TPreset P;
};

// The name is inserted as given, with its padding blanks, so the expected names below carry the
// table's trailing blanks. "Data offset" is the one-based position.
QString High(int preset, int line, int pos, const char *name, int max, int v) {
    return QStringLiteral("Error in Preset %1, Layer %2, Data offset: %3\n%4 parameter is too "
                          "high!\nThe maximum allowed is %5, but the value is %6\nReseting the "
                          "value to the maximum allowed.")
        .arg(preset)
        .arg(line)
        .arg(pos)
        .arg(QLatin1String(name))
        .arg(max)
        .arg(v);
}

QString Low(int preset, int line, int pos, const char *name, int min, int v) {
    return QStringLiteral("Error in Preset %1, Layer %2, Data offset: %3\n%4 parameter is too "
                          "low!\nThe minimum allowed is %5, but the value is %6\nReseting the "
                          "value to the minimum allowed.")
        .arg(preset)
        .arg(line)
        .arg(pos)
        .arg(QLatin1String(name))
        .arg(min)
        .arg(v);
}

// BuildValList parses, checks the range, rebuilds the repaired line and refreshes the layers.
// replace(8, 2, ...) swaps the "50" that follows the 8-character header for "100".
TEST_F(PresetRange, TooHighValueRepairedWithExactMessage) {
    Put(1, 1, 150);
    StoreTexts();
    P.BuildValList(false);
    ASSERT_EQ(Log.Messages.size(), 1);
    EXPECT_EQ(Log.Messages[0],
              QStringLiteral("Error in Preset 1, Layer 1, Data offset: 1\nPad Pos        parameter "
                             "is too high!\nThe maximum allowed is 100, but the value is "
                             "150\nReseting the value to the maximum allowed."));
    EXPECT_EQ(Get(1, 1), 100);
    EXPECT_EQ(P.Pad.Position, 100);
    EXPECT_EQ(P.Lines[0].Text,
              QString::fromLatin1(FACTORY_LINES[0]).replace(8, 2, QStringLiteral("100")));
}

// Bad is the value that is put in, and Repaired is the value expected afterwards. High chooses the
// message form, and Limit is the maximum or minimum the message reports.
struct RepairCase {
    const char *Label;
    int Line, Pos, Bad, Repaired;
    bool High;
    const char *Name; // with its trailing blanks
    int Limit;
};

class PresetRepair : public PresetRange, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(PresetRepair, RepairsToTheNearestLimit) {
    const RepairCase &c = GetParam();
    Put(c.Line, c.Pos, c.Bad);
    // CheckDataRange returns true when it repaired at least one value.
    EXPECT_TRUE(P.CheckDataRange(false));
    EXPECT_EQ(Get(c.Line, c.Pos), c.Repaired);
    ASSERT_EQ(Log.Messages.size(), 1);
    EXPECT_EQ(Log.Messages[0], c.High ? High(1, c.Line, c.Pos, c.Name, c.Limit, c.Bad)
                                      : Low(1, c.Line, c.Pos, c.Name, c.Limit, c.Bad));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresetRepair,
    ::testing::Values(RepairCase{"TempoTooLow", 4, 1, 5, 10, false, "Tempo          ", 10},
                      RepairCase{"NegativeChannel", 2, 9, -5, 0, false, "Drone Chan    ", 0},
                      RepairCase{"NotUsedNonZero", 1, 2, 3, 0, true, "not used      ", 0},
                      RepairCase{"MenuTwoNonZero", 1, 14, 1, 0, true, "Menu 2  1     ", 0},
                      RepairCase{"MotifNotUsed", 9, 2, 7, 0, true, "Motif1 NOT USED", 0},
                      RepairCase{"ShortLineLast", 10, 12, 4, 3, true, "Motif2 Offset  ", 3},
                      RepairCase{"QuotedName", 7, 9, 9, 3, true, "Chord \"CNTL\"  ", 3},
                      RepairCase{"DestinationTooHigh", 7, 4, 200, 158, true, "MOD Destin 2  ",
                                 158}),
    [](const ::testing::TestParamInfo<RepairCase> &info) { return info.param.Label; });

// Index 5 is reported as Preset 6. Messages follow line order, then position order, whatever order
// the values were put in.
TEST_F(PresetRange, MessagesComeInExaminationOrder) {
    P.Index = 5;
    Put(3, 2, 9);
    Put(1, 20, 11);
    Put(1, 3, 0);
    EXPECT_TRUE(P.CheckDataRange(false));
    ASSERT_EQ(Log.Messages.size(), 3);
    EXPECT_EQ(Log.Messages[0], Low(6, 1, 3, "Pad Strum     ", 1, 0));
    EXPECT_EQ(Log.Messages[1], High(6, 1, 20, "Menu 5  1     ", 10, 11));
    EXPECT_EQ(Log.Messages[2], High(6, 3, 2, "Drone Type     ", 4, 9));
}

// In silent mode the repair and the text rebuild still happen, but no message is logged.
TEST_F(PresetRange, SilentRepairsWithoutMessages) {
    Put(1, 1, 150);
    StoreTexts();
    P.BuildValList(true);
    EXPECT_TRUE(Log.Messages.isEmpty());
    EXPECT_EQ(Get(1, 1), 100);
    EXPECT_TRUE(P.Lines[0].Text.startsWith(QStringLiteral("<PreL01-100,")));
}

// With ErrChk off nothing is repaired or logged, and CheckDataRange returns false.
TEST_F(PresetRange, CheckingOffLeavesEverything) {
    P.ErrChk = false;
    Put(1, 1, 150);
    Put(6, 4, 999);
    EXPECT_FALSE(P.CheckDataRange(false));
    EXPECT_EQ(Get(1, 1), 150);
    EXPECT_EQ(Get(6, 4), 999);
    EXPECT_TRUE(Log.Messages.isEmpty());
}

// An offset whose slot's destination is a preset parameter is clamped to that parameter's limits
// without a message. It does not count as a repair, so the line text is not rebuilt, while Values
// and the Mods layer hold the clamped numbers.
TEST_F(PresetRange, OffsetOfParameterDestinationClampedSilently) {
    Put(5, 4, 7); // slot 1 destination "PadOn/Off", 0..1
    Put(6, 4, 50);
    Put(7, 7, 8); // slot 8 destination "DronePosi", 2..6
    Put(8, 7, 0);
    StoreTexts();
    const QString line6 = P.Lines[5].Text;
    P.BuildValList(false);
    EXPECT_TRUE(Log.Messages.isEmpty());
    EXPECT_EQ(Get(6, 4), 1);
    EXPECT_EQ(Get(8, 7), 2);
    EXPECT_EQ(P.Mods[1].Offset, 1);
    EXPECT_EQ(P.Mods[8].Offset, 2);
    EXPECT_EQ(P.Lines[5].Text, line6); // no repair counted, so no rebuild
}

// A destination of 40 gives the offset the general limit of 111. The 50 is left alone (false
// return), while 120 is repaired with a message.
TEST_F(PresetRange, OffsetOfControllerDestinationUsesItsOwnLimits) {
    Put(5, 4, 40); // a MIDI controller
    Put(6, 4, 50);
    EXPECT_FALSE(P.CheckDataRange(false));
    EXPECT_EQ(Get(6, 4), 50);

    Put(6, 4, 120);
    EXPECT_TRUE(P.CheckDataRange(false));
    EXPECT_EQ(Get(6, 4), 111);
    ASSERT_EQ(Log.Messages.size(), 1);
    EXPECT_EQ(Log.Messages[0], High(1, 6, 4, "MOD Offset 1   ", 111, 120));
}

TEST_F(PresetRange, OffsetFollowsTheAlreadyRepairedDestination) {
    Put(5, 5, -3);  // slot 3 destination repaired to 0 ("GlobalKey", 1..13) ...
    Put(6, 5, 50);  // ... so its offset is clamped to 13 without a message of its own
    Put(7, 6, 500); // slot 6 destination repaired to 158, a controller ...
    Put(8, 6, 112); // ... so its offset gets the general rule
    EXPECT_TRUE(P.CheckDataRange(false));
    EXPECT_EQ(Get(5, 5), 0);
    EXPECT_EQ(Get(6, 5), 13);
    EXPECT_EQ(Get(7, 6), 158);
    EXPECT_EQ(Get(8, 6), 111);
    ASSERT_EQ(Log.Messages.size(), 3);
    EXPECT_EQ(Log.Messages[0], Low(1, 5, 5, "MOD Destin 3  ", 0, -3));
    EXPECT_EQ(Log.Messages[1], High(1, 7, 6, "MOD Destin 6  ", 158, 500));
    EXPECT_EQ(Log.Messages[2], High(1, 8, 6, "MOD Offset 6   ", 111, 112));
}

// Lines are parsed in order and the first bad line throws EConvertError. A line with fewer values
// than its count still parses. The values taken before "x" stay stored, and the range check and
// layer refresh are never reached.
TEST_F(PresetRange, ParseErrorStopsBeforeRangeCheckAndLayers) {
    Put(1, 1, 150);
    StoreTexts();
    P.Lines[1].Text = QStringLiteral("<PreL02-11,0,2>");
    P.Lines[4].Text = QStringLiteral("<PreL05-9,x>");
    P.Lines[6].Text = QStringLiteral("<PreL07-4>");
    EXPECT_THROW(P.BuildValList(false), EConvertError);
    EXPECT_EQ(Get(1, 1), 150);     // not repaired
    EXPECT_EQ(Get(2, 1), 11);      // earlier line parsed
    EXPECT_EQ(Get(5, 1), 9);       // failing line partly parsed
    EXPECT_EQ(Get(7, 1), 3);       // later line untouched
    EXPECT_EQ(P.Pad.Position, 50); // layers not refreshed
    EXPECT_TRUE(Log.Messages.isEmpty());
}

// GetModDestMax(slot, true) gives the maximum for the slot's current Dest and false gives the
// minimum. Dest 4 allows 1..100, 31 allows 1..13, and 32 and up, or -1, allow 0..127.
TEST_F(PresetRange, ModDestinationLimits) {
    struct Case {
        int Dest, Max, Min;
    } cases[] = {{4, 100, 1}, {31, 13, 1}, {32, 127, 0}, {50, 127, 0}, {158, 127, 0}, {-1, 127, 0}};
    for (const Case &c : cases) {
        P.Mods[1].Dest = c.Dest;
        EXPECT_EQ(P.GetModDestMax(1, true), c.Max) << c.Dest;
        EXPECT_EQ(P.GetModDestMax(1, false), c.Min) << c.Dest;
    }
    EXPECT_TRUE(Log.Messages.isEmpty());

    // A slot outside 1..8 logs a message and returns 1 for both the maximum and the minimum.
    EXPECT_EQ(P.GetModDestMax(9, true), 1);
    EXPECT_EQ(P.GetModDestMax(0, false), 1);
    EXPECT_EQ(
        Log.Messages,
        (QStringList{QStringLiteral("The Mod num should be between 1 and 8 this value is 9"),
                     QStringLiteral("The Mod num should be between 1 and 8 this value is 0")}));
}

} // namespace
