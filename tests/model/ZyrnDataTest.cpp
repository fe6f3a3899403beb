/*
 * Checks the model's constant tables against fixed expectations: the size of each string table,
 * that each parameter table has one name per value of the preset parameter it labels, chosen
 * entries by exact text, non-ASCII entries by code point, and the arithmetic that ties the
 * interval, scale and colour tables together. Each test lists its cases as rows of a local struct
 * and loops over them, passing a name or index to the failure message so that a failing row
 * identifies itself.
 */
#include "ZyrnData.h"
#include "ModelTestUtil.h"
#include "PresetParam.h"

#include <gtest/gtest.h>

namespace {

// Some sizes follow from the spot values further down. MIDI_PORT_CHAN holds seven entries per
// channel (entry 7 is already "02 -  All") for sixteen channels, so 7 * 16 = 112. LFO_RATE holds
// 59 timed entries (0 to 58) and then 48 beat entries, so 59 + 48 = 107.
TEST(ZyrnTables, Sizes) {
    struct Row {
        const char *Name;
        // Held by reference, so each row reads the global list itself.
        const QStringList &Table;
        int Size;
    } rows[] = {
        {"MIDI_PORT_CHAN", MIDI_PORT_CHAN, 112},
        {"MOD_SOURCE", MOD_SOURCE, 13},
        {"MOD_CC", MOD_CC, 127},
        {"LFO_SHAPE", LFO_SHAPE, 47},
        {"LFO_RATE", LFO_RATE, 107},
        {"DRONE_NOTES", DRONE_NOTES, 4},
        {"DRONE_TRIG", DRONE_TRIG, 19},
        {"PAD_STRUM", PAD_STRUM, 7},
        {"PAD_SPREAD", PAD_SPREAD, 6},
        {"PAD_QUANT", PAD_QUANT, 3},
        {"MOT_PAT_VARI", MOT_PAT_VARI, 6},
        {"MOT_CLOCK_DIV", MOT_CLOCK_DIV, 6},
        {"MOT_RHY_ACCENT", MOT_RHY_ACCENT, 10},
        {"MOT_PAT_OFFSET", MOT_PAT_OFFSET, 9},
        {"CHORD_NAMES_TRIAD", CHORD_NAMES_TRIAD, 3},
        {"CHORD_NAMES_7TH", CHORD_NAMES_7TH, 4},
        {"WHITE_NOTE_NAMES", WHITE_NOTE_NAMES, 14},
        {"MIXED_NOTE_NAMES_SHORT", MIXED_NOTE_NAMES_SHORT, 12},
        {"SCALE_NAMES1", SCALE_NAMES1, 10},
        {"SCALE_NAMES2", SCALE_NAMES2, 15},
        {"CHD_TYPE_NAMES", CHD_TYPE_NAMES, CHD_RANGE + 1},
        {"SHARP_NOTE_NAMES_SHORT", SHARP_NOTE_NAMES_SHORT, 12},
        {"FLAT_NOTE_NAMES_SHORT", FLAT_NOTE_NAMES_SHORT, 12},
        {"ACCIDENTAL", ACCIDENTAL, 13},
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.Table.size(), r.Size) << r.Name;
}

// Each parameter table names every value of its parameter's range.
TEST(ZyrnTables, ParameterTablesCoverTheirRanges) {
    struct Row {
        const QStringList &Table;
        int Line, Pos; // 1-based, in the preset layout
    } rows[] = {{MIDI_PORT_CHAN, 1, 9}, {MOD_SOURCE, 1, 4},    {LFO_SHAPE, 5, 8},
                {LFO_RATE, 1, 8},       {DRONE_NOTES, 3, 2},   {DRONE_TRIG, 3, 3},
                {PAD_STRUM, 1, 3},      {PAD_SPREAD, 2, 3},    {PAD_QUANT, 6, 11},
                {MOT_PAT_VARI, 9, 4},   {MOT_CLOCK_DIV, 9, 7}, {MOT_RHY_ACCENT, 9, 10}};
    for (const Row &r : rows) {
        const PreParam &par = LAYERPARAM[r.Line - 1][r.Pos - 1];
        // A parameter running from Min to Max takes Max - Min + 1 values, so a table with one name
        // per value has exactly that size.
        EXPECT_EQ(r.Table.size(), par.Max - par.Min + 1) << par.Name;
    }
    // MOD_CC is not looked up in the layout. Its range of 32 to 158 is written out here and gives
    // 127 names, which run from "CC 1" to "CC 127".
    EXPECT_EQ(MOD_CC.size(), 158 - 32 + 1);
}

// Entries at the edges of each run are checked, such as the last timed LFO rate (58, "40.0s") next
// to the first beat rate (59), so a shifted or missing entry shows. Rows with QString() require an
// entry that holds empty text.
TEST(ZyrnTables, SpotValues) {
    struct Row {
        const QStringList &Table;
        int Entry;
        QString Text;
    } rows[] = {
        {MIDI_PORT_CHAN, 0, QStringLiteral("01 -  All")},
        {MIDI_PORT_CHAN, 6, QStringLiteral("01 - DIN B")},
        {MIDI_PORT_CHAN, 7, QStringLiteral("02 -  All")},
        {MIDI_PORT_CHAN, 12, QStringLiteral("02 - DIN A")},
        {MIDI_PORT_CHAN, 111, QStringLiteral("16 - DIN B")},
        {LFO_RATE, 0, QStringLiteral("0.4s")},
        {LFO_RATE, 3, QStringLiteral("1.0s")},
        {LFO_RATE, 23, QStringLiteral("5.0s")},
        {LFO_RATE, 24, QStringLiteral("6.0s")},
        {LFO_RATE, 58, QStringLiteral("40.0s")},
        {LFO_RATE, 59, QStringLiteral("1 Beat")},
        {LFO_RATE, 60, QStringLiteral("2 Beats")},
        {LFO_RATE, 106, QStringLiteral("48 Beats")},
        {LFO_SHAPE, 6, QStringLiteral("Random")},
        {LFO_SHAPE, 7, QStringLiteral("Patt 01")},
        {LFO_SHAPE, 46, QStringLiteral("Patt 40")},
        {MOD_CC, 0, QStringLiteral("CC 1")},
        {MOD_CC, 126, QStringLiteral("CC 127")},
        {MOD_SOURCE, 12, QStringLiteral("AfterTouch")},
        {ACCIDENTAL, 5, QStringLiteral("b")},
        {ACCIDENTAL, 6, QString()},
        {ACCIDENTAL, 8, QStringLiteral("x")},
        {ACCIDENTAL, 12, QStringLiteral("#6")},
        {MOT_PAT_OFFSET, 3, QStringLiteral("3/16")},
        {MOT_PAT_OFFSET, 8, QString()},
        {MIXED_NOTE_NAMES_SHORT, 0, QStringLiteral("C ")},
        {FLAT_NOTE_NAMES_SHORT, 6, QStringLiteral("Gb")},
        {SHARP_NOTE_NAMES_SHORT, 10, QStringLiteral("A#")},
        {SCALE_NAMES1, 9, QStringLiteral("Minor Pentatonic")},
        {SCALE_NAMES2, 14, QStringLiteral("Locrian #2")},
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.Table.at(r.Entry), r.Text) << r.Entry;
}

// Non-ASCII texts, checked by code point so that a wrong source encoding shows.
TEST(ZyrnTables, NonAsciiTextsByCodePoint) {
    struct Row {
        // Refers to the table entry itself, so the stored string is what gets compared.
        const QString &Text;
        QString Expected;
    } rows[] = {
        {DRONE_TRIG.at(0), QStringLiteral("\u25BA None")},
        {DRONE_TRIG.at(8), QStringLiteral("\u25CF\u25CF\u25CF\u25CF None")},
        {DRONE_TRIG.at(16), QStringLiteral("\u25CF\u25CF\u25CF\u25CF \u2588\u2590\u2590\u2590")},
        {DRONE_TRIG.at(18),
         QStringLiteral("\u25CF\u25CF\u25CF\u25CF \u2588\u258C \u2588\u2588\u258C")},
        {MOT_CLOCK_DIV.at(0), QStringLiteral("\u00F71")},
        {MOT_CLOCK_DIV.at(5), QStringLiteral("\u00F76")},
        {CHD_TYPE_NAMES.at(3), QStringLiteral("\u00BAMaj7")},
        {CHD_TYPE_NAMES.at(4), QStringLiteral("\u00F8 7")},
        {CHD_TYPE_NAMES.at(5), QStringLiteral("\u00BA 7")},
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.Text, r.Expected);
}

TEST(ZyrnTables, MusicalFacts) {
    // Each degree's three chord steps start two scale steps above d and climb by two, wrapping at
    // seven: for d = 6 they are 8 % 7 = 1, 10 % 7 = 3 and 12 % 7 = 5.
    for (int d = 0; d < 7; ++d)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(CHD_INTVAL[d][j], (d + 2 + 2 * j) % 7) << d << "/" << j;
    for (int i = 0; i < 14; ++i) {
        // The fourteen white notes span two octaves: the second seven repeat the first scale row
        // raised by 12, so entry 9 must equal SCALE_NOTE_NUM[0][2] + 12.
        EXPECT_EQ(WHITE_NOTE_INTERVAL[i], SCALE_NOTE_NUM[0][i % 7] + 12 * (i / 7)) << i;
        EXPECT_EQ(WHITE_NOTE_NAMES.at(i), WHITE_NOTE_NAMES.at(i % 7));
    }
    // Every seven-step scale starts on the root and climbs within the octave.
    for (const auto &row : SCALE_INTERVALS) {
        EXPECT_EQ(row[0], 0);
        for (int k = 1; k < 7; ++k)
            EXPECT_LT(row[k - 1], row[k]);
        EXPECT_LT(row[6], 12);
    }
    EXPECT_EQ(SCALE_NOTE_NUM[9][1], 0); // the pentatonic repeats notes to fill seven steps
    EXPECT_EQ(CHD_TYPE_INTV[5][2], 9);
    EXPECT_EQ(CHD_TYPE_INTV[9][1], 6);
    EXPECT_EQ(BARCOLOR[0].Blue, 128);
    EXPECT_EQ(BARCOLOR[1].Red, 255);
    EXPECT_EQ(BARCOLOR[2].Green, 128);
    EXPECT_EQ(BARCOLOR[3].Red + BARCOLOR[3].Green + BARCOLOR[3].Blue, 3 * 255);
}

} // namespace
