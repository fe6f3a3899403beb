/*
 * Builds one row of clickable labels for the pattern or rhythm randomiser: Randomise, Min, the two
 * limits and Max. Label signals are routed through Guard into handlers that change the
 * TRandomLimits in Values and then redraw the limit labels with ShowLimits. Randomise fills the
 * current pattern's steps or rhythm's beats inside a TEditStep and then updates and sends the
 * element. The row hides itself while editing is locked or the Randomise setting is off, and the
 * pattern row rescales its limits whenever the workspace reports a pattern-type change.
 */
#include "RandomiserControls.h"

#include "ElementSend.h"
#include "ErrorGuard.h"
#include "PatternOps.h"
#include "SessionHistory.h"
#include "Settings.h"
#include "Workspace.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

const QColor DARK_RED(128, 0, 0);
constexpr int DESIGN_PIXELS = 15;
constexpr int HOVER_POINTS = 12;
constexpr int REST_POINTS = 11;
constexpr int ROW_HEIGHT = 24;

// Used as the tooltip of both limits; the pattern row's copy starts with a blank.
const char *const LIMIT_HINT = "Mousewheel or Left and Right buttons\r\nWith CTRL to jump "
                               "values\r\nSHIFT + left click to reset to default";

// The undo step of a Randomise click.
QString StepName(TElementKind kind, int slot) {
    return QStringLiteral("Randomise ") + ElementLabel(kind, slot);
}

const QString UNKNOWN_TYPE = QStringLiteral(
    " This pattern's pitch type is unknown: click Chords, Scale or Chromatic first.");

// Drops bold and italic and switches the font to a point size. Labels start with the pixel size
// set in AddLabel, so the first hover replaces it.
void SetLook(QLabel *label, const QColor &colour, int points) {
    QFont f = label->font();
    f.setBold(false);
    f.setItalic(false);
    f.setPointSize(points);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

TRandLabel::TRandLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TRandLabel::enterEvent(QEnterEvent *event) {
    emit Entered();
    QLabel::enterEvent(event);
}

void TRandLabel::leaveEvent(QEvent *event) {
    emit Left();
    QLabel::leaveEvent(event);
}

void TRandLabel::mousePressEvent(QMouseEvent *event) {
    // Pressed fires on every press, wherever the button is later released.
    emit Pressed(event->button(), event->modifiers());
    event->accept();
}

void TRandLabel::mouseReleaseEvent(QMouseEvent *event) {
    // Clicked fires only when the button is released over the label, so dragging off cancels the
    // click.
    if (rect().contains(event->position().toPoint()))
        emit Clicked(event->button());
    event->accept();
}

void TRandLabel::wheelEvent(QWheelEvent *event) {
    // Only vertical wheel movement is passed on, unscaled, and lRandMouseWheel turns it into
    // steps.
    emit Wheeled(event->angleDelta().y());
    event->accept();
}

TRandomiserControls::TRandomiserControls(TRandTarget target, const TEditorContext &context,
                                         std::shared_ptr<TRandomSource> random, QWidget *parent)
    : QWidget(parent), Context(context), Random(std::move(random)), Values(target) {
    const bool pattern = target == TRandTarget::Pattern;
    // The suffix keeps the object names of the pattern and rhythm rows apart, as in stRandMinP and
    // stRandMinR.
    const char *suffix = pattern ? "P" : "R";
    setObjectName(QLatin1String("pRandomise") + QLatin1String(suffix));
    const auto name = [suffix](const char *stem) { return QByteArray(stem) + suffix; };

    // Fixed x offsets and widths place the five labels across the 272-pixel row set by
    // setFixedSize below.
    TRandLabel *randomise = AddLabel(name("stRandomise"), QStringLiteral("Randomise"), 0, 96);
    TRandLabel *min = AddLabel(name("stMin"), QStringLiteral("Min"), 104, 34);
    TRandLabel *lower = AddLabel(name("stRandMin"), Values.Text(true), 140, 44);
    TRandLabel *upper = AddLabel(name("stRandMax"), Values.Text(false), 186, 44);
    TRandLabel *max = AddLabel(name("stMax"), QStringLiteral("Max"), 232, 38);
    Lower = lower;
    Upper = upper;
    const QString hint = (pattern ? QStringLiteral(" ") : QString()) + QLatin1String(LIMIT_HINT);
    for (QLabel *l : {Lower, Upper}) {
        l->setToolTip(hint);
        l->setAlignment(Qt::AlignCenter);
    }

    // Hover feedback on the limits and "Randomise".
    for (TRandLabel *l : {randomise, lower, upper}) {
        connect(l, &TRandLabel::Entered, this, [this, l] { stRandMouseEnter(l); });
        connect(l, &TRandLabel::Left, this, [this, l] { stRandMouseLeave(l); });
    }
    for (TRandLabel *l : {lower, upper}) {
        const bool isLower = l == lower;
        connect(
            l, &TRandLabel::Pressed, this,
            [this, isLower](Qt::MouseButton button, Qt::KeyboardModifiers mods) {
                // Limits react on press, not on release, and Shift is read from that press.
                Guard([&] { stRandMouseDown(isLower, button, mods.testFlag(Qt::ShiftModifier)); });
            });
        connect(l, &TRandLabel::Wheeled, this,
                [this, isLower](int delta) { Guard([&] { lRandMouseWheel(isLower, delta); }); });
    }
    connect(min, &TRandLabel::Clicked, this,
            [this](Qt::MouseButton) { Guard([&] { stMaxMinClick(true); }); });
    connect(max, &TRandLabel::Clicked, this,
            [this](Qt::MouseButton) { Guard([&] { stMaxMinClick(false); }); });
    connect(randomise, &TRandLabel::Clicked, this,
            [this](Qt::MouseButton) { Guard([&] { Randomise(); }); });

    TWorkspace &ws = context.Workspace;
    // Both signals re-run the visibility check.
    connect(&ws, &TWorkspace::EditLockChanged, this, [this] { ShowIfAllowed(); });
    connect(&context.Settings, &TSettings::Changed, this, [this](TSetting which) {
        if (which == TSetting::Randomise)
            ShowIfAllowed();
    });
    // Only the pattern row follows type changes; Rescale also ignores rhythm limits.
    if (pattern)
        connect(&ws, &TWorkspace::PatternTypeChanged, this, [this](int oldType, int newType) {
            Values.Rescale(oldType, newType);
            ShowLimits();
        });

    setFixedSize(272, ROW_HEIGHT);
    ShowIfAllowed();
}

TRandLabel *TRandomiserControls::AddLabel(const char *name, const QString &text, int x, int width) {
    auto *l = new TRandLabel(text, this);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setPixelSize(DESIGN_PIXELS);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, DARK_RED);
    l->setPalette(p);
    l->setGeometry(x, 0, width, ROW_HEIGHT);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

void TRandomiserControls::Guard(const std::function<void()> &handler) {
    Guarded(Context.Dialogs, handler);
}

void TRandomiserControls::ShowIfAllowed() {
    // Hidden while the workspace is edit-locked or the Randomise box in Settings is off.
    setVisible(!Context.Workspace.EditLocked() && Context.Settings.Box(TSetting::Randomise));
}

int TRandomiserControls::PatType() const {
    TWorkspace &ws = Context.Workspace;
    // The type of the pattern currently selected in the device session.
    return ws.DeviceSession().Patterns.at(ws.CurPattern()).PatType;
}

void TRandomiserControls::ShowLimits() {
    Lower->setText(Values.Text(true));
    Upper->setText(Values.Text(false));
}

void TRandomiserControls::stRandMouseEnter(QLabel *label) {
    SetLook(label, Qt::black, HOVER_POINTS);
}

void TRandomiserControls::stRandMouseLeave(QLabel *label) {
    SetLook(label, DARK_RED, REST_POINTS);
}

void TRandomiserControls::stRandMouseDown(bool isLower, Qt::MouseButton button, bool shift) {
    if (Context.Workspace.EditLocked())
        return;
    // Shift resets the limit whatever the button. Otherwise the right button steps down and any
    // other button steps up.
    if (shift) {
        Values.ShiftReset(isLower, PatType());
        ShowLimits();
        return;
    }
    lRandChange(isLower, button == Qt::RightButton ? -1 : 1);
}

void TRandomiserControls::lRandMouseWheel(bool isLower, int wheelDelta) {
    if (Context.Workspace.EditLocked())
        return;
    // A divisor of 0 turns the wheel off.
    const int steps = Wheel[isLower ? 0 : 1].Add(wheelDelta, Context.Settings.MouseWheelDivisor());
    // Only a non-zero step count moves a limit. Wheel index 0 is the lower limit and 1 the upper,
    // so each keeps its own count.
    if (steps != 0)
        lRandChange(isLower, steps);
}

void TRandomiserControls::lRandChange(bool isLower, int delta) {
    // Control is read from the workspace's key state at the moment of the change, for presses and
    // wheel turns alike.
    Values.Change(isLower, delta, Context.Workspace.Keys().ControlDown, PatType());
    ShowLimits();
}

void TRandomiserControls::stMaxMinClick(bool isLower) {
    // Min resets the lower limit and Max the upper one, and then both labels are redrawn.
    Values.MaxMinClick(isLower, PatType());
    ShowLimits();
}

void TRandomiserControls::Randomise() {
    TWorkspace &ws = Context.Workspace;
    if (ws.EditLocked())
        return;
    TSession &device = ws.DeviceSession();
    if (ForPattern()) {
        TPattern &p = device.Patterns.at(ws.CurPattern());
        // An unknown type stops before any edit step is created, leaving the pattern untouched.
        if (!KnownPatType(p.PatType)) {
            ws.WriteInfo(UNKNOWN_TYPE);
            return;
        }
        // Limits set for a pattern of a higher type are brought under this one's ceiling.
        Values.Clamp(p.PatType);
        ShowLimits();
        // Created before the steps change and kept until the branch ends, so the edit, the update
        // and the send all happen while it lives.
        TEditStep step(ws, StepName(TElementKind::Pattern, ws.CurPattern()));
        RandomiseSteps(p.Steps, Values.Lower(), Values.Upper(), *Random);
        UpdateElement(Context, TElementKind::Pattern, SEND_IT);
        ws.SetOrigPatRhy(true);
    } else {
        // Rhythm limits are used as they stand, without Clamp. If the upper limit is below the
        // lower one, DrawBetween gives the lower.
        TRhythm &r = device.Rhythms.at(ws.CurRhythm());
        TEditStep step(ws, StepName(TElementKind::Rhythm, ws.CurRhythm()));
        RandomiseBeats(r.Beats, Values.Lower(), Values.Upper(), *Random);
        UpdateElement(Context, TElementKind::Rhythm, SEND_IT);
        ws.SetOrigPatRhy(false);
    }
}
