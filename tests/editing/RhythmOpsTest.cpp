// The rhythm editor's operations on a rhythm's beats.

#include "RhythmOps.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <map>

namespace {

// Beats given by number (1..32); every other beat a rest.
TBeats With(std::initializer_list<std::pair<const int, int>> set) {
    // Values are value-initialised, so beats not given are rests (0). In these tests 128 is a tie
    // and 1 to 127 a note velocity.
    TBeats b{};
    for (const auto &[n, v] : set)
        b[n - 1] = v;
    return b;
}

TBeats Counting() {
    TBeats b{};
    for (int i = 0; i < NUM_OF_BEATS; ++i)
        b[i] = i + 1;
    return b;
}

// Colours are compared by red, green and blue only.
bool SameColor(const TBarColor &a, const TBarColor &b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

TEST(RhythmLook, TiesStandAsHighAsTheNoteTheyContinue) {
    // Each tie stands at the height of the note it continues (64) and a rest stands at 0. A note's
    // label is its velocity padded to three digits.
    const TRhythmLook look = RhythmLook(With({{1, 64}, {2, 128}, {3, 128}, {4, 0}}));
    EXPECT_FALSE(look.CarriedTie);
    const int positions[] = {64, 64, 64, 0};
    const char *labels[] = {"064", "Tie", "Tie", "Rst"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(look.Beats[i].Position, positions[i]) << i;
        EXPECT_EQ(look.Beats[i].Label, QString::fromLatin1(labels[i])) << i;
    }
    EXPECT_TRUE(SameColor(look.Beats[0].Color, NOTE_COLOR));
    EXPECT_TRUE(SameColor(look.Beats[1].Color, TIE_COLOR));
    EXPECT_TRUE(SameColor(look.Beats[3].Color, REST_COLOR));
    EXPECT_EQ(RhythmLook(With({{1, 5}, {2, 127}})).Beats[1].Label, "127");
    EXPECT_EQ(RhythmLook(With({{1, 5}})).Beats[0].Label, "005");
}

TEST(RhythmLook, ATieOnBeatOneCarriesBeatThirtyTwo) {
    // Beat 1 is a tie and beat 32 holds note 90, so the tie carries over the wrap: it gets the
    // "32>Tie" label and position 90.
    const TRhythmLook look = RhythmLook(With({{1, 128}, {2, 128}, {3, 50}, {4, 128}, {32, 90}}));
    EXPECT_TRUE(look.CarriedTie);
    EXPECT_EQ(look.Beats[0].Label, "32>Tie");
    EXPECT_EQ(look.Beats[0].Position, 90);
    EXPECT_EQ(look.Beats[1].Position, 90);
    EXPECT_EQ(look.Beats[1].Label, "Tie");
    EXPECT_EQ(look.Beats[3].Position, 50); // after a note: that note
}

TEST(RhythmLook, ValuesOutsideTheRangeAreShownSafely) {
    // 200 stands at 127 and -5 at 0, but their labels show the raw value. The tie on beat 3
    // follows -5 and so stands at 0. BeatsInRange accepts 128 and 127 but not 200 or -1.
    const TRhythmLook look = RhythmLook(With({{1, 200}, {2, -5}, {3, 128}}));
    EXPECT_EQ(look.Beats[0].Position, 127);
    EXPECT_EQ(look.Beats[0].Label, "200");
    EXPECT_EQ(look.Beats[1].Position, 0);
    EXPECT_EQ(look.Beats[1].Label, "-5");
    EXPECT_TRUE(SameColor(look.Beats[0].Color, OUTSIDE_COLOR));
    EXPECT_EQ(look.Beats[2].Position, 0);
    EXPECT_FALSE(BeatsInRange(With({{1, 200}})));
    EXPECT_FALSE(BeatsInRange(With({{7, -1}})));
    EXPECT_TRUE(BeatsInRange(With({{1, 128}, {2, 127}})));
}

TEST(RhythmToggle, NoteBecomesTieThenRestThenTie) {
    // The toggle cycles note to tie, tie to rest, and rest back to tie. Beats 0 and 33 lie outside
    // 1..32 and change nothing.
    TBeats b = With({{3, 64}});
    ToggleBeat(b, 3);
    EXPECT_EQ(b[2], 128);
    ToggleBeat(b, 3);
    EXPECT_EQ(b[2], 0);
    ToggleBeat(b, 3);
    EXPECT_EQ(b[2], 128);
    const TBeats before = b;
    ToggleBeat(b, 0);
    ToggleBeat(b, 33);
    EXPECT_EQ(b, before);
}

TEST(RhythmMove, RefusedAsAWholeAndOnlyNotesMove) {
    // The c case shows a jump of 10 (100 to 110, 30 to 40). 120 + 10 = 130 would pass 127, so the
    // whole move is refused. Ties and rests never move.
    TBeats b = With({{1, 120}, {2, 128}, {5, 30}});
    const TBeats before = b;
    EXPECT_EQ(MoveNotes(b, VELOCITY_JUMP), TLimitHit::Max);
    EXPECT_EQ(b, before);
    TBeats c = With({{1, 100}, {2, 128}, {5, 30}});
    EXPECT_EQ(MoveNotes(c, VELOCITY_JUMP), TLimitHit::None);
    EXPECT_EQ(c[0], 110);
    EXPECT_EQ(c[1], 128);
    EXPECT_EQ(c[2], 0);
    EXPECT_EQ(c[4], 40);
    // A note cannot drop to 0, which would make it a rest, so 1 - 1 is refused with Min.
    TBeats low = With({{1, 1}});
    EXPECT_EQ(MoveNotes(low, -1), TLimitHit::Min);
    EXPECT_EQ(low[0], 1);
    TBeats lowJump = With({{1, 5}});
    EXPECT_EQ(MoveNotes(lowJump, -VELOCITY_JUMP), TLimitHit::Min);
}

TEST(RhythmExpand, AroundTheCopyRefusedLikeAMove) {
    TRhythm orig(0);
    orig.Beats = With({{1, 40}, {2, 128}, {3, 100}});
    orig.SetMid(); // (128 - 0) div 2 = 64
    ASSERT_EQ(orig.Mid, 64);
    TBeats b = orig.Beats;
    int total = 0;
    // Notes below Mid go down and notes above it go up, one per call: 40 ends at 38 and 100 at
    // 102. The tie and the rest stay.
    EXPECT_EQ(ExpandNotes(b, orig.Beats, orig.Mid, total, 1), TLimitHit::None);
    EXPECT_EQ(ExpandNotes(b, orig.Beats, orig.Mid, total, 1), TLimitHit::None);
    EXPECT_EQ(b[0], 38);
    EXPECT_EQ(b[1], 128);
    EXPECT_EQ(b[2], 102);
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(total, 2);

    TBeats top = With({{1, 127}, {2, 10}});
    const TBeats before = top;
    total = 0;
    // Unlike the pattern expand, a note leaving 1..127 refuses the whole call. The beats are
    // unchanged and total is not advanced.
    EXPECT_EQ(ExpandNotes(top, before, 64, total, 1), TLimitHit::Max);
    EXPECT_EQ(top, before);
    EXPECT_EQ(total, 0);
}

TEST(RhythmRollReverse, BeatsMoveTogetherWithTheirTies) {
    TBeats b = Counting();
    // Rolling works on all 32 beats; a tie moves with the note before it only when both move by
    // the same amount, as here.
    Roll(b, 1);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[31], 1);
    b = Counting();
    Roll(b, -1);
    EXPECT_EQ(b[0], 32);
    EXPECT_EQ(b[1], 1);
    b = Counting();
    Roll(b, -4);
    EXPECT_EQ(b[0], 29);
    b = Counting();
    Reverse(b);
    EXPECT_EQ(b[0], 32);
    EXPECT_EQ(b[31], 1);
}

TEST(RhythmGate, RoundsHalvesToEven) {
    // The cases fit gate * following / 32 with halves rounded to even. For example, 16 * 7 / 32 =
    // 3.5 gives 4, and 16 * 5 / 32 = 2.5 gives 2.
    EXPECT_EQ(GateTies(16, 7), 4); // 3.5
    EXPECT_EQ(GateTies(16, 5), 2); // 2.5
    EXPECT_EQ(GateTies(16, 3), 2); // 1.5
    EXPECT_EQ(GateTies(32, 7), 7);
    EXPECT_EQ(GateTies(1, 7), 0);  // 0.21875
    EXPECT_EQ(GateTies(3, 30), 3); // 2.8125
}

TEST(RhythmGate, EachNoteGetsTiesThenRests) {
    // Beat 1 has 7 beats before the note on 9. With gate 16 it gets 4 ties (beats 2 to 5) and 3
    // rests (6 to 8). Beat 9 has 5 beats before beat 15, which gives 2 ties and 3 rests.
    TBeats b = With({{1, 90}, {9, 70}, {15, 60}});
    ASSERT_TRUE(GateBeats(b, 16));
    // Note 1 with 7 after it: 4 ties, 3 rests.
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(b[n - 1], 128) << n;
    for (int n = 6; n <= 8; ++n)
        EXPECT_EQ(b[n - 1], 0) << n;
    // Note 9 with 5 after it: 2 ties, 3 rests.
    EXPECT_EQ(b[9], 128);
    EXPECT_EQ(b[10], 128);
    EXPECT_EQ(b[11], 0);
    EXPECT_EQ(b[13], 0);
    EXPECT_EQ(b[0], 90);
    EXPECT_EQ(b[8], 70);
    EXPECT_EQ(b[14], 60);

    // Gate 32 ties every following beat, while gate 1 gives 7 / 32, which rounds to 0, so only
    // rests.
    TBeats all = With({{1, 90}, {9, 70}});
    GateBeats(all, 32);
    for (int n = 2; n <= 8; ++n)
        EXPECT_EQ(all[n - 1], 128) << n;
    TBeats none = With({{1, 90}, {9, 70}});
    GateBeats(none, 1);
    for (int n = 2; n <= 8; ++n)
        EXPECT_EQ(none[n - 1], 0) << n;
}

TEST(RhythmGate, NotesAndTheBeatsBeforeTheFirstStay) {
    // The ties and the rest before the first note are left as they are, and so is each note.
    TBeats b = With({{1, 128}, {2, 0}, {3, 128}, {4, 80}, {32, 50}});
    ASSERT_TRUE(GateBeats(b, 32));
    EXPECT_EQ(b[0], 128);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 128);
    EXPECT_EQ(b[3], 80);
    EXPECT_EQ(b[31], 50);
    for (int g : {1, 7, 16, 32}) {
        TBeats edge = With({{1, 100}, {32, 90}});
        GateBeats(edge, g);
        EXPECT_EQ(edge[31], 90) << g;
        EXPECT_EQ(edge[0], 100) << g;
    }
    // Without a note there is nothing to gate: the call returns false and changes nothing.
    TBeats empty = With({{3, 128}});
    const TBeats before = empty;
    EXPECT_FALSE(GateBeats(empty, 16));
    EXPECT_EQ(empty, before);
}

} // namespace
