// A slow device, a busy machine, a device that stops answering or goes away: how long the link
// waits, which reply counts for which command, and when a run stops.

#include "FakeLinkFixture.h"
#include "FileContent.h"
#include "Session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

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
    EXPECT_EQ(Link->SendZYRNData(X), TAttemptResult::Success);

    Fake->QueueReply({{250, PatternDump()}});
    TSession session;
    EXPECT_EQ(Link->GetPatterns(session).Received, 20);

    Fake->QueueReply({{250, "ZYRN ver 2.0\r\n"}});
    Fake->QueueReply({{250, "<SN Number: ZYRN-00000002>\r\n"}});
    EXPECT_EQ(Link->GetVersion(), TIdentity::Zyrn);
    EXPECT_EQ(Link->DeviceVersion, QStringLiteral("ZYRN ver 2.0"));
    EXPECT_EQ(Link->DeviceSerial, QStringLiteral("The ZYRN serial# = ZYRN-00000002"));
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
    Link->Settings().ShowErrors = false;
    Link->Settings().ReplyTimeoutMs = c.TimeoutMs;
    Link->Settings().SleepTimeSend = c.PauseMs;
    Fake->QueueReply({{c.ReplyAfterMs, "SUCCESS\r\n"}});
    EXPECT_EQ(Link->SendZYRNData(X), c.Expected);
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
    EXPECT_EQ(Link->SendZYRNData(X), TAttemptResult::Success);
    TSession session;
    EXPECT_EQ(Link->GetPatterns(session).Received, 20);
    EXPECT_LT(timer.elapsed(), 15000);
}

TEST_F(FakeLinkTest, ALateReplyIsNeverTakenForTheNextCommand) {
    Open();
    Link->Settings().ShowErrors = false;
    // The first attempt's reply comes after its 500 ms; the retry takes it. The retry's own
    // reply comes later still and must not become the answer to Y, which the device refuses.
    int writes = 0;
    Fake->Responder = [&writes](const QByteArray &command) -> TFakeTransport::TReply {
        ++writes;
        if (command == Y.toLatin1())
            return TFakeTransport::Now("ERR y\r\n");
        return {{writes == 1 ? 700 : 500, "SUCCESS x" + QByteArray::number(writes) + "\r\n"}};
    };
    EXPECT_EQ(Link->SendZYRN(X), TSendResult::Accepted);
    EXPECT_EQ(Link->SendZYRNData(Y), TAttemptResult::Refused);
    EXPECT_EQ(Written(), (QStringList{X, X, Y}));
    const QStringList log = Link->TrafficLog().Lines();
    EXPECT_TRUE(log.contains(QStringLiteral("SUCCESS x1")));
    EXPECT_TRUE(log.contains(QStringLiteral("Late reply to ") + X + QStringLiteral(": SUCCESS x2")))
        << log.join('\n').toStdString();
    EXPECT_EQ(log.last(), QStringLiteral("ERR y"));
}

TEST_F(FakeLinkTest, AReplyThatNeverComesIsAwaitedOnceThenForgotten) {
    Open();
    Link->Settings().ShowErrors = false;
    // The device lost the first attempt; the retry is answered at once.
    int writes = 0;
    Fake->Responder = [&writes](const QByteArray &command) -> TFakeTransport::TReply {
        ++writes;
        if (writes == 1)
            return {};
        return TFakeTransport::Now(command == Y.toLatin1() ? "ERR y\r\n" : "SUCCESS\r\n");
    };
    EXPECT_EQ(Link->SendZYRN(X), TSendResult::Accepted);
    EXPECT_EQ(Link->SendZYRNData(Y), TAttemptResult::Refused);
    EXPECT_EQ(Link->SendZYRNData(Y), TAttemptResult::Refused);
    EXPECT_EQ(Written(), (QStringList{X, X, Y, Y}));
    EXPECT_EQ(Link->TrafficLog().Lines().filter(QStringLiteral("No late reply to ")).size(), 1);
}

namespace {

struct DeadCase {
    const char *Name;
    int AnsweredWrites; // the device answers this many commands, then nothing
    std::function<TStoreResult(TZyrnLink &, TSession &)> Run;
    const char *Unanswered;
    int Writes;
};

class DeadDeviceTest : public FakeLinkTest, public ::testing::WithParamInterface<DeadCase> {};

} // namespace

TEST_P(DeadDeviceTest, StopsTheRunAfterTheFirstUnansweredElement) {
    const DeadCase &c = GetParam();
    Open();
    Link->Settings().ShowErrors = false;
    Link->Settings().ReplyTimeoutMs = 200;
    int writes = 0;
    Fake->Responder = [&writes, &c](const QByteArray &) -> TFakeTransport::TReply {
        return ++writes <= c.AnsweredWrites ? TFakeTransport::Now("SUCCESS\r\n")
                                            : TFakeTransport::TReply{};
    };
    TSession session;
    const TStoreResult result = c.Run(*Link, session);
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
    ::testing::Values(
        DeadCase{"WholeSessionToADeadDevice", 0,
                 [](TZyrnLink &link, TSession &s) { return link.SendSession(s, false, 0); },
                 "Preset 1", MAXSENDERR},
        DeadCase{"PresetsAfterTheFirstPreset", 11,
                 [](TZyrnLink &link, TSession &s) { return link.StorePresets(s, false, 0); },
                 "Preset 2", 11 + MAXSENDERR},
        DeadCase{"PatternsAfterTheFirstPattern", 2,
                 [](TZyrnLink &link, TSession &s) {
                     return link.StoreMD(s, TElementKind::Pattern, true, 0);
                 },
                 "Pattern 22", 2 + MAXSENDERR}),
    [](const ::testing::TestParamInfo<DeadCase> &info) { return info.param.Name; });

TEST_F(FakeLinkTest, AStoreRunToADeadDeviceStillWritesItsErrorLog) {
    Open();
    Link->Settings().ShowErrors = false;
    Link->Settings().ReplyTimeoutMs = 200;
    Link->Settings().SessionFileName = QStringLiteral("/music/live.ses");
    Fake->Responder = [](const QByteArray &) { return TFakeTransport::TReply{}; };
    TSession session;
    EXPECT_EQ(Link->StoreMD(session, TElementKind::Rhythm, true, 0).Status, TRunStatus::NoAnswer);
    const QString log = ReadText(Link->ErrorLogPath());
    EXPECT_TRUE(log.startsWith(QStringLiteral("ERROR: Rhythm21 returned ERR 3 times Rhythm NOT "
                                              "saved \nSent <Rhym21-")));
    EXPECT_TRUE(log.contains(QStringLiteral("In File : /music/live.ses\n")));
    EXPECT_TRUE(Dialogs.Messages.first().startsWith(
        QStringLiteral("1 Errors have occured.\nPlease check the error list in the data folder:")));
}

TEST_F(FakeLinkTest, AnUnpluggedPortEndsTheRunAtOnce) {
    Open();
    Link->Settings().ShowErrors = false;
    int writes = 0;
    Fake->Responder = [this, &writes](const QByteArray &) {
        if (++writes == 3)
            Fake->Unplug();
        return TFakeTransport::Now("SUCCESS\r\n");
    };
    TSession session;
    const TStoreResult result = Link->SendSession(session, false, 0);
    EXPECT_EQ(result.Status, TRunStatus::NotConnected);
    EXPECT_TRUE(result.Failed.isEmpty());
    EXPECT_FALSE(Link->Connected());
    EXPECT_EQ(Fake->Written.size(), 3) << "no attempt goes to a port that is gone";
    EXPECT_FALSE(Host.InfoHistory.contains(QStringLiteral("All data sent to ZYRN")));
    EXPECT_TRUE(Link->TrafficLog().Lines().contains(
        QStringLiteral("The serial port closed: No such device")));
}

namespace {

// A machine so busy that the link does not run for a while after its first look at a reply.
class StallingHost : public TRecordingDeviceHost {
public:
    void ProcessEvents() override {
        if (!Stalled) {
            Stalled = true;
            QThread::msleep(300);
        }
    }
    bool Stalled = false;
};

} // namespace

TEST_F(FakeLinkTest, QuietIsNotTakenWhileMoreOfTheReplyWaits) {
    StallingHost host;
    auto transport = std::make_unique<TFakeTransport>();
    TFakeTransport *fake = transport.get();
    TZyrnLink link(std::move(transport), Dialogs, host);
    link.Settings() = Link->Settings();
    link.Settings().QuietMs = 60;
    link.PortLister = [this] { return Ports; };
    link.Connect(MAKE_ZYRN);
    ASSERT_TRUE(link.Connected());
    // The second piece is there long before the link looks again; the port was never quiet.
    fake->QueueReply({{0, "Boot Menu Settings\r\n"}, {40, "MIDI Thru : On\r\n"}});
    EXPECT_EQ(link.GetStdData(QStringLiteral("b"), QStringLiteral(" ZYRN Boot status")),
              TRequestResult::Done);
    EXPECT_TRUE(host.Stalled);
    EXPECT_EQ(link.TrafficLog().Lines(), (QStringList{"Boot Menu Settings", "MIDI Thru : On"}));
}
