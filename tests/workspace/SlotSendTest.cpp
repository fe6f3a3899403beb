/*
 * Tests sending one slot's element to the device by a click. ClickStoreCommand builds the store
 * command from the slot or from the chosen out number. SendSlotByClick writes the element's lines
 * through a TZyrnLink and, when storing is asked and the load was taken, the store command. It
 * reports the outcome in a TClickSend and in the workspace's info text. The fixture's fake
 * transport answers each written line at once, so tests choose which lines the device refuses and
 * read back every line written.
 */
#include "SlotSend.h"

#include "FakeTransport.h"
#include "LinkRecorder.h"
#include "LinkWait.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "Workspace.h"
#include "ZyrnLink.h"

#include <gtest/gtest.h>

namespace {

TEST(ClickStoreCommand, FollowsTheSlotOrTheOutNumber) {
    struct TCase {
        TElementKind Kind;
        int Slot, Out;
        const char *Expected;
    };
    // Slots count from 0 and are shown with an offset per kind: preset slot 1 is "02", pattern
    // slot 9 is "30", rhythm slot 0 is "21" and chord sequence slot 2 is "3". A non-zero out
    // number replaces the slot's number for patterns, rhythms and chord sequences, but preset slot
    // 7 with out number 3 still gives "08".
    const TCase cases[] = {
        {TElementKind::Preset, 1, 0, "<STRPre02>"},   {TElementKind::Preset, 7, 3, "<STRPre08>"},
        {TElementKind::Pattern, 9, 0, "<STRPatt30>"}, {TElementKind::Pattern, 9, 33, "<STRPatt33>"},
        {TElementKind::Rhythm, 0, 0, "<STRRhym21>"},  {TElementKind::Rhythm, 0, 40, "<STRRhym40>"},
        {TElementKind::ChordSeq, 2, 0, "<STRCSeq3>"}, {TElementKind::ChordSeq, 2, 5, "<STRCSeq5>"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ClickStoreCommand(c.Kind, c.Slot, c.Out), QLatin1String(c.Expected));
}

// A device that refuses every line beginning with one of Refused and takes everything else.
class SlotSend : public testing::Test {
protected:
    void SetUp() override {
        auto transport = std::make_unique<TFakeTransport>();
        // The link takes ownership of the transport below, and Port keeps a plain pointer to set
        // its answers and read what was written.
        Port = transport.get();
        // Refused is read as each line is written, so a test can change it between clicks.
        Port->Responder = [this](const QByteArray &written) {
            for (const QByteArray &prefix : Refused)
                if (written.startsWith(prefix))
                    return TFakeTransport::Now("ERR\r\n");
            return TFakeTransport::Now("SUCCESS\r\n");
        };
        Link = std::make_unique<TZyrnLink>(std::move(transport));
        Link->Settings().ComPort = QStringLiteral("/dev/ttyFAKE0");
        // The lister offers the same port the settings name, so Connect finds it.
        Link->SetPortLister([] { return QStringList{QStringLiteral("/dev/ttyFAKE0")}; });
    }
    // Sends by click and waits until the send is over.
    TClickSend Click(TElementKind kind, int slot, bool store) {
        return AwaitResult<TClickSend>(
            [&](auto done) { SendSlotByClick(Context(), kind, slot, store, 0, done); });
    }
    void ConnectLink() {
        Link->Connect(MAKE_ZYRN);
        ASSERT_TRUE(Link->Connected());
    }
    TEditorContext Context() { return {Workspace, Settings, *Link, Dialogs}; }
    // Each write becomes one entry, read as Latin-1.
    QStringList Written() const {
        QStringList lines;
        for (const QByteArray &w : Port->Written)
            lines << QString::fromLatin1(w);
        return lines;
    }

    TSettings Settings;
    TScriptedDialogs Dialogs;
    TWorkspace Workspace{Settings, MessageBoxes(Dialogs)};
    TFakeTransport *Port = nullptr;
    std::unique_ptr<TZyrnLink> Link;
    QByteArrayList Refused;
};

TEST_F(SlotSend, APresetGoesLineByLineThenItsStoreCommand) {
    ConnectLink();
    const TClickSend sent = Click(TElementKind::Preset, 1, true);
    EXPECT_EQ(sent.Loaded, TSendResult::Accepted);
    EXPECT_EQ(sent.Stored, TSendResult::Accepted);
    QStringList expected;
    // The expected writes are the preset's own line texts in order, followed by its store command.
    for (const TStrLine &line : Workspace.DeviceSession().Presets[1].Lines)
        expected << line.Text;
    expected << QStringLiteral("<STRPre02>");
    EXPECT_EQ(Written(), expected);
    EXPECT_EQ(Workspace.Info(), "Saved to flash: <STRPre02>");

    Port->Written.clear();
    // Without storing, only the preset's ten lines go out, the same as the first ten writes
    // before.
    Click(TElementKind::Preset, 1, false);
    EXPECT_EQ(Written(), expected.mid(0, 10)) << "the left button only fills the buffer";
    EXPECT_EQ(Workspace.Info(), "Sent to Preset buffer: Preset 2");
}

TEST_F(SlotSend, APatternGoesUnderTheOutNumber) {
    ConnectLink();
    // Out number 33 renames what is sent, not the slot: the sent line starts "<Patt33-", while
    // slot 9 keeps its "<Patt30-" header.
    Workspace.SetOutNumber(TElementKind::Pattern, 33);
    TPattern &p30 = Workspace.DeviceSession().Patterns[9];
    p30.Steps[2] = 17; // an edit whose line was not rebuilt yet
    Click(TElementKind::Pattern, 9, false);
    ASSERT_EQ(Port->Written.size(), 1);
    const QString line = Written().first();
    EXPECT_TRUE(line.startsWith(QStringLiteral("<Patt33-"))) << qPrintable(line);
    EXPECT_EQ(line.mid(8), p30.Line.Text.mid(8)) << "the line is rebuilt from the values";
    EXPECT_TRUE(p30.Line.Text.startsWith(QStringLiteral("<Patt30-")));
    // The info text is "Sent: " followed by the line, cut to 150 characters with "..." appended.
    EXPECT_EQ(Workspace.Info(), (QStringLiteral("Sent: ") + line).left(150) + "...");

    Port->Written.clear();
    Click(TElementKind::Pattern, 9, true);
    EXPECT_EQ(Written(), (QStringList{line, QStringLiteral("<STRPatt33>")}));
    EXPECT_EQ(Workspace.Info(), "Saved to flash: <STRPatt33>");

    Port->Written.clear();
    // A chord sequence is sent under its own out number in the same way, both in its line and in
    // its store command.
    Workspace.SetOutNumber(TElementKind::ChordSeq, 4);
    Click(TElementKind::ChordSeq, 0, true);
    ASSERT_EQ(Port->Written.size(), 2);
    EXPECT_TRUE(Written()[0].startsWith(QStringLiteral("<CSeq4-")));
    EXPECT_EQ(Written()[1], "<STRCSeq4>");
}

// Nothing is stored after a load the device did not take whole, and the status says what
// happened.
TEST_F(SlotSend, ARefusedLoadIsNeverStored) {
    ConnectLink();
    Refused = {"<PreL04-"}; // the fourth of preset 1's ten lines
    const TClickSend preset = Click(TElementKind::Preset, 0, true);
    // The load stops at the refused fourth line: the fifth is never written, and no store follows.
    EXPECT_EQ(preset.Loaded, TSendResult::GaveUp);
    EXPECT_FALSE(preset.StoreSent);
    EXPECT_TRUE(Written().filter(QStringLiteral("<STR")).isEmpty());
    EXPECT_EQ(Written().filter(QStringLiteral("<PreL05-")).size(), 0) << "the rest is not sent";
    EXPECT_EQ(Workspace.Info(), "Not taken by the ZYRN, so not stored: Preset 1...");

    Refused = {"<Rhym"};
    Port->Written.clear();
    const TClickSend rhythm = Click(TElementKind::Rhythm, 3, true);
    EXPECT_EQ(rhythm.Loaded, TSendResult::GaveUp);
    // Every rhythm line is refused, and the writes stop after MAXSENDERR of them, none being a
    // store command.
    EXPECT_EQ(Port->Written.size(), MAXSENDERR);
    EXPECT_TRUE(Written().filter(QStringLiteral("<STR")).isEmpty());
    EXPECT_TRUE(Workspace.Info().startsWith("Not taken by the ZYRN, so not stored: <Rhym24-"));

    // Now only the store command is refused: the load is taken, but Stored reports that the device
    // gave up on the store.
    Refused = {"<STRRhym"};
    Port->Written.clear();
    const TClickSend store = Click(TElementKind::Rhythm, 3, true);
    EXPECT_EQ(store.Loaded, TSendResult::Accepted);
    EXPECT_EQ(store.Stored, TSendResult::GaveUp);
    EXPECT_EQ(Workspace.Info(), "Not saved to flash: the ZYRN did not take <STRRhym24>");
}

TEST_F(SlotSend, NothingIsWrittenWhileNotConnected) {
    // The marker is set before the clicks, so the last check shows that an unconnected send leaves
    // it in place.
    Workspace.SetSendPending(TElementKind::Pattern, true);
    for (TElementKind kind :
         {TElementKind::Preset, TElementKind::Pattern, TElementKind::ChordSeq}) {
        const TClickSend sent = Click(kind, 0, true);
        EXPECT_EQ(sent.Loaded, TSendResult::NotConnected);
        EXPECT_EQ(Workspace.Info(), "Not sent: the serial port is not connected.");
    }
    EXPECT_TRUE(Port->Written.isEmpty());
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Pattern));
}

// Sending the slot under edit puts its edit into the buffer: the "SEND" marker goes, but only
// for that slot and only when the device took it.
TEST_F(SlotSend, TheSendMarkerGoesOnlyWhenTheSlotUnderEditWasTaken) {
    ConnectLink();
    // Slot 5 is under edit. The clicks below send another slot, then slot 5 refused, then slot 5
    // taken, and only the last clears the marker.
    Workspace.SetCur(TElementKind::Pattern, 5);
    Workspace.SetSendPending(TElementKind::Pattern, true);
    Click(TElementKind::Pattern, 4, false);
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Pattern));
    Refused = {"<Patt"};
    Click(TElementKind::Pattern, 5, false);
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Pattern));
    Refused.clear();
    Click(TElementKind::Pattern, 5, false);
    EXPECT_FALSE(Workspace.SendPending(TElementKind::Pattern));
}

} // namespace
