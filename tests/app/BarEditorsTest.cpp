// The pattern and rhythm editors inside the window: with the session files and against the
// simulator through the real serial port.

#include "AtomicWrite.h"
#include "RhythmOps.h"
#include "SessionFile.h"
#include "SimWindowFixture.h"
#include "ValueBar.h"
#include "ZyrnLink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSlider>

namespace {

class BarEditors : public SimWindowFixture {
protected:
    QString FlashFile() const { return Documents.path() + "/flash.ses"; }

    // Start-up from the factory session with the extra editing controls on and port (null:
    // none chosen).
    TfMain &StartEditing(const QString &port = QString()) {
        WriteFileAtomically(DataFolder() + "Sessions/Default.ses",
                            SessionDocument(TSession(), {}, {}, QDateTime::currentDateTime()));
        return StartWith(port, "  <Extras>Yes</Extras>\n");
    }

    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods) {
        QKeyEvent e(type, key, mods);
        QApplication::sendEvent(Window.get(), &e);
    }

    TSession &Device() { return Window->Workspace().DeviceSession(); }
};

} // namespace

// The edit copies follow the working session whenever its content is replaced: expanding after
// opening another file works from the new steps, never from those of the file before.
TEST_F(BarEditors, OpeningAnotherFileThenShiftExpandNeverBringsBackTheOldSteps) {
    StartEditing();
    ASSERT_EQ(Device().Patterns[0].Steps[0], 1) << "the factory pattern is shown";
    TSession other;
    other.Patterns[0].Line.Text = "<Patt21-40,30,31,32,33,34,35,36,37,38,39,40,0,1,2,3,4>";
    other.Rhythms[0].Line.Text =
        "<Rhym21-100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,100,20,20,20,20,20,"
        "20,20,20,20,20,20,20,20,20,20,20>";
    const QString file = DataFolder() + "Sessions/Other.ses";
    WriteFileAtomically(file, SessionDocument(other, {}, {}, QDateTime::currentDateTime()));
    Dialogs.AnswerText(file);
    Button("bEditOpenZYRNFile")->click();
    ASSERT_EQ(Window->Workspace().SessionFileName(), file);
    ASSERT_EQ(Device().Patterns[0].PatType, 2);

    Key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    Button("bPatInc")->click();
    Button("bRhyInc")->click();
    Key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    // Mid of the new steps is 20: above it one up, the others one down (clamped at 0).
    const int steps[NUM_OF_STEPS] = {31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 40, 0, 0, 1, 2, 3};
    for (int i = 0; i < NUM_OF_STEPS; ++i)
        EXPECT_EQ(Device().Patterns[0].Steps[i], steps[i]) << i;
    for (int i = 0; i < NUM_OF_BEATS; ++i)
        EXPECT_EQ(Device().Rhythms[0].Beats[i], i < 16 ? 101 : 19) << i;
}

// From the window against the simulator: the gate sends the rhythm to the buffer, and storing
// the rhythms puts it into the device's flash.
TEST_F(BarEditors, ARhythmEditedWithTheGateAndStoredEndsUpInTheFlash) {
    StartSim({"--save", FlashFile()});
    TfMain &w = StartEditing(SimPort());
    ASSERT_TRUE(w.Link().Connected());
    QSlider *gate = Control<QSlider>("sbRhyGate");
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(Device().Rhythms[0].Beats[12], TIE);
    gate->setSliderPosition(1); // as a drag to the left end
    Settle();
    ASSERT_EQ(gate->value(), 1);
    // Beat 13 was a tie after the note on 12: gate 1 of 1 beat rounds to no tie.
    EXPECT_EQ(Device().Rhythms[0].Beats[12], REST);
    const QStringList sent = w.Link().TrafficLog().Lines().filter(QRegularExpression("^<Rhym21-"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith("<Rhym21-10,20,30,40,50,60,70,80,90,100,110,120,0,40,"))
        << sent[0].toStdString();
    EXPECT_FALSE(w.Workspace().SendPending(TElementKind::Rhythm));
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();

    Button("bStoreRhythms")->click();
    Settle();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    ASSERT_TRUE(Sim->SaveFlash());
    TSession flash;
    ASSERT_TRUE(ReadXMLToMemo(FlashFile(), flash).Ok());
    EXPECT_EQ(flash.Rhythms[0].Beats, Device().Rhythms[0].Beats);
    EXPECT_EQ(flash.Rhythms[0].Beats[12], REST);
}

// From the window against the simulator: a gate move that leaves every beat of the rhythm shown
// as it was writes nothing to the port, also as the first move; one that changes a beat sends
// the rhythm once.
TEST_F(BarEditors, AGateMoveThatChangesNoBeatWritesNothing) {
    StartSim();
    // Rhythm 21 as a gate of about half the bar left it: four notes, four ties and three rests
    // after each.
    TSession session;
    TBeats &shaped = session.Rhythms[0].Beats;
    for (int i = 0; i < NUM_OF_BEATS; ++i)
        shaped[std::size_t(i)] = i % 8 == 0 ? 90 - i : (i % 8 <= 4 ? TIE : REST);
    session.Rhythms[0].BuildValString();
    WriteFileAtomically(DataFolder() + "Sessions/Default.ses",
                        SessionDocument(session, {}, {}, QDateTime::currentDateTime()));
    TfMain &w = StartWith(SimPort(), "  <Extras>Yes</Extras>\n");
    ASSERT_TRUE(w.Link().Connected());
    QSlider *gate = Control<QSlider>("sbRhyGate");
    ASSERT_NE(gate, nullptr);
    const TBeats shown = Device().Rhythms[0].Beats;
    ASSERT_EQ(shown, shaped);
    auto gated = [&](int g) {
        TBeats beats = shown;
        GateBeats(beats, g);
        return beats;
    };
    int same = 0;
    int changing = 0;
    for (int g = 1; g <= NUM_OF_BEATS; ++g) {
        if (g == gate->value())
            continue;
        if (gated(g) == shown && !same)
            same = g;
        else if (gated(g) != shown && !changing)
            changing = g;
    }
    ASSERT_NE(same, 0) << "a gate keeps the rhythm";
    ASSERT_NE(changing, 0);
    const auto rhythmLines = [&] {
        return w.Link().TrafficLog().Lines().filter(QRegularExpression("^<Rhym"));
    };
    const QStringList before = rhythmLines();

    gate->setValue(same);
    EXPECT_EQ(Device().Rhythms[0].Beats, shown);
    EXPECT_EQ(rhythmLines(), before) << "nothing written";
    EXPECT_FALSE(w.Workspace().SendPending(TElementKind::Rhythm));

    gate->setValue(changing);
    EXPECT_EQ(Device().Rhythms[0].Beats, gated(changing));
    EXPECT_EQ(rhythmLines().size(), before.size() + 1);
}

// From the window against the simulator: "Randomise" on a pattern with an Out number sends one
// line under that number, holding the steps the editor now shows.
TEST_F(BarEditors, RandomiseOnAPatternWithAnOutNumberSendsOneLineWithThatNumber) {
    StartSim();
    WriteFileAtomically(DataFolder() + "Sessions/Default.ses",
                        SessionDocument(TSession(), {}, {}, QDateTime::currentDateTime()));
    TfMain &w = StartWith(SimPort(), "  <Randomise>Yes</Randomise>\n");
    ASSERT_TRUE(w.Link().Connected());
    QLabel *randomise = Control<QLabel>("stRandomiseP");
    ASSERT_NE(randomise, nullptr);
    EXPECT_FALSE(randomise->isHidden());
    w.Workspace().SetOutNumber(TElementKind::Pattern, 33);
    ASSERT_EQ(Control<QLabel>("lPatOutNum")->text(), "33");

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4),
                      randomise->mapToGlobal(QPointF(4, 4)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(randomise, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4),
                        randomise->mapToGlobal(QPointF(4, 4)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(randomise, &release);
    Settle();

    const QStringList sent = w.Link().TrafficLog().Lines().filter(QRegularExpression("^<Patt"));
    ASSERT_EQ(sent.size(), 1) << sent.join("|").toStdString();
    EXPECT_TRUE(sent[0].startsWith("<Patt33-")) << sent[0].toStdString();
    const TPattern &p = Device().Patterns[0];
    EXPECT_TRUE(sent[0].startsWith(p.Line.Text.left(5) + "33" + p.Line.Text.mid(7)))
        << sent[0].toStdString() << " / " << p.Line.Text.toStdString();
    for (int i = 0; i < NUM_OF_STEPS; ++i) {
        EXPECT_GE(p.Steps[i], 0);
        EXPECT_LE(p.Steps[i], 20);
        // The editor shows the new steps.
        const QByteArray name = "pbStep" + QByteArray::number(i + 1).rightJustified(2, '0');
        const TValueBar *bar = Control<TValueBar>(name.constData());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->Value(), p.Steps[i]) << i;
    }
    EXPECT_FALSE(w.Workspace().SendPending(TElementKind::Pattern));
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
}
