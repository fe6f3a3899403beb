/*
 * Shared base of the two bar editors, which keeps them in step with the workspace and routes every
 * bar and tool input into the working session's element. Presses, wheel steps and Shift-painting
 * end in StoreAndMark, which calls the subclass's StoreBar and then EditDone. The tool buttons
 * call the subclass's element operations and then ToolDone, which sends the element. PaintKey and
 * WheelKey are the history keys that group repeated paint or wheel changes into one undoable step.
 * Abandon and EndGestures run together whenever the shown element, the lock or the device content
 * changes.
 */
#include "BarEditor.h"

#include "ConvertError.h"
#include "ElementSend.h"
#include "ErrorGuard.h"
#include "PickGridModel.h"
#include "Settings.h"
#include "ValueBar.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

const char *const BAR_HINT =
    "Change value: use Mouse wheel or\r\nLeft or Right click to increase or "
    "decrease.\r\nWith CTRL down the values will jump.\r\nWith SHIFT down "
    "the value tracks the mouse";

const char *const INC_HINT = "Click up or down to change value\nCTRL+ values jump\nSHIFT+ low "
                             "values increase and big values decrease";
const char *const DEC_HINT = "Click up or down change value\nCTRL+ values jump\nSHIFT+ low values "
                             "increase and big values decrease";
const char *const ROLL_HINT = "Left or right buttons\nSteps all values 1 position in that "
                              "direction\nwith the one pushed out going to the other end.";
const char *const REVERSE_HINT = "The first and last swap, \r\nthe second and second last "
                                 "swap\r\nthe third and third last swap......";

} // namespace

TBarEditor::TBarEditor(TElementKind kind, const TEditorContext &context, QWidget *parent)
    : TElementEditorWidget(kind, context, parent) {
    TWorkspace &ws = context.Workspace;
    // This calls the base ShowElement rather than the override, so a redraw caused by an edit
    // keeps the edit copy and any gesture in progress.
    connect(&ws, &TWorkspace::ElementChanged, this, [this](TElementKind changed, int slot) {
        if (changed != Kind() || !ShowsDevice())
            return;
        Guard([this, slot] {
            TElementEditorWidget::ShowElement(slot, Device());
            Paint();
        });
    });
    // When the device content is replaced, the copy is retaken before Abandon. That way nothing
    // from the old slot content survives.
    connect(&ws, &TWorkspace::SessionReplaced, this, [this](TSessionRole role, TContentChange) {
        Guard([this, role] {
            if (role == TSessionRole::Device) {
                // The edit copy must never bring back what the slot held before.
                TakeCopy();
                Abandon();
                EndGestures();
            }
            // The editor redraws only when the replaced session is the kind it shows, device or
            // other.
            if ((role == TSessionRole::Device) == ShowsDevice())
                Paint();
        });
    });
    // Only locking drops work in progress; unlocking leaves everything as is.
    connect(&ws, &TWorkspace::EditLockChanged, this, [this](bool locked) {
        if (locked) {
            Abandon();
            EndGestures();
        }
    });
    // Painting lasts while Shift is held.
    connect(&ws, &TWorkspace::KeysChanged, this, [this] {
        if (!this->Context.Workspace.Keys().ShiftDown)
            PaintKey.clear();
    });
    connect(&context.Settings, &TSettings::Changed, this, [this](TSetting which) {
        if (which == TSetting::Extras)
            ShowExtras();
    });
}

void TBarEditor::Guard(const std::function<void()> &handler) {
    Guarded(Context.Dialogs, handler);
}

TSession &TBarEditor::Device() const {
    return Context.Workspace.DeviceSession();
}

int TBarEditor::Cur() const {
    return Context.Workspace.Cur(Kind());
}

// This compares session addresses, so it tests identity, not equal content.
bool TBarEditor::ShowsDevice() const {
    return ShownSession() == &Context.Workspace.DeviceSession();
}

bool TBarEditor::ShowsEmptyResource() const {
    return ShownSession() == &Context.Workspace.ResourceSession() &&
           !Context.Workspace.ResourceLoaded();
}

bool TBarEditor::CanEdit() const {
    return !Context.Workspace.EditLocked() && ShowsDevice();
}

// The copy is retaken only for the device's current element; showing anything else leaves the
// existing copy as it was.
void TBarEditor::ShowElement(int index, TSession &session) {
    TElementEditorWidget::ShowElement(index, session);
    Abandon();
    EndGestures();
    // Selecting an element of the working session starts its edit copy afresh.
    if (&session == &Device() && index == Cur())
        TakeCopy();
    Paint();
}

// Kind decides whether the pattern copy or the rhythm copy is renewed.
void TBarEditor::TakeCopy() {
    TWorkspace &ws = Context.Workspace;
    const bool pattern = Kind() == TElementKind::Pattern;
    try {
        ws.SetOrigPatRhy(pattern);
    } catch (const EConvertError &) {
        // A line that does not parse was reported when it was read; the copy then takes the
        // values the element holds, so that it never keeps another element's steps.
        TSession &device = Device();
        if (pattern) {
            const TPattern &p = device.Patterns.at(Cur());
            device.OrigPattern.PatType = p.PatType;
            device.OrigPattern.Steps = p.Steps;
            device.OrigPattern.SetMid();
            // The expand total restarts at 0 along with the fresh copy.
            ws.SetPatExpandTotal(0);
        } else {
            device.OrigRhythm.Beats = device.Rhythms.at(Cur()).Beats;
            device.OrigRhythm.SetMid();
            ws.SetRhyExpandTotal(0);
        }
    }
}

// Extras visibility depends on EditingAllowed, so it is recomputed on every call.
void TBarEditor::AllowEditing(bool allow) {
    TElementEditorWidget::AllowEditing(allow);
    if (!allow) {
        Abandon();
        EndGestures();
    }
    ShowExtras();
}

// Place columns count from 1 and bars from 0, so column 3 marks Bars[2]. Unmatched bars get a
// default QColor.
void TBarEditor::MarkPlaces(const std::vector<TViewPlace> &places) {
    for (std::size_t i = 0; i < Bars.size(); ++i) {
        const bool marked = std::any_of(places.begin(), places.end(),
                                        [i](const TViewPlace &p) { return p.Col == int(i) + 1; });
        Bars[i]->SetMark(marked ? TPickGridModel::MarkColour : QColor());
    }
}

void TBarEditor::ShowExtras() {
    const bool show = EditingAllowed() && Context.Settings.Box(TSetting::Extras);
    for (QWidget *w : Extras)
        w->setVisible(show);
}

QFont TBarEditor::SmallFont(int pixelSize) {
    QFont f;
    f.setPixelSize(pixelSize);
    f.setStretch(QFont::Condensed);
    return f;
}

// The order is rebuild, then mark unsent, then retake the copy, so the copy holds the values just
// stored.
void TBarEditor::EditDone() {
    TWorkspace &ws = Context.Workspace;
    ws.ElementEdited(Kind());
    ws.SetSendPending(Kind(), true);
    ws.SetOrigPatRhy(Kind() == TElementKind::Pattern);
}

// The named step object lives across the update and the copy renewal, so both fall inside it.
void TBarEditor::ToolDone(bool takeCopy, const QString &stepName) {
    TEditStep step(Context.Workspace, stepName);
    UpdateElement(Context, Kind(), SEND_IT);
    if (takeCopy)
        Context.Workspace.SetOrigPatRhy(Kind() == TElementKind::Pattern);
}

QString TBarEditor::StepName(const QString &what) const {
    return what + QLatin1Char(' ') + ElementLabel(Kind(), Cur());
}

// With both keys empty, the next paint or wheel change gets a new key and so starts a new undoable
// step.
void TBarEditor::EndGestures() {
    PaintKey.clear();
    WheelKey.clear();
}

void TBarEditor::Refuse(const QString &reason) {
    Context.Workspace.WriteInfo(reason);
}

// The name takes a two-digit number, so 7 becomes prefix + "07". ChangeBar and pbMouseMove index
// Bars[number - 1], which holds only when bars are added with numbers 1, 2, 3, and so on, in
// order.
TValueBar *TBarEditor::AddBar(QWidget *parent, int number, const char *prefix) {
    auto *bar = new TValueBar(parent);
    bar->setObjectName(QLatin1String(prefix) +
                       QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
    bar->setToolTip(QLatin1String(BAR_HINT));
    connect(bar, &TValueBar::Pressed, this, [this, number](Qt::MouseButton button) {
        Guard([&] { pbMouseDown(number, button); });
    });
    connect(bar, &TValueBar::Wheeled, this,
            [this, number](int delta) { Guard([&] { pbarMouseWheel(number, delta); }); });
    connect(bar, &TValueBar::PointerMoved, this,
            [this](const QPoint &global) { Guard([&] { BarPointerMoved(global); }); });
    Bars.push_back(bar);
    return bar;
}

QPushButton *TBarEditor::AddToolButton(QWidget *parent, const char *name, const QString &caption,
                                       const QString &hint) {
    // With no focus, a click on a tool leaves keyboard focus where it was. Each tool button is
    // listed in Extras, so it is shown and hidden with the extra tools.
    auto *b = Named(new QPushButton(caption, parent), name);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    Extras.push_back(b);
    return b;
}

QLabel *TBarEditor::AddExtraLabel(QWidget *parent, const char *name, const QString &text) {
    QLabel *l = MakeLabel(parent, name, text);
    Extras.push_back(l);
    return l;
}

// The press ends any gesture first. Only the right button lowers the value; every other button
// raises it.
void TBarEditor::pbMouseDown(int number, Qt::MouseButton button) {
    EndGestures();
    if (!CanEdit())
        return;
    TEditStep step(Context.Workspace, BarStepName(number));
    ChangeBar(number, button == Qt::RightButton ? -1 : 1);
}

QString TBarEditor::BarStepName(int number) const {
    return QStringLiteral("Change bar %1 of %2").arg(number).arg(ElementLabel(Kind(), Cur()));
}

// Moving the wheel over a different bar restarts the wheel accumulator and the wheel step.
void TBarEditor::pbarMouseWheel(int number, int wheelDelta) {
    if (!CanEdit())
        return;
    if (number != WheelBar) {
        Wheel.Reset();
        WheelBar = number;
        WheelKey.clear();
    }
    // When Add yields no whole step, nothing changes and no step is recorded.
    const int steps = Wheel.Add(wheelDelta, Context.Settings.MouseWheelDivisor());
    if (steps == 0)
        return;
    PaintKey.clear();
    // The key is kept across steps, so a run of wheel steps on one bar is one undoable step.
    if (WheelKey.isEmpty())
        WheelKey = Context.Workspace.NewGestureKey();
    TEditStep step(Context.Workspace, BarStepName(number), WheelKey);
    ChangeBar(number, steps);
}

// A refusal is reported before Control is applied. Otherwise Control scales delta: with BarJump
// 10, two wheel steps become 20.
void TBarEditor::ChangeBar(int number, int delta) {
    const QString refused = BarsRefused();
    if (!refused.isEmpty()) {
        Refuse(refused);
        return;
    }
    if (Context.Workspace.Keys().ControlDown)
        delta *= BarJump();
    const TValueBar *bar = Bars[number - 1];
    StoreAndMark(number, StepBarValue(bar->Value(), delta, bar->Minimum(), bar->Maximum()));
}

// Painting needs the Randomise box, Shift held, the subclass's permission and bars that are not
// refused, in addition to edit rights.
void TBarEditor::pbMouseMove(int number, int y) {
    if (!CanEdit() || !Context.Settings.Box(TSetting::Randomise) ||
        !Context.Workspace.Keys().ShiftDown || !PaintingAllowed() || !BarsRefused().isEmpty())
        return;
    const TValueBar *bar = Bars[number - 1];
    WheelKey.clear();
    if (PaintKey.isEmpty())
        PaintKey = Context.Workspace.NewGestureKey();
    TEditStep step(Context.Workspace, StepName(QStringLiteral("Paint bars of")), PaintKey);
    // PaintPosition receives the bar's own pixel height, so resized bars still map onto their full
    // range.
    StoreAndMark(number, PaintPosition(y, bar->height(), bar->Maximum()));
}

// Without this check each pass over an unchanged bar would mark the element unsent and retake the
// copy.
void TBarEditor::StoreAndMark(int number, int position) {
    // An edit that changes nothing marks nothing (painting passes over a bar many times).
    if (StoredValue(number) == position)
        return;
    StoreBar(number, position);
    EditDone();
}

// The first bar whose rectangle holds the point gets the move. A point over no bar is ignored.
void TBarEditor::BarPointerMoved(const QPoint &global) {
    // While a button is held the pressed bar sees every move; paint the bar under the pointer.
    for (size_t i = 0; i < Bars.size(); ++i) {
        const QPoint local = Bars[i]->mapFromGlobal(global);
        if (Bars[i]->rect().contains(local)) {
            pbMouseMove(int(i) + 1, local.y());
            return;
        }
    }
}

// With tag "Pat", name("b", "Inc") gives "bPatInc".
void TBarEditor::AddBarTools(const char *tag) {
    const auto name = [tag](const char *before, const char *after) {
        return QByteArray(before) + tag + after;
    };
    stIncDec =
        AddExtraLabel(this, name("st", "IncDec").constData(), QStringLiteral("Inc\n\n   \nDec"));
    bInc = AddToolButton(this, name("b", "Inc").constData(), QStringLiteral("^"),
                         QLatin1String(INC_HINT));
    bDec = AddToolButton(this, name("b", "Dec").constData(), QStringLiteral("v"),
                         QLatin1String(DEC_HINT));
    // The limit note is not listed in Extras, so only ShowLimit and HideLimit show or hide it.
    lMaxVal = MakeLabel(this, name("l", "MaxVal").constData(), QStringLiteral("Max val."));
    QPalette red = lMaxVal->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lMaxVal->setPalette(red);
    lMaxVal->hide();
    stRoll = AddExtraLabel(this, name("st", "Roll").constData(), QStringLiteral("Roll"));
    bRollLeft = AddToolButton(this, name("b", "RollLeft").constData(), QStringLiteral("<"),
                              QLatin1String(ROLL_HINT));
    bRollRight = AddToolButton(this, name("b", "RollRight").constData(), QStringLiteral(">"),
                               QLatin1String(ROLL_HINT));
    bReverse = AddToolButton(this, name("b", "Retrograde").constData(), QStringLiteral("Reverse"),
                             QLatin1String(REVERSE_HINT));

    IDialogs &dialogs = Context.Dialogs;
    OnClick(bInc, dialogs, [this] { MoveValues(true); });
    OnClick(bDec, dialogs, [this] { MoveValues(false); });
    OnClick(bRollLeft, dialogs, [this] { RollValues(true); });
    OnClick(bRollRight, dialogs, [this] { RollValues(false); });
    OnClick(bReverse, dialogs, [this] { ReverseValues(); });
}

// For example, a size of 800×300 with a minimum of 700×320 gives a room of 100×0.
void TBarEditor::resizeEvent(QResizeEvent *event) {
    TElementEditorWidget::resizeEvent(event);
    Place((size() - minimumSize()).expandedTo(QSize(0, 0)));
}

// "^" sits at top and "v" sits 34 pixels below it. The note is placed beside them, 22 pixels down.
void TBarEditor::PlaceIncDec(int left, int top, int maxValWidth) {
    stIncDec->setGeometry(left, top, 30, 64);
    bInc->setGeometry(left + 32, top, 32, 28);
    bDec->setGeometry(left + 32, top + 34, 32, 28);
    lMaxVal->setGeometry(left + 68, top + 22, maxValWidth, 18);
}

// The caption sits 18 pixels above the buttons, and ">" starts 36 pixels right of "<".
void TBarEditor::PlaceRoll(int left, int top, int captionWidth) {
    stRoll->setGeometry(left, top - 18, captionWidth, 16);
    bRollLeft->setGeometry(left, top, 32, 28);
    bRollRight->setGeometry(left + 36, top, 32, 28);
}

// Any old limit note is hidden first. Shift takes precedence over Control and turns the move into
// an expand or contract.
void TBarEditor::MoveValues(bool up) {
    if (!CanEdit())
        return;
    HideLimit();
    if (Context.Workspace.Keys().ShiftDown) {
        ExpandOrContract(up);
        return;
    }
    if (RefusedForMove())
        return;
    int by = Context.Workspace.Keys().ControlDown ? MoveJump() : 1;
    if (!up)
        by = -by;
    // A move that meets a limit shows the note and skips ToolDone, so nothing is sent and no step
    // is named.
    const TLimitHit hit = MoveElement(by);
    if (hit != TLimitHit::None) {
        ShowLimit(hit);
        return;
    }
    ToolDone(true, StepName(up ? QStringLiteral("Raise") : QStringLiteral("Lower")));
}

void TBarEditor::RollValues(bool left) {
    if (!CanEdit())
        return;
    // A positive shift moves every value one place left (Roll), so the right button negates it.
    int by = Context.Workspace.Keys().ControlDown ? 4 : 1;
    if (!left)
        by = -by;
    RollElement(by);
    ToolDone(true, StepName(QStringLiteral("Roll")));
}

void TBarEditor::ReverseValues() {
    if (!CanEdit())
        return;
    ReverseElement();
    ToolDone(true, StepName(QStringLiteral("Reverse")));
}

void TBarEditor::ShowLimit(TLimitHit hit) {
    if (hit == TLimitHit::None)
        return;
    lMaxVal->setText(LimitText(hit));
    lMaxVal->show();
}

void TBarEditor::HideLimit() {
    lMaxVal->hide();
}
