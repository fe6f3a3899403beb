/*
 * Builds the rhythm editor: thirty-two velocity bars with a click label under each, a caption, a
 * hidden note prompt, the gate slider and the shared bar tools, and lays them out with Place,
 * which spreads any extra room over the beats. Paint reads the shown session's beats and turns
 * them, through RhythmLook, into each bar's colour and position and each label's text. A
 * Control-press on a label drives the note-drawing state in Note; a plain left release toggles the
 * beat. Gate changes rewrite every beat, share one history key per drag and are sent to the
 * device, with GateBase tracking what was last shown or sent.
 */
#include "RhythmEditor.h"

#include "ClickLabel.h"
#include "Dialogs.h"
#include "ElementSend.h"
#include "Settings.h"
#include "ValueBar.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Geometry of the bar area, in pixels. The first value label moves to the left edge when it
// reads "32>Tie", so the bars leave room before the first one.
constexpr int PITCH = 17;
constexpr int BAR_WIDTH = 13;
constexpr int LEFT = 18;
constexpr int BAR_TOP = 0;
constexpr int ROW_HEIGHT = 15;
// Rows stack downward from the bars: labels 3 px below them, the caption one row plus 1 lower, the
// prompt one row plus 2 lower, the tools one row plus 8 under the prompt; Place shifts them all by
// the extra height.
constexpr int LABEL_ROW = BAR_TOP + TBarEditor::BAR_HEIGHT + 3;
constexpr int CAPTION_ROW = LABEL_ROW + ROW_HEIGHT + 1;
constexpr int PROMPT_ROW = CAPTION_ROW + ROW_HEIGHT + 2;
constexpr int TOOLS_TOP = PROMPT_ROW + ROW_HEIGHT + 8;
// Set before valueChanged is connected, so construction never runs a gate change.
constexpr int GATE_START = 3;
// One notch of a common mouse moves the gate slider by one.
constexpr int GATE_NOTCH = 120;

const QString OUT_OF_RANGE = QStringLiteral(
    " This rhythm holds values outside 0 to 128: set those beats with their bars or labels first.");

QColor Colour(const TBarColor &c) {
    return QColor(c.Red, c.Green, c.Blue);
}

} // namespace

TRhythmEditor::TRhythmEditor(const TEditorContext &context, QWidget *parent)
    : TBarEditor(TElementKind::Rhythm, context, parent) {
    setObjectName(QStringLiteral("pEditorRhythms"));
    const QFont small = SmallFont(10);

    for (int i = 0; i < NUM_OF_BEATS; ++i) {
        TValueBar *bar = AddBar(this, i + 1, "pbBeat");
        // Bars stop at 127; the tie value 128 is reached only through the label, as its tooltip
        // says.
        bar->SetRange(0, 127);
        auto *l = new TClickLabel(QString(), this);
        // Zero-padded to two digits: beat 7 is named "lVel07".
        l->setObjectName(QStringLiteral("lVel%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        l->setToolTip(QStringLiteral("Click to change to Rest=0\r\nClick again to Tie=128"));
        l->setFont(small);
        l->setAlignment(Qt::AlignCenter);
        // Captured by value so each label's handlers keep their own 1-based beat.
        const int beat = i + 1;
        connect(l, &TClickLabel::Pressed, this, [this, beat](Qt::MouseButton button) {
            Guard([&] { lVelMouseDown(beat, button); });
        });
        connect(l, &TClickLabel::Released, this, [this, beat](Qt::MouseButton button, bool inside) {
            Guard([&] { lVelMouseUp(beat, button, inside); });
        });
        Labels[i] = l;
    }
    stVelocity =
        MakeLabel(this, "stVelocity", QStringLiteral("<- Velocity value - Rest = 0 and Tie = 128"));
    stVelocity->setFont(small);
    lNoteInfo = MakeLabel(this, "lNoteInfo", QString());
    QPalette prompt = lNoteInfo->palette();
    prompt.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lNoteInfo->setPalette(prompt);
    // Stays hidden until ShowPrompt shows it during a note drawing.
    lNoteInfo->hide();

    // The gate and the tools, under the labels.
    stRhyGate = AddExtraLabel(this, "stRhyGate", QStringLiteral("Gate"));
    sbRhyGate = new QSlider(Qt::Horizontal, this);
    sbRhyGate->setObjectName(QStringLiteral("sbRhyGate"));
    sbRhyGate->setToolTip(
        QStringLiteral("Insert a mix of ties and rests to create a gating effect"));
    sbRhyGate->setRange(1, NUM_OF_BEATS);
    sbRhyGate->setSingleStep(1);
    sbRhyGate->setPageStep(1);
    sbRhyGate->setValue(GATE_START);
    // Lets eventFilter take the wheel events before the slider does.
    sbRhyGate->installEventFilter(this);
    AddExtra(sbRhyGate);
    connect(sbRhyGate, &QSlider::valueChanged, this,
            [this](int value) { Guard([&] { sbRhyGateChange(value); }); });
    // A drag of the gate slider is one step; the next drag another.
    connect(sbRhyGate, &QSlider::sliderPressed, this, [this] { GateKey.clear(); });

    AddBarTools("Rhy");

    // A switch to another rhythm drops any gesture in progress: the gate run, the note drawing, a
    // Control-press and the prompt.
    connect(&context.Workspace, &TWorkspace::CurrentChanged, this, [this](TElementKind kind, int) {
        if (kind == TElementKind::Rhythm)
            Abandon();
    });

    // With thirty-two beats the minimum width is 18 + 32 * 17 + 4 = 566.
    setMinimumSize(LEFT + NUM_OF_BEATS * PITCH + 4, TOOLS_TOP + 66);
    Place(QSize(0, 0));
    ShowExtras();
}

void TRhythmEditor::Place(const QSize &room) {
    // Extra width is split evenly and the remainder dropped: 64 or 70 spare pixels both give a
    // pitch of 17 + 2 = 19.
    BeatPitch = PITCH + room.width() / NUM_OF_BEATS;
    LabelRow = LABEL_ROW + room.height();
    // The bar widens by as much as the pitch, keeping the 4 px gap: at pitch 19 the bar is 15 wide
    // and starts (19 - 15) / 2 = 2 px into its column.
    const int barWidth = BAR_WIDTH + (BeatPitch - PITCH);
    for (int i = 0; i < NUM_OF_BEATS; ++i) {
        const int x = LEFT + i * BeatPitch;
        Bars[std::size_t(i)]->setGeometry(x + (BeatPitch - barWidth) / 2, BAR_TOP, barWidth,
                                          BAR_HEIGHT + room.height());
        Labels[i]->setGeometry(x, LabelRow, BeatPitch, ROW_HEIGHT);
    }
    PlaceFirstLabel();
    const int width = NUM_OF_BEATS * BeatPitch;
    stVelocity->setGeometry(LEFT, CAPTION_ROW + room.height(), width, ROW_HEIGHT);
    lNoteInfo->setGeometry(LEFT, PROMPT_ROW + room.height(), width, ROW_HEIGHT + 2);

    const int toolsTop = TOOLS_TOP + room.height();
    stRhyGate->setGeometry(LEFT, toolsTop + 4, 36, 18);
    sbRhyGate->setGeometry(LEFT + 40, toolsTop, 150, 26);
    // The tools keep fixed left edges (228, then 378 for roll and 454 for reverse); only their row
    // moves with the extra height.
    const int toolsLeft = LEFT + 210;
    PlaceIncDec(toolsLeft, toolsTop, 76);
    const int rollLeft = toolsLeft + 150;
    PlaceRoll(rollLeft, toolsTop + 18, 68);
    ReverseButton()->setGeometry(rollLeft + 76, toolsTop + 18, 80, 28);
}

// A tie on beat 1 carries on the last note of the bar before: its longer label starts at the left
// edge.
void TRhythmEditor::PlaceFirstLabel() {
    if (FirstLabelWide) {
        // From x = 1 to the end of beat 1's column: 34 px wide at the base pitch.
        Labels[0]->setGeometry(1, LabelRow, LEFT + BeatPitch - 1, ROW_HEIGHT);
        Labels[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        Labels[0]->setGeometry(LEFT, LabelRow, BeatPitch, ROW_HEIGHT);
        Labels[0]->setAlignment(Qt::AlignCenter);
    }
}

// at() throws when Cur() is outside the device session's rhythms.
TRhythm &TRhythmEditor::Edited() const {
    return Device().Rhythms.at(Cur());
}

void TRhythmEditor::Paint() {
    const TSession *session = ShownSession();
    if (!session || ShowsEmptyResource())
        return;
    const TBeats &beats = session->Rhythms.at(ShownIndex()).Beats;
    // What the user sees is what the next gate move is measured against; the gate's own change
    // is measured against what the gate last sent.
    if (!Gating && ShowsDevice())
        GateBase = beats;
    const TRhythmLook look = RhythmLook(beats);
    for (int i = 0; i < NUM_OF_BEATS; ++i) {
        const TBeatLook &b = look.Beats[i];
        Bars[i]->SetColor(Colour(b.Color));
        Bars[i]->SetValue(b.Position);
        Labels[i]->setText(b.Label);
    }
    // PlaceFirstLabel must follow, since the label's width and alignment depend on this flag.
    FirstLabelWide = look.CarriedTie;
    PlaceFirstLabel();
}

void TRhythmEditor::StoreBar(int number, int position) {
    // Beat numbers count from 1, so beat 1 is index 0.
    Edited().Beats[number - 1] = position;
}

int TRhythmEditor::StoredValue(int number) const {
    return Edited().Beats[number - 1];
}

void TRhythmEditor::Abandon() {
    // Clearing GateKey makes the next gate change open a new history step.
    GateKey.clear();
    Note.Reset();
    PressWithControl = false;
    ShowPrompt(false, QString());
}

void TRhythmEditor::ShowPrompt(bool shown, const QString &text) {
    lNoteInfo->setText(text);
    lNoteInfo->setVisible(shown);
}

bool TRhythmEditor::RefusedForRange() {
    if (BeatsInRange(Edited().Beats))
        return false;
    Refuse(OUT_OF_RANGE);
    return true;
}

void TRhythmEditor::lVelMouseDown(int beat, Qt::MouseButton) {
    // Kept for the release, which must not toggle a beat that this press began drawing.
    PressWithControl = Workspace().Keys().ControlDown;
    if (!CanEdit() || !PressWithControl)
        return;
    // A new key only at the first press of a drawing, so all its presses share one history step.
    if (Note.Idle())
        NoteKey = Workspace().NewGestureKey();
    const TNoteEdit::TStep step = Note.Press(beat, Edited().Beats);
    if (step.Changed) {
        TEditStep history(Workspace(), StepName(QStringLiteral("Draw a note in")), NoteKey);
        EditDone();
    }
    ShowPrompt(step.PromptShown, step.Prompt);
    if (!step.Message.isEmpty())
        Context.Dialogs.Message(step.Message);
}

void TRhythmEditor::lVelMouseUp(int beat, Qt::MouseButton button, bool inside) {
    // Read before Released(), which may return Note to idle.
    const bool wasIdle = Note.Idle();
    Note.Released();
    const bool withControl = PressWithControl;
    // Cleared before any early return so it never carries over to the next press.
    PressWithControl = false;
    // A press made with Control belongs to the note-length edit and never toggles the beat.
    if (!inside || withControl || !wasIdle || button != Qt::LeftButton || !CanEdit())
        return;
    ToggleBeat(Edited().Beats, beat);
    TEditStep step(
        Workspace(),
        QStringLiteral("Toggle beat %1 of %2").arg(beat).arg(ElementLabel(Kind(), Cur())));
    EditDone();
}

void TRhythmEditor::sbRhyGateChange(int gate) {
    // The range check comes first: gating reads beats as notes, rests and ties.
    if (!CanEdit() || RefusedForRange())
        return;
    // Restored to false on every return, including the early ones below.
    const QScopedValueRollback<bool> gating(Gating, true);
    TBeats &beats = Edited().Beats;
    // When GateBeats reports false, no step is recorded and nothing is sent.
    if (!GateBeats(beats, gate))
        return;
    TWorkspace &ws = Workspace();
    // GateKey is cleared by a slider press and by Abandon, so all changes of one drag share a key.
    if (GateKey.isEmpty())
        GateKey = ws.NewGestureKey();
    TEditStep step(ws, StepName(QStringLiteral("Gate")), GateKey);
    ws.ElementEdited(TElementKind::Rhythm);
    ws.SetOrigPatRhy(false);
    // No send when the beats match GateBase, e.g. after dragging back to the gate last sent.
    if (beats == GateBase)
        return;
    // Only what the device took counts as sent.
    SendCurrentElement(Context, TElementKind::Rhythm,
                       [self = QPointer<TRhythmEditor>(this), &ws, beats](TSendResult result) {
                           if (result != TSendResult::Accepted)
                               ws.SetSendPending(TElementKind::Rhythm, true);
                           else if (self)
                               self->GateBase = beats;
                       });
}

bool TRhythmEditor::eventFilter(QObject *watched, QEvent *event) {
    // The wheel event is always consumed, even when a part notch yields no step; GateWheel adds up
    // the deltas, so two 60-unit turns make one step, and the result is clamped to
    // 1..NUM_OF_BEATS.
    if (watched == sbRhyGate && event->type() == QEvent::Wheel) {
        // Wheel down moves the gate up by one per notch, wheel up down by one.
        const int steps =
            GateWheel.Add(-static_cast<QWheelEvent *>(event)->angleDelta().y(), GATE_NOTCH);
        if (steps != 0)
            sbRhyGate->setValue(std::clamp(sbRhyGate->value() + steps, 1, NUM_OF_BEATS));
        return true;
    }
    return TBarEditor::eventFilter(watched, event);
}

bool TRhythmEditor::RefusedForMove() {
    // Moving the velocities refuses beats outside 0..128 like the other tools.
    return RefusedForRange();
}

TLimitHit TRhythmEditor::MoveElement(int by) {
    return MoveNotes(Edited().Beats, by);
}

void TRhythmEditor::udRhyExpCont(bool up) {
    if (!CanEdit())
        return;
    HideLimit();
    if (RefusedForRange())
        return;
    const TRhythm &orig = Device().OrigRhythm;
    // Passed by reference and stored only on success, so a limit hit leaves the running total as
    // it was.
    int total = Workspace().RhyExpandTotal();
    // The expansion works from the device's original rhythm and its Mid value, not only from the
    // beats as edited.
    const TLimitHit hit = ExpandNotes(Edited().Beats, orig.Beats, orig.Mid, total, up ? 1 : -1);
    if (hit != TLimitHit::None) {
        ShowLimit(hit);
        return;
    }
    Workspace().SetRhyExpandTotal(total);
    ToolDone(false, StepName(up ? QStringLiteral("Expand") : QStringLiteral("Contract")));
}

void TRhythmEditor::RollElement(int by) {
    Roll(Edited().Beats, by);
}

void TRhythmEditor::ReverseElement() {
    Reverse(Edited().Beats);
}
