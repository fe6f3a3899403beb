/*
 * Tests TRhythm, which keeps one line of 32 beat values under the header "<Rhym" plus its slot
 * number, starting at 21. The tests cover the factory rhythm, clamping of beats to 0..128 with
 * messages, silent and unchecked parsing, text rebuild and re-heading, and a failed parse leaving
 * Beats as they were.
 */
#include "Rhythm.h"
#include "ConvertError.h"
#include "ModelTestUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The 32 factory values plus the closing '>', identical for every slot; only the header differs.
const QString FACTORY_VALUES = QStringLiteral(
    "10,20,30,40,50,60,70,80,90,100,110,120,128,40,50,60,70,80,90,0,19,18,17,16,15,14,13,12,11,"
    "10,9,8>");

TEST(RhythmFactory, EverySlotCarriesTheFactoryLineWithItsHeader) {
    // Slots 0..19 carry the numbers 21..40, and slot 20 throws std::out_of_range.
    for (int k = 0; k < 20; ++k) {
        const QString head = QStringLiteral("<Rhym%1-").arg(k + 21);
        EXPECT_EQ(LineHeader(TElementKind::Rhythm, k), head);
        const TRhythm r(k);
        EXPECT_EQ(r.Line.Text, head + FACTORY_VALUES);
        EXPECT_EQ(r.Name, QStringLiteral("Rhythm %1").arg(k + 21));
    }
    const TRhythm r(19);
    EXPECT_EQ(r.DumpHeader, QStringLiteral("Dump Rhythm:"));
    EXPECT_EQ(r.Line.ValNum, RHY_VAL_NUM);
    EXPECT_EQ(r.Beats[0], 10);
    EXPECT_EQ(r.Beats[12], 128); // a tie
    EXPECT_EQ(r.Beats[19], 0);   // a rest
    EXPECT_EQ(r.Beats[31], 8);
    EXPECT_EQ(r.Mid, 0);
    EXPECT_THROW(TRhythm(20), std::out_of_range);
}

// Beats must lie in 0..128, where 128 is allowed. Messages give the rhythm as index + 1 ("Rhythm
// 3" for slot 2) and the beat as one-based. The repaired line is rebuilt, ending ",64,0>".
TEST(RhythmRange, BeatsClampedToRestAndTie) {
    TMessageLog log;
    TRhythm r(2);
    r.ErrChk = true;
    r.Sink = log.Sink();
    std::vector<int> beats(32, 64);
    beats[0] = 128; // a tie is allowed
    beats[4] = 129;
    beats[31] = -1;
    r.Line.Text = QStringLiteral("<Rhym23-") + Joined(beats) + QStringLiteral(">");
    r.BuildValList(false);
    ASSERT_EQ(log.Messages.size(), 2);
    EXPECT_EQ(log.Messages[0],
              QStringLiteral("Error in Rhythm 3, Beat:5\nThe maximum velocity allowed is 128, but "
                             "the value is 129\nReseting the value to the maximum allowed."));
    EXPECT_EQ(log.Messages[1],
              QStringLiteral("Error in Rhythm 3, Beat:32\nThe minimum value allowed is 0, but the "
                             "value is -1\nReseting the value to the minimum allowed."));
    EXPECT_EQ(r.Beats[0], 128);
    EXPECT_EQ(r.Beats[4], 128);
    EXPECT_EQ(r.Beats[31], 0);
    EXPECT_TRUE(r.Line.Text.endsWith(QStringLiteral(",64,0>")));

    // Silent: the same repairs without messages; checking off: nothing changes.
    log.Messages.clear();
    r.Line.Text = QStringLiteral("<Rhym23-") + Joined(beats) + QStringLiteral(">");
    r.BuildValList(true);
    EXPECT_TRUE(log.Messages.isEmpty());
    EXPECT_EQ(r.Beats[4], 128);
    // With checking off, the out-of-range 129 and -1 are kept unchanged.
    r.ErrChk = false;
    r.Line.Text = QStringLiteral("<Rhym23-") + Joined(beats) + QStringLiteral(">");
    r.BuildValList(false);
    EXPECT_EQ(r.Beats[4], 129);
    EXPECT_EQ(r.Beats[31], -1);
    EXPECT_TRUE(log.Messages.isEmpty());
}

TEST(RhythmBuild, RoundTripReHeadAndMid) {
    TRhythm r(0);
    r.SetMid();
    EXPECT_EQ(r.Mid, 64); // (128 - 0) div 2 + 0

    r.Beats.fill(0);
    r.Beats[3] = 127;
    r.BuildValString();
    EXPECT_EQ(r.Line.Text, QStringLiteral("<Rhym21-0,0,0,127,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                          "0,0,0,0,0,0,0,0,0,0>"));
    // Writing another slot's header over the line; ReHeadString restores slot 0's "<Rhym21-" and
    // keeps the values.
    r.Line.Text.replace(0, 8, QStringLiteral("<Rhym39-"));
    r.ReHeadString();
    EXPECT_TRUE(r.Line.Text.startsWith(QStringLiteral("<Rhym21-0,0,0,127,")));

    r.Line.Text = QStringLiteral("<Rhym21-1,2");
    // An incomplete line throws EConvertError, and Beats keep their earlier values, for example
    // the 127 at index 3.
    EXPECT_THROW(r.BuildValList(false), EConvertError);
    EXPECT_EQ(r.Beats[3], 127); // beats untouched by a failed parse
}

} // namespace
