// A slow device, a busy machine, a device that stops answering or goes away: how long the link
// waits, which reply counts for which command, and when a run stops.

#include "FakeLinkFixture.h"
#include "FileContent.h"
#include "Session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace {

const QString X = QStringLiteral("<Patt21-20,1,2,3,5,7,9,10,12,14,17,18,8,10,9,20,0>");
const QString Y = QStringLiteral("<STRPatt21>");
const QString NO_ANSWER_AT_PRESET_1 = QStringLiteral(
    "The ZYRN did not answer while Preset 1 was sent.\nThe run stopped there; nothing after "
    "Preset 1 was sent.");

QByteArray PatternDump() {
    QByteArray dump = "Dump Patterns:\r\n";
    for (int n = 21; n <= 40; ++n)
        dump += "<Patt" + QByteArray::number(n) + "-40,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15," +
                QByteArray::number(n) + ">\r\n";
    return dump;
}

} // namespace

TEST_F(FakeLinkTest, RepliesSlowerThanThePausesAreTaken) {
    Open();
    Link->Settings().ReplyTimeoutMs = 2000; // the pauses stay at 15 ms
    Fake->QueueReply({{250, "SUCCESS\r\n"}});
    EXPECT_EQ(Attempt(X), TAttemptResult::Success);

    Fake->QueueReply({{250, PatternDump()}});
    TSession session;
    EXPECT_EQ(FetchPatterns(session), 20);

    Fake->QueueReply({{250, "ZYRN ver 2.0\r\n"}});
    Fake->QueueReply({{250, "<SN Number: ZYRN-00000002>\r\n"}});
    EXPECT_EQ(Version(), TIdentity::Zyrn);
    EXPECT_EQ(Link->DeviceVersion(), QStringLiteral("ZYRN ver 2.0"));
    EXPECT_EQ(Link->DeviceSerial(), QStringLiteral("The ZYRN serial# = ZYRN-00000002"));
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
}

namespace {

struct WaitCase {
    const char *Name;
    int TimeoutMs;
    int PauseMs;
    int ReplyAfterMs;
    TAttemptResult Expected;
};

class FirstByteWaitTest : public FakeLinkTest, public ::testing::WithParamInterface<WaitCase> {};

} // namespace

TEST_P(FirstByteWaitTest, IsTheLongerOfTimeoutAndPause) {
    const WaitCase &c = GetParam();
    Open();
    ShowErrors = false;
    Link->Settings().ReplyTimeoutMs = c.TimeoutMs;
    Link->Settings().SleepTimeSend = c.PauseMs;
    Fake->QueueReply({{c.ReplyAfterMs, "SUCCESS\r\n"}});
    EXPECT_EQ(Attempt(X), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstByteWaitTest,
    ::testing::Values(WaitCase{"WithinTheTimeout", 1500, 15, 300, TAttemptResult::Success},
                      WaitCase{"PauseLongerThanTheTimeout", 100, 1500, 300,
                               TAttemptResult::Success},
                      WaitCase{"AfterBoth", 100, 15, 1200, TAttemptResult::NoReply}),
    [](const ::testing::TestParamInfo<WaitCase> &info) { return info.param.Name; });

TEST_F(FakeLinkTest, ACompleteReplyEndsTheWaitAtOnce) {
    Open();
    // A link that waited for its timeout or for quiet would take 30 s here.
    Link->Settings().ReplyTimeoutMs = 30000;
    Link->Settings().QuietMs = 30000;
    Fake->QueueReply("SUCCESS\r\n");
    Fake->QueueReply(PatternDump());
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Attempt(X), TAttemptResult::Success);
    TSession session;
    EXPECT_EQ(FetchPatterns(session), 20);
    EXPECT_LT(timer.elapsed(), 15000);
}

TEST_F(FakeLinkTest, ALateReplyIsNeverTakenForTheNextCommand) {
    Open();
    ShowErrors = false;
    // A device known to answer at once: the first byte is awaited for the reply timeout.
    Link->Timing().LearnLatency(0);
    // The first attempt's reply comes after its 500 ms; the retry takes it. The retry's own
    // reply comes later still and must not become the answer to Y, which the device refuses.
    int writes = 0;
    Fake->Responder = [&writes](const QByteArray &command) -> TFakeTransport::TReply {
        ++writes;
        if (command == Y.toLatin1())
            return TFakeTransport::Now("ERR y\r\n");
        return {{writes == 1 ? 700 : 500, "SUCCESS x" + QByteArray::number(writes) + "\r\n"}};
    };
    EXPECT_EQ(Send(X), TSendResult::Accepted);
    EXPECT_EQ(Attempt(Y), TAttemptResult::Refused);
    EXPECT_EQ(Written(), (QStringList{X, X, Y}));
    const QStringList log = Link->TrafficLog().Lines();
    EXPECT_TRUE(log.contains(QStringLiteral("SUCCESS x1")));
    EXPECT_TRUE(log.contains(QStringLiteral("Late reply to ") + X + QStringLiteral(": SUCCESS x2")))
        << log.join('\n').toStdString();
    EXPECT_EQ(log.last(), QStringLiteral("ERR y"));
}

TEST_F(FakeLinkTest, AReplyThatNeverComesIsAwaitedOnceThenForgotten) {
    Open();
    ShowErrors = false;
    // The device lost the first attempt; the retry is answered at once.
    int writes = 0;
    Fake->Responder = [&writes](const QByteArray &command) -> TFakeTransport::TReply {
        ++writes;
        if (writes == 1)
            return {};
        return TFakeTransport::Now(command == Y.toLatin1() ? "ERR y\r\n" : "SUCCESS\r\n");
    };
    EXPECT_EQ(Send(X), TSendResult::Accepted);
    EXPECT_EQ(Attempt(Y), TAttemptResult::Refused);
    EXPECT_EQ(Attempt(Y), TAttemptResult::Refused);
    EXPECT_EQ(Written(), (QStringList{X, X, Y, Y}));
    EXPECT_EQ(Link->TrafficLog().Lines().filter(QStringLiteral("No late reply to ")).size(), 1);
}

namespace {

struct DeadCase {
    const char *Name;
    int AnsweredWrites; // the device answers this many commands, then nothing
    std::function<std::unique_ptr<TStoreJob>(TZyrnLink &, TSession &)> Run;
    const char *Unanswered;
    int Writes;
};

class DeadDeviceTest : public FakeLinkTest, public ::testing::WithParamInterface<DeadCase> {};

} // namespace

TEST_P(DeadDeviceTest, StopsTheRunAfterTheFirstUnansweredElement) {
    const DeadCase &c = GetParam();
    Open();
    ShowErrors = false;
    Link->Settings().ReplyTimeoutMs = 200;
    int writes = 0;
    Fake->Responder = [&writes, &c](const QByteArray &) -> TFakeTransport::TReply {
        return ++writes <= c.AnsweredWrites ? TFakeTransport::Now("SUCCESS\r\n")
                                            : TFakeTransport::TReply{};
    };
    TSession session;
    const TStoreResult result = Store(c.Run(*Link, session));
    EXPECT_EQ(result.Status, TRunStatus::NoAnswer);
    EXPECT_EQ(result.Unanswered, QString::fromLatin1(c.Unanswered));
    EXPECT_EQ(result.Failed, QStringList{QString::fromLatin1(c.Unanswered)});
    EXPECT_EQ(Fake->Written.size(), c.Writes);
    const QString note =
        QStringLiteral("The ZYRN did not answer while %1 was sent.\nThe run stopped there; "
                       "nothing after %1 was sent.")
            .arg(QLatin1String(c.Unanswered));
    EXPECT_TRUE(Dialogs.Messages.contains(note)) << Dialogs.Messages.join('|').toStdString();
    EXPECT_FALSE(Host.InfoHistory.contains(QStringLiteral("All data sent to ZYRN")));
    EXPECT_TRUE(Link->Connected());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeadDeviceTest,
    ::testing::Values(DeadCase{"WholeSessionToADeadDevice", 0,
                               [](TZyrnLink &link, TSession &s) {
                                   return TStoreJob::SendSession(link, s, false, 0);
                               },
                               "Preset 1", MAXSENDERR},
                      DeadCase{"PresetsAfterTheFirstPreset", 11,
                               [](TZyrnLink &link, TSession &s) {
                                   return TStoreJob::StorePresets(link, s, false, 0);
                               },
                               "Preset 2", 11 + MAXSENDERR},
                      DeadCase{"PatternsAfterTheFirstPattern", 2,
                               [](TZyrnLink &link, TSession &s) {
                                   return TStoreJob::StoreMD(link, s, TElementKind::Pattern, true,
                                                             0);
                               },
                               "Pattern 22", 2 + MAXSENDERR}),
    [](const ::testing::TestParamInfo<DeadCase> &info) { return info.param.Name; });

TEST_F(FakeLinkTest, AStoreRunToADeadDeviceStillWritesItsErrorLog) {
    Open();
    ShowErrors = false;
    Link->Settings().ReplyTimeoutMs = 200;
    Link->Settings().SessionFileName = QStringLiteral("/music/live.ses");
    Fake->Responder = [](const QByteArray &) { return TFakeTransport::TReply{}; };
    TSession session;
    EXPECT_EQ(StoreMD(session, TElementKind::Rhythm, true).Status, TRunStatus::NoAnswer);
    const QString log = ReadText(Link->ErrorLogPath());
    EXPECT_TRUE(log.startsWith(QStringLiteral("ERROR: Rhythm21 returned ERR 3 times Rhythm NOT "
                                              "saved \nSent <Rhym21-")));
    EXPECT_TRUE(log.contains(QStringLiteral("In File : /music/live.ses\n")));
    EXPECT_TRUE(Dialogs.Messages.first().startsWith(
        QStringLiteral("1 Errors have occured.\nPlease check the error list in the data folder:")));
}

TEST_F(FakeLinkTest, AnUnpluggedPortEndsTheRunAtOnce) {
    Open();
    ShowErrors = false;
    int writes = 0;
    Fake->Responder = [this, &writes](const QByteArray &) {
        if (++writes == 3)
            Fake->Unplug();
        return TFakeTransport::Now("SUCCESS\r\n");
    };
    TSession session;
    const TStoreResult result = SendSession(session);
    EXPECT_EQ(result.Status, TRunStatus::NotConnected);
    EXPECT_TRUE(result.Failed.isEmpty());
    EXPECT_FALSE(Link->Connected());
    EXPECT_EQ(Fake->Written.size(), 3) << "no attempt goes to a port that is gone";
    EXPECT_FALSE(Host.InfoHistory.contains(QStringLiteral("All data sent to ZYRN")));
    EXPECT_TRUE(Link->TrafficLog().Lines().contains(
        QStringLiteral("The serial port closed: No such device")));
}

// A machine so busy that the link does not run for a while after its first look at a reply:
// the second piece is there long before the link looks again; the port was never quiet.
TEST_F(FakeLinkTest, QuietIsNotTakenWhileMoreOfTheReplyWaits) {
    Open();
    Link->Settings().QuietMs = 60;
    bool stalled = false;
    QTimer stall;
    stall.setSingleShot(true);
    QObject::connect(&stall, &QTimer::timeout, [&stalled] {
        stalled = true;
        QThread::msleep(300);
    });
    Fake->QueueReply({{0, "Boot Menu Settings\r\n"}, {40, "MIDI Thru : On\r\n"}});
    stall.start(5);
    EXPECT_EQ(Request(QStringLiteral("b"), QStringLiteral(" ZYRN Boot status")),
              TRequestResult::Done);
    EXPECT_TRUE(stalled);
    EXPECT_EQ(Link->TrafficLog().Lines(), (QStringList{"Boot Menu Settings", "MIDI Thru : On"}));
}

// A dump that pauses longer than the link waits inside a reply: its tail comes after the link
// gave up on it, and is not taken for the next request's reply.
TEST_F(FakeLinkTest, TheLateTailOfADumpIsNotTakenForTheNextReply) {
    Open();
    Link->Timing().LearnLatency(0); // waits: 500 ms for a first byte, 1 s inside a reply
    const TSession device;
    QStringList presets;
    for (int n = 1; n <= PRESET_NUM; ++n) {
        presets << QStringLiteral("Dump RAW Preset:%1").arg(n);
        for (const TStrLine &l : device.Presets[static_cast<std::size_t>(n - 1)].Lines)
            presets << l.Text;
    }
    const QByteArray first = Reply(presets.mid(0, 44));
    const QByteArray tail = Reply(presets.mid(44));
    Fake->QueueReply({{0, first}, {1300, tail}});
    Fake->QueueReply(PatternDump());

    TSession session;
    const auto dump = AwaitResult<TRequestOutcome>([&](auto done) {
        Link->GetStdData(QStringLiteral("<a>"), QStringLiteral("Presets"), done);
    });
    EXPECT_EQ(dump.Reply.End, TReplyEnd::Incomplete);
    EXPECT_EQ(StorePresetDump(dump.Reply.Lines, session), 4);
    EXPECT_EQ(FetchPatterns(session), 20);
    EXPECT_EQ(Written(), (QStringList{"<a>", "<b>"}));
    const QStringList log = Link->TrafficLog().Lines();
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("Dump Patterns:"))) << "<b>'s reply alone";
    EXPECT_EQ(log.size(), 21);
    EXPECT_FALSE(log.join('\n').contains(QStringLiteral("<PreL")));
}

// The longest pause seen inside a reply is what later replies are given: a reply in quick pieces
// after it does not shorten the wait, so a device that pauses long inside its dumps still has
// them taken whole.
TEST_F(FakeLinkTest, AShortPauseSeenLaterKeepsTheLongWaitInsideADump) {
    Open();
    Link->Timing().LearnLatency(0); // waits: 500 ms for a first byte, at least 1 s inside a reply
    const QByteArray dump = PatternDump();
    const qsizetype half = dump.size() / 2;
    const auto pausing = [&](int pauseMs) {
        return TFakeTransport::TReply{{0, dump.left(half)}, {pauseMs, dump.mid(half)}};
    };
    TSession session;
    // Within the least wait: taken, and the pause learned (the wait grows to 1725 ms).
    Fake->QueueReply(pausing(800));
    ASSERT_EQ(FetchPatterns(session), 20);
    Fake->QueueReply(TFakeTransport::Pieces(dump, 40, 2));
    ASSERT_EQ(FetchPatterns(session), 20);
    // Beyond the least wait, within what was learned.
    Fake->QueueReply(pausing(1400));
    EXPECT_EQ(FetchPatterns(session), 20);
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
    EXPECT_EQ(Written(), (QStringList{"<b>", "<b>", "<b>"}));
}

// A device whose final line feeds come late: the "\r" ends each reply, and no lone "\n" is ever
// a reply or shifts the next command's.
TEST_F(FakeLinkTest, LateLineFeedsShiftNoReply) {
    Open();
    Fake->Responder = [](const QByteArray &command) -> TFakeTransport::TReply {
        if (command == "<STRPatt30>")
            return {{250, "ERR\r"}, {5, "\n"}};
        return {{250, "SUCCESS\r"}, {5, "\n"}};
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Send(X), TSendResult::Accepted);
        EXPECT_EQ(Attempt(QStringLiteral("<STRPatt30>")), TAttemptResult::Refused);
    }
    EXPECT_EQ(Fake->Written.size(), 6) << "every command went out once";
    EXPECT_FALSE(Link->TrafficLog().Text().contains(QStringLiteral("Discarded")));
}

namespace {

// Receives a bare line end at the moment the link looks for bytes not yet announced, at the end
// of its wait for a first byte, and nothing else ever.
class TLineEndAtThePoll : public TFakeTransport {
public:
    void Poll() override {
        if (!Given) {
            Given = true;
            InjectPending("\r\n");
        }
        TFakeTransport::Poll();
    }
    bool Given = false;
};

} // namespace

// A line end is no reply: the wait goes on a while for text and then ends as a silence, for a
// confirmed send and for a request alike; nothing waits for ever.
TEST_F(FakeLinkTest, LineEndsAtThePollAreNoReplyAndTheWaitStillEnds) {
    for (const bool request : {false, true}) {
        SCOPED_TRACE(request ? "request" : "confirmed send");
        TZyrnLink link(std::make_unique<TLineEndAtThePoll>());
        link.Settings().ComPort = QStringLiteral("/dev/ttyFAKE0");
        link.Settings().ReplyTimeoutMs = 100;
        link.SetPortLister([] { return QStringList{QStringLiteral("/dev/ttyFAKE0")}; });
        ASSERT_TRUE(link.Connect(MAKE_ZYRN).Connected);
        bool answered = false;
        bool silent = false;
        if (request)
            link.GetStdData(QStringLiteral("<b>"), QStringLiteral("Patterns"),
                            [&](const TRequestOutcome &got) {
                                answered = true;
                                silent = got.Result == TRequestResult::NoReply;
                            });
        else
            link.SendZYRNData(X, [&](const TAttemptOutcome &got) {
                answered = true;
                silent = got.Result == TAttemptResult::NoReply;
            });
        EXPECT_TRUE(WaitUntil([&] { return answered; }, 30000)) << "the exchange never ended";
        EXPECT_TRUE(silent);
        EXPECT_FALSE(link.Busy());
    }
}
