/*
 * Exercises the simulated device and the reply schedule. TSimDevice::Feed takes raw bytes in any
 * split, recognises commands by their shape and records them in Commands. It returns one TSimReply
 * per command, holding the reply's lines and flags such as Dump, HangUp and CutLast. EndPending
 * answers text left without an end, and Flash() shows what store commands wrote. TSimOptions,
 * given at construction, set omissions, refusals, silence, hang-ups and the reported identity, and
 * ScheduleReply turns one reply into timed byte chunks under a TSimTiming.
 */
#include "SimDevice.h"
#include "SimSchedule.h"

#include <gtest/gtest.h>

namespace {

// A pattern load for number 21 with sixteen values after the first. Its shape is valid, so several
// tests use it to fill the working memory before a store.
const QByteArray PATTERN_LINE = "<Patt21-60,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16>";

// Gives one string per reply, its lines joined by '|', so a multi-line answer compares as a single
// entry and a reply with no lines gives an empty string.
QStringList Answers(const std::vector<TSimReply> &replies) {
    QStringList out;
    for (const TSimReply &r : replies)
        out << r.Lines.join(QLatin1Char('|'));
    return out;
}

QStringList FeedAll(TSimDevice &device, const QByteArray &bytes) {
    return Answers(device.Feed(bytes));
}

} // namespace

TEST(SimDeviceTest, CommandsArrivingInPiecesAreRecognisedByShape) {
    TSimDevice device;
    QStringList answers;
    const QByteArray stream = "a" + PATTERN_LINE + "<STRPatt23>\r\n<n>b";
    // With one byte per call, every command must be assembled across calls. The blank CRLF yields
    // no command, and the final "b" is answered without any byte after it.
    for (const char c : stream) // one byte at a time
        answers += FeedAll(device, QByteArray(1, c));
    EXPECT_EQ(device.Commands,
              (QStringList{"a", QString::fromLatin1(PATTERN_LINE), "<STRPatt23>", "<n>", "b"}));
    ASSERT_EQ(answers.size(), 5);
    EXPECT_TRUE(answers[0].contains(QStringLiteral("ZYRN ver 1.0.3")));
    EXPECT_EQ(answers[1], QStringLiteral("SUCCESS"));
    EXPECT_EQ(answers[2], QStringLiteral("SUCCESS"));
    EXPECT_EQ(answers[3], QStringLiteral("<SN Number: ZYRN-00012345>"));
    EXPECT_TRUE(answers[4].startsWith(QStringLiteral("Boot Menu Settings")));
    // Storing as 23 puts the loaded pattern into Patterns[23 - 21], with its number rewritten from
    // 21 to 23.
    EXPECT_EQ(device.Flash().Patterns[2].Line.Text,
              QStringLiteral("<Patt23-60,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16>"));
}

TEST(SimDeviceTest, SerialNumberSitsWhereTheLinkReadsIt) {
    TSimDevice device;
    const QString line = FeedAll(device, "<n>").first();
    // The serial number starts after the twelve characters "<SN Number: " and is thirteen
    // characters long.
    EXPECT_EQ(line.mid(12, 13), QStringLiteral("ZYRN-00012345"));
}

struct ShapeCase {
    const char *Name;
    QByteArray Input;
    QStringList Answers;
};

class SimShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SimShapeTest, AnswersEachShape) {
    TSimDevice device;
    QStringList answers = FeedAll(device, GetParam().Input);
    // Text without an end, such as "hello", is answered only when EndPending is called, so its
    // answer comes after Feed's answers.
    answers += Answers(device.EndPending());
    EXPECT_EQ(answers, GetParam().Answers);
}

// Among the cases: a "<" inside an unfinished command ends that command with ERR and starts the
// next one. A preset line takes twelve values but not thirteen. Of the store numbers tried, Pre1,
// Pre08 and CSeq5 are accepted, while Pre9, Patt41 and Rhy21 get ERR.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SimShapeTest,
    ::testing::Values(
        ShapeCase{"UnknownWord", "hello", {"ERR"}}, ShapeCase{"UnknownBracket", "<x>", {"ERR"}},
        ShapeCase{"BlanksIgnored", "\r\n \t", {}},
        ShapeCase{"TooFewValues", "<Patt21-1,2,3>", {"ERR"}},
        ShapeCase{
            "PatternOutsideSession", "<Patt05-60,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16>", {"ERR"}},
        ShapeCase{"LetterInValues", "<Rhym21-1,x>", {"ERR"}},
        ShapeCase{"ShortPresetLine", "<PreL09-1,2,3,4,5,6,7,8,9,10,11,12>", {"SUCCESS"}},
        ShapeCase{"PresetLineWithTooMany", "<PreL09-1,2,3,4,5,6,7,8,9,10,11,12,13>", {"ERR"}},
        ShapeCase{"LostClosingBracket", "<Patt21-1,2<n>", {"ERR", "<SN Number: ZYRN-00012345>"}},
        ShapeCase{"StoreNumbers",
                  "<STRPre1><STRPre08><STRPre9><STRPatt41><STRCSeq5><STRRhy21>",
                  {"SUCCESS", "SUCCESS", "ERR", "ERR", "SUCCESS", "ERR"}}),
    [](const ::testing::TestParamInfo<ShapeCase> &info) { return info.param.Name; });

TEST(SimDeviceTest, StoreCopiesWorkingMemoryUnderTheGivenNumber) {
    TSimDevice device;
    // A default-constructed session gives the factory contents that the flash is compared with.
    const TSession factory;
    // Loading alone changes nothing in the flash.
    FeedAll(device, PATTERN_LINE);
    EXPECT_EQ(device.Flash().Patterns[0].Line.Text, factory.Patterns[0].Line.Text);
    FeedAll(device, "<STRPatt40>");
    // Number 40 lands at index 40 - 21 = 19.
    EXPECT_EQ(device.Flash().Patterns[19].Line.Text,
              QStringLiteral("<Patt40-60,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16>"));

    // Takes the factory third line of preset 1 and changes its first value. Loading it and storing
    // it as preset 2 must change Presets[1] only, and preset 1 keeps its factory text.
    QByteArray line3 = factory.Presets[0].Lines[2].Text.toLatin1();
    line3.replace("<PreL03-4,", "<PreL03-6,");
    ASSERT_EQ(FeedAll(device, line3), QStringList{"SUCCESS"});
    FeedAll(device, "<STRPre02>");
    EXPECT_EQ(device.Flash().Presets[1].Lines[2].Text, QString::fromLatin1(line3));
    EXPECT_EQ(device.Flash().Presets[0].Lines[2].Text, factory.Presets[0].Lines[2].Text);
}

TEST(SimDeviceTest, DumpsCarryHeadersAndCanOmitElements) {
    TSimOptions options;
    // Omitted elements come off the end: with three patterns dropped the last one dumped is
    // Patt37, and with one preset dropped seven presets remain.
    options.Omit[SIM_PATTERNS] = 3;
    options.Omit[SIM_PRESETS] = 1;
    TSimDevice device(options);
    const std::vector<TSimReply> presets = device.Feed("<a>");
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_TRUE(presets[0].Dump);
    // Each preset takes eleven lines, a header and then its own lines, so the second header sits
    // at index 11 and preset 2's "<PreL01-" at index 12.
    EXPECT_EQ(presets[0].Lines.size(), 7 * 11);
    EXPECT_EQ(presets[0].Lines[11], QStringLiteral("Dump RAW Preset:2"));
    EXPECT_TRUE(presets[0].Lines[12].startsWith(QStringLiteral("<PreL01-")));

    const QStringList patterns = device.Feed("<b>")[0].Lines;
    // One header line plus seventeen patterns: the twenty from 21 to 40, less the three omitted.
    EXPECT_EQ(patterns.size(), 1 + 17);
    EXPECT_EQ(patterns[0], QStringLiteral("Dump Patterns:"));
    EXPECT_TRUE(patterns.last().startsWith(QStringLiteral("<Patt37-")));

    // Every chord sequence is dumped under its own number, whatever header its text has.
    const QStringList chords = device.Feed("<d>")[0].Lines;
    // The header and five sequences, so the fifth sequence sits at index 5.
    ASSERT_EQ(chords.size(), 6);
    EXPECT_TRUE(chords[5].startsWith(QStringLiteral("<CSeq5-")));
}

TEST(SimDeviceTest, FaultOptionsChangeTheAnswers) {
    TSimOptions refusing;
    // A command starting with a refused prefix is answered ERR, while other stores still succeed.
    refusing.RefusePrefixes << QStringLiteral("<STRCSeq");
    TSimDevice device(refusing);
    EXPECT_EQ(FeedAll(device, "<STRCSeq1><STRPatt21>"), (QStringList{"ERR", "SUCCESS"}));

    TSimOptions silent;
    silent.Silent = true;
    TSimDevice quiet(silent);
    // Silent still makes one reply per command, but each reply joins to empty text.
    EXPECT_EQ(FeedAll(quiet, "a<a>"), (QStringList{"", ""}));

    TSimOptions goesSilent;
    goesSilent.SilentAfter = 2;
    TSimDevice tiring(goesSilent);
    // With SilentAfter = 2 the first two commands are answered and the rest get empty replies.
    EXPECT_EQ(FeedAll(tiring, "<STRPatt21><STRPatt22><STRPatt23>a"),
              (QStringList{"SUCCESS", "SUCCESS", "", ""}));
    EXPECT_EQ(tiring.Commands.size(), 4) << "it still takes every command in";

    TSimOptions hxrt;
    hxrt.Identity = TSimIdentity::Hxrt;
    TSimDevice other(hxrt);
    // The command "a" answers with the version, which names the chosen identity.
    const QString version = FeedAll(other, "a").first();
    EXPECT_TRUE(version.contains(QStringLiteral("HXRT")));
    EXPECT_FALSE(version.contains(QStringLiteral("ZYRN")));
}

TEST(SimScheduleTest, FragmentsGapsAndDumpPause) {
    TSimReply dump;
    dump.Dump = true;
    dump.Lines = QStringList{"Dump Patterns:", "<Patt21-1>", "<Patt22-1>", "<Patt23-1>"};
    TSimTiming timing;
    timing.LatencyMs = 5;
    timing.LineEnd = "\n";
    timing.FragmentBytes = 8;
    timing.GapMs = 2;
    timing.DumpPauseMs = 50;
    // Four dump lines, each ended by "\n", are cut into chunks of at most eight bytes 2 ms apart.
    // The first chunk goes out after the 5 ms latency, and there is one 50 ms pause inside the
    // dump.
    const std::vector<TTimedChunk> chunks = ScheduleReply(dump, timing);

    QByteArray joined;
    double last = 0;
    int pauses = 0;
    for (const TTimedChunk &c : chunks) {
        EXPECT_LE(c.Bytes.size(), 8);
        // Counts the gaps of at least the pause length between a chunk's time and the time before
        // it. The first chunk is measured from 0, where its 5 ms stays below 50.
        if (c.AtMs - last >= 50)
            ++pauses;
        last = c.AtMs;
        joined += c.Bytes;
    }
    EXPECT_EQ(joined, "Dump Patterns:\n<Patt21-1>\n<Patt22-1>\n<Patt23-1>\n");
    EXPECT_EQ(chunks.front().AtMs, 5);
    EXPECT_EQ(pauses, 1);
    // The pause falls after half of the lines.
    const auto afterPause = std::find_if(chunks.begin(), chunks.end(), [&](const TTimedChunk &c) {
        // (&c)[-1] is the chunk before c in the vector; this is valid because the front chunk is
        // skipped.
        return &c != &chunks.front() && c.AtMs - (&c)[-1].AtMs >= 50;
    });
    ASSERT_NE(afterPause, chunks.end());
    // Half of four lines is two, so the first chunk after the pause starts the third line.
    EXPECT_TRUE(afterPause->Bytes.startsWith("<Patt22-"));

    TSimReply confirm;
    confirm.Lines = QStringList{"SUCCESS"};
    // A one-line reply under default timing goes out as a single chunk, and a reply with no lines
    // gives no chunks at all.
    EXPECT_EQ(ScheduleReply(confirm, TSimTiming{}).size(), 1u);
    EXPECT_TRUE(ScheduleReply(TSimReply{}, timing).empty());
}

TEST(SimScheduleTest, TheFinalLineFeedCanLeaveLate) {
    TSimReply reply;
    reply.Lines = QStringList{"Boot Menu Settings", "MIDI Thru : On"};
    TSimTiming timing;
    timing.LatencyMs = 250;
    timing.LateLineFeedMs = 5;
    const std::vector<TTimedChunk> chunks = ScheduleReply(reply, timing);
    ASSERT_EQ(chunks.size(), 2u);
    // The lines keep the default "\r\n" ending except for the very last "\n", which leaves
    // LateLineFeedMs later, at 250 + 5 = 255.
    EXPECT_EQ(chunks[0].Bytes, "Boot Menu Settings\r\nMIDI Thru : On\r");
    EXPECT_EQ(chunks[0].AtMs, 250);
    EXPECT_EQ(chunks[1].Bytes, "\n");
    EXPECT_EQ(chunks[1].AtMs, 255);
}

TEST(SimDeviceTest, HangingUpInThePresetsDumpCutsTheNextPresetMidLine) {
    TSimOptions options;
    options.HangUpAfterPresets = 3;
    TSimDevice device(options);
    const std::vector<TSimReply> replies = device.Feed("<a>");
    ASSERT_EQ(replies.size(), 1u);
    const TSimReply &dump = replies[0];
    EXPECT_TRUE(dump.HangUp);
    EXPECT_TRUE(dump.CutLast);
    // Three whole presets, then the fourth's header, three lines and half a line.
    ASSERT_EQ(dump.Lines.size(), 3 * 11 + 1 + 3 + 1);
    EXPECT_EQ(dump.Lines[33], QStringLiteral("Dump RAW Preset:4"));
    const QString whole = device.Flash().Presets[3].Lines[3].Text;
    // The cut line is the first half of preset 4's fourth line, rounded down: 20 characters of a
    // 41-character line.
    EXPECT_EQ(dump.Lines.last(), whole.left(whole.size() / 2));

    TSimTiming timing;
    timing.LineEnd = "\r\n";
    QByteArray bytes;
    for (const TTimedChunk &c : ScheduleReply(dump, timing))
        bytes += c.Bytes;
    // With CutLast set, the schedule adds no line end after the cut line, so the bytes end with
    // the half line itself.
    EXPECT_TRUE(bytes.endsWith(whole.left(whole.size() / 2).toLatin1())) << "no line end";
}

TEST(SimDeviceTest, HangingUpAfterNCommandsMarksTheNthAnswer) {
    TSimOptions options;
    options.HangUpAfter = 2;
    TSimDevice device(options);
    const std::vector<TSimReply> replies = device.Feed("<STRPatt21><STRPatt22>");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_FALSE(replies[0].HangUp);
    // HangUpAfter counts commands, so only the reply to the second command carries HangUp.
    EXPECT_TRUE(replies[1].HangUp);
    EXPECT_EQ(replies[1].Lines, QStringList{"SUCCESS"}) << "the last answer still goes out";
}
