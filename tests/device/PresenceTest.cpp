// Finding the ZYRN without a click: which ports are asked, when they are asked again, and what
// is left alone. The serial port is scripted; the port list is the test's own.

#include "DevicePresence.h"
#include "FakeLinkFixture.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// A port list the watch reads on its own thread while the test changes it.
class TPortsOnTheSystem {
public:
    void Set(const QStringList &ports) {
        const QMutexLocker lock(&Mutex);
        Ports = ports;
    }
    QStringList Get() {
        const QMutexLocker lock(&Mutex);
        return Ports;
    }

private:
    QMutex Mutex;
    QStringList Ports;
};

class PresenceTest : public FakeLinkTest {
protected:
    void SetUp() override {
        FakeLinkTest::SetUp();
        Link->Settings().ReplyTimeoutMs = 100;
        Link->SetPortLister([this] { return System.Get(); });
    }
    int Asked() const { return static_cast<int>(Written().count(QStringLiteral("a"))); }

    TPortsOnTheSystem System;
};

// Plugged in, the ZYRN does not answer at first (it is still starting): its port is asked again
// a while later, and then it is connected and identified, and said so once.
TEST_F(PresenceTest, APortWhereNothingAnsweredYetIsAskedAgain) {
    Fake->Responder = [this](const QByteArray &command) -> TFakeTransport::TReply {
        if (command == "a")
            return Asked() == 1 ? TFakeTransport::TReply{}
                                : TFakeTransport::Now("ZYRN ver 1.0.3\r\n");
        return TFakeTransport::Now("<SN Number: ZYRN-00000007>\r\n");
    };
    TDevicePresence presence(*Link);
    QStringList found;
    QObject::connect(&presence, &TDevicePresence::Found,
                     [&found](const QString &port) { found << port; });
    presence.Start(20);
    EXPECT_TRUE(WaitUntil([&] { return !presence.Absence().isEmpty(); }, 5000));
    EXPECT_TRUE(presence.Absence().startsWith("The ZYRN is not plugged in (/dev/ttyFAKE0"));

    System.Set({QStringLiteral("/dev/ttyFAKE0")});
    ASSERT_TRUE(WaitUntil([&] { return Link->Connected() && !Link->Busy(); }, 30000));
    EXPECT_EQ(Asked(), 2);
    EXPECT_EQ(found, QStringList{"/dev/ttyFAKE0"});
    EXPECT_EQ(Link->DeviceSerial(), "The ZYRN serial# = ZYRN-00000007");
    EXPECT_TRUE(presence.Absence().isEmpty());
    EXPECT_EQ(Host.InfoHistory.filter("No ZYRN on").size(), 1) << "the retry said nothing";
    EXPECT_EQ(Host.Info, "You are connected to /dev/ttyFAKE0");
}

// With "Find the ZYRN on any port": a port where another device answers is asked once and left
// alone, until it is plugged in again; the chosen one is never replaced by it.
TEST_F(PresenceTest, AnotherDevicesPortIsAskedOnceWhileItStays) {
    Fake->Responder = [](const QByteArray &command) {
        return TFakeTransport::Now(command == "a" ? "Modem ready\r\n" : "ERROR\r\n");
    };
    Link->Settings().ComPort.clear();
    Link->Settings().FindOnAnyPort = true;
    TDevicePresence presence(*Link);
    presence.Start(20);
    System.Set({QStringLiteral("/dev/ttyFAKE0")});
    ASSERT_TRUE(WaitUntil([&] { return Asked() == 1 && !Link->Busy(); }, 10000));
    // Longer than the first retry of a silent port.
    WaitUntil([] { return false; }, 3000);
    EXPECT_EQ(Asked(), 1);
    EXPECT_FALSE(Link->Connected());
    EXPECT_TRUE(Link->Settings().ComPort.isEmpty());
    EXPECT_TRUE(presence.Absence().startsWith("No ZYRN is plugged in"));

    System.Set({});
    WaitUntil([&] { return Link->PortList().isEmpty(); }, 5000);
    System.Set({QStringLiteral("/dev/ttyFAKE0")});
    EXPECT_TRUE(WaitUntil([&] { return Asked() == 2; }, 10000)) << "plugged in again, it is asked";
}

} // namespace
