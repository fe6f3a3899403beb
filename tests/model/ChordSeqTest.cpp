/*
 * Checks chord sequences against one value line of 106 numbers: 90 change values, then
 * section/repeat pairs, with the eighth pair ending the line. The 90 change values are three
 * sections of six chord changes, each change holding beat, degree, chord type, key and mode,
 * stored change by change. Values parsed from Line.Text by BuildValList land in Sections and
 * Repeats. BuildSection, SendSection and BuildValString move them back to the same positions. With
 * ErrChk on, out-of-range values are reset and reported through Sink in line order, and
 * ReHeadString and BuildValString put the slot's own header on the line.
 */
#include "ChordSeq.h"
#include "ConvertError.h"
#include "ModelTestUtil.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>

namespace {

// The value part of the factory line: the first five numbers (24,2,1,12,15) are section A's first
// change, and values 90 and 91 (1,4) are the first section/repeat pair.
const QString FACTORY_VALUES = QStringLiteral(
    "24,2,1,12,15,16,3,2,2,2,26,3,3,3,3,4,4,4,4,4,5,5,5,5,5,10,1,3,6,6,9,1,1,7,10,8,1,1,8,12,9,2,"
    "5,9,12,10,3,3,10,10,11,4,4,11,11,21,6,3,12,12,13,1,1,1,13,14,7,7,2,14,15,1,1,3,15,16,2,2,4,1,"
    "17,3,3,5,2,4,6,3,6,3,1,4,2,7,3,6,2,5,1,4,1,3,2,2,3,2>");

TEST(ChordSeqFactory, EverySlotStartsWithTheFirstHeader) {
    // All five slots start from the same text headed <CSeq1-; only the name follows the slot, and
    // the slot's own header appears once BuildValString rewrites the line (slot 2 gives <CSeq3-).
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(LineHeader(TElementKind::ChordSeq, k), QStringLiteral("<CSeq%1-").arg(k + 1));
        const TChordSeq c(k);
        EXPECT_EQ(c.Line.Text, QStringLiteral("<CSeq1-") + FACTORY_VALUES);
        EXPECT_EQ(c.Name, QStringLiteral("Chord Seq %1").arg(k + 1));
    }
    TChordSeq c(2);
    EXPECT_EQ(c.DumpHeader, QStringLiteral("Dump Chord Sequence:"));
    EXPECT_EQ(c.Line.LineStart, CHORDSEQ_LINE_START);
    EXPECT_EQ(c.Line.ValNum, CHORDSEQ_VAL_NUM);
    // Change k of section s starts at value 30*s + 5*k, so section A's first change is values 0 to
    // 4.
    const TChordChange &a1 = c.Sections[0].Changes[0];
    EXPECT_EQ((std::vector<int>{a1.Beat, a1.Degree, a1.ChordType, a1.Key, a1.Mode}),
              (std::vector<int>{24, 2, 1, 12, 15}));
    // Section C's sixth change starts at 60 + 5*5 = 85, so values 85 to 89 read 4,6,3,6,3.
    const TChordChange &c6 = c.Sections[2].Changes[5];
    EXPECT_EQ((std::vector<int>{c6.Beat, c6.Degree, c6.ChordType, c6.Key, c6.Mode}),
              (std::vector<int>{4, 6, 3, 6, 3}));
    // Pair e sits at values 90 + 2e (section) and 91 + 2e (repeat); pair 7 is values 104 and 105,
    // the last two on the line.
    EXPECT_EQ(c.Repeats[0].Section, 1);
    EXPECT_EQ(c.Repeats[0].Repeat, 4);
    EXPECT_EQ(c.Repeats[7].Section, 3);
    EXPECT_EQ(c.Repeats[7].Repeat, 2);
    // Each Index field holds the object's own position in its array, counted from 0.
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(c.Sections[static_cast<std::size_t>(s)].Index, s);
        for (int k = 0; k <= MAX_CHANGES; ++k)
            EXPECT_EQ(
                c.Sections[static_cast<std::size_t>(s)].Changes[static_cast<std::size_t>(k)].Index,
                k);
    }
    for (int e = 0; e <= MAX_SECTIONS; ++e)
        EXPECT_EQ(c.Repeats[static_cast<std::size_t>(e)].Index, e);

    // BuildName replaces the constructor's short name with the long form.
    c.BuildName();
    EXPECT_EQ(c.Name, QStringLiteral("Chord Sequence 3"));
    c.BuildValString();
    EXPECT_EQ(c.Line.Text, QStringLiteral("<CSeq3-") + FACTORY_VALUES);
    // Only slots 0 to 4 exist.
    EXPECT_THROW(TChordSeq(5), std::out_of_range);
}

TEST(ChordSeqTables, LimitsPerPosition) {
    // Min/max rows for beat, degree, chord type, key and mode, in storage order.
    const int perChange[5][2] = {{0, 32}, {1, 7}, {1, 7}, {1, 12}, {1, 15}};
    for (int i = 0; i < CHORDSEQ_VAL_NUM; ++i) {
        // From value 90 on come the pairs: even positions are sections (0 to 3), odd ones repeats
        // (0 to 8); SEQDATARANGE is max minus min, e.g. key 12 − 1 = 11.
        const int lo = i < 90 ? perChange[i % 5][0] : 0;
        const int hi = i < 90 ? perChange[i % 5][1] : (i % 2 == 0 ? 3 : 8);
        EXPECT_EQ(SEQDATAMINMAX[i][0], lo) << i;
        EXPECT_EQ(SEQDATAMINMAX[i][1], hi) << i;
        EXPECT_EQ(SEQDATARANGE[i], hi - lo) << i;
    }
}

TEST(ChordSeqSections, CopyThirtyValuesEachWay) {
    TChordSeq c(0);
    TSection s(2);
    // BuildSection reads 30 values from the offset into the section and returns the offset after
    // them, 60 + 30 = 90; SendSection copies them back the same way.
    EXPECT_EQ(c.BuildSection(60, s), 90);
    EXPECT_EQ(s.Changes[0].Beat, 13);
    EXPECT_EQ(s.Changes[4].Beat, 17);
    EXPECT_EQ(s.Changes[5].Mode, 3);

    s.Changes[1].Key = 7;
    EXPECT_EQ(c.SendSection(30, s), 60);
    // Change 1 starts 5 values into section B at offset 30, so its key lands at 30 + 5 + SEC_KEY.
    EXPECT_EQ(c.Line.GetVal(30 + 5 + SEC_KEY), 7);
    EXPECT_EQ(c.Line.GetVal(0), 24); // section A untouched

    // Each of these offsets throws out_of_range, as does 91 for SendSection.
    for (int bad : {-1, 77, 90, 1000})
        EXPECT_THROW(c.BuildSection(bad, s), std::out_of_range) << bad;
    EXPECT_THROW(c.SendSection(91, s), std::out_of_range);
}

TEST(ChordSeqBuild, ObjectsWrittenBackInLineOrder) {
    TChordSeq c(1);
    c.Sections[1].Changes[2].ChordType = 6; // value index 30 + 10 + 2
    c.Repeats[7].Repeat = 8;                // value index 105
    // BuildValString copies every section and pair back into Line.Values and Text, under this
    // slot's header <CSeq2-.
    c.BuildValString();
    EXPECT_EQ(c.Line.GetVal(42), 6);
    EXPECT_EQ(c.Line.GetVal(105), 8);
    EXPECT_TRUE(c.Line.Text.startsWith(QStringLiteral("<CSeq2-24,2,1,")));
    EXPECT_TRUE(c.Line.Text.endsWith(QStringLiteral(",3,8>")));

    // Parsing the written text into a fresh object gives back the same values and objects.
    TChordSeq back(1);
    back.Line.Text = c.Line.Text;
    back.BuildValList(false);
    EXPECT_EQ(back.Line.Values, c.Line.Values);
    EXPECT_EQ(back.Sections[1].Changes[2].ChordType, 6);
}

struct SeqRepair {
    int Position; // 1-based
    int Bad, Repaired;
    bool High;
    int Limit;
};

TEST(ChordSeqRange, RepairsInPositionOrderWithExactMessages) {
    const SeqRepair cases[] = {
        {4, 13, 12, true, 12},  // key
        {5, 0, 1, false, 1},    // mode
        {31, 33, 32, true, 32}, // beat, section B
        {62, -1, 1, false, 1},  // degree, section C
        {92, 9, 8, true, 8},    // repeat, entry 1
        {105, 4, 3, true, 3},   // section, entry 8
    };
    // Slot 3 is named Seq 4 in messages; positions are 1-based, so position 4 is value 3, section
    // A's first key.
    TMessageLog log;
    TChordSeq c(3);
    c.ErrChk = true;
    c.Sink = log.Sink();
    std::vector<int> values = c.Line.Values;
    for (const SeqRepair &r : cases)
        values[static_cast<std::size_t>(r.Position - 1)] = r.Bad;
    c.Line.Text = QStringLiteral("<CSeq4-") + Joined(values) + QStringLiteral(">");
    // One message per bad value, in line order; each value is reset to the bound it crossed (key
    // 13 to 12, mode 0 to 1) in the objects and in Line.Text.
    c.BuildValList(false);

    ASSERT_EQ(log.Messages.size(), 6);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SeqRepair &r = cases[i];
        const QString kind = r.High ? QStringLiteral("maximum") : QStringLiteral("minimum");
        EXPECT_EQ(log.Messages[static_cast<qsizetype>(i)],
                  QStringLiteral("Error in Seq 4, Data: %1\nThe %2 allowed is %3, but the value is "
                                 "%4\nReseting the value to the %2 allowed.")
                      .arg(r.Position)
                      .arg(kind)
                      .arg(r.Limit)
                      .arg(r.Bad));
        EXPECT_EQ(c.Line.GetVal(r.Position - 1), r.Repaired);
    }
    EXPECT_EQ(c.Sections[0].Changes[0].Key, 12);
    EXPECT_EQ(c.Repeats[7].Section, 3);
    EXPECT_TRUE(c.Line.Text.startsWith(QStringLiteral("<CSeq4-24,2,1,12,1,")));

    // Silent and unchecked runs.
    log.Messages.clear();
    c.Line.Text = QStringLiteral("<CSeq4-") + Joined(values) + QStringLiteral(">");
    // With true the values are still repaired, but no message is sent.
    c.BuildValList(true);
    EXPECT_TRUE(log.Messages.isEmpty());
    EXPECT_EQ(c.Line.GetVal(3), 12);
    // With ErrChk off nothing is checked, so the 13 stays.
    c.ErrChk = false;
    c.Line.Text = QStringLiteral("<CSeq4-") + Joined(values) + QStringLiteral(">");
    c.BuildValList(false);
    EXPECT_EQ(c.Line.GetVal(3), 13);
    EXPECT_TRUE(log.Messages.isEmpty());
}

TEST(ChordSeqReHead, FactoryHeaderReplacedBySlotHeader) {
    TChordSeq c(3);
    // The constructor's <CSeq1- header becomes this slot's <CSeq4-, with the values kept.
    c.ReHeadString();
    EXPECT_EQ(c.Line.Text, QStringLiteral("<CSeq4-") + FACTORY_VALUES);

    // Only two values and no closing '>' make the parse fail.
    c.Line.Text = QStringLiteral("<CSeq4-1,2");
    EXPECT_THROW(c.BuildValList(false), EConvertError);
    EXPECT_EQ(c.Sections[0].Changes[0].Beat, 24); // objects untouched by a failed parse
}

} // namespace
