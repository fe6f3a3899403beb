// The ZYRN found by itself: the window watches the serial ports, connects and identifies the
// ZYRN when it is plugged in, says so when it goes, and knows it again when it is back; against
// the simulator, which is unplugged and plugged in again, through the real serial port.

#include "SimWindowFixture.h"
#include "Snapshots.h"
#include "ZyrnLink.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace {

class Presence : public SimWindowFixture {
protected:
    void SetUp() override {
        SimWindowFixture::SetUp();
        PortWatchMs = 50;
    }

    QString Label(const char *name) { return Control<QLabel>(name)->text(); }
    // The Backup page shows version as the ZYRN's (or "ZYRN Version": none), and nothing runs
    // on the link, within a generous time.
    bool Shows(const QString &version, int ms = 20000) {
        return WaitUntil([&] { return Label("lZYRNver") == version && !Window->Commands().Busy(); },
                         ms);
    }
    // Off, and the tooltip says why (the reason follows the port list, looked at every 50 ms).
    void ExpectOffSayingWhy(const char *button, const QString &why) {
        EXPECT_FALSE(Button(button)->isEnabled()) << button;
        EXPECT_TRUE(WaitUntil([&] { return Button(button)->toolTip().contains(why); }, 10000))
            << button << ": " << Button(button)->toolTip().toStdString();
    }
    // Sends the working session read from a file, with its snapshot; the snapshot's file.
    QString SendWithSnapshot(TfMain &w) {
        TSession factory;
        factory.BuildSessionStrings();
        w.Files().SilentFileLoad(WriteSessionFile(factory, "Factory.ses"));
        Button("bSendZYRNSession")->click();
        Settle();
        const QStringList snapshots = ListSnapshots(DataFolder() + "Snapshots");
        return snapshots.isEmpty() ? QString() : snapshots.last();
    }
};

} // namespace

TEST_F(Presence, AZyrnPluggedInAfterStartIsConnectedAndIdentifiedWithoutAClick) {
    TfMain &w = StartWith(SimPort());
    ASSERT_FALSE(w.Link().Connected());
    ExpectOffSayingWhy("bFetchSession", "The ZYRN is not plugged in (" + SimPort());

    StartSim({"--serial", "ZYRN-00055555"});
    ASSERT_TRUE(Shows("ZYRN ver 1.0.3"));
    EXPECT_EQ(Label("lZYRNSerial"), "The ZYRN serial# = ZYRN-00055555");
    EXPECT_EQ(Label("lInfo2"), "You are connected to " + SimPort());
    EXPECT_TRUE(Button("bFetchSession")->isEnabled());
    EXPECT_FALSE(Button("bFetchSession")->toolTip().contains("plugged in"));
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    EXPECT_TRUE(
        Control<QListWidget>("lbListSerialPort")->findItems(SimPort(), Qt::MatchExactly).size() ==
        1)
        << "the port list follows the system";
}

// Unplugged while nothing runs: the window says so at once, without a box; plugged in again,
// the ZYRN is known again, and a snapshot taken then carries its serial number.
TEST_F(Presence, UnpluggedAndPluggedInAgainTheZyrnIsKnownAgain) {
    StartSim();
    TfMain &w = StartWith(SimPort());
    ASSERT_EQ(Label("lZYRNver"), "ZYRN ver 1.0.3");
    QStringList came;
    int gone = 0;
    QObject::connect(&w.Link(), &TZyrnLink::ZyrnIdentified, &w,
                     [&came](const QString &, const QString &serial) { came << serial; });
    QObject::connect(&w.Link(), &TZyrnLink::ZyrnGone, &w, [&gone] { ++gone; });

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Sim->Unplug());
        ASSERT_TRUE(Shows("ZYRN Version"));
        EXPECT_EQ(Label("lZYRNSerial"), "ZYRN Serial");
        EXPECT_EQ(Label("lInfo2"), "The connection to the ZYRN was lost");
        for (const char *button : {"bFetchSession", "bCompareZYRN", "bStorePatterns"})
            ExpectOffSayingWhy(button, "The ZYRN is not plugged in (" + SimPort());
        EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();

        ASSERT_TRUE(Sim->PlugIn());
        ASSERT_TRUE(Shows("ZYRN ver 1.0.3"));
        EXPECT_EQ(Label("lZYRNSerial"), "The ZYRN serial# = ZYRN-00012345");
        EXPECT_TRUE(Button("bFetchSession")->isEnabled());
    }
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(came, QStringList(2, "The ZYRN serial# = ZYRN-00012345"));

    const QString snapshot = SendWithSnapshot(w);
    EXPECT_TRUE(QFileInfo(snapshot).fileName().endsWith("_ZYRN-00012345.ses"))
        << snapshot.toStdString();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
}

// A replug during a run ends the run with its one message, and the ZYRN is found again by
// itself afterwards.
TEST_F(Presence, AReplugDuringARunEndsItHonestlyAndTheZyrnIsFoundAgain) {
    StartSim({"--hang-up-after", "20", "--replug-after", "500"});
    TfMain &w = StartWith(SimPort());
    SendWithoutSnapshotOrVerify(w);
    w.Commands().bStorePresetsClick(); // goes away inside the second preset
    Settle();
    ASSERT_EQ(Dialogs.Messages.size(), 1) << Dialogs.Messages.join("|").toStdString();
    EXPECT_TRUE(Dialogs.Messages[0].contains("The connection to the ZYRN was lost"))
        << Dialogs.Messages[0].toStdString();
    ASSERT_TRUE(Shows("ZYRN ver 1.0.3"));
    EXPECT_TRUE(w.Link().Connected());
    EXPECT_EQ(Dialogs.Messages.size(), 1) << "finding it again tells no box";
}

// With "Find the ZYRN on any port", a ZYRN on another port than the chosen one is found, and
// that port becomes the chosen one; a port where another device answers is left alone.
TEST_F(Presence, FindOnAnyPortTakesThePortWhereAZyrnAnswers) {
    TSimProcess other({"--identity", "foreign", "--link", PortDir() + "/A-modem"});
    ASSERT_TRUE(other.Started());
    TfMain &w = StartWith(QString());
    ExpectOffSayingWhy("bFetchSession", "No port is chosen for the ZYRN");
    Control<QCheckBox>("cbFindAnyPort")->setChecked(true);
    EXPECT_TRUE(w.Settings().FindOnAnyPort());

    StartSim();
    ASSERT_TRUE(Shows("ZYRN ver 1.0.3"));
    EXPECT_EQ(w.Settings().ComPort(), SimPort());
    EXPECT_TRUE(QString::fromUtf8(ReadFile(ConfigPath())).contains("<ComPort>" + SimPort()));
    EXPECT_EQ(Label("lSerialPort"), SimPort());
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
}
