/*
 * Drives a device link over a fake transport and checks what it writes, logs and shows. Single
 * attempts are decided by the first decisive reply line. Confirmed sends retry and summarise
 * refusals and silences. Reply timing, through the reply timeout and the quiet interval, bounds
 * what belongs to a reply, and input left over from earlier is discarded and logged. A second
 * exchange is refused while one runs, and the traffic log trims and splits its lines.
 */
#include "FakeLinkFixture.h"

#include "Session.h"

#include <QThread>
#include <QTimer>

namespace {

// The command every exchange here sends unless a test names another.
const QString CMD = QStringLiteral("<Patt21-20,1,2,3,5,7,9,10,12,14,17,18,8,10,9,20,0>");

struct DecisionCase {
    const char *Name;
    QByteArray Reply; // empty: silence
    TAttemptResult Expected;
    const char *LoggedLine; // the reply line added to the traffic log, if any
};

class DecisionTest : public FakeLinkTest, public ::testing::WithParamInterface<DecisionCase> {};

} // namespace

// The first line holding ERR or SUCCESS decides, closed or not, and it is the only reply line
// logged. Within one line SUCCESS wins, ERROR counts as ERR, and lines with neither word are
// skipped without logging. No decisive line gives Undecided, and no bytes give NoReply. One
// attempt writes the command exactly once.
TEST_P(DecisionTest, FirstDecisiveLineDecides) {
    const DecisionCase &c = GetParam();
    Open();
    if (!c.Reply.isEmpty())
        Fake->QueueReply(c.Reply);
    EXPECT_EQ(Attempt(CMD), c.Expected);
    EXPECT_EQ(Written(), QStringList{CMD});
    if (c.LoggedLine)
        EXPECT_EQ(Link->TrafficLog().Lines(), QStringList{QString::fromLatin1(c.LoggedLine)});
    else
        EXPECT_TRUE(Link->TrafficLog().Lines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DecisionTest,
    ::testing::Values(
        DecisionCase{"ErrThenSuccess", "ERR 1\r\nSUCCESS\r\n", TAttemptResult::Refused, "ERR 1"},
        DecisionCase{"BothWordsInOneLine", "ERR SUCCESS\r\n", TAttemptResult::Success,
                     "ERR SUCCESS"},
        DecisionCase{"ErrorCountsAsRefusal", "ERROR: bad line\r\n", TAttemptResult::Refused,
                     "ERROR: bad line"},
        DecisionCase{"NoiseBeforeSuccess", "echo\r\nok SUCCESS\r\n", TAttemptResult::Success,
                     "ok SUCCESS"},
        DecisionCase{"NeitherWord", "hello\r\n", TAttemptResult::Undecided, nullptr},
        DecisionCase{"LastLineWithoutLineEnd", "SUCCESS", TAttemptResult::Success, "SUCCESS"},
        DecisionCase{"Silence", "", TAttemptResult::NoReply, nullptr}),
    [](const ::testing::TestParamInfo<DecisionCase> &info) { return info.param.Name; });

// Every attempt is refused, so Send writes MAXSENDERR times and gives up with a single summary
// box. The log holds the command once, then each ERR, then the summary split into two lines at its
// line break.
TEST_F(FakeLinkTest, FiveRefusalsGiveOneSummary) {
    Open();
    Fake->Responder = [](const QByteArray &) { return TFakeTransport::Now("ERR\r\n"); };
    EXPECT_EQ(Send(CMD), TSendResult::GaveUp);
    EXPECT_EQ(Fake->Written.size(), MAXSENDERR);

    const QString summary =
        QStringLiteral("ZYRN data not accepted. Returned \"ERR\" message for ") + CMD +
        QStringLiteral("\nTried 5 times : giving up on this data");
    EXPECT_EQ(Dialogs.Messages, QStringList{summary});
    const QStringList expectedLog =
        QStringList{CMD, "ERR", "ERR", "ERR", "ERR", "ERR"} + summary.split(QLatin1Char('\n'));
    EXPECT_EQ(Link->TrafficLog().Lines(), expectedLog);
}

// SetUp runs again on each pass so every pass starts from a fresh link. The five replies give
// three refusals and two silences, and each gets its own summary, refusals first. A silence shows
// its "Failed to answer" box only when ShowErrors is on, and that text never enters the log; the
// summaries are logged either way.
TEST_F(FakeLinkTest, RefusalsAndSilencesGiveBothSummaries) {
    for (const bool showErrors : {true, false}) {
        SCOPED_TRACE(showErrors);
        SetUp();
        Open();
        ShowErrors = showErrors;
        for (const char *reply : {"ERR\r\n", "", "ERR\r\n", "", "ERR\r\n"})
            Fake->QueueReply(TFakeTransport::TReply(*reply ? TFakeTransport::Now(reply)
                                                           : TFakeTransport::TReply{}));
        EXPECT_EQ(Send(CMD), TSendResult::GaveUp);

        const QString refused = QStringLiteral("ZYRN data not accepted. Returned \"ERR\" message "
                                               "for ") +
                                CMD + QStringLiteral("\nTried 3 times : giving up on this data");
        const QString silent =
            QStringLiteral("ZYRN did not respond to ") + CMD + QStringLiteral(" 2 times.");
        const QString noAnswer = QStringLiteral("ERROR: ZYRN Failed to answer. No data sent.");
        if (showErrors)
            EXPECT_EQ(Dialogs.Messages, (QStringList{noAnswer, noAnswer, refused, silent}));
        else
            EXPECT_TRUE(Dialogs.Messages.isEmpty());
        const QString log = Link->TrafficLog().Text();
        EXPECT_LT(log.indexOf(refused), log.indexOf(silent));
        EXPECT_GE(log.indexOf(refused), 0);
        EXPECT_FALSE(log.contains(noAnswer)); // only ever a message box
    }
}

// Without Open, nothing reaches the transport. Send reports NotConnected, Request reports Done and
// Version reports the Zyrn identity, and nothing is logged or shown.
TEST_F(FakeLinkTest, NotConnectedWritesNothing) {
    Fake->QueueReply("SUCCESS\r\n");
    EXPECT_EQ(Send(CMD), TSendResult::NotConnected);
    EXPECT_EQ(Request(QStringLiteral("<b>"), QStringLiteral("Patterns")), TRequestResult::Done);
    EXPECT_EQ(Version(), TIdentity::Zyrn);
    EXPECT_TRUE(Fake->Written.isEmpty());
    EXPECT_TRUE(Link->TrafficLog().Lines().isEmpty());
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

// Twenty pattern lines under a header arrive in 3-byte pieces and are joined into one reply.
// FetchPatterns stores all 20, the last in slot 19, and the log counts 21 lines with the header.
TEST_F(FakeLinkTest, ReplySplitOverManyFragmentsIsJoined) {
    Open();
    QByteArray dump = "Dump Patterns:\r\n";
    for (int n = 21; n <= 40; ++n)
        dump += "<Patt" + QByteArray::number(n) + "-40,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15," +
                QByteArray::number(n) + ">\r\n";
    // 3-byte pieces, so line ends are cut too; the gaps stay below the quiet interval.
    Fake->QueueReply(TFakeTransport::Pieces(dump, 3, 1));
    TSession session;
    EXPECT_EQ(FetchPatterns(session), 20);
    EXPECT_EQ(session.Patterns[19].Line.Text,
              QStringLiteral("<Patt40-40,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,40>"));
    EXPECT_EQ(Link->TrafficLog().Count(), 21);
}

namespace {

// How a reply's timing decides what counts as the reply: the first byte awaited for the reply
// timeout, the rest until the reply is complete or the port stays quiet, the quiet interval
// restarting with every fragment.
struct TimingCase {
    const char *Name;
    bool Request;  // a request ("b") instead of a confirmed send's attempt
    int QuietMs;   // 0: the fixture's
    int TimeoutMs; // 0: the fixture's
    // The timed pieces the fake sends once the command is written.
    TFakeTransport::TReply Reply;
    int Expected; // the exchange's result code
    QStringList Log;
    QStringList Messages;
    // >= 0: this long after the exchange, one attempt of "<STRPatt21>", answered "ERR" (what
    // came after the first reply must not count for it)
    int NextAfterMs = -1;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const TimingCase &c, std::ostream *os) {
    *os << c.Name;
}

class TimingTest : public FakeLinkTest, public ::testing::WithParamInterface<TimingCase> {};

const QString NEXT = QStringLiteral("<STRPatt21>");

} // namespace

// Timing settings are changed after Open, and only when the case gives them. Both result kinds go
// through Code so that one int field serves requests and attempts.
TEST_P(TimingTest, DecidesWhatBelongsToTheReply) {
    const TimingCase &c = GetParam();
    Open();
    if (c.QuietMs > 0)
        Link->Settings().QuietMs = c.QuietMs;
    if (c.TimeoutMs > 0)
        Link->Settings().ReplyTimeoutMs = c.TimeoutMs;
    Fake->QueueReply(c.Reply);
    const int result = c.Request
                           ? Code(Request(QStringLiteral("b"), QStringLiteral(" ZYRN Boot status")))
                           : Code(Attempt(CMD));
    EXPECT_EQ(result, c.Expected);
    if (c.NextAfterMs >= 0) {
        QThread::msleep(static_cast<unsigned long>(c.NextAfterMs));
        Fake->QueueReply("ERR\r\n");
        EXPECT_EQ(Attempt(NEXT), TAttemptResult::Refused);
    }
    EXPECT_EQ(Link->TrafficLog().Lines(), c.Log);
    EXPECT_EQ(Dialogs.Messages, c.Messages);
}

// In QuietIntervalRestartsWithEveryFragment, 32 bytes come as eight 4-byte pieces with seven 30 ms
// gaps, 210 ms in all against an 80 ms quiet interval, and all five lines are kept. With 40 ms of
// quiet, a line a second later is cut off and never logged. A reply due after the 300 ms timeout
// counts as a silence, with its box and nothing logged.
INSTANTIATE_TEST_SUITE_P(
    Replies, TimingTest,
    ::testing::Values(
        TimingCase{"ConfirmationSplitInPieces",
                   false,
                   0,
                   0,
                   {{0, "SUC"}, {10, "CESS"}, {10, "\r"}, {10, "\n"}},
                   Code(TAttemptResult::Success),
                   {"SUCCESS"},
                   {}},
        // Gaps of 30 ms: each under the quiet interval, together far over it.
        TimingCase{"QuietIntervalRestartsWithEveryFragment",
                   true,
                   80,
                   0,
                   TFakeTransport::Pieces("Boot Menu Settings\r\nA\r\nB\r\nC\r\nD\r\n", 4, 30),
                   Code(TRequestResult::Done),
                   {"Boot Menu Settings", "A", "B", "C", "D"},
                   {}},
        TimingCase{"LongSilenceInsideAReplyEndsIt",
                   true,
                   40,
                   0,
                   {{0, "first\r\n"}, {1000, "second\r\n"}},
                   Code(TRequestResult::Done),
                   {"first"},
                   {}},
        // A link that waited for quiet (2 s) would take "late" into the first reply.
        TimingCase{"CompleteReplyEndsAtOnceAndLateInputIsDiscarded",
                   false,
                   2000,
                   0,
                   {{0, "SUCCESS\r\n"}, {300, "late\r\n"}},
                   Code(TAttemptResult::Success),
                   {"SUCCESS", "Discarded before <STRPatt21>: late", "ERR"},
                   {},
                   350},
        TimingCase{"ReplyAfterTheReplyTimeoutIsASilence",
                   false,
                   0,
                   300,
                   {{1000, "SUCCESS\r\n"}},
                   Code(TAttemptResult::NoReply),
                   {},
                   {"ERROR: ZYRN Failed to answer. No data sent."}}),
    [](const ::testing::TestParamInfo<TimingCase> &info) { return info.param.Name; });

// Bytes already waiting when the command goes out are read off and logged as discarded before it.
// They never count as its reply; the ERR that follows decides.
TEST_F(FakeLinkTest, StaleInputIsNeverTakenForTheReply) {
    Open();
    Fake->InjectPending("SUCCESS\r\n"); // left over from an earlier exchange
    Fake->QueueReply("ERR\r\n");
    EXPECT_EQ(Attempt(CMD), TAttemptResult::Refused);
    EXPECT_EQ(Link->TrafficLog().Lines(),
              (QStringList{QStringLiteral("Discarded before ") + CMD + ": SUCCESS", "ERR"}));
}

// While an exchange waits for its reply, the window keeps running: anything that would start a
// second exchange is refused, and the first one's reply is its own.
TEST_F(FakeLinkTest, SecondExchangeIsRefusedWhileOneRuns) {
    // The timer fires 20 ms in, long before the 300 ms reply. At that point Busy is true, and both
    // the send and the request started then answer their callbacks with LINK_BUSY. Only CMD
    // reaches the transport.
    Open();
    QList<int> results;
    bool busySeen = false;
    QTimer meddle;
    meddle.setSingleShot(true);
    QObject::connect(&meddle, &QTimer::timeout, [&] {
        busySeen = Link->Busy();
        Link->SendZYRN(QStringLiteral("<STRPatt22>"),
                       [&](const TSendOutcome &o) { results << Code(o.Result); });
        Link->GetStdData(QStringLiteral("<b>"), QStringLiteral("Patterns"),
                         [&](const TRequestOutcome &o) { results << Code(o.Result); });
    });
    // The reply comes well after the exchange started waiting, so the meddling runs before it,
    // however busy the machine.
    Fake->QueueReply({{300, "SUCCESS\r\n"}});
    meddle.start(20);
    EXPECT_EQ(Send(CMD), TSendResult::Accepted);
    ASSERT_TRUE(WaitUntil([&] { return results.size() == 2; }));
    for (const int r : results)
        EXPECT_EQ(r, LINK_BUSY);
    EXPECT_TRUE(busySeen);
    EXPECT_EQ(Fake->Written, QByteArrayList{CMD.toLatin1()});
    EXPECT_FALSE(Link->Busy());
    // Once it is over, the next exchange runs.
    Fake->QueueReply("SUCCESS\r\n");
    EXPECT_EQ(Attempt(QStringLiteral("<STRPatt21>")), TAttemptResult::Success);
}

// At 5000 lines, appending one more trims 151 from the front in one step. That leaves 5001 − 151 =
// 4850 lines, starting at "152", and Trimmed reports 151 in all.
TEST(TrafficLogTest, TrimsTheOldestLinesPastTheLimit) {
    TTrafficLog log;
    QStringList lines;
    for (int i = 1; i <= 5000; ++i)
        lines << QString::number(i);
    log.SetLines(lines);
    EXPECT_EQ(log.Count(), 5000);
    int trimmed = 0;
    QObject::connect(&log, &TTrafficLog::Trimmed, [&](int n) { trimmed += n; });
    log.Append(QStringLiteral("5001"));
    EXPECT_EQ(log.Count(), 4850);
    EXPECT_EQ(log.Lines().first(), QStringLiteral("152"));
    EXPECT_EQ(log.Lines().last(), QStringLiteral("5001"));
    EXPECT_EQ(trimmed, 151);
}

// Append splits an entry at "\n": the leading break gives an empty first line and the trailing
// space stays. Appended carries exactly the lines added.
TEST(TrafficLogTest, AnEntryWithLineBreaksMakesSeveralLines) {
    TTrafficLog log;
    QStringList appended;
    QObject::connect(&log, &TTrafficLog::Appended, [&](const QStringList &l) { appended += l; });
    log.Append(QStringLiteral("\nERROR: Preset 3 NOT saved "));
    EXPECT_EQ(log.Lines(), (QStringList{"", "ERROR: Preset 3 NOT saved "}));
    EXPECT_EQ(appended, log.Lines());
}
