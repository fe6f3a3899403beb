// The pattern and rhythm editors inside the window: with the session files and against the
// simulator through the real serial port.

#include "AppFixture.h"
#include "AtomicWrite.h"
#include "RhythmOps.h"
#include "SessionFile.h"
#include "SimProcess.h"
#include "ZyrnLink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSlider>

namespace {

class BarEditors : public AppFixture {
protected:
    QString PortDir() const { return Documents.path() + "/ports"; }
    QString SimPort() const { return PortDir() + "/ZYRN-sim"; }
    QString FlashFile() const { return Documents.path() + "/flash.ses"; }

    void SetUp() override {
        QDir().mkpath(PortDir());
        qputenv("ZYRN_PORT_DIRS", PortDir().toLocal8Bit());
        MakeDataFolder();
    }
    void TearDown() override {
        Window.reset();
        Sim.reset();
        qunsetenv("ZYRN_PORT_DIRS");
    }

    void StartSim() {
        Sim =
            std::make_unique<TSimProcess>(QStringList{"--link", SimPort(), "--save", FlashFile()});
        ASSERT_TRUE(Sim->Started()) << Sim->Error().toStdString();
    }

    // Start-up with the extra editing controls on, the warning hidden and port (if any).
    TfMain &StartWith(const QString &port = QString()) {
        TSession s;
        WriteFileAtomically(DataFolder() + "Sessions/Default.ses",
                            SessionDocument(s, {}, {}, QDateTime::currentDateTime()));
        QByteArray config = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                            "  <HideWarning>Yes</HideWarning>\n  <Extras>Yes</Extras>\n"
                            "  <SleepTimeGet__20>5</SleepTimeGet__20>\n"
                            "  <SleepTimeGSend__40>5</SleepTimeGSend__40>\n";
        if (!port.isEmpty())
            config += "  <ComPort>" + port.toUtf8() + "</ComPort>\n";
        WriteFile(ConfigPath(), config + "</ZYRN_Config>\n");
        TfMain &w = StartWindow();
        Dialogs.Clear();
        return w;
    }

    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods) {
        QKeyEvent e(type, key, mods);
        QApplication::sendEvent(Window.get(), &e);
    }

    QAbstractButton *Button(const char *name) { return Control<QAbstractButton>(name); }
    TSession &Device() { return Window->Workspace().DeviceSession(); }

    std::unique_ptr<TSimProcess> Sim;
};

} // namespace

// The edit copies follow the working session whenever its content is replaced: expanding after
// opening another file works from the new steps, never from those of the file before.
TEST_F(BarEditors, OpeningAnotherFileThenShiftExpandNeverBringsBackTheOldSteps) {
    StartWith();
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
    StartSim();
    TfMain &w = StartWith(SimPort());
    ASSERT_TRUE(w.Link().Connected());
    QSlider *gate = Control<QSlider>("sbRhyGate");
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(Device().Rhythms[0].Beats[12], TIE);
    gate->setSliderPosition(1); // as a drag to the left end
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
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    ASSERT_TRUE(Sim->SaveFlash());
    TSession flash;
    TScriptedDialogs quiet;
    ASSERT_TRUE(LoadSessionFile(FlashFile(), flash, quiet));
    EXPECT_EQ(flash.Rhythms[0].Beats, Device().Rhythms[0].Beats);
    EXPECT_EQ(flash.Rhythms[0].Beats[12], REST);
}
