/*
 * Checks patterns: a 17-value line holding a type (20, 40 or 60) and sixteen steps, read into
 * PatType (type divided by 20) and Steps and written back with the slot's own header. Slots 0 to
 * 19 map to numbers 21 to 40 in headers and names. With ErrChk on, BuildValList resets a bad type
 * to 20 or clamps steps to 0 through the type, sending exact messages unless silenced. SetMid
 * derives a midpoint from the smallest and largest step.
 */
#include "Pattern.h"
#include "ConvertError.h"
#include "ModelTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace {

// Type 20 followed by sixteen steps, the last of them 0.
const QString FACTORY_VALUES = QStringLiteral("20,1,2,3,5,7,9,10,12,14,17,18,8,10,9,20,0>");

TEST(PatternFactory, EverySlotCarriesTheFactoryLineWithItsHeader) {
    // Slot k carries header and name number k + 21, from <Patt21- to <Patt40-.
    for (int k = 0; k < 20; ++k) {
        const QString head = QStringLiteral("<Patt%1-").arg(k + 21);
        EXPECT_EQ(LineHeader(TElementKind::Pattern, k), head);
        const TPattern p(k);
        EXPECT_EQ(p.Line.Text, head + FACTORY_VALUES);
        EXPECT_EQ(p.Name, QStringLiteral("Pattern %1").arg(k + 21));
    }
    const TPattern p(0);
    EXPECT_EQ(p.DumpHeader, QStringLiteral("Dump Patterns:"));
    EXPECT_EQ(p.Line.LineNum, 1);
    EXPECT_EQ(p.Line.ValNum, PAT_VAL_NUM);
    EXPECT_EQ(p.Line.LineStart, PAT_LINE_START);
    // PatType is the stored type divided by 20, so 20 gives 1.
    EXPECT_EQ(p.PatType, 1);
    EXPECT_EQ(p.Steps[0], 1);
    EXPECT_EQ(p.Steps[14], 20);
    EXPECT_EQ(p.Steps[15], 0);
    EXPECT_EQ(p.Mid, 0);
    EXPECT_FALSE(p.ErrChk);
}

TEST(PatternFactory, SlotOutsideTheSessionIsRejected) {
    EXPECT_THROW(TPattern(20), std::out_of_range);
    EXPECT_THROW(TPattern(-1), std::out_of_range);
}

// A pattern in slot 4 (device 25, "Pattern 5" in messages) with checking on.
class PatternRange : public ::testing::Test {
protected:
    PatternRange() : P(4) {
        P.ErrChk = true;
        P.Sink = Log.Sink();
    }
    // Puts the type in front, pads or cuts the list to 17 values with zeros, and sets it as the
    // line text under this slot's header.
    void Load(int type, std::vector<int> steps) {
        steps.insert(steps.begin(), type);
        steps.resize(17, 0);
        P.Line.Text = QStringLiteral("<Patt25-") + Joined(steps) + QStringLiteral(">");
    }
    TMessageLog Log;
    TPattern P;
};

TEST_F(PatternRange, BadTypeResetsToChordsAndLeavesSteps) {
    Load(30, {25, 1});
    // A type other than 20, 40 or 60 gives one message and is replaced by 20 (PatType 1) in the
    // field and in the rewritten line.
    P.BuildValList(false);
    ASSERT_EQ(Log.Messages.size(), 1);
    EXPECT_EQ(Log.Messages[0],
              QStringLiteral("Error in Pattern 5, Data \nType should be one of 20, 40 or 60, but "
                             "Type is 30\nReseting the value to \"Chords\" (20), the most common "
                             "value."));
    EXPECT_EQ(P.PatType, 1);
    EXPECT_EQ(P.Steps[0], 25); // steps are not examined with a bad type
    EXPECT_EQ(P.Line.Text, QStringLiteral("<Patt25-20,25,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0>"));
}

TEST_F(PatternRange, StepsClampedToTypeAndZero) {
    Load(20, {-3, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 25});
    // With type 20 each step must lie in 0..20; messages count steps from 1, so Steps[15] is
    // reported as Step:16.
    P.BuildValList(false);
    ASSERT_EQ(Log.Messages.size(), 2);
    EXPECT_EQ(Log.Messages[0],
              QStringLiteral("Error in Pattern 5, Step:1\nThe minimum value allowed is 0, but the "
                             "value is -3\nReseting the value to the minimum allowed."));
    EXPECT_EQ(Log.Messages[1],
              QStringLiteral("Error in Pattern 5, Step:16\nThe maximum value allowed is 20, but "
                             "the value is 25\nReseting the value to the maximum allowed."));
    EXPECT_EQ(P.Steps[0], 0);
    EXPECT_EQ(P.Steps[1], 20);
    EXPECT_EQ(P.Steps[15], 20);
    EXPECT_EQ(P.Line.Text, QStringLiteral("<Patt25-20,0,20,0,0,0,0,0,0,0,0,0,0,0,0,0,20>"));
}

TEST_F(PatternRange, LimitFollowsTheType) {
    struct Case {
        int Type, Step, Kept, PatType;
    } cases[] = {
        {60, 60, 60, 3}, {60, 61, 60, 3}, {40, 41, 40, 2}, {40, 40, 40, 2}, {20, 21, 20, 1}};
    // The step limit is the type itself: 61 under type 60 becomes 60, 41 under 40 becomes 40, and
    // 40 under 40 is kept.
    for (const Case &c : cases) {
        Log.Messages.clear();
        Load(c.Type, {c.Step});
        // true silences the messages but still clamps.
        P.BuildValList(true);
        EXPECT_EQ(P.Steps[0], c.Kept) << c.Type << "/" << c.Step;
        EXPECT_EQ(P.PatType, c.PatType);
        EXPECT_TRUE(Log.Messages.isEmpty()); // silent
    }
}

TEST_F(PatternRange, CheckingOffKeepsOddValues) {
    P.ErrChk = false;
    Load(10, {99, -4});
    P.BuildValList(false);
    EXPECT_EQ(P.PatType, 0); // 10 div 20
    EXPECT_EQ(P.Steps[0], 99);
    EXPECT_EQ(P.Steps[1], -4);
    EXPECT_TRUE(Log.Messages.isEmpty());
}

TEST_F(PatternRange, ParseErrorLeavesFieldsAlone) {
    // The x is not a number; the throw comes before PatType or Steps change.
    P.Line.Text = QStringLiteral("<Patt25-40,3,x>");
    EXPECT_THROW(P.BuildValList(false), EConvertError);
    EXPECT_EQ(P.PatType, 1);
    EXPECT_EQ(P.Steps[0], 1);
}

TEST(PatternBuild, WritesTypeAndStepsWithOwnHeader) {
    TPattern p(7);
    p.Line.Text = QStringLiteral("<Patt33-") + FACTORY_VALUES; // foreign header
    p.PatType = 3;
    for (int k = 0; k < NUM_OF_STEPS; ++k)
        p.Steps[static_cast<std::size_t>(k)] = k * 4;
    // BuildValString writes PatType * 20 (3 * 20 = 60) and the steps, replacing the foreign header
    // with slot 7's <Patt28-.
    p.BuildValString();
    EXPECT_EQ(p.Line.Text,
              QStringLiteral("<Patt28-60,0,4,8,12,16,20,24,28,32,36,40,44,48,52,56,60>"));
    p.BuildValList(false);
    EXPECT_EQ(p.PatType, 3);
    EXPECT_EQ(p.Steps[15], 60);

    p.PatType = INT_MAX; // nonsense from an editor saturates instead of overflowing
    p.BuildValString();
    // 20 * INT_MAX would not fit in an int; the written type stops at INT_MAX.
    EXPECT_EQ(p.Line.GetVal(0), INT_MAX);
}

TEST(PatternReHead, ReplacesTheHeaderAndKeepsValues) {
    TPattern p(4);
    p.Line.Text = QStringLiteral("<Patt33-") + FACTORY_VALUES;
    // Only the header changes; the values after it stay.
    p.ReHeadString();
    EXPECT_EQ(p.Line.Text, QStringLiteral("<Patt25-") + FACTORY_VALUES);

    p.Line.Text = QStringLiteral("40,1>"); // no header at all: it is put in front
    p.ReHeadString();
    EXPECT_EQ(p.Line.Text, QStringLiteral("<Patt25-40,1>"));
}

TEST(PatternMid, HalfwayBetweenSmallestAndLargestStep) {
    struct Case {
        int Fill;        // every step ...
        int First, Last; // ... except steps 1 and 16
        int Mid;
    } cases[] = {
        {1, 1, 20, 10},            // steps from 1 to 20
        {0, 0, 0, 0},              // all 0
        {250, 250, 250, 225},      // the smallest starts at 200
        {-5, -5, -5, -3},          // the largest starts at -1
        {0, INT_MIN, INT_MAX, -1}, // unchecked extremes do not overflow
    };
    // The expected midpoints equal smallest + (largest − smallest) / 2 rounded down: 1 + 19/2 =
    // 10, 200 + 50/2 = 225, -5 + 4/2 = -3, and INT_MIN + (2^32 − 1)/2 = -1.
    for (const Case &c : cases) {
        TPattern p(0);
        p.Steps.fill(c.Fill);
        p.Steps.front() = c.First;
        p.Steps.back() = c.Last;
        p.SetMid();
        EXPECT_EQ(p.Mid, c.Mid) << c.Fill << " " << c.First << " " << c.Last;
    }
}

} // namespace
