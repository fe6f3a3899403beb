/*
 * Checks how raw bytes from the device become reply lines and stored elements. It covers splitting
 * at line ends and deciding when a reply of each TReplyShape is whole, at once with ReplyComplete
 * or piece by piece with TReplyProgress. It also covers storing dump lines into a TSession. Each
 * store function returns how many elements it took, and it takes an element only when all of that
 * element's lines came closed. A header or line number that is not a number throws EConvertError,
 * one out of range throws EDeviceDataError, and elements stored before the bad line stay.
 */
#include "DeviceReply.h"
#include "ConvertError.h"
#include "DeviceErrors.h"
#include "QtTestApp.h"
#include "Session.h"

#include <gtest/gtest.h>

// CRLF, LF and a lone CR each end one line. A line end at the very end adds no empty line, but an
// empty line between two ends is kept. ClosedReplyLines drops a last piece that has no line end.
TEST(ReplyLinesTest, SplitsAtEveryKindOfLineEnd) {
    EXPECT_EQ(ReplyLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(ReplyLines("a\r\n\r\nb\r\n"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(ClosedReplyLines("a\r\nb"), QStringList{"a"});
    EXPECT_TRUE(ReplyLines("").isEmpty());
}

// A confirmation is whole only once a closed line holds a decisive word: a closed "echo" is not
// enough, and the lone CR after "ERR" closes that line. A Free reply is never whole by its content
// alone.
TEST(ReplyCompleteTest, KnowsWhenEachShapeIsWhole) {
    EXPECT_FALSE(ReplyComplete(TReplyShape::Confirm, "SUCCESS")); // the line may go on
    EXPECT_FALSE(ReplyComplete(TReplyShape::Confirm, "echo\r\n"));
    EXPECT_TRUE(ReplyComplete(TReplyShape::Confirm, "echo\r\nERR\r"));
    EXPECT_TRUE(ReplyComplete(TReplyShape::Serial, "<SN Number: ZYRN-00012345>\n"));
    EXPECT_FALSE(ReplyComplete(TReplyShape::Free, "anything\r\n"));

    QByteArray chords = "Dump Chord Sequence:\r\n";
    for (int n = 1; n <= 4; ++n)
        chords += "<CSeq" + QByteArray::number(n) + "-1>\r\n";
    EXPECT_FALSE(ReplyComplete(TReplyShape::Chords, chords));
    EXPECT_FALSE(ReplyComplete(TReplyShape::Chords, chords + "<CSeq5-1>"));
    EXPECT_TRUE(ReplyComplete(TReplyShape::Chords, chords + "<CSeq5-1>\r\n"));
    // The same number twice does not make up for a missing one.
    EXPECT_FALSE(ReplyComplete(TReplyShape::Chords, chords + "<CSeq4-1>\r\n"));
}

// Each of the eight headers is followed by preset 1's factory lines. The last "<PreL10-" belongs
// to preset 8, so the dump cut there leaves that preset one line short.
TEST(ReplyCompleteTest, PresetDumpNeedsEveryHeaderAndLine) {
    TSession session;
    QByteArray dump;
    for (int n = 1; n <= 8; ++n) {
        dump += "Dump RAW Preset:" + QByteArray::number(n) + "\r\n";
        for (const TStrLine &line : session.Presets[0].Lines)
            dump += line.Text.toLatin1() + "\r\n";
    }
    EXPECT_TRUE(ReplyComplete(TReplyShape::Presets, dump));
    const qsizetype lastLine = dump.lastIndexOf("<PreL10-");
    EXPECT_FALSE(ReplyComplete(TReplyShape::Presets, dump.left(lastLine)));
}

TEST(StoreDumpTest, OnlyPresetsThatCameWholeAreTaken) {
    TSession session;
    const TSession before = session;
    QStringList lines;
    for (int k = 1; k <= 10; ++k) // before any header: preset 1
        lines << QStringLiteral("<PreL%1-1,2>").arg(k, 2, 10, QLatin1Char('0'));
    lines << "Dump RAW Preset:3"
          << "<PreL01-5,6> trailing" // cut after its first ">"
          << "noise"
          << "<PreL10-7,8>";
    for (int k = 2; k <= 9; ++k)
        lines << QStringLiteral("<PreL%1-5,6").arg(k, 2, 10, QLatin1Char('0')); // no ">"
    EXPECT_EQ(StorePresetDump(lines, session), 1);
    EXPECT_EQ(session.Presets[0].Lines[1].Text, QStringLiteral("<PreL02-1,2>"));
    EXPECT_EQ(session.Presets[0].Lines[1].LineNum, 1);
    // Preset 3 lacks whole lines 2 to 9: none of its lines is taken, nor its header.
    EXPECT_EQ(session.Presets[2].DumpHeader, before.Presets[2].DumpHeader);
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(session.Presets[2].Lines[k].Text, before.Presets[2].Lines[k].Text);

    for (int k = 2; k <= 9; ++k)
        lines << QStringLiteral("<PreL%1-5,6>").arg(k, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(StorePresetDump(lines, session), 2);
    EXPECT_EQ(session.Presets[2].DumpHeader, QStringLiteral("Dump RAW Preset:3"));
    EXPECT_EQ(session.Presets[2].Lines[0].Text, QStringLiteral("<PreL01-5,6>"));
    EXPECT_EQ(session.Presets[2].Lines[9].Text, QStringLiteral("<PreL10-7,8>"));
    EXPECT_EQ(session.Presets[2].Lines[9].LineNum, 9);
}

// DumpLines drops a last piece with no ">". A pattern line without one stores nothing and leaves
// the slot as it was.
TEST(StoreDumpTest, ALineTheDeviceBrokeOffIsNoLine) {
    EXPECT_EQ(DumpLines("<Patt21-1>\r\n<Patt22-1,2"), QStringList{"<Patt21-1>"});
    EXPECT_EQ(DumpLines("<Patt21-1>\r\n<Patt22-1,2>"), (QStringList{"<Patt21-1>", "<Patt22-1,2>"}));
    TSession session;
    const TSession before = session;
    EXPECT_EQ(StorePatternDump({"<Patt22-1,2"}, session), 0);
    EXPECT_EQ(session.Patterns[1].Line.Text, before.Patterns[1].Line.Text);
}

// Each Update gets everything received so far, not just the new piece. The CR at end == size - 1
// already closes the last line, so only shorter prefixes must stay undone. Fed as a Patterns
// reply, the chord dump must end with the same answer ReplyComplete gives.
TEST(ReplyProgressTest, PieceByPieceIsTheSameAsAtOnce) {
    QByteArray dump = "Dump Chord Sequence:\r\n";
    for (int n = 1; n <= 5; ++n)
        dump += QStringLiteral("<CSeq%1-1,2>\r\n").arg(n).toLatin1();
    for (const TReplyShape shape : {TReplyShape::Chords, TReplyShape::Patterns}) {
        const bool whole = ReplyComplete(shape, dump);
        TReplyProgress progress(shape);
        bool done = false;
        for (qsizetype end = 1; end <= dump.size(); ++end) {
            done = progress.Update(dump.left(end));
            if (end < dump.size() - 1) {
                EXPECT_FALSE(done) << end; // the last line is not closed before its line end
            }
        }
        EXPECT_EQ(done, whole);
    }
    EXPECT_TRUE(ReplyComplete(TReplyShape::Chords, dump));
    // A line end split between pieces makes no second line.
    TReplyProgress confirm(TReplyShape::Confirm);
    EXPECT_FALSE(confirm.Update("echo\r"));
    EXPECT_TRUE(confirm.Update("echo\r\nSUCCESS\r"));
}

// Unlike preset lines, pattern, rhythm and chord lines keep any text after ">". Pattern 23 lands
// in slot 2 with LineNum 22 and rhythm 40 in slot 19. A second line for sequence 5 replaces the
// first, so both count as one element.
TEST(StoreDumpTest, OtherLinesAreKeptAsReceived) {
    TSession session;
    EXPECT_EQ(StorePatternDump({"Dump Patterns:", "<Patt23-1,2> x"}, session), 1);
    EXPECT_EQ(session.Patterns[2].Line.Text, QStringLiteral("<Patt23-1,2> x"));
    EXPECT_EQ(session.Patterns[2].Line.LineNum, 22);
    EXPECT_EQ(StoreRhythmDump({"<Rhym40-9>"}, session), 1);
    EXPECT_EQ(session.Rhythms[19].Line.Text, QStringLiteral("<Rhym40-9>"));
    EXPECT_EQ(StoreChordDump({"<CSeq5-3>", "<CSeq5-4>"}, session), 1);
    EXPECT_EQ(session.ChordSeqs[4].Line.Text, QStringLiteral("<CSeq5-4>"));
    EXPECT_EQ(session.ChordSeqs[4].Line.LineNum, 4);
}

namespace {

enum class Raised { Convert, Range };

struct BadHeaderCase {
    const char *Name;
    int Kind; // 0 presets, 1 patterns, 2 rhythms, 3 chords
    QStringList Lines;
    Raised Error;
};

class BadHeaderTest : public ::testing::TestWithParam<BadHeaderCase> {};

// Any Kind other than 0, 1 or 2 goes to the chord store.
int Store(int kind, const QStringList &lines, TSession &session) {
    switch (kind) {
    case 0:
        return StorePresetDump(lines, session);
    case 1:
        return StorePatternDump(lines, session);
    case 2:
        return StoreRhythmDump(lines, session);
    default:
        return StoreChordDump(lines, session);
    }
}

} // namespace

TEST_P(BadHeaderTest, RaisesAndKeepsTheLinesBefore) {
    const BadHeaderCase &c = GetParam();
    TSession session;
    const TSession factory;
    // A whole pattern 21, rhythm 21, sequence 1 and preset 1 come first, so whichever store runs
    // has already stored one element when it meets the bad line.
    QStringList lines = {"<Patt21-1>", "<Rhym21-1>", "<CSeq1-1>"};
    for (int k = 1; k <= 10; ++k) // preset 1, whole
        lines << QStringLiteral("<PreL%1-1>").arg(k, 2, 10, QLatin1Char('0'));
    lines += c.Lines;
    if (c.Error == Raised::Convert)
        EXPECT_THROW(Store(c.Kind, lines, session), EConvertError);
    else
        EXPECT_THROW(Store(c.Kind, lines, session), EDeviceDataError);
    // The whole element before the bad line stayed stored.
    const QString first = c.Kind == 0   ? session.Presets[0].Lines[0].Text
                          : c.Kind == 1 ? session.Patterns[0].Line.Text
                          : c.Kind == 2 ? session.Rhythms[0].Line.Text
                                        : session.ChordSeqs[0].Line.Text;
    EXPECT_TRUE(first.endsWith(QStringLiteral("-1>"))) << first.toStdString();
}

// Preset numbers run from 1 to 8 and preset lines up to 10 in two digits; patterns run from 21 to
// 40 and chord sequences from 1 to 5. A number outside these throws Range. A letter, a one-digit
// preset line number or a line cut short throws Convert.
INSTANTIATE_TEST_SUITE_P(
    Dumps, BadHeaderTest,
    ::testing::Values(BadHeaderCase{"PresetNumberNine", 0, {"Dump RAW Preset:9"}, Raised::Range},
                      BadHeaderCase{"PresetNumberZero", 0, {"Dump RAW Preset:0"}, Raised::Range},
                      BadHeaderCase{
                          "PresetNumberLetter", 0, {"Dump RAW Preset:x"}, Raised::Convert},
                      BadHeaderCase{"PresetLineEleven", 0, {"<PreL11-1>"}, Raised::Range},
                      BadHeaderCase{"PresetLineNotANumber", 0, {"<PreL1-1>"}, Raised::Convert},
                      BadHeaderCase{"PatternSeventeen", 1, {"<Patt17-1>"}, Raised::Range},
                      BadHeaderCase{"PatternFortyOne", 1, {"<Patt41-1>"}, Raised::Range},
                      BadHeaderCase{"PatternShortLine", 1, {"<Pa"}, Raised::Convert},
                      BadHeaderCase{"RhythmNotANumber", 2, {"<Rhymx1-1>"}, Raised::Convert},
                      BadHeaderCase{"ChordSix", 3, {"<CSeq6-1>"}, Raised::Range},
                      BadHeaderCase{"ChordZero", 3, {"<CSeq0-1>"}, Raised::Range}),
    [](const ::testing::TestParamInfo<BadHeaderCase> &info) { return info.param.Name; });
