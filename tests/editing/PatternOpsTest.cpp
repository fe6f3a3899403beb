// The pattern editor's operations on a pattern's type and steps.

#include "PatternOps.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace {

// A pattern of type whose first steps are steps and whose other steps repeat the last given.
TPattern Make(int type, std::initializer_list<int> steps) {
    // Steps after the given ones copy the last given value. Make(1, {1, 2, 20}) therefore has 20
    // in steps 2 to 15.
    TPattern p(0);
    p.PatType = type;
    int i = 0;
    for (int s : steps)
        p.Steps[i++] = s;
    for (; i < NUM_OF_STEPS; ++i)
        p.Steps[i] = p.Steps[i - 1];
    return p;
}

// Each step holds its 1-based position, so after Roll or Reverse each value shows where that step
// came from.
std::array<int, NUM_OF_STEPS> Counting() {
    std::array<int, NUM_OF_STEPS> a{};
    for (int i = 0; i < NUM_OF_STEPS; ++i)
        a[i] = i + 1;
    return a;
}

TEST(PatternNames, EachTypeReadsItsOwnTable) {
    struct TCase {
        int Type, Value;
        const char *Name;
    };
    // The cases fit a triad table of three names per octave for type 1 (4 is octave 1, E), a
    // seven-note scale for type 2 (40 is octave 5, A) and twelve chromatic names for type 3 (13 is
    // C#1). Negative values use floor division, so type 1 value -1 is octave -1, last name G.
    const TCase cases[] = {
        {1, 4, "E1"},
        {1, 0, "C0"},
        {1, 20, "G6"},
        {2, 9, "E1"},
        {2, 40, "A5"},
        {3, 13, "C#1"},
        {3, 60, "C 5"},
        {3, 10, "Bb0"},
        // Below 0 (range checking off) the octave counts down and the tone stays in its table.
        {1, -1, "G-1"},
        {3, -13, "B -2"},
        // An unknown type shows the plain number.
        {0, 7, "7"},
        {4, 30, "30"}};
    for (const TCase &c : cases)
        EXPECT_EQ(PitchName(c.Type, c.Value), QString::fromLatin1(c.Name))
            << "type " << c.Type << " value " << c.Value;
    // The sevenths follow four names per octave: 3 is Bb0, 4 wraps to C1, and -1 is Bb-1.
    EXPECT_EQ(SeventhName(4), "C1");
    EXPECT_EQ(SeventhName(3), "Bb0");
    EXPECT_EQ(SeventhName(-1), "Bb-1");
}

TEST(PatternNames, LookFollowsTheType) {
    EXPECT_EQ(PatternLook(1).ColorIndex, 0);
    EXPECT_EQ(PatternLook(1).BarMax, 20);
    EXPECT_TRUE(PatternLook(1).Sevenths);
    EXPECT_EQ(PatternLook(1).NoteText, "<- If C Major triad was the current chord");
    EXPECT_EQ(PatternLook(2).NoteText, "<- If it was a C Major Scale");
    EXPECT_EQ(PatternLook(2).BarMax, 40);
    EXPECT_FALSE(PatternLook(2).Sevenths);
    EXPECT_EQ(PatternLook(3).NoteText, "<- Chromatic notes starting on C0");
    EXPECT_EQ(PatternLook(3).ColorIndex, 2);
    // Every unknown type, negatives included, falls back to colour index 3 and the chromatic
    // ceiling of 60.
    for (int unknown : {0, 4, -1, 100}) {
        EXPECT_EQ(PatternLook(unknown).ColorIndex, 3) << unknown;
        EXPECT_EQ(PatternLook(unknown).BarMax, 60) << unknown;
    }
}

// Steps are scaled by newMax over oldMax and rounded down. 20 to 60 is a factor of 3; going back,
// 3 * 20 / 60 gives 1. The chromatic 13 becomes 13 * 20 / 60 = 4.33, so 4.
TEST(PatternType, ChangeRescalesInProportionRoundingDown) {
    TPattern p = Make(1, {1, 2, 20});
    ChangePatType(p, 3);
    EXPECT_EQ(p.PatType, 3);
    EXPECT_EQ(p.Steps[0], 3);
    EXPECT_EQ(p.Steps[1], 6);
    EXPECT_EQ(p.Steps[2], 60);
    ChangePatType(p, 1);
    EXPECT_EQ(p.Steps[0], 1);
    EXPECT_EQ(p.Steps[1], 2);
    EXPECT_EQ(p.Steps[2], 20);

    TPattern chromatic = Make(3, {13});
    ChangePatType(chromatic, 1);
    EXPECT_EQ(chromatic.Steps[0], 4);
    TPattern scale = Make(2, {7});
    ChangePatType(scale, 3);
    EXPECT_EQ(scale.Steps[0], 10); // 7 * 3 div 2
}

// From a type outside 1..3 there is no proportion (and no division by it): the steps are only
// brought into the new range.
TEST(PatternType, FromAnUnknownTypeStepsAreOnlyBroughtIntoRange) {
    // The steps are clamped to type 2's 0..40 range: -4 goes to 0 and 45 to 40, while 7 stays.
    TPattern p = Make(0, {-4, 7, 45});
    ChangePatType(p, 2);
    EXPECT_EQ(p.PatType, 2);
    EXPECT_EQ(p.Steps[0], 0);
    EXPECT_EQ(p.Steps[1], 7);
    EXPECT_EQ(p.Steps[2], 40);
    TPattern same = Make(2, {5});
    ChangePatType(same, 0); // not a type: nothing changes
    EXPECT_EQ(same.PatType, 2);
}

TEST(PatternType, RandomiserLimitsRescaleAndStayInRange) {
    // The limits scale like the steps. From 5..20, type 1 to type 3 gives 15..60. Type 3 to type 2
    // gives 15 * 40 / 60 = 10 and 60 * 40 / 60 = 40.
    int min = 5, max = 20;
    RescaleLimitsToType(min, max, 1, 3);
    EXPECT_EQ(min, 15);
    EXPECT_EQ(max, 60);
    RescaleLimitsToType(min, max, 3, 2);
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 40);
    min = 3, max = 70; // an upper limit above the new ceiling is capped
    RescaleLimitsToType(min, max, 3, 3);
    EXPECT_EQ(max, 60);
    // A negative lower limit is raised to 0.
    min = -2, max = 10;
    RescaleLimitsToType(min, max, 1, 1);
    EXPECT_EQ(min, 0);
}

TEST(PatternMove, ControlJumpsAnOctaveAndARefusalChangesNothing) {
    // Each jump matches the names per octave of its type: 3, 7 and 12.
    EXPECT_EQ(OctaveJump(1), 3);
    EXPECT_EQ(OctaveJump(2), 7);
    EXPECT_EQ(OctaveJump(3), 12);
    // A jump of 3 would take step 3 from 20 to 23, past type 1's 20, and a jump of -3 would take
    // step 0 to -3. Either way the whole move is refused.
    TPattern p = Make(1, {0, 3, 6, 20});
    const auto before = p.Steps;
    EXPECT_EQ(MoveSteps(p, OctaveJump(1)), TLimitHit::Max);
    EXPECT_EQ(p.Steps, before);
    EXPECT_EQ(MoveSteps(p, -OctaveJump(1)), TLimitHit::Min);
    EXPECT_EQ(p.Steps, before);
    EXPECT_EQ(LimitText(TLimitHit::Max), "Max value");
    EXPECT_EQ(LimitText(TLimitHit::Min), "Min value");
    EXPECT_EQ(LimitText(TLimitHit::None), "");

    // A move of 7 takes 33 to exactly 40, type 2's ceiling, so it is allowed; one more step would
    // make 41 and is refused with Max.
    TPattern q = Make(2, {0, 10, 33});
    EXPECT_EQ(MoveSteps(q, 7), TLimitHit::None);
    EXPECT_EQ(q.Steps[0], 7);
    EXPECT_EQ(q.Steps[2], 40);
    EXPECT_EQ(MoveSteps(q, 1), TLimitHit::Max);
}

// The first step in step order names the bound, even when a later one would leave the other.
TEST(PatternMove, FirstOffendingStepNamesTheBound) {
    TPattern p = Make(1, {0, 20});
    EXPECT_EQ(MoveSteps(p, -1), TLimitHit::Min);
    TPattern q = Make(1, {20, 0});
    EXPECT_EQ(MoveSteps(q, 1), TLimitHit::Max);
}

TEST(PatternExpand, WidensAroundTheCopysMidAndRecoversClampedSteps) {
    // The pattern is 4, 6, 10, then 4 to the end, so Mid sits at 7, between the lowest 4 and the
    // highest 10.
    TPattern orig = Make(1, {4, 6, 10, 4});
    orig.SetMid();
    ASSERT_EQ(orig.Mid, 7);
    TPattern p = orig;
    int total = 0;
    // Each +1 widens every step by one more away from Mid and adds 1 to total. After two calls, 4
    // is 2, 6 is 4 and 10 is 12. Two -1 calls then give back the original exactly.
    EXPECT_EQ(ExpandSteps(p, orig, total, 1), TLimitHit::None);
    EXPECT_EQ(ExpandSteps(p, orig, total, 1), TLimitHit::None);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(p.Steps[0], 2);
    EXPECT_EQ(p.Steps[1], 4);
    EXPECT_EQ(p.Steps[2], 12);
    ExpandSteps(p, orig, total, -1);
    ExpandSteps(p, orig, total, -1);
    EXPECT_EQ(p.Steps, orig.Steps);

    // A step equal to Mid counts as low.
    TPattern m = Make(1, {2, 7, 12});
    m.SetMid();
    ASSERT_EQ(m.Mid, 7);
    TPattern e = m;
    total = 0;
    // Step 7 equals Mid and moves down to 6, like the low steps.
    ExpandSteps(e, m, total, 1);
    EXPECT_EQ(e.Steps[1], 6);
}

TEST(PatternExpand, ClampsWarnsAndIsNeverRefused) {
    // The first +1 takes 0 to -1 and 20 to 21. Both are clamped and the steps are kept rather than
    // refused. The report is Max, because the step holding 20 is the last one to go out of range.
    TPattern orig = Make(1, {0, 1, 19, 20});
    orig.SetMid();
    TPattern p = orig;
    int total = 0;
    EXPECT_EQ(ExpandSteps(p, orig, total, 1), TLimitHit::Max); // the last offender: 20 + 1
    EXPECT_EQ(p.Steps[0], 0);
    EXPECT_EQ(p.Steps[1], 0);
    EXPECT_EQ(p.Steps[2], 20);
    EXPECT_EQ(p.Steps[3], 20);
    for (int i = 0; i < 3; ++i)
        ExpandSteps(p, orig, total, 1);
    // Total keeps counting even while steps sit on the clamp. Each position is worked out again
    // from orig and total, so four -1 calls bring the original back.
    EXPECT_EQ(total, 4);
    // Contracting back recovers the steps the clamp held.
    for (int i = 0; i < 4; ++i)
        ExpandSteps(p, orig, total, -1);
    EXPECT_EQ(p.Steps, orig.Steps);

    TPattern low = Make(1, {0, 5});
    low.SetMid();
    TPattern l = low;
    total = 0;
    // Contracting past the original, with total below 0, reports Min, yet total still moves to -1.
    EXPECT_EQ(ExpandSteps(l, low, total, -1), TLimitHit::Min);
    EXPECT_EQ(total, -1);
}

TEST(PatternRoll, LeftRightAndControlWithTheNonNegativeRemainder) {
    // A positive count rolls left: step 0 takes the old step 1 and the first value wraps to the
    // end. 17 gives the same result as 1 on 16 steps.
    std::array<int, NUM_OF_STEPS> a = Counting();
    Roll(a, 1);
    EXPECT_EQ(a[0], 2);
    EXPECT_EQ(a[14], 16);
    EXPECT_EQ(a[15], 1);
    a = Counting();
    Roll(a, 4);
    EXPECT_EQ(a[0], 5);
    EXPECT_EQ(a[11], 16);
    EXPECT_EQ(a[12], 1);
    EXPECT_EQ(a[15], 4);
    a = Counting();
    Roll(a, -1);
    EXPECT_EQ(a[0], 16);
    EXPECT_EQ(a[1], 1);
    EXPECT_EQ(a[15], 15);
    a = Counting();
    // -4 is taken as the non-negative remainder 12, so a[0] gets 13 and the old first value lands
    // at a[4].
    Roll(a, -4);
    EXPECT_EQ(a[0], 13);
    EXPECT_EQ(a[4], 1);
    a = Counting();
    Roll(a, 17); // more than a whole turn
    EXPECT_EQ(a[0], 2);
}

TEST(PatternInvertReverse, InvertAgainstTheTypesMaximumAndReverseTwiceRestores) {
    // Each type 2 step becomes 40 minus itself: 10 gives 30, 0 gives 40 and 40 gives 0.
    TPattern p = Make(2, {10, 0, 40});
    InvertSteps(p);
    EXPECT_EQ(p.Steps[0], 30);
    EXPECT_EQ(p.Steps[1], 40);
    EXPECT_EQ(p.Steps[2], 0);
    std::array<int, NUM_OF_STEPS> a = Counting();
    Reverse(a);
    EXPECT_EQ(a[0], 16);
    EXPECT_EQ(a[15], 1);
    // After Reverse, a[7] holds the old a[8], which is 9.
    EXPECT_EQ(a[7], 9);
    Reverse(a);
    EXPECT_EQ(a, Counting());
}

TEST(PatternBars, ControlFactorAndUnknownTypesAreSafe) {
    // For unknown types the bar jump falls back to 1 and the octave jump to 1, and move, invert
    // and expand leave the steps and total untouched.
    EXPECT_EQ(StepBarJump(1), 4);
    EXPECT_EQ(StepBarJump(3), 12);
    EXPECT_EQ(StepBarJump(0), 1);
    EXPECT_EQ(OctaveJump(9), 1);
    TPattern p = Make(0, {5});
    const auto before = p.Steps;
    EXPECT_EQ(MoveSteps(p, 1), TLimitHit::None);
    InvertSteps(p);
    int total = 0;
    ExpandSteps(p, p, total, 1);
    EXPECT_EQ(p.Steps, before);
    EXPECT_EQ(total, 0);
}

} // namespace
