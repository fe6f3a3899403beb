// The preset parameter tables, row for row, as literal numbers: the range checks, the factory
// presets and the modulation offsets all depend on them, and a wrong number in one row shows
// nowhere else.

#include "PresetParam.h"

#include <QString>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// One expected entry of LAYERPARAM, written out literally so that a changed number in the table
// fails here under its own line and offset.
struct TParamRow {
    int Line, Offset; // counted from 1
    // Inner double blanks, as in "Menu 2  1", are part of the name and must match as written.
    const char *Name; // without the trailing blanks that fill it to its line's width
    // Span is Max minus Min, e.g. Tempo 300 − 10 = 290 and Pattern Save 40 − 21 = 19; the not used
    // rows hold 0 in all four fields.
    int Min, Max, Default, Span;
};

// Every value of the ten preset lines (twenty on lines 1 to 8, twelve on lines 9 and 10).
// clang-format off
const TParamRow PARAM_ROWS[] = {
    {1, 1, "Pad Pos", 1, 100, 50, 99},
    {1, 2, "not used", 0, 0, 0, 0},
    {1, 3, "Pad Strum", 1, 7, 1, 6},
    {1, 4, "MOD Source1", 0, 12, 0, 12},
    {1, 5, "MOD Source3", 0, 12, 0, 12},
    {1, 6, "MOD Source5", 0, 12, 0, 12},
    {1, 7, "MOD Source7", 0, 12, 0, 12},
    {1, 8, "LFO1 Rate", 1, 107, 24, 106},
    {1, 9, "Pad Midi Chan", 0, 111, 26, 111},
    {1, 10, "Humanise", 0, 10, 0, 10},
    {1, 11, "Global Load", 0, 8, 0, 8},
    {1, 12, "Chord Degree", 0, 12, 0, 12},
    {1, 13, "Load Sequence", 0, 5, 0, 5},
    {1, 14, "Menu 2  1", 0, 0, 0, 0},
    {1, 15, "Menu 3  1", 0, 0, 0, 0},
    {1, 16, "Cntlr screen", 1, 7, 1, 6},
    {1, 17, "Pattern Load", 1, 40, 1, 39},
    {1, 18, "Rhythm Load", 1, 40, 1, 39},
    {1, 19, "Menu 4  1", 1, 10, 1, 9},
    {1, 20, "Menu 5  1", 1, 10, 1, 9},
    {2, 1, "Pad Range", 1, 100, 10, 99},
    {2, 2, "not used", 0, 0, 0, 0},
    {2, 3, "Pad Spread", 1, 6, 2, 5},
    {2, 4, "MOD Amount 1", 0, 100, 0, 100},
    {2, 5, "MOD Amount 3", 0, 100, 0, 100},
    {2, 6, "MOD Amount 5", 0, 100, 0, 100},
    {2, 7, "MOD Amount 7", 0, 100, 0, 100},
    {2, 8, "LFO2 Rate", 1, 107, 29, 106},
    {2, 9, "Drone Chan", 0, 111, 19, 111},
    {2, 10, "Clock In/Out", 0, 1, 0, 1},
    {2, 11, "Polychn Num", 1, 4, 1, 3},
    {2, 12, "Chord Type", 0, 6, 0, 6},
    {2, 13, "Seq Chord", 1, 5, 1, 4},
    {2, 14, "Menu 2  2", 0, 0, 0, 0},
    {2, 15, "Menu 3  2", 0, 0, 0, 0},
    {2, 16, "Cntlr - Val1", 0, 127, 100, 127},
    {2, 17, "Pat Direct", 1, 6, 1, 5},
    {2, 18, "Rhy  Direct", 1, 6, 1, 5},
    {2, 19, "Menu 4  2", 1, 10, 2, 9},
    {2, 20, "Menu 5  2", 1, 10, 2, 9},
    {3, 1, "Drone Position", 2, 6, 4, 4},
    {3, 2, "Drone Type", 1, 4, 1, 3},
    {3, 3, "Drone Trig", 1, 19, 10, 18},
    {3, 4, "MOD Source 2", 0, 12, 0, 12},
    {3, 5, "MOD Source 4", 0, 12, 0, 12},
    {3, 6, "MOD Source 6", 0, 12, 0, 12},
    {3, 7, "MOD Source 8", 0, 12, 0, 12},
    {3, 8, "LFO3 Rate", 1, 107, 75, 106},
    {3, 9, "Motif1 MidiChan", 0, 111, 5, 111},
    {3, 10, "Clk Out PPQ", 0, 3, 1, 3},
    {3, 11, "Clock Source", 0, 7, 0, 7},
    {3, 12, "Drone On/Off", 0, 1, 0, 1},
    {3, 13, "Choose Section", 1, 18, 1, 17},
    {3, 14, "Menu 2  3", 0, 0, 0, 0},
    {3, 15, "Menu 3  3", 0, 0, 0, 0},
    {3, 16, "Cntlr - Val2", 0, 127, 100, 127},
    {3, 17, "Pat Rhy Sel", 1, 40, 1, 39},
    {3, 18, "Rhy Pat Sel", 1, 40, 1, 39},
    {3, 19, "Menu 4  3", 1, 10, 3, 9},
    {3, 20, "Menu 5  3", 1, 10, 3, 9},
    {4, 1, "Tempo", 10, 300, 90, 290},
    {4, 2, "Key", 1, 13, 1, 12},
    {4, 3, "Mode", 1, 15, 1, 14},
    {4, 4, "MOD Amount 2", 0, 100, 0, 100},
    {4, 5, "MOD Amount 4", 0, 100, 0, 100},
    {4, 6, "MOD Amount 6", 0, 100, 0, 100},
    {4, 7, "MOD Amount 8", 0, 100, 0, 100},
    {4, 8, "LFO1 Prob", 0, 100, 100, 100},
    {4, 9, "Motif2 MidiChan", 0, 111, 12, 111},
    {4, 10, "Out Clk Div", 0, 6, 0, 6},
    {4, 11, "PAD Chrd Invert", 0, 1, 1, 1},
    {4, 12, "Pad - On/Off", 0, 1, 0, 1},
    {4, 13, "Seq Song Sectn", 1, 16, 1, 15},
    {4, 14, "Menu 2 4", 0, 0, 0, 0},
    {4, 15, "Menu 3 4", 0, 0, 0, 0},
    {4, 16, "Cntlr - Val2", 0, 127, 63, 127},
    {4, 17, "Pat Step Sel", 0, 16, 1, 16},
    {4, 18, "Rhy Beat Sel", 0, 33, 1, 33},
    {4, 19, "Menu 4 4", 1, 10, 4, 9},
    {4, 20, "Menu 5 4", 1, 10, 4, 9},
    {5, 1, "Motif Pos", 0, 20, 8, 20},
    {5, 2, "not used", 0, 0, 0, 0},
    {5, 3, "Pat Length", 1, 16, 8, 15},
    {5, 4, "MOD Destin 1", 0, 158, 4, 158},
    {5, 5, "MOD Destin 3", 0, 158, 12, 158},
    {5, 6, "MOD Destin 5", 0, 158, 21, 158},
    {5, 7, "MOD Destin 7", 0, 158, 8, 158},
    {5, 8, "LFO1 Shape", 0, 46, 1, 46},
    {5, 9, "Cntrl MidiChan", 1, 16, 15, 15},
    {5, 10, "Pad Velocity", 0, 127, 127, 127},
    {5, 11, "Global Save", 1, 8, 1, 7},
    {5, 12, "Motif1 On/Off", 0, 1, 0, 1},
    {5, 13, "Sequence Save", 1, 5, 1, 4},
    {5, 14, "Menu 2 5", 0, 0, 0, 0},
    {5, 15, "Menu 3 5", 0, 0, 0, 0},
    {5, 16, "Cntlr - n/a", 0, 127, 63, 127},
    {5, 17, "Pattern Save", 21, 40, 21, 19},
    {5, 18, "Rhythm Save", 21, 40, 21, 19},
    {5, 19, "Menu 4 5", 1, 10, 5, 9},
    {5, 20, "Menu 5 5", 1, 10, 5, 9},
    {6, 1, "Motif Vari", 1, 6, 1, 5},
    {6, 2, "not used", 0, 0, 0, 0},
    {6, 3, "Motif Pat", 1, 40, 1, 39},
    {6, 4, "MOD Offset 1", 0, 111, 50, 111},
    {6, 5, "MOD Offset 3", 0, 111, 20, 111},
    {6, 6, "MOD Offset 5", 0, 111, 20, 111},
    {6, 7, "MOD Offset 7", 0, 111, 6, 111},
    {6, 8, "LFO2 Shape", 0, 46, 2, 46},
    {6, 9, "Transpose Chan", 1, 16, 16, 15},
    {6, 10, "Motif 1 VEL", 0, 127, 127, 127},
    {6, 11, "PAD Quatize", 1, 3, 1, 2},
    {6, 12, "Motif1 - On/Off", 0, 1, 0, 1},
    {6, 13, "Seq Chord Attr", 0, 10, 1, 9},
    {6, 14, "Menu 2 6", 0, 0, 0, 0},
    {6, 15, "Menu 3 6", 0, 0, 0, 0},
    {6, 16, "Cntlr Mot1 Vol", 0, 127, 100, 127},
    {6, 17, "Pat Clk Div", 1, 6, 3, 5},
    {6, 18, "Rhy Clk Div", 1, 6, 3, 5},
    {6, 19, "Menu 4 6", 1, 10, 6, 9},
    {6, 20, "Menu 5 6", 1, 10, 6, 9},
    {7, 1, "Motif Clk Div", 1, 6, 3, 5},
    {7, 2, "not used", 0, 0, 0, 0},
    {7, 3, "Motif Rhy Len", 4, 32, 8, 28},
    {7, 4, "MOD Destin 2", 0, 158, 5, 158},
    {7, 5, "MOD Destin 4", 0, 158, 13, 158},
    {7, 6, "MOD Destin 6", 0, 158, 22, 158},
    {7, 7, "MOD Destin 8", 0, 158, 9, 158},
    {7, 8, "LFO3 Shape", 0, 46, 4, 46},
    {7, 9, "Chord \"CNTL\"", 0, 3, 1, 3},
    {7, 10, "Motif2 Vel", 0, 127, 127, 127},
    {7, 11, "Volca Vel", 0, 32, 0, 32},
    {7, 12, "11th layer", 0, 1, 0, 1},
    {7, 13, "Seq \"Arm\"", 0, 1, 1, 1},
    {7, 14, "Menu 2", 0, 0, 0, 0},
    {7, 15, "Menu 3", 0, 0, 0, 0},
    {7, 16, "Cntlr Mot2 Vol", 0, 127, 100, 127},
    {7, 17, "Pat Length", 1, 16, 8, 15},
    {7, 18, "Rhy Length", 4, 32, 8, 28},
    {7, 19, "Menu 4", 1, 10, 7, 9},
    {7, 20, "Menu 5", 1, 10, 7, 9},
    {8, 1, "Motif Accent", 0, 9, 0, 9},
    {8, 2, "Motif Rhythm", 1, 40, 1, 39},
    {8, 3, "Motif Offset", 0, 3, 0, 3},
    {8, 4, "MOD Offset 2", 0, 111, 50, 111},
    {8, 5, "MOD Offset 4", 0, 111, 16, 111},
    {8, 6, "MOD Offset 6", 0, 111, 16, 111},
    {8, 7, "MOD Offset 8", 0, 111, 4, 111},
    {8, 8, "LFO2 Prob", 0, 100, 100, 100},
    {8, 9, "Start/Stop Port", 0, 9, 1, 9},
    {8, 10, "Motif min Vel", 0, 99, 75, 99},
    {8, 11, "FW Ver Ser Num", 0, 100, 0, 100},
    {8, 12, "OPEN 11th layer", 0, 1, 0, 1},
    {8, 13, "Seq: Edit Song", 0, 8, 1, 7},
    {8, 14, "Menu 2", 0, 0, 0, 0},
    {8, 15, "Menu 3", 0, 0, 0, 0},
    {8, 16, "Cntlr - CC2", 0, 127, 63, 127},
    {8, 17, "Pat Step val", 0, 20, 0, 20},
    {8, 18, "Rhy Beat val", 0, 129, 0, 129},
    {8, 19, "Menu 4", 1, 10, 8, 9},
    {8, 20, "Menu 5", 1, 10, 8, 9},
    {9, 1, "Motif1 Position", 0, 10, 8, 10},
    {9, 2, "Motif1 NOT USED", 0, 0, 0, 0},
    {9, 3, "Motif1 Patt Len", 1, 16, 8, 15},
    {9, 4, "Motif1 Vari", 1, 6, 1, 5},
    {9, 5, "Motif1 NOT USED", 0, 0, 0, 0},
    {9, 6, "Motif1 Pat Num", 1, 40, 1, 39},
    {9, 7, "Motif1 Clik Div", 1, 6, 3, 5},
    {9, 8, "Motif1 NOT USED", 0, 0, 0, 0},
    {9, 9, "Motif1 Rhy Len", 4, 32, 8, 28},
    {9, 10, "Motif1 Accent", 0, 9, 0, 9},
    {9, 11, "Motif1 Rhy Num", 1, 40, 1, 39},
    {9, 12, "Motif1 Offset", 0, 3, 0, 3},
    {10, 1, "Motif2 Position", 0, 10, 6, 10},
    {10, 2, "Motif2 NOT USED", 0, 0, 0, 0},
    {10, 3, "Motif2 Patt Len", 1, 16, 8, 15},
    {10, 4, "Motif2 Vari", 1, 6, 2, 5},
    {10, 5, "Motif2 NOT USED", 0, 0, 0, 0},
    {10, 6, "Motif2 Pat Num", 1, 40, 2, 39},
    {10, 7, "Motif2 Clik Div", 1, 6, 3, 5},
    {10, 8, "Motif2 NOT USED", 0, 0, 0, 0},
    {10, 9, "Motif2 Rhy Len", 4, 32, 8, 28},
    {10, 10, "Motif2 Accent", 0, 9, 0, 9},
    {10, 11, "Motif2 Rhy Num", 1, 40, 14, 39},
    {10, 12, "Motif2 Offset", 0, 3, 0, 3},
};
// clang-format on

struct TDestRow {
    // Index into DESTPARAM, from 0 to MAX_PARAM_DEST.
    int Dest;
    // Compared exactly, with no blanks trimmed, unlike the preset parameter names.
    const char *Name;
    // Bounds of the destination; several match the preset parameter they name, e.g. Mode 1 to 15
    // and DronePosi 2 to 6.
    int Min, Max;
};

// The 32 modulation destinations that are parameters of the preset itself.
// clang-format off
const TDestRow DEST_ROWS[] = {
    {0, "GlobalKey", 1, 13},
    {1, "Mode", 1, 15},
    {2, "ChrdDegree", 0, 6},
    {3, "ChrdType", 0, 6},
    {4, "PadPosi", 1, 100},
    {5, "PadRange", 1, 100},
    {6, "PadVelo", 0, 127},
    {7, "PadOn/Off", 0, 1},
    {8, "DronePosi", 2, 6},
    {9, "DroneType", 1, 4},
    {10, "DroneTrig", 1, 19},
    {11, "DroneOn/Off", 0, 1},
    {12, "Mot1Posi", 0, 20},
    {13, "Mot1PatLen", 1, 16},
    {14, "Mot1Vari", 1, 6},
    {15, "Mot1Patn", 1, 40},
    {16, "Mot1ClkDiv", 1, 6},
    {17, "Mot1Acct", 0, 9},
    {18, "Mot1Rhy", 1, 40},
    {19, "MotiVelo", 0, 127},
    {20, "Mot1On/Off", 0, 1},
    {21, "Mot2Posi", 0, 20},
    {22, "Mot2PatLen", 1, 16},
    {23, "Mot2Vari", 1, 6},
    {24, "Mot2Patn", 1, 40},
    {25, "Mot2ClkDiv", 1, 6},
    {26, "Mot2Acct", 0, 9},
    {27, "Mot2Rhy", 1, 40},
    {28, "Mot2Velo", 0, 127},
    {29, "Mot2On/Off", 0, 1},
    {30, "MotsVelLow", 1, 13},
    {31, "MotsHumn", 1, 13},
};
// clang-format on

QString WithoutTrailingBlanks(const char *name) {
    // Decodes the name as UTF-8 so it can be compared with a QString, then chops blanks one at a
    // time from the end; a name made only of blanks ends up empty.
    QString text = QString::fromUtf8(name);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

TEST(PresetParamRows, EveryValueOfEveryLine) {
    // 184 rows, 8 lines of 20 values and 2 of 12; any other row count stops the test before a
    // single comparison.
    ASSERT_EQ(std::size(PARAM_ROWS), 8u * 20u + 2u * 12u);
    for (const TParamRow &row : PARAM_ROWS) {
        // Row numbers start at 1, so each is lowered by one to index the table.
        const PreParam &par = LAYERPARAM[row.Line - 1][row.Offset - 1];
        // Every failure below is labelled with the line and offset it came from, so one wrong
        // number names its row.
        SCOPED_TRACE(testing::Message() << "line " << row.Line << ", offset " << row.Offset);
        // The table's names are padded with blanks to their line's width, so only trailing blanks
        // are removed before comparing.
        EXPECT_EQ(WithoutTrailingBlanks(par.Name), QString::fromUtf8(row.Name));
        EXPECT_EQ(par.Min, row.Min);
        EXPECT_EQ(par.Max, row.Max);
        EXPECT_EQ(par.Default, row.Default);
        // Span is compared with the literal value, not recomputed from Min and Max, so a stored
        // span that disagrees with its bounds fails here.
        EXPECT_EQ(par.Span, row.Span);
    }
}

TEST(PresetParamRows, EveryModulationDestination) {
    // 32 rows cover destinations 0 to 31.
    ASSERT_EQ(std::size(DEST_ROWS), 32u);
    // MAX_PARAM_DEST is the highest destination index checked here, so it must equal the last
    // row's 31.
    ASSERT_EQ(MAX_PARAM_DEST, 31);
    for (const TDestRow &row : DEST_ROWS) {
        SCOPED_TRACE(testing::Message() << "destination " << row.Dest);
        // EXPECT_STREQ compares the characters of the C strings, not their addresses.
        EXPECT_STREQ(DESTPARAM[row.Dest].Name, row.Name);
        // Destinations are checked for name and bounds only.
        EXPECT_EQ(DESTPARAM[row.Dest].Min, row.Min);
        EXPECT_EQ(DESTPARAM[row.Dest].Max, row.Max);
    }
}
