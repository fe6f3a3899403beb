#include "ChordSeq.h"

#include <stdexcept>
#include <string>

// Per change: beat 0..32, degree 1..7, chord type 1..7, key 1..12, mode 1..15.
// Per song-structure entry: section 0..3 (none, A, B, C), repeat 0..8.
// clang-format off
const int SEQDATAMINMAX[CHORDSEQ_VAL_NUM][2] = {
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // A change 1
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // A change 2
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // A change 3
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // A change 4
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // A change 5
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // A change 6
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // B change 1
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // B change 2
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // B change 3
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // B change 4
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // B change 5
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // B change 6
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // C change 1
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // C change 2
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // C change 3
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // C change 4
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // C change 5
    {0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}, // C change 6
    {0, 3}, {0, 8}, // song entry 1
    {0, 3}, {0, 8}, // song entry 2
    {0, 3}, {0, 8}, // song entry 3
    {0, 3}, {0, 8}, // song entry 4
    {0, 3}, {0, 8}, // song entry 5
    {0, 3}, {0, 8}, // song entry 6
    {0, 3}, {0, 8}, // song entry 7
    {0, 3}, {0, 8}, // song entry 8
};

const int SEQDATARANGE[CHORDSEQ_VAL_NUM] = {
    // section A: beat, degree, type, key, mode per change
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    // section B: beat, degree, type, key, mode per change
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    // section C: beat, degree, type, key, mode per change
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    32, 6, 6, 11, 14,
    // song structure: section, repeat per entry
    3, 8,
    3, 8,
    3, 8,
    3, 8,
    3, 8,
    3, 8,
    3, 8,
    3, 8,
};
// clang-format on

namespace {

constexpr int SECTION_VALUES = (MAX_CHANGES + 1) * 5; // 30 values per section
constexpr int REPEATS_START = 3 * SECTION_VALUES;     // value index 90

// Every slot starts with this line, header "<CSeq1-" included; the slot's own header replaces it
// when the text is next rebuilt or re-headed.
const char *const SEQ_FACTORY =
    "<CSeq1-24,2,1,12,15,16,3,2,2,2,26,3,3,3,3,4,4,4,4,4,5,5,5,5,5,10,1,3,6,6,9,1,1,7,10,8,1,1,8,"
    "12,9,2,5,9,12,10,3,3,10,10,11,4,4,11,11,21,6,3,12,12,13,1,1,1,13,14,7,7,2,14,15,1,1,3,15,16,"
    "2,2,4,1,17,3,3,5,2,4,6,3,6,3,1,4,2,7,3,6,2,5,1,4,1,3,2,2,3,2>";

void CheckSectionStart(int start, const TStrLine &line) {
    if (start < 0 || start > line.ValNum - SECTION_VALUES ||
        static_cast<std::size_t>(start) + SECTION_VALUES > line.Values.size())
        throw std::out_of_range("TChordSeq: section start " + std::to_string(start) +
                                " leaves no room for 30 values");
}

} // namespace

TSection::TSection(int index) : Index(index) {
    for (int c = 0; c <= MAX_CHANGES; ++c)
        Changes[static_cast<std::size_t>(c)].Index = c;
}

TChordSeq::TChordSeq(int index) : TLineElement(index, CHORDSEQ_VAL_NUM, CHORDSEQ_LINE_START) {
    Line.Text = QLatin1String(SEQ_FACTORY);
    for (int s = 0; s < static_cast<int>(Sections.size()); ++s)
        Sections[static_cast<std::size_t>(s)] = TSection(s);
    for (int e = 0; e <= MAX_SECTIONS; ++e)
        Repeats[static_cast<std::size_t>(e)].Index = e;
    BuildValList(false);
}

void TChordSeq::BuildValList(bool silent) {
    Line.BuildValList();
    if (CheckDataRange(silent))
        Line.BuildValString(Head());
    int next = 0;
    for (TSection &section : Sections)
        next = BuildSection(next, section);
    for (int e = 0; e <= MAX_SECTIONS; ++e) {
        TSectionRepeat &entry = Repeats[static_cast<std::size_t>(e)];
        entry.Section = Line.GetVal(REPEATS_START + 2 * e);
        entry.Repeat = Line.GetVal(REPEATS_START + 2 * e + 1);
    }
}

void TChordSeq::BuildValString() {
    int next = 0;
    for (const TSection &section : Sections)
        next = SendSection(next, section);
    for (int e = 0; e <= MAX_SECTIONS; ++e) {
        const TSectionRepeat &entry = Repeats[static_cast<std::size_t>(e)];
        Line.ValAt(REPEATS_START + 2 * e) = entry.Section;
        Line.ValAt(REPEATS_START + 2 * e + 1) = entry.Repeat;
    }
    Line.BuildValString(Head());
}

int TChordSeq::BuildSection(int start, TSection &section) {
    CheckSectionStart(start, Line);
    int v = start;
    for (TChordChange &c : section.Changes) {
        c.Beat = Line.GetVal(v + SEC_BEAT);
        c.Degree = Line.GetVal(v + SEC_DEGREE);
        c.ChordType = Line.GetVal(v + SEC_TYPE);
        c.Key = Line.GetVal(v + SEC_KEY);
        c.Mode = Line.GetVal(v + SEC_MODE);
        v += 5;
    }
    return start + SECTION_VALUES;
}

int TChordSeq::SendSection(int start, const TSection &section) {
    CheckSectionStart(start, Line);
    int v = start;
    for (const TChordChange &c : section.Changes) {
        Line.ValAt(v + SEC_BEAT) = c.Beat;
        Line.ValAt(v + SEC_DEGREE) = c.Degree;
        Line.ValAt(v + SEC_TYPE) = c.ChordType;
        Line.ValAt(v + SEC_KEY) = c.Key;
        Line.ValAt(v + SEC_MODE) = c.Mode;
        v += 5;
    }
    return start + SECTION_VALUES;
}

bool TChordSeq::CheckDataRange(bool silent) {
    if (!ErrChk)
        return false;
    bool repaired = false;
    for (int i = 1; i <= CHORDSEQ_VAL_NUM; ++i) {
        int &value = Line.ValAt(i - 1);
        const int lo = SEQDATAMINMAX[i - 1][0];
        const int hi = SEQDATAMINMAX[i - 1][1];
        if (value > hi) {
            Tell(silent,
                 QStringLiteral("Error in Seq %1, Data: %2\nThe maximum allowed is %3, but the "
                                "value is %4\nReseting the value to the maximum allowed.")
                     .arg(Index + 1)
                     .arg(i)
                     .arg(hi)
                     .arg(value));
            value = hi;
            repaired = true;
        } else if (value < lo) {
            Tell(silent,
                 QStringLiteral("Error in Seq %1, Data: %2\nThe minimum allowed is %3, but the "
                                "value is %4\nReseting the value to the minimum allowed.")
                     .arg(Index + 1)
                     .arg(i)
                     .arg(lo)
                     .arg(value));
            value = lo;
            repaired = true;
        }
    }
    return repaired;
}
