// The randomiser's draws with a scripted and with the seeded generator, and the rules of its
// limits over tables of clicks and wheel turns.

#include "Randomiser.h"
#include "ScriptedRandom.h"

#include <gtest/gtest.h>
#include <set>

namespace {

struct TMove {
    bool Lower;
    int Delta;
    bool Control;
};

void ExpectOrdered(const TRandomLimits &l, int top, const std::string &where) {
    EXPECT_GE(l.Lower(), 0) << where;
    EXPECT_LE(l.Lower(), l.Upper()) << where;
    EXPECT_LE(l.Upper(), top) << where;
}

} // namespace

// The first draw decides: the upper limit gives a tie, the lower one a rest, anything else takes
// a second draw between the limits.
TEST(Randomiser, RhythmDrawsMapExactlyWithAScriptedGenerator) {
    TScriptedRandom random;
    // Limits 10..20 (draws 0..10): beat 1 first draw 10 -> 20 = upper -> tie; beat 2 0 -> 10 =
    // lower -> rest; beat 3 first 5 -> 15, second 3 -> 13; beat 4 first 9 -> 19, second 10 -> 20.
    random.Answers = {10, 0, 5, 3, 9, 10};
    std::array<int, NUM_OF_BEATS> beats{};
    beats.fill(77);
    RandomiseBeats(beats, 10, 20, random);
    EXPECT_EQ(beats[0], 128);
    EXPECT_EQ(beats[1], 0);
    EXPECT_EQ(beats[2], 13);
    EXPECT_EQ(beats[3], 20);
    // The rest drew 0 (the scripted generator's default): rests.
    for (int i = 4; i < NUM_OF_BEATS; ++i)
        EXPECT_EQ(beats[i], 0) << i;
    EXPECT_EQ(random.Ranges.size(), size_t(NUM_OF_BEATS + 2));
    for (int k : random.Ranges)
        EXPECT_EQ(k, 10);
}

TEST(Randomiser, RhythmWithLimitsZeroAnd127AndWithEqualLimits) {
    TScriptedRandom random;
    random.Answers = {127, 0, 64, 100};
    std::array<int, NUM_OF_BEATS> beats{};
    RandomiseBeats(beats, 0, 127, random);
    EXPECT_EQ(beats[0], 128);
    EXPECT_EQ(beats[1], 0);
    EXPECT_EQ(beats[2], 100);

    TScriptedRandom equal;
    RandomiseBeats(beats, 50, 50, equal);
    for (int b : beats)
        EXPECT_EQ(b, 128);
    std::array<int, NUM_OF_STEPS> steps{};
    RandomiseSteps(steps, 7, 7, equal);
    for (int s : steps)
        EXPECT_EQ(s, 7);
}

TEST(Randomiser, PatternStepsAreTheLowerLimitPlusOneDrawEach) {
    TScriptedRandom random;
    for (int i = 0; i < NUM_OF_STEPS; ++i)
        random.Answers.push_back(i % 6);
    std::array<int, NUM_OF_STEPS> steps{};
    RandomiseSteps(steps, 3, 8, random);
    for (int i = 0; i < NUM_OF_STEPS; ++i)
        EXPECT_EQ(steps[i], 3 + i % 6) << i;
    EXPECT_EQ(random.Ranges, std::vector<int>(NUM_OF_STEPS, 5));
}

// Over many seeds and limits every step lies within the limits (and so within the type's
// ceiling), and every beat is a rest, a tie or within the limits.
TEST(Randomiser, OverManySeedsEveryValueStaysWithinItsBounds) {
    const int limits[][2] = {{0, 20}, {0, 60}, {5, 17}, {40, 40}, {0, 128}, {1, 127}, {60, 61}};
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        TSeededRandom random(seed);
        for (const auto &l : limits) {
            std::array<int, NUM_OF_STEPS> steps{};
            RandomiseSteps(steps, l[0], l[1], random);
            for (int s : steps) {
                ASSERT_GE(s, l[0]);
                ASSERT_LE(s, l[1]);
            }
            std::array<int, NUM_OF_BEATS> beats{};
            RandomiseBeats(beats, l[0], l[1], random);
            for (int b : beats)
                ASSERT_TRUE(b == 0 || b == 128 || (b >= l[0] && b <= l[1])) << b;
        }
    }
}

// Seeded once: two randomisations in a row differ (the old way re-seeded from the clock on each
// click, so quick clicks repeated), and every value of the range comes up.
TEST(Randomiser, OneSeededSourceGivesFreshDrawsEachTime) {
    TSeededRandom random;
    std::array<int, NUM_OF_STEPS> first{};
    std::array<int, NUM_OF_STEPS> second{};
    RandomiseSteps(first, 0, 60, random);
    RandomiseSteps(second, 0, 60, random);
    EXPECT_NE(first, second);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(random.Uniform(6));
    EXPECT_EQ(seen, std::set<int>({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(random.Uniform(0), 0);
}

TEST(RandomLimits, DesignedTextsAndResets) {
    TRandomLimits p(TRandTarget::Pattern);
    EXPECT_EQ(p.Text(true), "0");
    EXPECT_EQ(p.Text(false), "20");
    TRandomLimits r(TRandTarget::Rhythm);
    EXPECT_EQ(r.Text(true), "0");
    EXPECT_EQ(r.Text(false), "127");

    // Shift+click on the rhythm's upper limit gives 128, its "Max" 127.
    r.ShiftReset(false, 1);
    EXPECT_EQ(r.Text(false), "128");
    r.MaxMinClick(false, 1);
    EXPECT_EQ(r.Text(false), " 127 ");
    r.MaxMinClick(true, 1);
    EXPECT_EQ(r.Text(true), " 0 ");

    // A chords pattern: "Max" gives 20; a chromatic one 60; Shift+click the bare number.
    p.MaxMinClick(false, 1);
    EXPECT_EQ(p.Text(false), " 20 ");
    p.MaxMinClick(false, 3);
    EXPECT_EQ(p.Text(false), " 60 ");
    p.Change(true, 5, false, 3);
    EXPECT_EQ(p.Text(true), " 5 ");
    p.ShiftReset(true, 3);
    EXPECT_EQ(p.Text(true), "0");
    p.ShiftReset(false, 2);
    EXPECT_EQ(p.Text(false), "40");
}

TEST(RandomLimits, ControlStepsFollowTheTypeAndTheRhythm) {
    const int types[][2] = {{1, 3}, {2, 6}, {3, 9}};
    for (const auto &t : types) {
        TRandomLimits p(TRandTarget::Pattern);
        p.MaxMinClick(false, t[0]);
        p.Change(true, 1, true, t[0]);
        EXPECT_EQ(p.Lower(), t[1]) << t[0];
        EXPECT_EQ(p.Top(t[0]), t[0] * 20);
    }
    TRandomLimits r(TRandTarget::Rhythm);
    r.Change(true, 2, true, 1);
    EXPECT_EQ(r.Lower(), 20);
    r.Change(false, -1, true, 1);
    EXPECT_EQ(r.Upper(), 117);
}

// Over tables of clicks and wheel turns, with and without Control: 0 <= lower <= upper <= top.
TEST(RandomLimits, InvariantsHoldOverTablesOfMoves) {
    const TMove moves[] = {{true, 1, false},    {true, 50, false},    {false, -200, false},
                           {true, -3, true},    {false, 7, true},     {true, 30, true},
                           {false, -1, false},  {false, 1000, false}, {true, 1000, true},
                           {true, -1000, true}, {false, -1000, true}, {true, 2, false},
                           {false, 3, true},    {true, -1, false},    {false, -5, false}};
    for (TRandTarget target : {TRandTarget::Pattern, TRandTarget::Rhythm})
        for (int type = 1; type <= 3; ++type)
            for (size_t start = 0; start < std::size(moves); ++start) {
                TRandomLimits l(target);
                const int top = l.Top(type);
                for (size_t i = 0; i < std::size(moves); ++i) {
                    const TMove &m = moves[(start + i) % std::size(moves)];
                    const int before = m.Lower ? l.Lower() : l.Upper();
                    l.Change(m.Lower, m.Delta, m.Control, type);
                    const std::string where = std::to_string(type) + " move " +
                                              std::to_string((start + i) % std::size(moves));
                    ExpectOrdered(l, top, where);
                    // A limit moves in the direction asked, never the other way.
                    const int after = m.Lower ? l.Lower() : l.Upper();
                    if (m.Delta > 0)
                        EXPECT_GE(after, before) << where;
                    else
                        EXPECT_LE(after, before) << where;
                    EXPECT_EQ(l.Text(m.Lower), " " + QString::number(after) + " ");
                }
            }
    // Exactly at the edges.
    TRandomLimits p(TRandTarget::Pattern);
    p.Change(true, 25, false, 1);
    EXPECT_EQ(p.Lower(), 20) << "the lower limit stops at the upper one";
    p.Change(false, -1, false, 1);
    EXPECT_EQ(p.Upper(), 20) << "the upper limit stops at the lower one";
    p.Change(true, -100, false, 1);
    EXPECT_EQ(p.Lower(), 0);
    p.Change(false, 100, false, 1);
    EXPECT_EQ(p.Upper(), 20) << "a chords pattern's ceiling";
}

// Limits set for a chromatic pattern, then a chords pattern is selected: the randomiser brings
// them under its ceiling instead of drawing above it, and "Max" never leaves the lower limit
// above the upper one.
TEST(RandomLimits, StaleLimitsAreClamped) {
    TRandomLimits p(TRandTarget::Pattern);
    p.MaxMinClick(false, 3);
    p.Change(true, 45, false, 3);
    ASSERT_EQ(p.Lower(), 45);
    ASSERT_EQ(p.Upper(), 60);
    EXPECT_TRUE(p.Clamp(1));
    EXPECT_EQ(p.Upper(), 20);
    EXPECT_EQ(p.Lower(), 20);
    EXPECT_EQ(p.Text(true), " 20 ");
    EXPECT_FALSE(p.Clamp(1));

    TRandomLimits q(TRandTarget::Pattern);
    q.MaxMinClick(false, 3);
    q.Change(true, 50, false, 3);
    q.MaxMinClick(false, 2);
    EXPECT_EQ(q.Upper(), 40);
    EXPECT_EQ(q.Lower(), 40);

    // A click on a limit works from the clamped limits too.
    TRandomLimits c(TRandTarget::Pattern);
    c.MaxMinClick(false, 3);
    c.Change(true, 50, false, 3);
    c.Change(false, -1, false, 1);
    ExpectOrdered(c, 20, "click after switching to chords");

    // The rhythm: lower 128 after Shift+click, then "Max" 127.
    TRandomLimits r(TRandTarget::Rhythm);
    r.ShiftReset(false, 1);
    r.Change(true, 200, false, 1);
    ASSERT_EQ(r.Lower(), 128);
    r.MaxMinClick(false, 1);
    EXPECT_EQ(r.Upper(), 127);
    EXPECT_EQ(r.Lower(), 127);
}

TEST(RandomLimits, TypeChangeRescalesBothLimits) {
    TRandomLimits p(TRandTarget::Pattern);
    p.Change(true, 4, false, 1);
    p.Rescale(1, 3);
    EXPECT_EQ(p.Text(true), " 12 ");
    EXPECT_EQ(p.Text(false), " 60 ");
    p.Rescale(3, 2);
    EXPECT_EQ(p.Lower(), 8);
    EXPECT_EQ(p.Upper(), 40);
    TRandomLimits r(TRandTarget::Rhythm);
    r.Rescale(1, 3);
    EXPECT_EQ(r.Text(false), "127") << "only the pattern's limits follow its type";
}
