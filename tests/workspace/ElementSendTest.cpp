/*
 * Tests how the workspace turns edited elements into device lines and sends them over a fake
 * serial link. The first test checks the header rewrite on its own. The fixture connects a link to
 * a fake transport that records each write and plays back queued replies. Edits go through the
 * workspace, sends through UpdateElement or SendCurrentElement, and WaitUntil polls until the link
 * is idle before any result is checked.
 */
#include "ElementSend.h"
#include "FakeTransport.h"
#include "LinkWait.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "Workspace.h"
#include "ZyrnLink.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Out replaces the number after the kind tag: "<Patt21-20,1,2>" with Out 33 becomes
// "<Patt33-20,1,2>". Out 0 leaves the header alone, and a Preset line keeps its own header
// whatever Out is.
TEST(LineForOut, PutsTheOutNumberIntoTheHeader) {
    struct TCase {
        TElementKind Kind;
        const char *Text;
        int Out;
        const char *Expected;
    };
    const TCase cases[] = {
        {TElementKind::Pattern, "<Patt21-20,1,2>", 33, "<Patt33-20,1,2>"},
        {TElementKind::Pattern, "<Patt21-20,1,2>", 0, "<Patt21-20,1,2>"},
        {TElementKind::Rhythm, "<Rhym40-0,128>", 25, "<Rhym25-0,128>"},
        {TElementKind::ChordSeq, "<CSeq1-24,2>", 4, "<CSeq4-24,2>"},
        {TElementKind::Preset, "<PreL01-50>", 3, "<PreL01-50>"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(LineForOut(c.Kind, QString::fromLatin1(c.Text), c.Out),
                  QString::fromLatin1(c.Expected))
            << c.Text << " out " << c.Out;
}

class ElementSendTest : public testing::Test {
protected:
    void SetUp() override {
        auto transport = std::make_unique<TFakeTransport>();
        // Keeps a raw pointer before the transport is moved into the link, which owns it from then
        // on. Port stays valid as long as Link lives.
        Port = transport.get();
        Link = std::make_unique<TZyrnLink>(std::move(transport));
        Link->Settings().ComPort = QStringLiteral("/dev/ttyFAKE0");
        // The lister offers only the port named in the settings, so Connect can find and open it.
        Link->SetPortLister([] { return QStringList{QStringLiteral("/dev/ttyFAKE0")}; });
    }
    void ConnectLink() {
        Link->Connect(MAKE_ZYRN);
        ASSERT_TRUE(Link->Connected());
    }
    TEditorContext Context() { return {Workspace, Settings, *Link, Dialogs}; }

    TSettings Settings;
    TScriptedDialogs Dialogs;
    // Declared after Settings and Dialogs because members are built in declaration order and the
    // workspace takes both.
    TWorkspace Workspace{Settings, MessageBoxes(Dialogs)};
    TFakeTransport *Port = nullptr;
    std::unique_ptr<TZyrnLink> Link;
};

TEST_F(ElementSendTest, EditRebuildsTheLineAndTellsObservers) {
    Workspace.SetCur(TElementKind::Pattern, 4);
    QSignalSpy changed(&Workspace, &TWorkspace::ElementChanged);
    TPattern &p = Workspace.DeviceSession().Patterns[4];
    p.Steps[0] = 7;
    Workspace.ElementEdited(TElementKind::Pattern);
    // Slot 4 of the patterns gets header number 25, and the edited step 0 shows up as the first
    // value after the 20.
    EXPECT_TRUE(p.Line.Text.startsWith(QStringLiteral("<Patt25-20,7,"))) << qPrintable(p.Line.Text);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][1].toInt(), 4);
}

// A tool sends under the Out number and clears the marker only when the device took the line.
TEST_F(ElementSendTest, ToolSendsUnderTheOutNumberAndMarksWhatTheDeviceDidNotTake) {
    ConnectLink();
    Workspace.SetCur(TElementKind::Pattern, 2);
    Workspace.SetOutNumber(TElementKind::Pattern, 25);
    Workspace.SetSendPending(TElementKind::Pattern, true);
    Port->QueueReply(QByteArray("SUCCESS\r\n"));
    // The reply is queued before the send, so the fake answers the written line at once.
    UpdateElement(Context(), TElementKind::Pattern, SEND_IT);
    ASSERT_TRUE(WaitUntil([this] { return !Link->Busy(); }));
    ASSERT_FALSE(Port->Written.isEmpty());
    // The line goes out as 25 while slot 2's own line keeps 23.
    EXPECT_TRUE(Port->Written.last().startsWith("<Patt25-")) << Port->Written.last().constData();
    EXPECT_TRUE(
        Workspace.DeviceSession().Patterns[2].Line.Text.startsWith(QStringLiteral("<Patt23-")))
        << "the session keeps its own header";
    EXPECT_FALSE(Workspace.SendPending(TElementKind::Pattern));

    for (int i = 0; i < MAXSENDERR; ++i)
        Port->QueueReply(QByteArray("ERR\r\n"));
    UpdateElement(Context(), TElementKind::Pattern, SEND_IT);
    ASSERT_TRUE(WaitUntil([this] { return !Link->Busy(); }));
    // Each error reply brings another write, so the line goes out 1 + MAXSENDERR times in all, and
    // then the marker is set again.
    EXPECT_EQ(Port->Written.size(), 1 + MAXSENDERR);
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Pattern));
}

// Edits that come faster than the device answers: each send waits for the one before and sends
// the element as it was when it was asked for.
TEST_F(ElementSendTest, SendsAskedForWhileTheLinkIsBusyWaitTheirTurn) {
    ConnectLink();
    Workspace.SetCur(TElementKind::Pattern, 0);
    // Every line gets its answer only after a delay, so the link is still busy when the next two
    // sends are asked for.
    Port->Responder = [](const QByteArray &) {
        return TFakeTransport::TReply{{50, "SUCCESS\r\n"}};
    };
    TPattern &p = Workspace.DeviceSession().Patterns[0];
    for (const int step : {3, 4, 5}) {
        p.Steps[0] = step;
        UpdateElement(Context(), TElementKind::Pattern, SEND_IT);
    }
    EXPECT_EQ(Port->Written.size(), 1) << "the first goes out at once";
    ASSERT_TRUE(WaitUntil([this] { return !Link->Busy() && Port->Written.size() == 3; }));
    // Each queued send carries the step value from the moment it was asked for, not the last
    // value.
    EXPECT_TRUE(Port->Written[0].startsWith("<Patt21-20,3,"));
    EXPECT_TRUE(Port->Written[1].startsWith("<Patt21-20,4,"));
    EXPECT_TRUE(Port->Written[2].startsWith("<Patt21-20,5,"));
    EXPECT_FALSE(Workspace.SendPending(TElementKind::Pattern));
}

TEST_F(ElementSendTest, NothingIsWrittenWhileNotConnected) {
    Workspace.SetSendPending(TElementKind::Rhythm, true);
    for (const TElementKind kind : {TElementKind::Rhythm, TElementKind::Preset}) {
        TSendResult result = TSendResult::Accepted;
        // The callback runs before SendCurrentElement returns, so result already holds the answer
        // on the next line.
        SendCurrentElement(Context(), kind, [&result](TSendResult r) { result = r; });
        EXPECT_EQ(result, TSendResult::NotConnected) << "told at once";
    }
    EXPECT_TRUE(Port->Written.isEmpty());
    // A refused send leaves an earlier pending marker as it was.
    EXPECT_TRUE(Workspace.SendPending(TElementKind::Rhythm));
}

} // namespace
