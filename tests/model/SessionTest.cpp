/*
 * Exercises TSession, which holds fixed arrays of presets, patterns, rhythms and chord sequences,
 * plus scratch and edit-copy elements. The tests check the factory names in each slot. They check
 * how SetErrChk and SetMessageSink govern range repair and reporting while BuildSessionValues
 * parses every line. They check that BuildSessionStrings and BuildSessionValues carry a whole
 * session through text and back. They also cover moving elements with CopyLine, CopyTo, SwapTo and
 * TakeContent. TMessageLog, LineTexts and AllTexts gather messages and line texts so that sessions
 * can be compared as plain lists.
 */
#include "Session.h"
#include "ConvertError.h"
#include "ModelTestUtil.h"
#include "SessionLines.h"

#include <gtest/gtest.h>

namespace {

// Factory names count from 1 for presets and chord sequences but from 21 for patterns and rhythms,
// so pattern slot 0 is "Pattern 21", and its text header carries the same 21.
TEST(SessionCreate, FactoryElementsInFixedSlots) {
    const TSession s;
    ASSERT_EQ(s.Presets.size(), 8u);
    ASSERT_EQ(s.Patterns.size(), 20u);
    ASSERT_EQ(s.Rhythms.size(), 20u);
    ASSERT_EQ(s.ChordSeqs.size(), 5u);
    // The MAX_ constants are used as inclusive upper indices, hence the <= in each loop.
    for (int k = 0; k <= MAX_PRESET; ++k) {
        EXPECT_EQ(s.Presets[static_cast<std::size_t>(k)].Index, k);
        EXPECT_EQ(s.Presets[static_cast<std::size_t>(k)].Name,
                  QStringLiteral("Preset %1").arg(k + 1));
    }
    for (int k = 0; k <= MAX_PATTERN; ++k) {
        EXPECT_EQ(s.Patterns[static_cast<std::size_t>(k)].Name,
                  QStringLiteral("Pattern %1").arg(k + 21));
        EXPECT_EQ(s.Rhythms[static_cast<std::size_t>(k)].Name,
                  QStringLiteral("Rhythm %1").arg(k + 21));
    }
    for (int k = 0; k <= MAX_CHORDSEQ; ++k)
        EXPECT_EQ(s.ChordSeqs[static_cast<std::size_t>(k)].Name,
                  QStringLiteral("Chord Sequence %1").arg(k + 1));
    EXPECT_TRUE(s.Patterns[0].Line.Text.startsWith(QStringLiteral("<Patt21-")));
    EXPECT_EQ(s.TempChordSeq.Name, QStringLiteral("Chord Seq 1")); // scratch: not renamed
    EXPECT_EQ(s.OrigPattern.Index, 0);
}

// Checking is switched per session. Messages leave only through the sink given to SetMessageSink.
TEST(SessionValues, CheckingFollowsSetErrChkAndMessagesGoToTheSink) {
    TSession s;
    TMessageLog log;
    s.SetMessageSink(log.Sink());
    // Patches the first preset's first layer line so that its first value is out of range before
    // the build.
    s.Presets[0].Lines[0].Text.replace(QStringLiteral("<PreL01-50,"),
                                       QStringLiteral("<PreL01-150,"));

    s.SetErrChk(true);
    s.BuildSessionValues(false);
    // With checking on, one message names the element, layer and data offset, and the stored value
    // is repaired to 100.
    ASSERT_EQ(log.Messages.size(), 1);
    EXPECT_TRUE(
        log.Messages[0].startsWith(QStringLiteral("Error in Preset 1, Layer 1, Data offset: 1\n")));
    EXPECT_EQ(s.Presets[0].Pad.Position, 100);

    // The second replace looks for "100", so the repair in the first round also rewrote the line
    // text, not just the parsed value.
    log.Messages.clear();
    s.Presets[0].Lines[0].Text.replace(QStringLiteral("<PreL01-100,"),
                                       QStringLiteral("<PreL01-150,"));
    // With checking off, the same out-of-range value is kept as read and nothing reaches the sink.
    s.SetErrChk(false);
    s.BuildSessionValues(false);
    EXPECT_TRUE(log.Messages.isEmpty());
    EXPECT_EQ(s.Presets[0].Pad.Position, 150);

    // The scratch elements and edit copies neither check nor report.
    EXPECT_FALSE(s.TempPreset.ErrChk);
    EXPECT_FALSE(s.OrigRhythm.ErrChk);
    // An unset sink tests false, so the scratch pattern has nowhere to send messages.
    EXPECT_FALSE(static_cast<bool>(s.TempPattern.Sink));
}

// BuildSessionValues parses elements in slot order and lets the first EConvertError escape.
TEST(SessionValues, ParseErrorStopsAtTheFailingElement) {
    TSession s;
    s.Patterns[3].Line.Text = QStringLiteral("<Patt24-40,1,2,3>");
    s.Patterns[5].Line.Text = QStringLiteral("<Patt26-40,,>");
    s.Patterns[7].Line.Text = QStringLiteral("<Patt28-60>");
    // The throw comes from the double comma at pattern index 5. Index 3 before it was already
    // applied. Index 5 keeps the 40 read before the bad token, and index 7 after it keeps its
    // factory first value 20 rather than 60.
    EXPECT_THROW(s.BuildSessionValues(true), EConvertError);
    EXPECT_EQ(s.Patterns[3].PatType, 2);
    EXPECT_EQ(s.Patterns[5].Line.GetVal(0), 40);
    EXPECT_EQ(s.Patterns[7].Line.GetVal(0), 20);
    EXPECT_EQ(s.Rhythms[0].Line.GetVal(0), 10); // never reached
}

TEST(SessionStrings, WholeSessionSurvivesBuildAndParse) {
    TSession src;
    // Move away from the factory state so that every kind carries its own values.
    src.Presets[3].Pad.Range = 77;
    src.Presets[7].Mods[6].Dest = 120;
    src.Patterns[19].PatType = 2;
    src.Patterns[19].Steps[5] = 33;
    src.Rhythms[11].Beats[31] = 128;
    src.ChordSeqs[4].Repeats[2].Repeat = 7;
    // Writes every element's values into its line texts, so the texts below reflect the edits.
    src.BuildSessionStrings();
    const QStringList texts = LineTexts(src);
    // Eight presets of ten lines each, then 20 patterns, 20 rhythms and 5 chord sequences: 80 + 45
    // = 125 lines.
    EXPECT_EQ(texts.size(), 8 * 10 + 20 + 20 + 5);
    EXPECT_EQ(src.ChordSeqs[4].Line.Text.left(7), QStringLiteral("<CSeq5-"));

    TSession dst;
    dst.SetErrChk(true);
    // t walks the texts in the order the loops below assume LineTexts produced them: preset lines,
    // then patterns, rhythms and chord sequences.
    qsizetype t = 0;
    for (TPreset &p : dst.Presets)
        for (TStrLine &l : p.Lines)
            l.Text = texts[t++];
    for (TPattern &p : dst.Patterns)
        p.Line.Text = texts[t++];
    for (TRhythm &r : dst.Rhythms)
        r.Line.Text = texts[t++];
    for (TChordSeq &c : dst.ChordSeqs)
        c.Line.Text = texts[t++];
    // dst checks ranges, so equal values below also show that none of src's edited values was
    // repaired away.
    dst.BuildSessionValues(false);

    for (std::size_t k = 0; k < 8; ++k)
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_EQ(dst.Presets[k].Lines[i].Values, src.Presets[k].Lines[i].Values);
    for (std::size_t k = 0; k < 20; ++k) {
        EXPECT_EQ(dst.Patterns[k].Line.Values, src.Patterns[k].Line.Values);
        EXPECT_EQ(dst.Rhythms[k].Line.Values, src.Rhythms[k].Line.Values);
    }
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(dst.ChordSeqs[k].Line.Values, src.ChordSeqs[k].Line.Values);
    EXPECT_EQ(dst.Presets[3].Pad.Range, 77);
    EXPECT_EQ(dst.Patterns[19].Steps[5], 33);
    // Rebuilding the strings from dst must reproduce the collected texts exactly, which closes the
    // round trip.
    dst.BuildSessionStrings();
    EXPECT_EQ(LineTexts(dst), texts);
}

TEST(SessionCopy, CopyLineTakesTextAndShapeButNotValues) {
    TStrLine src(4, 3, 8);
    src.Text = QStringLiteral("<PreL05-1,2,3>");
    src.Values = {1, 2, 3};
    TStrLine dst(0, 3, 8);
    // CopyLine takes the text and line number but leaves dst.Values at zero. The copy's numbers
    // stay stale until its text is parsed.
    TSession::CopyLine(src, dst);
    EXPECT_EQ(dst.Text, src.Text);
    EXPECT_EQ(dst.LineNum, 4);
    EXPECT_EQ(dst.Values, (std::vector<int>{0, 0, 0}));
}

// A session checked on its own replaces a live one whole, but the live one keeps how it checks
// ranges, where its messages go and its edit copies.
TEST(SessionCopy, TakeContentReplacesEveryElementAndKeepsCheckingAndSink) {
    TSession source;
    source.Presets[2].Name = QStringLiteral("Warm");
    source.Patterns[4].Steps[3] = 11;
    // Puts the edited step into the pattern's text, since TakeContent is compared by text.
    source.Patterns[4].BuildValString();
    source.ChordSeqs[1].DumpHeader = QStringLiteral("Dump from elsewhere");

    TSession live;
    QStringList messages;
    live.SetErrChk(true);
    live.SetMessageSink([&messages](const QString &text) { messages << text; });
    live.Rhythms[0].Name = QStringLiteral("old");
    // An edit copy set before TakeContent, to show that the call leaves it alone.
    live.OrigPattern.Name = QStringLiteral("edit copy");

    live.TakeContent(source);
    EXPECT_EQ(AllTexts(live), AllTexts(source));
    EXPECT_EQ(live.Patterns[4].Steps[3], 11);
    EXPECT_EQ(live.OrigPattern.Name, QStringLiteral("edit copy"));
    // Slot 19, the last rhythm, still checks: the flag comes from live, not from source.
    EXPECT_TRUE(live.Rhythms[19].ErrChk);
    live.Patterns[0].Line.ValAt(1) = 99; // above a chords pattern's 20
    // The resulting message reaching the lambda shows that live's own sink survived TakeContent.
    live.Patterns[0].CheckDataRange(false);
    EXPECT_EQ(messages.size(), 1) << "the live session's sink still hears its repairs";
}

// Two sessions: the working one and a resource one, as in the main window.
class SessionPair : public ::testing::Test {
protected:
    TSession Device, Resource;
};

TEST_F(SessionPair, CopiedPatternKeepsSourceHeaderUntilReHeaded) {
    TPattern &src = Resource.Patterns[4];
    src.PatType = 3;
    src.Steps.fill(12);
    src.Steps[0] = 60;
    // The text is built while the pattern sits at index 4, so it carries the header "<Patt25-".
    src.BuildValString();
    src.Name = QStringLiteral("Walking bass");

    Device.SetErrChk(true);
    // CopyTo brings name, values and text from src, while the destination keeps its slot index and
    // its checking flag.
    Device.CopyTo(src, Device.Patterns[0]);
    const TPattern &dst = Device.Patterns[0];
    EXPECT_EQ(dst.Index, 0);
    EXPECT_TRUE(dst.ErrChk);
    EXPECT_EQ(dst.Name, QStringLiteral("Walking bass"));
    EXPECT_EQ(dst.PatType, 3);
    EXPECT_EQ(dst.Steps, src.Steps);
    EXPECT_EQ(dst.Mid, 36); // (60 - 12) div 2 + 12
    EXPECT_EQ(dst.Line.Text, src.Line.Text);
    // The copied text still carries the source header until it is re-headed.
    EXPECT_TRUE(dst.Line.Text.startsWith(QStringLiteral("<Patt25-")));

    Device.Patterns[0].ReHeadString();
    // The header is eight characters long, so mid(8) shows that ReHeadString changes only the
    // header.
    EXPECT_EQ(Device.Patterns[0].Line.Text.mid(8), src.Line.Text.mid(8));
    EXPECT_TRUE(Device.Patterns[0].Line.Text.startsWith(QStringLiteral("<Patt21-")));
}

TEST_F(SessionPair, CopyRepairsSilentlyForACheckingDestination) {
    TMessageLog log;
    Device.SetMessageSink(log.Sink());
    Device.SetErrChk(true);
    Resource.Rhythms[9].Line.Text.replace(QStringLiteral("<Rhym30-10,"),
                                          QStringLiteral("<Rhym30-300,"));
    Resource.Rhythms[9].BuildValList(false); // the resource does not check
    EXPECT_EQ(Resource.Rhythms[9].Beats[0], 300);

    // The destination checks ranges, so the copy repairs the source's 300 to 128 without sending a
    // message.
    Device.CopyTo(Resource.Rhythms[9], Device.Rhythms[2]);
    EXPECT_TRUE(log.Messages.isEmpty());
    EXPECT_EQ(Device.Rhythms[2].Beats[0], 128);
    EXPECT_EQ(Device.Rhythms[2].Mid, 64);
    // The repair rebuilt the text, with the destination's own header.
    EXPECT_TRUE(Device.Rhythms[2].Line.Text.startsWith(QStringLiteral("<Rhym23-128,")));
}

TEST_F(SessionPair, CopiedPresetAndChordSeqKeepTheirSlot) {
    Resource.Presets[5].Pad.Range = 42;
    Resource.Presets[5].BuildValString();
    Device.CopyTo(Resource.Presets[5], Device.Presets[1]);
    TPreset &p = Device.Presets[1];
    EXPECT_EQ(p.Index, 1);
    EXPECT_EQ(p.Pad.Range, 42);
    // Name and dump header arrive from source slot 5 ("Preset 6", ":6"). ReHeadString then points
    // the dump header at the destination slot, ":2".
    EXPECT_EQ(p.Name, QStringLiteral("Preset 6"));
    EXPECT_EQ(p.DumpHeader, QStringLiteral("Dump RAW Preset:6"));
    p.ReHeadString();
    EXPECT_EQ(p.DumpHeader, QStringLiteral("Dump RAW Preset:2"));

    Resource.ChordSeqs[3].BuildValString(); // "<CSeq4-..."
    Device.CopyTo(Resource.ChordSeqs[3], Device.ChordSeqs[0]);
    EXPECT_TRUE(Device.ChordSeqs[0].Line.Text.startsWith(QStringLiteral("<CSeq4-")));
    EXPECT_EQ(Device.ChordSeqs[0].Index, 0);
    // BuildValString writes the header from the element's own slot, so slot 0 gets "<CSeq1-".
    Device.ChordSeqs[0].BuildValString();
    EXPECT_TRUE(Device.ChordSeqs[0].Line.Text.startsWith(QStringLiteral("<CSeq1-")));
}

TEST_F(SessionPair, SwapExchangesContentAndLeavesTheFormerFirstInScratch) {
    Device.Presets[0].Pad.Range = 11;
    Device.Presets[0].BuildValString();
    Device.Presets[0].Name = QStringLiteral("Lead");
    Device.Presets[1].DumpHeader = QStringLiteral("Dump RAW Preset:7");
    const auto lines0 = LineTexts(Device).mid(0, 10);
    const auto lines1 = LineTexts(Device).mid(10, 10);

    // SwapTo exchanges names, dump headers and line texts, while each slot keeps its own Index.
    Device.SwapTo(Device.Presets[0], Device.Presets[1]);
    EXPECT_EQ(LineTexts(Device).mid(0, 10), lines1);
    EXPECT_EQ(LineTexts(Device).mid(10, 10), lines0);
    EXPECT_EQ(Device.Presets[0].Name, QStringLiteral("Preset 2"));
    EXPECT_EQ(Device.Presets[0].DumpHeader, QStringLiteral("Dump RAW Preset:7"));
    EXPECT_EQ(Device.Presets[1].Name, QStringLiteral("Lead"));
    EXPECT_EQ(Device.Presets[1].DumpHeader, QStringLiteral("Dump RAW Preset:1"));
    EXPECT_EQ(Device.Presets[1].Pad.Range, 11);
    EXPECT_EQ(Device.Presets[0].Index, 0);
    EXPECT_EQ(Device.Presets[1].Index, 1);
    // The scratch TempPreset is left holding the first argument's former content: "Lead" with
    // range 11.
    EXPECT_EQ(Device.TempPreset.Name, QStringLiteral("Lead"));
    EXPECT_EQ(Device.TempPreset.Pad.Range, 11);
}

TEST_F(SessionPair, SwapAcrossSessionsKeepsForeignHeaders) {
    Resource.Patterns[12].Steps[0] = 9;
    Resource.Patterns[12].BuildValString(); // "<Patt33-9,..."
    // A swap across sessions moves texts with their headers unchanged. Device slot 0 now starts
    // "<Patt33-", and Resource slot 12 receives Device's factory "<Patt21-" text and name.
    Device.SwapTo(Device.Patterns[0], Resource.Patterns[12]);
    EXPECT_TRUE(Device.Patterns[0].Line.Text.startsWith(QStringLiteral("<Patt33-20,9,")));
    EXPECT_EQ(Device.Patterns[0].Steps[0], 9);
    EXPECT_TRUE(Resource.Patterns[12].Line.Text.startsWith(QStringLiteral("<Patt21-20,1,")));
    EXPECT_EQ(Resource.Patterns[12].Name, QStringLiteral("Pattern 21"));

    // Swapping an element with itself changes nothing.
    const QString before = Device.Rhythms[4].Line.Text;
    Device.SwapTo(Device.Rhythms[4], Device.Rhythms[4]);
    EXPECT_EQ(Device.Rhythms[4].Line.Text, before);

    Device.SwapTo(Device.ChordSeqs[1], Resource.ChordSeqs[2]);
    // Names travel with the swap, so resource chord sequence slot 2 arrives as "Chord Sequence 3".
    EXPECT_EQ(Device.ChordSeqs[1].Name, QStringLiteral("Chord Sequence 3"));
}

} // namespace
