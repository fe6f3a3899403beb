// The randomiser's controls over a workspace and a link to a scripted serial port: what the
// labels show, what clicks, wheel turns and hovering do, and what "Randomise" writes and sends.

#include "RandomiserControls.h"
#include "FakeTransport.h"
#include "LinkWait.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "ScriptedRandom.h"
#include "Settings.h"
#include "UserInput.h"
#include "Workspace.h"
#include "ZyrnLink.h"

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One pattern and one rhythm randomiser over the same workspace, settings, link and scripted
// random source. Members are built in declaration order, so Settings and Dialogs exist before
// Workspace takes them.
class RandomiserControls : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder lies in the temporary directory, which goes away with the fixture.
        Settings.SetDataFolder(Folder.path() + QLatin1Char('/'));
        // With the Randomise box off, the controls start hidden.
        Settings.SetBox(TSetting::Randomise, true);
        auto transport = std::make_unique<TFakeTransport>();
        // Port points into the transport that Link owns, so it is valid only while Link lives.
        Port = transport.get();
        Link = std::make_unique<TZyrnLink>(std::move(transport));
        Link->Settings().ComPort = QStringLiteral("/dev/ttyFAKE0");
        Link->Settings().SleepTimeSend = 0;
        // The lister offers only the configured port.
        Link->SetPortLister([] { return QStringList{QStringLiteral("/dev/ttyFAKE0")}; });
        Context =
            std::make_unique<TEditorContext>(TEditorContext{Workspace, Settings, *Link, Dialogs});
        // Both controls draw from the one Random, so the scripted answers go to whichever control
        // randomises next.
        Pattern =
            std::make_unique<TRandomiserControls>(TRandTarget::Pattern, *Context, Random, nullptr);
        Rhythm =
            std::make_unique<TRandomiserControls>(TRandTarget::Rhythm, *Context, Random, nullptr);
    }

    void ConnectTakingEverything() {
        // Every write gets an immediate SUCCESS reply, so the connect and every later send
        // succeed.
        Port->Responder = [](const QByteArray &) {
            return TFakeTransport::Now(QByteArray("SUCCESS\r\n"));
        };
        Link->Connect(MAKE_ZYRN);
        ASSERT_TRUE(Link->Connected());
        // Connect's own writes are cleared, so Sent sees only what the test causes.
        Port->Written.clear();
    }

    QLabel *Label(const TRandomiserControls &w, const char *name) {
        auto *l = w.findChild<QLabel *>(QLatin1String(name));
        EXPECT_NE(l, nullptr) << name;
        return l;
    }
    static void Press(QWidget *w, Qt::MouseButton b, Qt::KeyboardModifiers mods = {}) {
        // Clicks land at (4, 4), inside every label.
        MouseClick(w, b, mods, {4, 4});
    }
    static void Wheel(QWidget *w, int delta) { ::Wheel(w, delta, {4, 4}); }
    // What was written once the sends asked for are over.
    QList<QByteArray> Sent(const char *prefix) const {
        // Written is read only after the link's queued sends are done; only lines that start with
        // prefix are kept.
        WaitUntil([this] { return !Link->Busy(); });
        QList<QByteArray> lines;
        for (const QByteArray &w : Port->Written)
            if (w.startsWith(prefix))
                lines << w;
        return lines;
    }
    // The randomisers change the device session's patterns, so this is the slot they write.
    TPattern &Pat(int slot) { return Workspace.DeviceSession().Patterns[slot]; }

    QTemporaryDir Folder;
    TSettings Settings;
    TScriptedDialogs Dialogs;
    TWorkspace Workspace{Settings, MessageBoxes(Dialogs)};
    TFakeTransport *Port = nullptr;
    std::unique_ptr<TZyrnLink> Link;
    std::unique_ptr<TEditorContext> Context;
    std::shared_ptr<TScriptedRandom> Random = std::make_shared<TScriptedRandom>();
    std::unique_ptr<TRandomiserControls> Pattern;
    std::unique_ptr<TRandomiserControls> Rhythm;
};

} // namespace

TEST_F(RandomiserControls, DesignedTextsNamesAndHints) {
    EXPECT_EQ(Label(*Pattern, "stRandomiseP")->text(), "Randomise");
    EXPECT_EQ(Label(*Pattern, "stRandMinP")->text(), "0");
    // A pattern's limits start at 0 and 20.
    EXPECT_EQ(Label(*Pattern, "stRandMaxP")->text(), "20");
    EXPECT_EQ(Label(*Pattern, "stMinP")->text(), "Min");
    EXPECT_EQ(Label(*Pattern, "stMaxP")->text(), "Max");
    EXPECT_EQ(Label(*Rhythm, "stRandomiseR")->text(), "Randomise");
    EXPECT_EQ(Label(*Rhythm, "stRandMaxR")->text(), "127");
    // The two tooltips differ: the pattern max label's text starts with a space.
    EXPECT_EQ(Label(*Rhythm, "stRandMinR")->toolTip(),
              "Mousewheel or Left and Right buttons\r\nWith CTRL to jump values\r\nSHIFT + left "
              "click to reset to default");
    EXPECT_EQ(Label(*Pattern, "stRandMaxP")->toolTip(),
              " Mousewheel or Left and Right buttons\r\nWith CTRL to jump values\r\nSHIFT + left "
              "click to reset to default");
    const QLabel *l = Label(*Pattern, "stRandMinP");
    // The limit labels are dark red at 15 pixels.
    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(l->font().pixelSize(), 15);
}

TEST_F(RandomiserControls, ShownOnlyWhileEditingIsAllowedAndTheSettingIsOn) {
    EXPECT_FALSE(Pattern->isHidden());
    // Locking editing hides both controls.
    Workspace.AllowEditing(false);
    EXPECT_TRUE(Pattern->isHidden());
    EXPECT_TRUE(Rhythm->isHidden());
    Workspace.AllowEditing(true);
    EXPECT_FALSE(Rhythm->isHidden());
    Settings.SetBox(TSetting::Randomise, false);
    EXPECT_TRUE(Pattern->isHidden());
}

TEST_F(RandomiserControls, HoverEnlargesInBlackAndLeavingRestoresDarkRed) {
    QLabel *l = Label(*Rhythm, "stRandomiseR");
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(l, &enter);
    // Hovering raises the size from 11 to 12 points and turns the text black.
    EXPECT_EQ(l->font().pointSize(), 12);
    EXPECT_FALSE(l->font().bold());
    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::black));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(l, &leave);
    EXPECT_EQ(l->font().pointSize(), 11);
    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(128, 0, 0));
}

TEST_F(RandomiserControls, ClicksWheelAndShiftOnTheLimitLabels) {
    QLabel *min = Label(*Pattern, "stRandMinP");
    QLabel *max = Label(*Pattern, "stRandMaxP");
    // Two left clicks take min from 0 to 2. A changed value shows padded with spaces; the default
    // shows without.
    Press(min, Qt::LeftButton);
    Press(min, Qt::LeftButton);
    EXPECT_EQ(min->text(), " 2 ");
    Press(min, Qt::RightButton);
    EXPECT_EQ(min->text(), " 1 ");
    // Shift with a left click resets to the default, shown unpadded.
    Press(min, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(min->text(), "0");
    // With pattern 0 chromatic (type 3), max's default becomes 60.
    Pat(0).PatType = 3;
    Press(max, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(max->text(), "60");
    // Control: a chromatic pattern's limits jump by 9.
    Workspace.KeyDown(Qt::ControlModifier);
    // With Control held, one notch up adds 9: 0 becomes 9.
    Wheel(min, 120);
    EXPECT_EQ(min->text(), " 9 ");
    Workspace.ClearKeys();
    // Without Control, two notches down take 9 to 7.
    Wheel(min, -240);
    EXPECT_EQ(min->text(), " 7 ");

    // A divisor of 0 turns the wheel off instead of dividing by it.
    ASSERT_TRUE(Settings.SetMouseWheelText(QStringLiteral("0")));
    // While the divisor is 0, neither label changes under the wheel.
    ASSERT_EQ(Settings.MouseWheelDivisor(), 0);
    Wheel(min, 120);
    Wheel(max, -120);
    EXPECT_EQ(min->text(), " 7 ");
    EXPECT_EQ(max->text(), "60");

    // "Min" and "Max".
    Press(Label(*Pattern, "stMaxP"), Qt::LeftButton);
    // Max sets the top of the range, 60 for a chromatic pattern, shown padded.
    EXPECT_EQ(max->text(), " 60 ");
    Press(Label(*Pattern, "stMinP"), Qt::LeftButton);
    EXPECT_EQ(min->text(), " 0 ");
    Press(Label(*Rhythm, "stMaxR"), Qt::LeftButton);
    EXPECT_EQ(Label(*Rhythm, "stRandMaxR")->text(), " 127 ");
    // The rhythm max's default is 128, one above the 127 that Max gives.
    Press(Label(*Rhythm, "stRandMaxR"), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Label(*Rhythm, "stRandMaxR")->text(), "128");

    // Locked: clicks and wheel turns change nothing.
    ASSERT_TRUE(Settings.SetMouseWheelText(QStringLiteral("120")));
    Workspace.AllowEditing(false);
    Press(min, Qt::LeftButton);
    Wheel(min, 120);
    // Min keeps 0 despite the click and the notch.
    EXPECT_EQ(min->text(), " 0 ");
}

TEST_F(RandomiserControls, PatternTypeChangeRescalesTheShownLimits) {
    // Min goes to 1. After PatternTypeEdited(1, 3), both limits are tripled: 1 becomes 3 and 20
    // becomes 60, while the rhythm's 127 stays.
    Press(Label(*Pattern, "stRandMinP"), Qt::LeftButton);
    Workspace.PatternTypeEdited(1, 3);
    EXPECT_EQ(Label(*Pattern, "stRandMinP")->text(), " 3 ");
    EXPECT_EQ(Label(*Pattern, "stRandMaxP")->text(), " 60 ");
    EXPECT_EQ(Label(*Rhythm, "stRandMaxR")->text(), "127");
}

// "Randomise" changes the selected pattern of the working session through the editors' path:
// the element is rebuilt and announced (ElementChanged), sent once under the Out number, and
// becomes the new edit copy.
TEST_F(RandomiserControls, RandomisePatternWritesAnnouncesAndSendsOnce) {
    ConnectTakingEverything();
    // Slot 2 is shown as pattern 23 but sent as Out number 25.
    Workspace.SetCur(TElementKind::Pattern, 2);
    Workspace.SetOutNumber(TElementKind::Pattern, 25);
    Workspace.SetSendPending(TElementKind::Pattern, true);
    Pat(2).PatType = 2;
    // After this click the limits are 1 and 20.
    Press(Label(*Pattern, "stRandMinP"), Qt::LeftButton); // limits 1..20
    for (int i = 0; i < NUM_OF_STEPS; ++i)
        Random->Answers.push_back(i);
    QSignalSpy changed(&Workspace, &TWorkspace::ElementChanged);
    Press(Label(*Pattern, "stRandomiseP"), Qt::LeftButton);

    for (int i = 0; i < NUM_OF_STEPS; ++i)
        EXPECT_EQ(Pat(2).Steps[i], 1 + i) << i;
    // Every draw is Uniform(19) for limits 1 to 20, and a step is min plus the answer: answer 3
    // gives 4.
    EXPECT_EQ(Random->Ranges, std::vector<int>(NUM_OF_STEPS, 19));
    ASSERT_EQ(changed.size(), 1);
    // The second argument of the signal is the slot, 2.
    EXPECT_EQ(changed[0][1].toInt(), 2);
    // The stored line keeps the slot's own number, 23, while the send below uses 25.
    EXPECT_EQ(Pat(2).Line.Text, "<Patt23-40,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16>");
    const QList<QByteArray> sent = Sent("<Patt");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith("<Patt25-40,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16>"))
        << sent[0].toStdString();
    EXPECT_FALSE(Workspace.SendPending(TElementKind::Pattern));
    // The randomised pattern is now the edit copy, so there is nothing left to send.
    EXPECT_EQ(Workspace.DeviceSession().OrigPattern.Steps, Pat(2).Steps);

    // One undoable step, named; undoing it restores the steps and sends nothing.
    ASSERT_EQ(Workspace.History().count(), 1);
    EXPECT_EQ(Workspace.History().undoText(), "Randomise Pattern 23");
    // The writes so far are counted so that any sent by the undo would show.
    const qsizetype sentBefore = Sent("<").size();
    Workspace.Undo();
    EXPECT_NE(Pat(2).Line.Text, "<Patt23-40,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16>");
    EXPECT_EQ(Sent("<").size(), sentBefore);
}

// Limits set on a chromatic pattern are brought under a chords pattern's ceiling when it is
// randomised, and the clamped limits are shown.
TEST_F(RandomiserControls, StaleLimitsAreClampedAndShownAtRandomiseTime) {
    ConnectTakingEverything();
    Pat(0).PatType = 3;
    // On the chromatic pattern Max gives 60, and 45 clicks then take min to 45.
    Press(Label(*Pattern, "stMaxP"), Qt::LeftButton);
    for (int i = 0; i < 45; ++i)
        Press(Label(*Pattern, "stRandMinP"), Qt::LeftButton);
    ASSERT_EQ(Label(*Pattern, "stRandMinP")->text(), " 45 ");
    Workspace.SetCur(TElementKind::Pattern, 1);
    // Slot 1, pattern 22, becomes a chords pattern, whose ceiling is 20.
    Pat(1).PatType = 1;
    Random->Answers.assign(NUM_OF_STEPS, 0);
    Press(Label(*Pattern, "stRandomiseP"), Qt::LeftButton);
    // Both limits are clamped to 20, so every answer of 0 gives a step of 20.
    EXPECT_EQ(Label(*Pattern, "stRandMinP")->text(), " 20 ");
    EXPECT_EQ(Label(*Pattern, "stRandMaxP")->text(), " 20 ");
    for (int s : Pat(1).Steps)
        EXPECT_EQ(s, 20);
    ASSERT_EQ(Sent("<Patt22-").size(), 1);
}

TEST_F(RandomiserControls, APatternOfUnknownTypeIsNotRandomised) {
    ConnectTakingEverything();
    // Type 7 is none of the known pattern types.
    Pat(0).PatType = 7;
    const auto before = Pat(0).Steps;
    Press(Label(*Pattern, "stRandomiseP"), Qt::LeftButton);
    EXPECT_EQ(Pat(0).Steps, before);
    EXPECT_TRUE(Sent("<Patt").isEmpty());
    // Instead of a change, an info message is left.
    EXPECT_FALSE(Workspace.Info().isEmpty());
}

TEST_F(RandomiserControls, RandomiseRhythmMapsTheDrawsAndSends) {
    ConnectTakingEverything();
    Workspace.SetCur(TElementKind::Rhythm, 4);
    // Limits 0..127: 127 a tie, 0 a rest, 50 then 60 a note of 60; the rest rests.
    Random->Answers = {127, 0, 50, 60};
    QSignalSpy changed(&Workspace, &TWorkspace::ElementChanged);
    Press(Label(*Rhythm, "stRandomiseR"), Qt::LeftButton);
    const TRhythm &r = Workspace.DeviceSession().Rhythms[4];
    // Only the first three beats are checked; with the answers used up, every later draw returns
    // 0.
    EXPECT_EQ(r.Beats[0], 128);
    EXPECT_EQ(r.Beats[1], 0);
    EXPECT_EQ(r.Beats[2], 60);
    ASSERT_EQ(changed.size(), 1);
    // Slot 4 is sent as rhythm 25.
    ASSERT_EQ(Sent("<Rhym25-").size(), 1);
    EXPECT_EQ(Workspace.History().undoText(), "Randomise Rhythm 25");
    EXPECT_EQ(Workspace.DeviceSession().OrigRhythm.Beats, r.Beats);
    // Locked: nothing happens.
    Workspace.AllowEditing(false);
    // Called directly, Randomise is still refused while editing is locked.
    Rhythm->Randomise();
    EXPECT_EQ(changed.size(), 1);
}
