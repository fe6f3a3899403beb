/*
 * Lays out, paints and edits a pattern on top of TBarEditor. The constructor creates the type
 * labels, step numbers, bars, pitch labels, notes and the Invert button, then calls Place with no
 * extra room. Paint reads the pattern shown in ShownSession(), while every edit goes through
 * Edited(), the device's pattern at Cur(). The tools check CanEdit, and most also check for a
 * known pitch type, before changing the pattern through the pattern operations and reporting with
 * ToolDone.
 */
#include "PatternEditor.h"

#include "Digits.h"

#include "ClickLabel.h"
#include "PickGridModel.h"
#include "Settings.h"
#include "ValueBar.h"
#include "Widgets.h"
#include "Workspace.h"
#include "ZyrnData.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// Geometry of the bar area, in pixels.
constexpr int PITCH = 22;     // from one step to the next
constexpr int BAR_WIDTH = 16; // width of a bar
constexpr int LEFT = 4;
constexpr int TYPE_ROW = 0;
constexpr int NUMBER_ROW = 24;
constexpr int BAR_TOP = 40;
constexpr int ROW_HEIGHT = 15;
// Three pixels below the bars' design bottom.
constexpr int PITCH_ROW = BAR_TOP + TBarEditor::BAR_HEIGHT + 3;
// One pixel below the pitch row.
constexpr int SEVENTH_ROW = PITCH_ROW + ROW_HEIGHT + 1;
// Design left edge of the tools column, just past the last step. With 16 steps it is 4 + 16 * 22 +
// 8 = 364.
constexpr int TOOLS_LEFT = LEFT + NUM_OF_STEPS * PITCH + 8;
constexpr int TOOLS_WIDTH = 80;

const QColor TYPE_BACKGROUND(150, 150, 150);

// Index t holds pitch type t + 1, which is why Paint and stPatternClick subtract 1.
const char *const TYPE_NAMES[3] = {"stPatternChord", "stPatternScale", "stPatternChromatic"};
const char *const TYPE_TEXTS[3] = {"Chords", "Scale", "Chromatic"};

const QString UNKNOWN_TYPE = QStringLiteral(
    " This pattern's pitch type is unknown: click Chords, Scale or Chromatic first.");

// Paint uses entry 3 for the type labels that are not selected.
QColor BarColour(int index) {
    const TBarColor &c = BARCOLOR[index];
    return QColor(c.Red, c.Green, c.Blue);
}

void SetTextColour(QWidget *w, const QColor &colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

QLabel *CentredLabel(QWidget *parent, const QString &name, const QFont &font) {
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

TPatternEditor::TPatternEditor(const TEditorContext &context, QWidget *parent)
    : TBarEditor(TElementKind::Pattern, context, parent) {
    setObjectName(QStringLiteral("pEditorPatterns"));
    const QFont small = SmallFont(11);

    for (int t = 0; t < 3; ++t) {
        auto *l = new TClickLabel(QLatin1String(TYPE_TEXTS[t]), this);
        l->setObjectName(QLatin1String(TYPE_NAMES[t]));
        l->setToolTip(QStringLiteral("Select the pitch type"));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        SetBackground(l, TYPE_BACKGROUND);
        l->setCursor(Qt::PointingHandCursor);
        // t is captured by value, and the 1-based type t + 1 is passed on. Clicks with any other
        // mouse button do nothing.
        connect(l, &TClickLabel::Clicked, this, [this, t](Qt::MouseButton button) {
            if (button == Qt::LeftButton)
                Guard([&] { stPatternClick(t + 1); });
        });
        TypeLabels[t] = l;
    }

    // Step numbers are children of this strip, so Place positions them relative to it rather than
    // to LEFT.
    lPatNoteNum = new QWidget(this);
    lPatNoteNum->setObjectName(QStringLiteral("lPatNoteNum"));
    for (int i = 0; i < NUM_OF_STEPS; ++i) {
        auto *n = new QLabel(QString::number(i + 1), lPatNoteNum);
        n->setFont(small);
        n->setAlignment(Qt::AlignCenter);
        StepNumbers[i] = n;
    }

    for (int i = 0; i < NUM_OF_STEPS; ++i) {
        AddBar(this, i + 1, "pbStep");
        Pitch[i] = CentredLabel(this, QStringLiteral("lPitch") + TwoDigits(i + 1), small);
        Pitch7[i] = CentredLabel(this, QStringLiteral("l7Pitch") + TwoDigits(i + 1), small);
    }

    const QFont note = SmallFont(11);
    // The text for type 1, plus 8 pixels of padding, sets the width of both note labels and of the
    // minimum size.
    NoteWidth = QFontMetrics(note).horizontalAdvance(PatternLook(1).NoteText) + 8;
    stPatNote3 = MakeLabel(this, "stPatNote3", QString());
    stPatNote3->setFont(note);
    stPatNote4 = MakeLabel(this, "stPatNote4", QStringLiteral("<- If it was C7 chord"));
    stPatNote4->setFont(note);
    stNoEditP1 = MakeLabel(this, "stNoEditP1", QStringLiteral("Notes at lowest Pattern Position"));
    stNoEditP1->setFont(note);

    // The tools, beside the bars.
    AddBarTools("Pat");
    bPatInvert = AddToolButton(this, "bPatInvert", QStringLiteral("Invert"),
                               QStringLiteral("Turn the pitch contour upside down."));
    OnClick(bPatInvert, context.Dialogs, [this] { bPatInvertClick(); });

    // The height reaches the bottom of stNoEditP1, at seventh row + 2 * 15 + 4, with 4 pixels to
    // spare.
    setMinimumSize(TOOLS_LEFT + NoteWidth, SEVENTH_ROW + 2 * ROW_HEIGHT + 8);
    // Lays everything out at design geometry before any layout gives the editor room.
    Place(QSize(0, 0));
    ShowExtras();
}

void TPatternEditor::Place(const QSize &room) {
    // Extra width is shared equally among the steps, and integer division drops the remainder.
    // Example with 16 steps and 40 extra pixels: pitch 24, bar width 18, and the tools shift right
    // by 32.
    const int pitch = PITCH + room.width() / NUM_OF_STEPS;
    const int barWidth = BAR_WIDTH + (pitch - PITCH);
    // Extra height lengthens the bars and pushes every row below them down.
    const int barHeight = BAR_HEIGHT + room.height();
    const int pitchRow = PITCH_ROW + room.height();
    const int seventhRow = SEVENTH_ROW + room.height();
    const int toolsLeft = TOOLS_LEFT + NUM_OF_STEPS * (pitch - PITCH);

    for (int t = 0; t < 3; ++t)
        TypeLabels[t]->setGeometry(LEFT + t * 84, TYPE_ROW, 80, 20);
    lPatNoteNum->setGeometry(LEFT, NUMBER_ROW, NUM_OF_STEPS * pitch, ROW_HEIGHT);
    for (int i = 0; i < NUM_OF_STEPS; ++i) {
        const int x = LEFT + i * pitch;
        // Relative to lPatNoteNum, so x starts at 0.
        StepNumbers[i]->setGeometry(i * pitch, 0, pitch, ROW_HEIGHT);
        // barWidth grows exactly as pitch does, so the bar's inset (PITCH - BAR_WIDTH) / 2 stays
        // at 3 pixels.
        Bars[std::size_t(i)]->setGeometry(x + (pitch - barWidth) / 2, BAR_TOP, barWidth, barHeight);
        Pitch[i]->setGeometry(x, pitchRow, pitch, ROW_HEIGHT);
        Pitch7[i]->setGeometry(x, seventhRow, pitch, ROW_HEIGHT);
    }
    stPatNote3->setGeometry(toolsLeft, pitchRow, NoteWidth, ROW_HEIGHT);
    stPatNote4->setGeometry(toolsLeft, seventhRow, NoteWidth, ROW_HEIGHT);
    stNoEditP1->setGeometry(LEFT, seventhRow + ROW_HEIGHT + 4, NUM_OF_STEPS * pitch, ROW_HEIGHT);

    // The tools stack below BAR_TOP at fixed offsets: inc/dec at 0, roll at 94, Invert at 132 and
    // Reverse at 161, each button 26 pixels high.
    PlaceIncDec(toolsLeft, BAR_TOP, TOOLS_WIDTH);
    PlaceRoll(toolsLeft, BAR_TOP + 94, TOOLS_WIDTH);
    bPatInvert->setGeometry(toolsLeft, BAR_TOP + 132, TOOLS_WIDTH, 26);
    ReverseButton()->setGeometry(toolsLeft, BAR_TOP + 161, TOOLS_WIDTH, 26);
}

void TPatternEditor::MarkPlaces(const std::vector<TViewPlace> &places) {
    TBarEditor::MarkPlaces(places);
    // Column 0 stands for the pitch type, and any such place marks all three labels together.
    const bool type =
        std::any_of(places.begin(), places.end(), [](const TViewPlace &p) { return p.Col == 0; });
    for (TClickLabel *l : TypeLabels)
        SetBackground(l, type ? TPickGridModel::MarkColour : TYPE_BACKGROUND);
}

TPattern &TPatternEditor::Edited() const {
    // Edits go to the device copy and not to ShownSession(); at() throws if Cur() is out of range.
    return Device().Patterns.at(Cur());
}

void TPatternEditor::Paint() {
    const TSession *session = ShownSession();
    // Nothing is drawn without a session or while an empty resource is shown.
    if (!session || ShowsEmptyResource())
        return;
    const TPattern &p = session->Patterns.at(ShownIndex());
    const TPatternLook look = PatternLook(p.PatType);
    const QColor colour = BarColour(look.ColorIndex);
    // Every label is reset to colour 3 first, so a pattern of unknown type leaves none of them
    // highlighted.
    for (TClickLabel *l : TypeLabels)
        SetTextColour(l, BarColour(3));
    if (KnownPatType(p.PatType))
        SetTextColour(TypeLabels[p.PatType - 1], colour);
    SetTextColour(lPatNoteNum, colour);
    for (int i = 0; i < NUM_OF_STEPS; ++i) {
        const int v = p.Steps[i];
        Bars[i]->SetColor(colour);
        // Each pitch type has its own bar range, so the range is set before the value.
        Bars[i]->SetRange(0, look.BarMax);
        Bars[i]->SetValue(v);
        Pitch[i]->setText(PitchName(p.PatType, v));
        Pitch7[i]->setText(SeventhName(v));
        Pitch7[i]->setVisible(look.Sevenths);
    }
    stPatNote3->setText(look.NoteText);
    SetTextColour(stPatNote3, colour);
    stPatNote4->setVisible(look.Sevenths);
}

int TPatternEditor::BarJump() const {
    return StepBarJump(Edited().PatType);
}

void TPatternEditor::StoreBar(int number, int position) {
    // Bars are numbered from 1.
    Edited().Steps[number - 1] = position;
}

int TPatternEditor::StoredValue(int number) const {
    return Edited().Steps[number - 1];
}

QString TPatternEditor::BarsRefused() const {
    // An empty string lets bar edits through.
    return KnownPatType(Edited().PatType) ? QString() : UNKNOWN_TYPE;
}

bool TPatternEditor::RefusedForType() {
    if (KnownPatType(Edited().PatType))
        return false;
    // The true result tells the caller to stop.
    Refuse(UNKNOWN_TYPE);
    return true;
}

void TPatternEditor::stPatternClick(int newType) {
    // An unknown new type is ignored as well.
    if (!CanEdit() || !KnownPatType(newType))
        return;
    TPattern &p = Edited();
    // The old type is passed to the workspace together with the new one.
    const int old = p.PatType;
    ChangePatType(p, newType);
    Workspace().PatternTypeEdited(old, newType);
    ToolDone(true, QStringLiteral("Set type of %1 to %2")
                       .arg(ElementLabel(Kind(), Cur()), QLatin1String(TYPE_TEXTS[newType - 1])));
}

bool TPatternEditor::RefusedForMove() {
    return RefusedForType();
}

int TPatternEditor::MoveJump() const {
    return OctaveJump(Edited().PatType);
}

TLimitHit TPatternEditor::MoveElement(int by) {
    return MoveSteps(Edited(), by);
}

void TPatternEditor::udPatExpCont(bool up) {
    if (!CanEdit())
        return;
    // Any earlier limit message is hidden before a refusal can show its own.
    HideLimit();
    if (RefusedForType())
        return;
    // The running total lives in the workspace. ExpandSteps works against Device().OrigPattern,
    // and the total as it stands after the call is stored back.
    int total = Workspace().PatExpandTotal();
    const TLimitHit hit = ExpandSteps(Edited(), Device().OrigPattern, total, up ? 1 : -1);
    Workspace().SetPatExpandTotal(total);
    ShowLimit(hit);
    ToolDone(false, StepName(up ? QStringLiteral("Expand") : QStringLiteral("Contract")));
}

void TPatternEditor::bPatInvertClick() {
    if (!CanEdit() || RefusedForType())
        return;
    InvertSteps(Edited());
    ToolDone(true, StepName(QStringLiteral("Invert")));
}

void TPatternEditor::RollElement(int by) {
    Roll(Edited().Steps, by);
}

void TPatternEditor::ReverseElement() {
    Reverse(Edited().Steps);
}
