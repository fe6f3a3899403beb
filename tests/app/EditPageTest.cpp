// The Edit page: selecting slots and resource entries, renaming, drag and drop, the "Out" and
// "SEND" labels and sending by a Shift-click on a slot's number label, with a scripted serial
// port and recording editors.

#include "EditPage.h"
#include "AppFixture.h"
#include "AtomicWrite.h"
#include "FakeTransport.h"
#include "RecordingEditor.h"
#include "SessionFile.h"
#include "SessionLines.h"
#include "UserInput.h"
#include "ZyrnLink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

namespace {

constexpr TElementKind KINDS[] = {TElementKind::Preset, TElementKind::Pattern, TElementKind::Rhythm,
                                  TElementKind::ChordSeq};
const QColor NAVY(0, 0, 128);

class EditPage : public AppFixture {
protected:
    void TearDown() override { Window.reset(); }

    // Start-up with a configuration holding More, a scripted port (not yet connected) and a
    // recording editor for each kind. The window shows the Edit page.
    TfMain &Start(const QByteArray &more = {}) {
        MakeDataFolder();
        WriteFile(ConfigPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                                "  <HideWarning>Yes</HideWarning>\n" +
                                    more + "</ZYRN_Config>\n");
        TAppEnvironment env;
        env.DocumentsFolder = DocsPath;
        env.MakeTransport = [this] {
            auto transport = std::make_unique<TFakeTransport>();
            Port = transport.get();
            Port->Responder = [this](const QByteArray &written) {
                if (OnWrite)
                    OnWrite(written);
                for (const QByteArray &prefix : Refused)
                    if (written.startsWith(prefix))
                        return TFakeTransport::Now("ERR\r\n");
                return TFakeTransport::Now("SUCCESS\r\n");
            };
            return transport;
        };
        Window = std::make_unique<TfMain>(Dialogs, env);
        Window->FormActivate();
        Window->show();
        for (TElementKind kind : KINDS) {
            Editors[static_cast<int>(kind)] = std::make_unique<TRecordingEditor>(kind);
            Page().UseEditor(kind, &Rec(kind));
        }
        Page().SetDragStarter([this](QWidget *source, std::unique_ptr<QMimeData> data) {
            DragSource = source;
            Dragged = std::move(data);
        });
        Control<QTabWidget>("pcMain")->setCurrentWidget(&Page());
        Dialogs.Clear();
        return *Window;
    }
    TEditPage &Page() { return Window->EditPage(); }
    TWorkspace &Ws() { return Window->Workspace(); }
    TSession &Device() { return Ws().DeviceSession(); }
    TRecordingEditor &Rec(TElementKind kind) { return *Editors[static_cast<int>(kind)]; }

    void ConnectLink() {
        TZyrnLink &link = Window->Link();
        link.Settings().ComPort = QStringLiteral("/dev/ttyFAKE0");
        link.SetPortLister([] { return QStringList{QStringLiteral("/dev/ttyFAKE0")}; });
        link.Connect(MAKE_ZYRN);
        ASSERT_TRUE(link.Connected());
        Port->Written.clear();
    }
    // What was written once the sends started are over.
    QStringList Written() {
        Settle();
        QStringList lines;
        for (const QByteArray &w : Port->Written)
            lines << QString::fromLatin1(w);
        return lines;
    }

    // A resource file whose patterns, rhythms and presets carry names and values of their own.
    void LoadResource() {
        TSession s;
        for (int i = 0; i < PATTERN_NUM; ++i) {
            s.Patterns[i].PatType = 3; // chromatic: steps up to 60
            s.Patterns[i].Steps[0] = 30 + i;
            s.Patterns[i].Name = QStringLiteral("Res pat %1").arg(i + 21);
            s.Rhythms[i].Name = QStringLiteral("Res rhy %1").arg(i + 21);
        }
        s.Presets[2].Name = QStringLiteral("Res pre 3");
        s.BuildSessionStrings();
        Window->Files().SilentResourceLoad(WriteSessionFile(s, "Resource.ses"));
        ASSERT_TRUE(Ws().ResourceLoaded());
    }

    void ShowTab(TElementKind kind) {
        Control<QTabWidget>("pcEdit")->setCurrentIndex(static_cast<int>(kind));
        QApplication::processEvents();
    }

    static void Press(QWidget *w, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = {}) {
        MousePress(w, button, mods, w->rect().center());
    }
    static void Click(QWidget *w, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = {}) {
        MouseClick(w, button, mods, w->rect().center());
    }
    QPoint ItemCentre(QListWidget *list, int row) {
        list->scrollToItem(list->item(row));
        const QRect r = list->visualItemRect(list->item(row));
        EXPECT_FALSE(r.isEmpty()) << "the list is not laid out";
        // Right of the check box: a click on the text.
        return QPoint(r.right() - 10, r.center().y());
    }
    void ClickItem(QListWidget *list, int row, Qt::KeyboardModifiers mods = {}) {
        const QPoint p = ItemCentre(list, row);
        Mouse(list->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, mods, p);
        Mouse(list->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, mods, p);
    }
    // The mouse pressed on w at from and moved far enough to start a drag.
    void DragFrom(QWidget *w, QPoint from) {
        Dragged.reset();
        Mouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {}, from);
        Mouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {},
              from + QPoint(0, 3 * QApplication::startDragDistance()));
        ASSERT_TRUE(Dragged) << "no drag started";
    }
    void DragList(TElementKind kind) {
        QListWidget *list = List(kind);
        DragFrom(list->viewport(), ItemCentre(list, 0));
        EXPECT_EQ(DragSource, list);
    }
    void DragSlot(QLineEdit *edit) {
        DragFrom(edit, edit->rect().center());
        EXPECT_EQ(DragSource, edit);
    }
    // Enter, move and drop on target; true when the drop was taken.
    static bool Drop(QWidget *target, const QMimeData *data, Qt::KeyboardModifiers mods = {},
                     bool *entered = nullptr) {
        const QPoint p = target->rect().center();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(p, actions, data, Qt::LeftButton, mods);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(p, actions, data, Qt::LeftButton, mods);
        QApplication::sendEvent(target, &move);
        if (entered)
            *entered = enter.isAccepted() && move.isAccepted();
        QDropEvent drop(QPointF(p), actions, data, Qt::LeftButton, mods);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    QLineEdit *Slot(const char *name) { return Control<QLineEdit>(name); }
    QLabel *Label(const char *name) { return Control<QLabel>(name); }
    QListWidget *List(TElementKind kind) {
        const char *const names[] = {"lbResPresets", "lbResPatterns", "lbResRhythms", "lbResChord"};
        return Control<QListWidget>(names[static_cast<int>(kind)]);
    }
    static void Tick(QListWidget *list, std::initializer_list<int> rows) {
        for (int row : rows)
            list->item(row)->setCheckState(Qt::Checked);
    }
    static int TickCount(const QListWidget *list) {
        int n = 0;
        for (int i = 0; i < list->count(); ++i)
            n += list->item(i)->checkState() == Qt::Checked;
        return n;
    }
    static bool Highlighted(const QLabel *label) {
        return label->autoFillBackground() &&
               label->palette().color(QPalette::Window) == QColor(Qt::yellow) &&
               label->palette().color(QPalette::WindowText) == NAVY;
    }
    static bool Red(const QLabel *label) {
        return !label->autoFillBackground() &&
               label->palette().color(QPalette::WindowText) == QColor(Qt::red);
    }
    QString Status() {
        Settle();
        return Label("stInfo")->text();
    }

    TFakeTransport *Port = nullptr;
    QByteArrayList Refused;
    std::function<void(const QByteArray &)> OnWrite;
    std::array<std::unique_ptr<TRecordingEditor>, 4> Editors;
    std::unique_ptr<QMimeData> Dragged;
    QWidget *DragSource = nullptr;
};

} // namespace

// A slot click selects the slot, colours its label (the one before turns red), takes the edit
// copy and hands the working session's element to the editor with editing allowed.
TEST_F(EditPage, ASlotClickSelectsItAndShowsItsElementForEditing) {
    Start();
    TPattern &p25 = Device().Patterns[4];
    p25.Steps[1] = 33;
    p25.BuildValString();
    Ws().SetPatExpandTotal(3);
    ShowTab(TElementKind::Pattern);
    Rec(TElementKind::Pattern).Clear();

    Press(Slot("lePat05"));
    EXPECT_EQ(Ws().CurPattern(), 4);
    EXPECT_EQ(Page().LastEdit(TElementKind::Pattern), Slot("lePat05"));
    ASSERT_EQ(Rec(TElementKind::Pattern).Shown.size(), 1u);
    EXPECT_EQ(Rec(TElementKind::Pattern).Shown[0].Index, 4);
    EXPECT_EQ(Rec(TElementKind::Pattern).Shown[0].Session, &Device());
    EXPECT_TRUE(Rec(TElementKind::Pattern).EditingAllowed());
    EXPECT_FALSE(Ws().EditLocked());
    EXPECT_TRUE(Ws().ShowsDeviceSession());
    EXPECT_TRUE(Highlighted(Label("lPat05")));
    EXPECT_TRUE(Red(Label("lPat01"))) << "the slot selected before";
    EXPECT_EQ(Device().OrigPattern.Steps[1], 33) << "the edit copy of pattern 25";
    EXPECT_EQ(Ws().PatExpandTotal(), 0);

    Press(Slot("lePat07"));
    EXPECT_TRUE(Red(Label("lPat05")));
    EXPECT_TRUE(Highlighted(Label("lPat07")));
    EXPECT_EQ(Rec(TElementKind::Rhythm).Shown.size(), 0u) << "other kinds are left alone";
}

// A resource click shows the entry read-only; Control-click inverts every check mark and shows
// nothing; a list with nothing highlighted changes nothing.
TEST_F(EditPage, AResourceClickShowsItReadOnlyAndControlClickInvertsTheTicks) {
    Start("  <Extras>Yes</Extras>\n");
    ShowTab(TElementKind::Rhythm);
    Press(Slot("leRhy03"));
    QListWidget *list = List(TElementKind::Rhythm);
    Click(list->viewport());
    Click(list->viewport(), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(Ws().EditLocked()) << "nothing highlighted: nothing happens";

    LoadResource();
    Rec(TElementKind::Rhythm).Clear();
    ClickItem(list, 6);
    ASSERT_EQ(Rec(TElementKind::Rhythm).Shown.size(), 1u);
    EXPECT_EQ(Rec(TElementKind::Rhythm).Shown[0].Index, 6);
    EXPECT_EQ(Rec(TElementKind::Rhythm).Shown[0].Session, &Ws().ResourceSession());
    EXPECT_TRUE(Ws().EditLocked());
    EXPECT_FALSE(Ws().ShowsDeviceSession());
    for (TElementKind kind : KINDS)
        EXPECT_FALSE(Rec(kind).EditingAllowed());
    EXPECT_EQ(Label("stInfo2")->text(), " Cannot Edit a Resource element. Drag and drop ONLY.");
    EXPECT_TRUE(Label("lRhyOutNum")->isHidden());
    EXPECT_TRUE(Label("lRhyOutNum2")->isHidden());
    EXPECT_EQ(Ws().CurRhythm(), 2) << "the editors still write to the slot selected last";
    EXPECT_TRUE(Red(Label("lRhy03"))) << "the slot is no longer what the editor shows";

    Tick(list, {0, 6});
    Rec(TElementKind::Rhythm).Clear();
    ClickItem(list, 3, Qt::ControlModifier);
    EXPECT_EQ(TickCount(list), 18);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(Rec(TElementKind::Rhythm).Shown.empty()) << "Control-click shows nothing";

    Press(Slot("leRhy03"));
    EXPECT_FALSE(Ws().EditLocked());
    EXPECT_FALSE(Label("lRhyOutNum")->isHidden());
}

// Renaming stores the whole text and shows the description; it never unlocks editing, and the
// program's refills are no renames.
TEST_F(EditPage, RenamingStoresTheWholeNameAndShowsTheDescription) {
    Start();
    ShowTab(TElementKind::Pattern);
    QLineEdit *edit = Slot("lePat03");
    Press(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "Bass//walk");
    EXPECT_EQ(Device().Patterns[2].Name, "Bass//walk");
    EXPECT_EQ(Status(), " walk");

    // While a resource element is shown, typing in a slot renames it but leaves editing locked.
    LoadResource();
    ClickItem(List(TElementKind::Pattern), 1);
    ASSERT_TRUE(Ws().EditLocked());
    Slot("lePat04")->selectAll();
    QTest::keyClicks(Slot("lePat04"), "Lead");
    EXPECT_EQ(Device().Patterns[3].Name, "Lead");
    EXPECT_TRUE(Ws().EditLocked());
    EXPECT_TRUE(Status().isEmpty()) << "no description";
}

// Open, Clear, fetch and drops replace the working session: the slots show it, each editor
// that showed a working slot shows its current slot again and the edit copies are renewed; an
// editor showing a resource element keeps it and editing stays locked.
TEST_F(EditPage, OpenWhileAResourceElementIsShownLeavesEditingLocked) {
    Start();
    ShowTab(TElementKind::Pattern);
    Press(Slot("lePat06"));
    Press(Slot("lePre04"));
    LoadResource();
    ClickItem(List(TElementKind::Pattern), 2);
    ASSERT_TRUE(Ws().EditLocked());
    Ws().SetPatExpandTotal(5);

    TSession file;
    file.Patterns[5].Steps[3] = 44;
    file.Presets[3].Name = QStringLiteral("Opened preset");
    file.Patterns[5].Name = QStringLiteral("Opened pattern");
    file.BuildSessionStrings();
    const QString path = WriteSessionFile(file, "Opened.ses");
    for (TElementKind kind : KINDS)
        Rec(kind).Clear();
    Dialogs.AnswerText(path);
    Control<QAbstractButton>("bEditOpenZYRNFile")->click();

    EXPECT_TRUE(Ws().EditLocked());
    EXPECT_EQ(Slot("lePre04")->text(), "Opened preset");
    EXPECT_EQ(Slot("lePat06")->text(), "Opened pattern");
    EXPECT_EQ(Device().Presets[3].Name, "Opened preset") << "the refill renamed nothing";
    ASSERT_FALSE(Rec(TElementKind::Preset).Shown.empty());
    EXPECT_EQ(Rec(TElementKind::Preset).Shown.back().Index, 3);
    EXPECT_EQ(Rec(TElementKind::Preset).Shown.back().Session, &Device());
    EXPECT_TRUE(Rec(TElementKind::Pattern).Shown.empty()) << "it shows a resource pattern";
    EXPECT_EQ(Device().OrigPattern.Steps[3], 44) << "the edit copy of the new pattern 26";
    EXPECT_EQ(Ws().PatExpandTotal(), 0);
}

// Three ticked patterns dropped on slot 39 fill 39 and 40; the third is reported.
TEST_F(EditPage, TickedResourcePatternsDroppedOnSlot39) {
    Start();
    LoadResource();
    ShowTab(TElementKind::Pattern);
    QListWidget *list = List(TElementKind::Pattern);
    Tick(list, {0, 2, 5});
    DragList(TElementKind::Pattern);
    Rec(TElementKind::Pattern).Clear();

    bool entered = false;
    EXPECT_TRUE(Drop(Slot("lePat19"), Dragged.get(), {}, &entered));
    EXPECT_TRUE(entered);
    EXPECT_EQ(Device().Patterns[18].Name, "Res pat 21");
    EXPECT_EQ(Device().Patterns[18].Steps[0], 30);
    EXPECT_TRUE(Device().Patterns[18].Line.Text.startsWith("<Patt39-")) << "re-headed";
    EXPECT_EQ(Device().Patterns[19].Name, "Res pat 23");
    EXPECT_TRUE(Device().Patterns[19].Line.Text.startsWith("<Patt40-"));
    EXPECT_EQ(Slot("lePat19")->text(), "Res pat 21");
    EXPECT_EQ(Slot("lePat20")->text(), "Res pat 23");
    EXPECT_EQ(Device().Patterns[17].Name, "Pattern 38");
    EXPECT_EQ(Status(), "1 ticked Pattern not copied: no slot after 40.");
    EXPECT_EQ(TickCount(list), 0);
    EXPECT_EQ(Ws().CurPattern(), 18) << "the target is selected";
    ASSERT_FALSE(Rec(TElementKind::Pattern).Shown.empty());
    EXPECT_EQ(Rec(TElementKind::Pattern).Shown.back().Index, 18);
    EXPECT_TRUE(Highlighted(Label("lPat19")));

    // Nothing ticked: nothing copied, said so, the target still selected.
    const QStringList before = LineTexts(Device());
    DragList(TElementKind::Pattern);
    EXPECT_TRUE(Drop(Slot("lePat02"), Dragged.get()));
    EXPECT_EQ(LineTexts(Device()), before);
    EXPECT_EQ(Status(), "Nothing ticked in the Resource list: no Pattern copied.");
    EXPECT_EQ(Ws().CurPattern(), 1);
}

// Rhythm 21 dropped on 25 swaps both, names included; with Control held at the drop it
// copies. A Control key the window still believes held does not count.
TEST_F(EditPage, SlotOnSlotSwapsAndCopiesByTheDropsOwnKeys) {
    Start();
    ShowTab(TElementKind::Rhythm);
    TRhythm &r21 = Device().Rhythms[0];
    r21.Beats[0] = 111;
    r21.BuildValString();
    r21.Name = QStringLiteral("Shuffle");
    Slot("leRhy01")->setText("Shuffle");
    const QString values21 = r21.Line.Text.mid(8);
    const QString values25 = Device().Rhythms[4].Line.Text.mid(8);

    Ws().KeyDown(Qt::ControlModifier); // a stale flag: the key went up elsewhere
    DragSlot(Slot("leRhy01"));
    EXPECT_TRUE(Drop(Slot("leRhy05"), Dragged.get(), Qt::NoModifier));
    EXPECT_EQ(Device().Rhythms[4].Name, "Shuffle");
    EXPECT_EQ(Device().Rhythms[4].Line.Text, "<Rhym25-" + values21);
    EXPECT_EQ(Device().Rhythms[0].Name, "Rhythm 25");
    EXPECT_EQ(Device().Rhythms[0].Line.Text, "<Rhym21-" + values25);
    EXPECT_EQ(Slot("leRhy05")->text(), "Shuffle");
    EXPECT_EQ(Slot("leRhy01")->text(), "Rhythm 25");
    EXPECT_EQ(Ws().CurRhythm(), 4);
    Ws().ClearKeys();

    DragSlot(Slot("leRhy05"));
    EXPECT_TRUE(Drop(Slot("leRhy01"), Dragged.get(), Qt::ControlModifier));
    EXPECT_EQ(Device().Rhythms[0].Name, "Shuffle");
    EXPECT_EQ(Device().Rhythms[0].Line.Text, "<Rhym21-" + values21);
    EXPECT_EQ(Device().Rhythms[4].Name, "Shuffle") << "the source is unchanged";
    EXPECT_EQ(Device().Rhythms[4].Beats[0], 111);
}

// Drops of another kind, of foreign data or of plain text change nothing, and never put text
// into a slot edit.
TEST_F(EditPage, WrongKindForeignAndTextDropsChangeNothing) {
    Start();
    LoadResource();
    ShowTab(TElementKind::Pattern);
    Tick(List(TElementKind::Preset), {2});
    Tick(List(TElementKind::Pattern), {1});
    const QStringList before = LineTexts(Device());
    QStringList names;
    for (const QLineEdit *edit : Window->findChildren<QLineEdit *>(QRegularExpression("^le")))
        names << edit->text();

    DragSlot(Slot("lePat01"));
    const std::unique_ptr<QMimeData> patternSlot = std::move(Dragged);
    const std::unique_ptr<QMimeData> presetList = MakeDragData({TElementKind::Preset, true, -1});
    QMimeData text;
    text.setText(QStringLiteral("Dropped text"));
    QMimeData foreign;
    foreign.setData(QStringLiteral("application/x-other-program"), "Pat slot 1");
    foreign.setText(QStringLiteral("Other text"));
    QMimeData otherRun; // our type, from another run of the program
    otherRun.setData(ElementMimeType(), "another-run Pat list -1");
    otherRun.setText(QStringLiteral("Pattern text"));

    const std::pair<const QMimeData *, const char *> cases[] = {{patternSlot.get(), "leRhy02"},
                                                                {patternSlot.get(), "lePre01"},
                                                                {presetList.get(), "lePat04"},
                                                                {presetList.get(), "leRhy01"},
                                                                {&text, "lePat04"},
                                                                {&text, "lePre01"},
                                                                {&foreign, "lePat04"},
                                                                {&otherRun, "lePat04"},
                                                                {&otherRun, "lePat02"}};
    for (const auto &[data, target] : cases) {
        bool entered = true;
        EXPECT_FALSE(Drop(Slot(target), data, {}, &entered)) << target;
        EXPECT_FALSE(entered) << target;
    }
    EXPECT_EQ(LineTexts(Device()), before);
    QStringList after;
    for (const QLineEdit *edit : Window->findChildren<QLineEdit *>(QRegularExpression("^le")))
        after << edit->text();
    EXPECT_EQ(after, names) << "no text went into a slot edit";
    EXPECT_EQ(TickCount(List(TElementKind::Pattern)), 1) << "no drop took place";
    EXPECT_EQ(TickCount(List(TElementKind::Preset)), 1);
}

// Shift-right-click on preset label 2 writes its ten lines, then "<STRPre02>".
TEST_F(EditPage, ShiftRightClickOnPresetLabel2LoadsAndStoresIt) {
    Start("  <EditBoxSend>Yes</EditBoxSend>\n");
    ConnectLink();
    Press(Label("lPre02"), Qt::RightButton, Qt::ShiftModifier);
    QStringList expected;
    for (const TStrLine &line : Device().Presets[1].Lines)
        expected << line.Text;
    expected << "<STRPre02>";
    EXPECT_EQ(Written(), expected);
    EXPECT_EQ(Status(), "Saved to flash: <STRPre02>");
    EXPECT_EQ(Ws().CurPreset(), 0) << "a send selects nothing";
}

// A refused line is not stored and the status says so; with the setting off, other keys held
// or no connection nothing is written.
TEST_F(EditPage, ShiftClickSendsOnlyWhenAllowedAndStoresOnlyWhatWasTaken) {
    Start("  <EditBoxSend>Yes</EditBoxSend>\n");
    Press(Label("lPat10"), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(Status(), "Not sent: the serial port is not connected.");
    EXPECT_TRUE(Port->Written.isEmpty());

    ConnectLink();
    Refused = {"<Patt"};
    Press(Label("lPat10"), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(Written().size(), MAXSENDERR);
    EXPECT_TRUE(Written().filter("<STR").isEmpty());
    EXPECT_TRUE(Status().startsWith("Not taken by the ZYRN, so not stored: <Patt30-"))
        << Status().toStdString();
    Refused.clear();

    Port->Written.clear();
    Press(Label("lPat10"), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    Press(Label("lPat10"), Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier);
    Press(Label("lPat10"), Qt::MiddleButton, Qt::ShiftModifier);
    Control<QCheckBox>("cbClkShiftSend")->setChecked(false);
    Press(Label("lPat10"), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_TRUE(Port->Written.isEmpty());
}

// A plain click on a number label chooses the Out number; Shift-left-click sends under it and
// stores nothing; a click on the Out label goes back to "Selected".
TEST_F(EditPage, OutNumberFromTheLabelsAndTheSendUnderIt) {
    Start("  <EditBoxSend>Yes</EditBoxSend>\n");
    ConnectLink();
    Press(Label("lPat13"));
    EXPECT_EQ(Label("lPatOutNum")->text(), "33");
    EXPECT_EQ(Ws().OutNumber(TElementKind::Pattern), 33);
    Press(Label("lChd04"));
    EXPECT_EQ(Label("lSeqOutNum")->text(), "4");
    Press(Label("lPre03"));
    EXPECT_EQ(Ws().OutNumber(TElementKind::Preset), 0);
    Press(Label("lRhy02"), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Label("lRhyOutNum")->text(), "Selected") << "not with a key held";

    Press(Label("lPat10"), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(Written().size(), 1);
    EXPECT_TRUE(Written()[0].startsWith("<Patt33-"));
    EXPECT_EQ(Written()[0].mid(8), Device().Patterns[9].Line.Text.mid(8));
    EXPECT_EQ(Label("lPatOutNum")->text(), "33") << "a Shift-click is no plain click";

    Press(Label("lPatOutNum2"));
    EXPECT_EQ(Label("lPatOutNum")->text(), "Selected");
    Press(Label("lSeqOutNum"));
    EXPECT_EQ(Ws().OutNumber(TElementKind::ChordSeq), 0);
}

// "SEND" shows the marker and sends the element under edit; it stays while the device has not
// taken it and the status says why.
TEST_F(EditPage, TheSendLabelReportsWhatHappened) {
    Start();
    Press(Slot("leRhy04"));
    QLabel *send = Label("lRhySend");
    EXPECT_TRUE(send->isHidden());
    Ws().SetSendPending(TElementKind::Rhythm, true);
    EXPECT_FALSE(send->isHidden());

    Press(send);
    EXPECT_FALSE(send->isHidden());
    EXPECT_EQ(Status(), "Not sent: the serial port is not connected.");

    ConnectLink();
    Refused = {"<Rhym"};
    Press(send);
    EXPECT_FALSE(send->isHidden());
    EXPECT_TRUE(Status().startsWith("Not taken by the ZYRN: <Rhym24-")) << Status().toStdString();

    Refused.clear();
    Port->Written.clear();
    Ws().SetOutNumber(TElementKind::Rhythm, 37);
    Press(send);
    ASSERT_EQ(Written().size(), 1);
    EXPECT_TRUE(send->isHidden());
    EXPECT_TRUE(Written()[0].startsWith("<Rhym37-"));
}

// While an exchange runs, a drop, a Shift-click or a "SEND" click from inside it starts nothing.
TEST_F(EditPage, NothingElseStartsWhileAnExchangeRuns) {
    Start("  <EditBoxSend>Yes</EditBoxSend>\n");
    ConnectLink();
    LoadResource();
    ShowTab(TElementKind::Pattern);
    Tick(List(TElementKind::Pattern), {0});
    DragList(TElementKind::Pattern);
    Ws().SetSendPending(TElementKind::Pattern, true);
    const QStringList before = LineTexts(Device());
    bool tried = false;
    bool dropTaken = true;
    OnWrite = [&](const QByteArray &) {
        if (tried)
            return;
        tried = true; // while the first line is on its way
        dropTaken = Drop(Slot("lePat05"), Dragged.get());
        Press(Label("lPat07"), Qt::RightButton, Qt::ShiftModifier);
        Press(Label("lPatSend"));
    };
    Press(Label("lPat02"), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(tried);
    EXPECT_FALSE(dropTaken);
    EXPECT_EQ(LineTexts(Device()), before);
    ASSERT_EQ(Written().size(), 1) << Written().join(" | ").toStdString();
    EXPECT_TRUE(Written()[0].startsWith("<Patt22-"));
    EXPECT_TRUE(Status().startsWith("Sent: <Patt22-"));
}

// A long name shows its first characters while its slot is not being edited, after a refill
// and after typing; the edit and its tooltip keep the whole name.
TEST_F(EditPage, ALongSlotNameShowsItsStart) {
    Start();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), 10000));
    const QString name = QStringLiteral("Emu Preset 2 //seed 11 with a long description");
    QLineEdit *edit = Slot("lePre02");
    ASSERT_LT(edit->width(), edit->fontMetrics().horizontalAdvance(name)) << "the name is long";
    // Where the first character is drawn: at the left edge unless the text is scrolled.
    auto startShown = [](QLineEdit *e) {
        e->grab(); // lays out the text as a paint does
        return e->cursorPosition() == 0 &&
               e->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 10;
    };

    Device().Presets[1].Name = name;
    Ws().ContentReplaced(TSessionRole::Device, TContentChange::Fetched);
    EXPECT_EQ(edit->text(), name);
    EXPECT_TRUE(startShown(edit));
    EXPECT_TRUE(edit->toolTip().startsWith(name + "\n")) << edit->toolTip().toStdString();
    EXPECT_TRUE(edit->toolTip().endsWith(
        "Click Select Element - Display and edit that element's data and name"));

    QLineEdit *other = Slot("lePat02");
    ShowTab(TElementKind::Pattern);
    other->setFocus(Qt::MouseFocusReason);
    other->selectAll();
    QTest::keyClicks(other, "Chord Sequence 1 for the long evening");
    other->grab();
    EXPECT_GT(other->cursorPosition(), 0) << "while typing the end is in view";
    Slot("lePat03")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(other->text(), "Chord Sequence 1 for the long evening");
    EXPECT_EQ(Device().Patterns[1].Name, other->text());
    EXPECT_TRUE(startShown(other));
    EXPECT_TRUE(other->toolTip().startsWith(other->text()));
}

// After a fetch the slots show the fetched names without writing them back, and slot 1 of each
// kind is selected.
TEST_F(EditPage, AFetchRefillsTheSlotsAndSelectsTheFirstOfEachKind) {
    Start();
    Press(Slot("lePat09"));
    Device().Patterns[0].Name = QStringLiteral("Fetched");
    for (TElementKind kind : KINDS)
        Rec(kind).Clear();
    Ws().ContentReplaced(TSessionRole::Device, TContentChange::Fetched);
    EXPECT_EQ(Slot("lePat01")->text(), "Fetched");
    EXPECT_EQ(Ws().CurPattern(), 0);
    for (TElementKind kind : KINDS) {
        ASSERT_FALSE(Rec(kind).Shown.empty());
        EXPECT_EQ(Rec(kind).Shown.back().Index, 0);
    }
    EXPECT_TRUE(Highlighted(Label("lPat01")));
}
