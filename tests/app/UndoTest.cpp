// Undo and redo in the window: every kind of edit of the working session is one step that undo
// and redo take back and bring again whole, without a byte to the device; the keys and the
// Edit page's buttons; closing with unsaved changes. The device is the simulator's protocol
// logic behind a scripted serial port.

#include "AppFixture.h"
#include "AtomicWrite.h"
#include "BarEditor.h"
#include "EditPage.h"
#include "FakeTransport.h"
#include "LinkWait.h"
#include "PresetGrids.h"
#include "SessionFile.h"
#include "SessionLines.h"
#include "SimDevice.h"
#include "SlotDrop.h"
#include "UserInput.h"
#include "ZyrnLink.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>

namespace {

class Undo : public AppFixture {
protected:
    // Closing the window in a test must not end the test program's event loops.
    void SetUp() override { QApplication::setQuitOnLastWindowClosed(false); }
    void TearDown() override {
        Window.reset();
        QApplication::setQuitOnLastWindowClosed(true);
    }

    // Start-up from the factory session with the extra controls and Shift-painting on, a
    // scripted port answered by the simulated device, on the Edit page.
    TfMain &Start(const QByteArray &more = {}) {
        MakeDataFolder();
        WriteFileAtomically(DataFolder() + "Sessions/Default.ses",
                            SessionDocument(TSession(), {}, {}, QDateTime::currentDateTime()));
        WriteFile(ConfigPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                                "  <HideWarning>Yes</HideWarning>\n"
                                "  <SleepTimeGet__20>5</SleepTimeGet__20>\n"
                                "  <SleepTimeGSend__40>5</SleepTimeGSend__40>\n"
                                "  <Extras>Yes</Extras>\n  <Randomise>Yes</Randomise>\n" +
                                    more + "</ZYRN_Config>\n");
        TAppEnvironment env;
        env.DocumentsFolder = DocsPath;
        env.QtSettingsFile = QtSettingsFile();
        env.MakeTransport = [this] {
            auto transport = std::make_unique<TFakeTransport>();
            Port = transport.get();
            Port->Responder = [this](const QByteArray &written) {
                QByteArray out;
                for (const TSimReply &reply : Sim.Feed(written))
                    for (const QString &line : reply.Lines)
                        out += line.toLatin1() + "\r\n";
                return TFakeTransport::Now(out);
            };
            return transport;
        };
        Window = std::make_unique<TfMain>(Dialogs, env);
        Window->FormActivate();
        Window->show();
        Control<QTabWidget>("pcMain")->setCurrentWidget(&Window->EditPage());
        Dialogs.Clear();
        return *Window;
    }
    void ConnectLink() {
        TZyrnLink &link = Window->Link();
        link.Settings().ComPort = QStringLiteral("/dev/ttyFAKE0");
        link.SetPortLister([] { return QStringList{QStringLiteral("/dev/ttyFAKE0")}; });
        link.Connect(MAKE_ZYRN);
        ASSERT_TRUE(link.Connected());
    }
    TWorkspace &Ws() { return Window->Workspace(); }
    TSession &Device() { return Ws().DeviceSession(); }
    QUndoStack &Steps() { return Ws().History(); }
    QAbstractButton *Button(const char *name) { return Control<QAbstractButton>(name); }
    QLineEdit *Slot(const char *name) { return Control<QLineEdit>(name); }
    TBarEditor &Bars(TElementKind kind) {
        return dynamic_cast<TBarEditor &>(Window->EditPage().Editor(kind));
    }
    void ShowTab(TElementKind kind) {
        Control<QTabWidget>("pcEdit")->setCurrentIndex(static_cast<int>(kind));
    }
    void Select(const char *slot) {
        QLineEdit *edit = Slot(slot);
        MousePress(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    }
    static void Press(QWidget *w, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
        MouseClick(w, button, mods, w->rect().center());
    }
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods) {
        QKeyEvent e(type, key, mods);
        QApplication::sendEvent(Window.get(), &e);
    }
    static bool Drop(QWidget *target, const QMimeData *data, Qt::KeyboardModifiers mods = {}) {
        const QPoint p = target->rect().center();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(p, actions, data, Qt::LeftButton, mods);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(p, actions, data, Qt::LeftButton, mods);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(p), actions, data, Qt::LeftButton, mods);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
    QString OtherFile() {
        TSession other;
        other.Patterns[0].Steps[0] = 40;
        other.Patterns[0].Name = QStringLiteral("Other pattern");
        other.Presets[0].Name = QStringLiteral("Other preset");
        other.BuildSessionStrings();
        return WriteSessionFile(other, "Other.ses");
    }
    void LoadResource() {
        TSession s;
        s.Rhythms[2].Beats[0] = 55;
        s.Rhythms[2].Name = QStringLiteral("Res rhy");
        s.BuildSessionStrings();
        Window->Files().SilentResourceLoad(WriteSessionFile(s, "Resource.ses"));
    }
    // " (Ctrl+Z)": the key of the window's action, as its buttons' tooltips show it.
    QString KeyHint(const char *action) {
        const auto *a = Window->findChild<QAction *>(QLatin1String(action));
        return " (" + a->shortcut().toString(QKeySequence::NativeText) + ")";
    }
    int WrittenCount() const { return Port ? int(Port->Written.size()) : 0; }

    TSimDevice Sim;
    TFakeTransport *Port = nullptr;
};

} // namespace

// The table of edit kinds: each is one step; undo gives back every text of the session as it
// was, redo every text as it became, and neither writes anything to the device.
TEST_F(Undo, EveryKindOfEditIsOneStepThatUndoAndRedoTakeBackWhole) {
    Start();
    ConnectLink();
    // The device holds something else than the working session, for the fetch.
    Sim.Flash().Rhythms[7].Beats[3] = 64;
    Sim.Flash().Rhythms[7].BuildValString();
    Sim.Flash().Presets[4].Pad.Strum = 3;
    Sim.Flash().Presets[4].BuildValString();
    LoadResource();
    const QString other = OtherFile();
    const QStringList start = AllTexts(Device());

    struct TCase {
        const char *What;
        std::function<void()> Edit;
        QString Step;
    };
    const TCase cases[] = {
        {"rename",
         [&] {
             ShowTab(TElementKind::Pattern);
             Select("lePat03");
             Slot("lePat03")->selectAll();
             QTest::keyClicks(Slot("lePat03"), "Bass line");
         },
         "Rename Pattern 23"},
        {"drop from the resource list",
         [&] {
             ShowTab(TElementKind::Rhythm);
             QListWidget *list = Control<QListWidget>("lbResRhythms");
             list->item(2)->setCheckState(Qt::Checked);
             const auto data = MakeDragData({TElementKind::Rhythm, true, -1});
             ASSERT_TRUE(Drop(Slot("leRhy05"), data.get()));
         },
         "Drop into Rhythm 25"},
        {"swap",
         [&] {
             const auto data = MakeDragData({TElementKind::Rhythm, false, 4});
             ASSERT_TRUE(Drop(Slot("leRhy01"), data.get()));
         },
         "Swap Rhythm 25 and Rhythm 21"},
        {"cell commit",
         [&] {
             ShowTab(TElementKind::Preset);
             Select("lePre02");
             const QStringList pick = PresetCellPick(Device().Presets[1], TPresetGrid::Pad, 1, 4);
             ASSERT_GT(pick.size(), 2);
             const QString text =
                 PresetCellText(Device().Presets[1], TPresetGrid::Pad, 1, 4) == pick[1] ? pick[2]
                                                                                        : pick[1];
             CommitPresetEdit(Ws(), TPresetGrid::Pad, 1, 4, text);
         },
         QString()},
        {"bar edit",
         [&] {
             ShowTab(TElementKind::Pattern);
             Select("lePat01");
             Bars(TElementKind::Pattern).pbMouseDown(3, Qt::LeftButton);
         },
         "Change bar 3 of Pattern 21"},
        {"tool", [&] { Button("bPatRollLeft")->click(); }, "Roll Pattern 21"},
        {"clear session",
         [&] {
             Dialogs.AnswerQuestion(true);
             Button("bEditClearZYRNSession")->click();
         },
         "Clear Session"},
        {"open",
         [&] {
             Dialogs.AnswerText(other);
             Button("bEditOpenZYRNFile")->click();
         },
         "Open Other.ses"},
        {"fetch",
         [&] {
             Window->Commands().bFetchSessionClick();
             Settle();
         },
         "Fetch session"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        const QStringList before = AllTexts(Device());
        const int count = Steps().count();
        c.Edit();
        Settle(); // a tool's send
        const QStringList after = AllTexts(Device());
        ASSERT_TRUE(after != before) << "the edit changed nothing";
        ASSERT_EQ(Steps().count(), count + 1);
        if (!c.Step.isEmpty()) {
            EXPECT_EQ(Steps().undoText(), c.Step);
        }
        EXPECT_FALSE(Steps().undoText().isEmpty());
        EXPECT_EQ(Button("bUndo")->toolTip(), "Undo " + Steps().undoText() + KeyHint("aUndo"));

        const int written = WrittenCount();
        Button("bUndo")->click();
        EXPECT_TRUE(AllTexts(Device()) == before) << "undo";
        EXPECT_EQ(Button("bRedo")->toolTip(), "Redo " + Steps().redoText() + KeyHint("aRedo"));
        Button("bRedo")->click();
        EXPECT_TRUE(AllTexts(Device()) == after) << "redo";
        EXPECT_EQ(WrittenCount(), written) << "undo and redo send nothing";
    }
    EXPECT_EQ(Device().Rhythms[7].Beats[3], 64) << "the fetched session is back";
    ASSERT_GT(WrittenCount(), 0) << "the tool and the fetch did talk to the device";

    // All the way back to the start-up and forth again, still without a byte to the device.
    const int written = WrittenCount();
    while (Steps().canUndo())
        Button("bUndo")->click();
    EXPECT_TRUE(AllTexts(Device()) == start);
    EXPECT_FALSE(Button("bUndo")->isEnabled());
    EXPECT_EQ(Button("bUndo")->toolTip(), "Nothing to undo" + KeyHint("aUndo"));
    while (Steps().canRedo())
        Button("bRedo")->click();
    EXPECT_EQ(Device().Rhythms[7].Beats[3], 64);
    EXPECT_EQ(WrittenCount(), written);
}

// After an undo the editor and the slots show the restored content, the restored slot is
// selected on its tab, and the "SEND" marker tells that the device's buffer differs.
TEST_F(Undo, UndoShowsTheRestoredElementAndMarksItUnsent) {
    Start();
    ConnectLink();
    ShowTab(TElementKind::Pattern);
    Select("lePat02");
    Button("bPatInvert")->click(); // a tool sends: the buffer holds the result
    Settle();
    ASSERT_FALSE(Control<QLabel>("lPatSend")->isVisibleTo(Window.get()));
    const QString inverted = Device().Patterns[1].Line.Text;
    Select("lePat05");
    Slot("lePat05")->selectAll();
    QTest::keyClicks(Slot("lePat05"), "Renamed");
    ShowTab(TElementKind::Rhythm);
    Select("leRhy01");

    const int written = WrittenCount();
    Button("bUndo")->click(); // the rename
    EXPECT_EQ(Slot("lePat05")->text(), TPattern(4).Name);
    EXPECT_EQ(Control<QTabWidget>("pcEdit")->currentIndex(), 1) << "the patterns' tab";
    EXPECT_EQ(Ws().CurPattern(), 4);
    Button("bUndo")->click(); // the inversion
    EXPECT_EQ(Ws().CurPattern(), 1);
    EXPECT_EQ(Device().Patterns[1].Line.Text, TPattern(1).Line.Text);
    EXPECT_EQ(Device().Patterns[1].Steps, TPattern(1).Steps);
    EXPECT_EQ(Device().OrigPattern.Steps, TPattern(1).Steps) << "the edit copy follows";
    EXPECT_TRUE(Control<QLabel>("lPatSend")->isVisibleTo(Window.get()));
    EXPECT_EQ(WrittenCount(), written);
    Button("bRedo")->click();
    EXPECT_EQ(Device().Patterns[1].Line.Text, inverted);
}

// A long name dropped into the slot the user is at shows its start, as does the long name an
// undo brings back; the edit keeps the whole name.
TEST_F(Undo, ADroppedLongNameShowsItsStartAlsoAfterUndo) {
    Start();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), 10000));
    const QString names[] = {QStringLiteral("Emu Rhythm 1 //seed 11 with a long description"),
                             QStringLiteral("Another rhythm with a name far too long to fit")};
    TSession resource;
    resource.Rhythms[0].Name = names[0];
    resource.Rhythms[1].Name = names[1];
    resource.BuildSessionStrings();
    Window->Files().SilentResourceLoad(WriteSessionFile(resource, "Long.ses"));
    ShowTab(TElementKind::Rhythm);
    QLineEdit *slot = Slot("leRhy05");
    for (const QString &name : names)
        ASSERT_LT(slot->width(), slot->fontMetrics().horizontalAdvance(name)) << "a long name";
    // Where the first character is drawn: at the left edge unless the text is scrolled.
    const auto startShown = [slot] {
        slot->grab(); // lays out the text as a paint does
        return slot->cursorPosition() == 0 &&
               slot->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 10;
    };
    const auto drop = [&](int row) {
        Select("leRhy05");
        slot->setFocus(Qt::MouseFocusReason);
        Control<QListWidget>("lbResRhythms")->item(row)->setCheckState(Qt::Checked);
        const auto data = MakeDragData({TElementKind::Rhythm, true, -1});
        ASSERT_TRUE(Drop(slot, data.get()));
    };

    drop(0);
    ASSERT_EQ(slot->text(), names[0]);
    ASSERT_TRUE(slot->hasFocus()) << "the slot the user is at";
    EXPECT_TRUE(startShown());
    drop(1);
    ASSERT_EQ(slot->text(), names[1]);
    EXPECT_TRUE(startShown());
    Button("bUndo")->click();
    EXPECT_EQ(slot->text(), names[0]);
    EXPECT_TRUE(startShown());
}

// Sending by a click leaves Undo and Redo as the history says, on the buttons, in their
// tooltips and on the keys: a Shift-click on a number label, a "SEND" click and a
// Shift-right-click that stores, each right after an edit.
TEST_F(Undo, UndoWorksRightAfterEverySendByClick) {
    Start("  <EditBoxSend>Yes</EditBoxSend>\n");
    ConnectLink();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), 10000));
    QAction *undoKey = Window->findChild<QAction *>("aUndo");
    QAction *redoKey = Window->findChild<QAction *>("aRedo");
    ASSERT_TRUE(undoKey && redoKey);

    struct TCase {
        const char *What;
        std::function<void()> Edit;
        std::function<void()> Send;
        QByteArray Sent; // how the last line written begins
    };
    const TCase cases[] = {
        {"Shift-click on a preset label",
         [&] {
             ShowTab(TElementKind::Preset);
             Select("lePre02");
             const QStringList pick = PresetCellPick(Device().Presets[1], TPresetGrid::Pad, 1, 4);
             CommitPresetEdit(Ws(), TPresetGrid::Pad, 1, 4, pick[2]);
         },
         [&] { Press(Control<QLabel>("lPre02"), Qt::LeftButton, Qt::ShiftModifier); }, "<PreL10"},
        {"SEND",
         [&] {
             ShowTab(TElementKind::Pattern);
             Select("lePat04");
             Bars(TElementKind::Pattern).pbMouseDown(3, Qt::LeftButton);
             ASSERT_TRUE(Control<QLabel>("lPatSend")->isVisibleTo(Window.get()));
         },
         [&] { Press(Control<QLabel>("lPatSend"), Qt::LeftButton, Qt::NoModifier); }, "<Patt24-"},
        {"Shift-right-click that stores",
         [&] {
             ShowTab(TElementKind::Rhythm);
             Select("leRhy02");
             Bars(TElementKind::Rhythm).pbMouseDown(5, Qt::LeftButton);
         },
         [&] { Press(Control<QLabel>("lRhy02"), Qt::RightButton, Qt::ShiftModifier); },
         "<STRRhym22>"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        const QStringList before = AllTexts(Device());
        c.Edit();
        const QStringList edited = AllTexts(Device());
        ASSERT_TRUE(edited != before);
        const int written = WrittenCount();
        c.Send();
        // The send runs on the event loop; the buttons are looked at once it is over.
        ASSERT_TRUE(WaitUntil([&] { return WrittenCount() > written && !Window->Link().Busy(); }))
            << "the click sent";
        EXPECT_TRUE(Port->Written.back().startsWith(c.Sent)) << Port->Written.back().data();

        EXPECT_TRUE(Button("bUndo")->isEnabled());
        EXPECT_TRUE(undoKey->isEnabled());
        EXPECT_EQ(Button("bUndo")->toolTip(), "Undo " + Steps().undoText() + KeyHint("aUndo"));
        QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(AllTexts(Device()) == before) << "Ctrl+Z took the edit back";
        EXPECT_TRUE(Button("bRedo")->isEnabled());
        EXPECT_TRUE(redoKey->isEnabled());
        Button("bRedo")->click();
        EXPECT_TRUE(AllTexts(Device()) == edited);
        EXPECT_TRUE(Button("bUndo")->isEnabled());
    }
}

// A Shift-paint across eight bars is one step; so is a run of wheel steps on one bar.
TEST_F(Undo, AShiftPaintAcrossEightBarsIsOneStep) {
    Start();
    ShowTab(TElementKind::Pattern);
    Select("lePat01");
    TBarEditor &bars = Bars(TElementKind::Pattern);
    const QStringList before = AllTexts(Device());
    Key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    for (int bar = 1; bar <= 8; ++bar)
        bars.pbMouseMove(bar, 10 + 5 * bar);
    Key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    const QStringList painted = AllTexts(Device());
    ASSERT_TRUE(painted != before);
    for (int step = 0; step < 8; ++step)
        EXPECT_NE(Device().Patterns[0].Steps[step], TPattern(0).Steps[step]) << step;
    ASSERT_EQ(Steps().count(), 1);
    EXPECT_EQ(Steps().undoText(), "Paint bars of Pattern 21");

    // Painting again after Shift was released is a new step.
    Key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    bars.pbMouseMove(9, 20);
    Key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(Steps().count(), 2);

    for (int notch = 0; notch < 5; ++notch)
        bars.pbarMouseWheel(12, 120);
    EXPECT_EQ(Steps().count(), 3) << "five wheel notches on one bar";
    bars.pbarMouseWheel(13, 120);
    EXPECT_EQ(Steps().count(), 4) << "another bar";

    Ws().Undo();
    Ws().Undo();
    Ws().Undo();
    EXPECT_TRUE(AllTexts(Device()) == painted);
    Ws().Undo();
    EXPECT_TRUE(AllTexts(Device()) == before);
}

// The history is the session's, not an element's: it survives selecting other elements and
// tabs, and undo goes back through all of them.
TEST_F(Undo, TheHistorySurvivesSwitchingBetweenElements) {
    Start();
    ShowTab(TElementKind::Pattern);
    Select("lePat01");
    Bars(TElementKind::Pattern).pbMouseDown(1, Qt::LeftButton);
    Select("lePat05");
    Bars(TElementKind::Pattern).pbMouseDown(2, Qt::RightButton);
    ShowTab(TElementKind::Rhythm);
    Select("leRhy03");
    Bars(TElementKind::Rhythm).pbMouseDown(4, Qt::RightButton);
    Select("leRhy04");
    ShowTab(TElementKind::Preset);
    Select("lePre02");
    ASSERT_EQ(Steps().count(), 3);
    const QStringList start = AllTexts(Device());

    Ws().Undo();
    EXPECT_EQ(Device().Rhythms[2].Beats, TRhythm(2).Beats);
    EXPECT_EQ(Ws().CurRhythm(), 2);
    Ws().Undo();
    EXPECT_EQ(Device().Patterns[4].Steps, TPattern(4).Steps);
    Ws().Undo();
    EXPECT_EQ(Ws().CurPattern(), 0);
    Ws().Redo();
    Ws().Redo();
    Ws().Redo();
    EXPECT_TRUE(AllTexts(Device()) == start);
}

// Undo after Open gives back the session before it and its file name; the session counts as
// unsaved then, and redo makes it the file's again.
TEST_F(Undo, UndoAfterOpenRestoresThePreviousSessionAndFileName) {
    Start();
    const QString defaultFile = Ws().SessionFileName();
    ASSERT_TRUE(defaultFile.endsWith("Default.ses"));
    const QString labelBefore = Control<QLabel>("lEditZYRNFileName")->text();
    ShowTab(TElementKind::Pattern);
    Select("lePat01");
    Bars(TElementKind::Pattern).pbMouseDown(1, Qt::LeftButton);
    const QStringList edited = AllTexts(Device());
    const QString other = OtherFile();
    Dialogs.AnswerText(other);
    Button("bEditOpenZYRNFile")->click();
    ASSERT_EQ(Ws().SessionFileName(), other);
    EXPECT_FALSE(Ws().HasUnsavedChanges());
    EXPECT_FALSE(Control<QLabel>("lEditUnsaved")->isVisibleTo(Window.get()));

    Button("bUndo")->click();
    EXPECT_TRUE(AllTexts(Device()) == edited);
    EXPECT_EQ(Ws().SessionFileName(), defaultFile);
    EXPECT_EQ(Control<QLabel>("lEditZYRNFileName")->text(), labelBefore);
    EXPECT_EQ(Slot("lePre01")->text(), TPreset(0).Name);
    EXPECT_TRUE(Ws().HasUnsavedChanges());
    EXPECT_TRUE(Control<QLabel>("lEditUnsaved")->isVisibleTo(Window.get()));
    EXPECT_EQ(Window->windowTitle(), Window->BaseCaption()) << "the title stays the caption";

    Button("bRedo")->click();
    EXPECT_EQ(Ws().SessionFileName(), other);
    EXPECT_EQ(Slot("lePre01")->text(), "Other preset");
    EXPECT_FALSE(Ws().HasUnsavedChanges());
}

// Ctrl+Z and Ctrl+Shift+Z undo and redo from anywhere in the window, also with a slot edit
// focused (whose own text undo would come back as a rename), and leave the modifier keys as
// they were.
TEST_F(Undo, TheKeysUndoAndRedoWithoutDisturbingTheModifiers) {
    Start();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), 10000));
    ShowTab(TElementKind::Pattern);
    Select("lePat03");
    QLineEdit *edit = Slot("lePat03");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "Lead");
    Bars(TElementKind::Pattern).pbMouseDown(1, Qt::LeftButton);
    ASSERT_EQ(Steps().count(), 2);
    ASSERT_TRUE(edit->hasFocus());

    // The window sees Control (and Shift) go down and up around each key, as ever.
    QStringList titles;
    QObject::connect(&Ws(), &TWorkspace::KeysChanged, Window.get(),
                     [&] { titles << Window->windowTitle(); });
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Steps().index(), 1) << "the bar edit is undone";
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Steps().index(), 0);
    EXPECT_EQ(edit->text(), TPattern(2).Name);
    EXPECT_EQ(Steps().count(), 2) << "the edit's own undo made no rename";
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Steps().index(), 1);
    EXPECT_EQ(edit->text(), "Lead");
    EXPECT_TRUE(titles.contains(Window->BaseCaption() + " - Control"));
    EXPECT_TRUE(titles.contains(Window->BaseCaption() + " - Shift - Control"));
    EXPECT_FALSE(Ws().Keys().ControlDown);
    EXPECT_FALSE(Ws().Keys().ShiftDown);
    EXPECT_EQ(Window->windowTitle(), Window->BaseCaption());
    EXPECT_EQ(Button("bStorePatterns")->text(), "Store All Patterns");

    // On another page too.
    Control<QTabWidget>("pcMain")->setCurrentIndex(0);
    QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Steps().index(), 0);
}

// Closing: without changes nothing is asked; with changes Cancel keeps the window, Discard
// closes it, Save writes the session before closing.
TEST_F(Undo, ClosingWithUnsavedChangesAsks) {
    Start();
    EXPECT_TRUE(Window->close());
    EXPECT_TRUE(Dialogs.Questions.isEmpty());

    auto edit = [this] {
        Window->show();
        ShowTab(TElementKind::Pattern);
        Select("lePat01");
        Bars(TElementKind::Pattern).pbMouseDown(1, Qt::LeftButton);
        ASSERT_TRUE(Ws().HasUnsavedChanges());
    };
    edit();
    Dialogs.AnswerSave(TSaveChoice::Cancel);
    EXPECT_FALSE(Window->close());
    EXPECT_TRUE(Window->isVisible());
    ASSERT_EQ(Dialogs.Questions.size(), 1);

    Dialogs.AnswerSave(TSaveChoice::Discard);
    EXPECT_TRUE(Window->close());
    EXPECT_EQ(Dialogs.Questions.size(), 2);

    edit();
    const QString file = DataFolder() + "Sessions/Kept.ses";
    Dialogs.AnswerSave(TSaveChoice::Save);
    Dialogs.AnswerText(file);
    EXPECT_TRUE(Window->close());
    TSession read;
    ASSERT_TRUE(ReadXMLToMemo(file, read).Ok());
    EXPECT_EQ(LineTexts(read), LineTexts(Device()));
    EXPECT_NE(LineTexts(read), LineTexts(TSession()));
}

// A fetch that is saved at once (auto-save) is one step, and the session is saved after it;
// undoing it brings back the session and file before it, which that file still holds.
TEST_F(Undo, AFetchWithItsSaveIsOneStepAndLeavesTheSessionSaved) {
    Start("  <AutoSave>Yes</AutoSave>\n");
    ConnectLink();
    Sim.Flash().Patterns[3].Steps[0] = 12;
    Sim.Flash().Patterns[3].BuildValString();
    const QString before = Ws().SessionFileName();
    const QString file = DataFolder() + "Sessions/Fetched.ses";
    Dialogs.AnswerText(file);
    Window->Commands().bFetchSessionClick();
    Settle();
    ASSERT_EQ(Ws().SessionFileName(), file);
    ASSERT_EQ(Device().Patterns[3].Steps[0], 12);
    EXPECT_EQ(Steps().count(), 1);
    EXPECT_EQ(Steps().undoText(), "Fetch session");
    EXPECT_FALSE(Ws().HasUnsavedChanges());
    EXPECT_TRUE(Window->close()) << "nothing to ask";
    EXPECT_TRUE(Dialogs.Questions.isEmpty());

    Ws().Undo();
    EXPECT_EQ(Ws().SessionFileName(), before);
    EXPECT_EQ(Device().Patterns[3].Steps[0], TPattern(3).Steps[0]);
    EXPECT_FALSE(Ws().HasUnsavedChanges()) << "the default session is what its file holds";
    Ws().Redo();
    EXPECT_FALSE(Ws().HasUnsavedChanges()) << "the fetched session is what its file holds";
}
