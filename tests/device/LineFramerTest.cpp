// Cutting the device's bytes into lines, and the waits the link learns from the device.

#include "LineFramer.h"
#include "LinkTiming.h"

#include <gtest/gtest.h>

namespace {

QStringList FeedAll(TLineFramer &framer, const QList<QByteArray> &pieces) {
    QStringList lines;
    for (const QByteArray &piece : pieces)
        lines += framer.Feed(piece);
    return lines;
}

} // namespace

TEST(LineFramerTest, EndsLinesWhereverThePiecesSplitThem) {
    struct TCase {
        const char *Name;
        QList<QByteArray> Pieces;
        QStringList Lines;
    };
    const TCase cases[] = {
        {"CrLfInOnePiece", {"SUCCESS\r\n"}, {"SUCCESS"}},
        // The "\r" ends the line; the "\n" of the next read is no empty line.
        {"CrThenLfLater", {"SUCCESS\r", "\n"}, {"SUCCESS"}},
        {"CrLfThenTheNextLine", {"A\r", "\nB\r", "\n"}, {"A", "B"}},
        {"LfOnly", {"A\nB\n"}, {"A", "B"}},
        {"CrOnly", {"A\rB\r"}, {"A", "B"}},
        {"LineInManyPieces", {"SU", "CC", "ESS", "\r", "\n"}, {"SUCCESS"}},
        {"EmptyLinesAreNoLines", {"\r\n\r\n", "\n\rA\r\n\n"}, {"A"}},
        {"ALoneLfAfterAFinishedReply", {"\n", "ERR\r\n"}, {"ERR"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TLineFramer framer;
        EXPECT_EQ(FeedAll(framer, c.Pieces), c.Lines);
        EXPECT_FALSE(framer.HasOpenLine());
    }
}

TEST(LineFramerTest, KeepsALineWithoutItsEndUntilItIsTaken) {
    TLineFramer framer;
    EXPECT_EQ(framer.Feed("<Patt21-1,2"), QStringList());
    EXPECT_TRUE(framer.HasOpenLine());
    EXPECT_EQ(framer.Feed(",3>"), QStringList());
    EXPECT_EQ(framer.TakeOpenLine(), QStringLiteral("<Patt21-1,2,3>"));
    EXPECT_FALSE(framer.HasOpenLine());
    framer.Feed("half");
    framer.Reset();
    EXPECT_EQ(framer.Feed("\nA\n"), QStringList{"A"});
}

TEST(LinkTimingTest, LearnsFromTheDeviceBetweenTheSettingsAndACeiling) {
    TLinkSettings settings; // the defaults a user has
    TLinkTiming timing(settings);
    // Before the device has answered anything: three times the reply timeout, so that a device
    // answering after 1.5 s is heard and a silent port is still reported within 5 s.
    EXPECT_EQ(timing.FirstByteMs(settings.SleepTimeGet), 3000);
    EXPECT_LT(timing.FirstByteMs(settings.SleepTimeGet), 5000);

    // A fast device: the reply timeout is the floor.
    timing.LearnLatency(5);
    EXPECT_EQ(timing.FirstByteMs(settings.SleepTimeSend), 1000);
    // A pause inside a dump of up to 1 s is no end of it.
    EXPECT_GE(timing.GapMs(settings.SleepTimeGet), 2000);
    EXPECT_EQ(timing.QuietMs(), 150);

    // A slow one: twice what was seen and a margin.
    timing.LearnLatency(1500);
    timing.LearnLatency(300); // the longest seen counts
    EXPECT_EQ(timing.FirstByteMs(settings.SleepTimeSend), 3250);
    timing.LearnGap(1200);
    timing.LearnGap(30); // the longest seen counts
    EXPECT_EQ(timing.GapMs(settings.SleepTimeGet), 6500);
    EXPECT_EQ(timing.QuietMs(), TLinkTiming::QUIET_CEILING_MS);

    // Never beyond the ceiling, unless a setting asks for more.
    timing.LearnLatency(60000);
    EXPECT_EQ(timing.FirstByteMs(settings.SleepTimeSend), TLinkTiming::CEILING_MS);
    EXPECT_EQ(timing.FirstByteMs(20000), 20000);

    // A new port starts over.
    timing.Forget();
    EXPECT_FALSE(timing.Learned());
    EXPECT_EQ(timing.FirstByteMs(settings.SleepTimeGet), 3000);
}
