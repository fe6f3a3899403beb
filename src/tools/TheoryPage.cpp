/*
 * Shows the scale builder tab. TTheoryPage owns the controls and a TScaleModel, and every handler
 * ends in rgKeyClick: it reads Choice(), rebuilds the whole TScaleTable and resets the model. The
 * model serves each cell's text, colour, background and font straight from that table and keeps no
 * other state. The QTableView and the legends are created lazily by BuildTable on the first show
 * or View() call. The model is filled in the constructor, so the view has content from its first
 * paint. KeepRoomForChildren sets the page's minimum size after the controls are placed and again
 * after the grid is placed.
 */
#include "TheoryPage.h"

#include "RadioGroup.h"
#include "ZyrnData.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace {

const QColor NAME_COLUMN(194, 219, 245);
const QColor TITLE_ROW(192, 192, 192);
constexpr int NAME_WIDTH = 150;
constexpr int STEP_WIDTH = 50;
constexpr int ROW_HEIGHT = 20;

// Each pair is a chord symbol and its meaning; ChordLegend lays them out in two grid columns.
const char *const CHORD_LEGEND[][2] = {{"Maj7", "Major 7th"},
                                       {"7th", "Dominant 7th"},
                                       {"m7", "Minor 7th"},
                                       {"ºMaj7", "Diminished Major7th"},
                                       {"ø 7", "Half Diminished 7th"},
                                       {"º 7", "Diminished 7th"},
                                       {"m#7", "Minor with #7"},
                                       {"Aug7", "Dominant 7 with #5"},
                                       {"#5#7", "Like Aug7, but #7"},
                                       {"b5b7", "Maj with b5 and b7"}};

const char *const ACCIDENTAL_LEGEND[] = {"'#3','#4','#5','#6' = excessive sharps",
                                         "'x' = Double Sharp",
                                         "'#' = Sharp",
                                         "'  ' = Natural",
                                         "'b' = Flat",
                                         "'bb' = Double Flat",
                                         "'b6','b5','b4','b3' = excessive flats"};

// Page labels get a font sized in pixels here, 12 by default.
QLabel *Small(QWidget *parent, const QString &text, int pixels = 12) {
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(pixels);
    l->setFont(f);
    return l;
}

// The chord types, one per line, right-aligned on the "=".
QWidget *ChordLegend(QWidget *parent) {
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("stChordLegend"));
    auto *g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(0);
    int row = 0;
    for (const auto &line : CHORD_LEGEND) {
        // fromUtf8 is needed because some symbols, such as º and ø, are not ASCII.
        QLabel *name = Small(w, QString::fromUtf8(line[0]));
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(name, row, 0);
        g->addWidget(Small(w, QStringLiteral("= ") + QString::fromUtf8(line[1])), row, 1);
        ++row;
    }
    return w;
}

QWidget *AccidentalLegend(QWidget *parent) {
    QStringList lines;
    for (const char *line : ACCIDENTAL_LEGEND)
        lines << QString::fromUtf8(line);
    QLabel *l = Small(parent, lines.join(QLatin1Char('\n')));
    l->setObjectName(QStringLiteral("stAccidentalLegend"));
    return l;
}

} // namespace

// --- TScaleModel ---

void TScaleModel::SetTable(const TScaleTable &table) {
    // The reset makes attached views re-read every cell; without it a view would keep drawing the
    // old table.
    beginResetModel();
    Content = table;
    endResetModel();
}

int TScaleModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : SCALE_ROWS;
}

int TScaleModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : SCALE_COLUMNS;
}

QColor TScaleModel::TextColour(TScaleRole role) {
    switch (role) {
    case TScaleRole::Normal:
        return {};
    case TScaleRole::Plain:
        return QColor(0, 0, 0);
    case TScaleRole::ChordType:
        return QColor(0, 128, 0);
    case TScaleRole::ChordTone:
        return QColor(255, 0, 0);
    case TScaleRole::ChosenMode:
        return QColor(0, 0, 255);
    }
    return {};
}

QVariant TScaleModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const int r = index.row();
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return Content.Cell(c, r);
    case Qt::ForegroundRole: {
        const QColor colour = TextColour(Content.Role(c, r));
        // An invalid colour (Normal) falls back to black, so Normal and Plain cells draw alike.
        return colour.isValid() ? QVariant(colour) : QVariant(QColor(Qt::black));
    }
    case Qt::BackgroundRole:
        // The title row is checked first, so the corner cell (0,0) is grey rather than the
        // name-column blue.
        if (r == 0)
            return TITLE_ROW;
        if (c == 0)
            return NAME_COLUMN;
        return {};
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::FontRole: {
        // A fresh font is built on every call; every cell uses 12-pixel Verdana.
        QFont f(QStringLiteral("Verdana"));
        f.setPixelSize(12);
        return f;
    }
    default:
        return {};
    }
}

// --- TTheoryPage ---

TTheoryPage::TTheoryPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsTheory"));

    QLabel *title = Small(this, QStringLiteral("Seven Tone Scale Builder"), 16);
    title->setObjectName(QStringLiteral("stScaleTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // Every child is placed by absolute geometry and no layout manages the page, which is why
    // KeepRoomForChildren computes the minimum size by hand.
    title->setGeometry(4, 0, 400, 24);

    cbScaleSelect = new QComboBox(this);
    cbScaleSelect->setObjectName(QStringLiteral("cbScaleSelect"));
    cbScaleSelect->setEditable(false);
    cbScaleSelect->addItems(SCALE_SELECT_ITEMS);
    cbScaleSelect->setToolTip(QStringLiteral("Select Scale to display"));
    cbScaleSelect->setGeometry(4, 44, 200, 26);

    rgNoteInt = new TRadioGroup(QStringLiteral("Display"),
                                {QStringLiteral("Note"), QStringLiteral("Interval")}, 2, this);
    rgNoteInt->setObjectName(QStringLiteral("rgNoteInt"));
    rgNoteInt->setToolTip(QStringLiteral("Notes (A, Bb, C# etc) or\nIntervals (1,3,4,7 etc) "
                                         "distance from the root note"));
    rgNoteInt->setGeometry(214, 28, 160, 46);

    QLabel *chords = Small(this, QStringLiteral("Chords\n of\nMode"), 11);
    chords->setObjectName(QStringLiteral("stChordsOfMode"));
    chords->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chords->setGeometry(384, 28, 44, 46);
    QStringList modes;
    // The item index 0..6 of these numerals becomes TScaleChoice::Mode.
    for (const char *m : {"I", "II", "III", "IV", "V", "VI", "VII"})
        modes << QLatin1String(m);
    rgModeChord = new TRadioGroup(QString(), modes, 7, this);
    rgModeChord->setObjectName(QStringLiteral("rgModeChord"));
    rgModeChord->setToolTip(
        QStringLiteral("Position the chord details for \nthe scale built on this degree "));
    rgModeChord->setGeometry(432, 32, 318, 36);

    // rgKey starts with the flat spellings; rgSharp_FlatClick swaps in the sharp ones.
    rgKey = new TRadioGroup(QStringLiteral("Key"), DESIGNED_KEYS, 12, this);
    rgKey->setObjectName(QStringLiteral("rgKey"));
    rgKey->setToolTip(QStringLiteral("Choose a Root note or Key"));
    rgKey->setGeometry(4, 80, 640, 46);

    rgSharp_Flat = new TRadioGroup(QStringLiteral("Key"),
                                   {QStringLiteral("Flat"), QStringLiteral("Sharp")}, 2, this);
    rgSharp_Flat->setObjectName(QStringLiteral("rgSharp_Flat"));
    rgSharp_Flat->setToolTip(QStringLiteral("Swap enharmonic values"));
    rgSharp_Flat->setGeometry(654, 80, 150, 46);

    Grid = new TScaleModel(this);

    connect(cbScaleSelect, &QComboBox::currentIndexChanged, this,
            [this] { cbScaleSelectChange(); });
    connect(rgKey, &TRadioGroup::Clicked, this, [this] { rgKeyClick(); });
    // Choosing a mode needs no handler of its own, because Choice reads the mode alongside the
    // key.
    connect(rgModeChord, &TRadioGroup::Clicked, this, [this] { rgKeyClick(); });
    connect(rgSharp_Flat, &TRadioGroup::Clicked, this, [this] { rgSharp_FlatClick(); });
    connect(rgNoteInt, &TRadioGroup::Clicked, this, [this] { rgNoteIntClick(); });

    // The page opens showing the first scale on C.
    cbScaleSelectChange();
    // This measures the controls only; BuildTable measures again once the grid and legends exist.
    KeepRoomForChildren();
}

// The grid and its legends: the page's costliest part, of no use before the page is seen.
void TTheoryPage::BuildTable() {
    if (sgScales)
        return;
    sgScales = new QTableView(this);
    sgScales->setObjectName(QStringLiteral("sgScales"));
    sgScales->setModel(Grid);
    // Display only.
    sgScales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgScales->setSelectionMode(QAbstractItemView::NoSelection);
    sgScales->setFocusPolicy(Qt::NoFocus);
    sgScales->horizontalHeader()->hide();
    sgScales->verticalHeader()->hide();
    // Scroll bars are off because the view is sized to fit every row and column exactly.
    sgScales->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgScales->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgScales->setColumnWidth(0, NAME_WIDTH);
    for (int c = 1; c < SCALE_COLUMNS; ++c)
        sgScales->setColumnWidth(c, STEP_WIDTH);
    sgScales->verticalHeader()->setMinimumSectionSize(ROW_HEIGHT);
    sgScales->verticalHeader()->setDefaultSectionSize(ROW_HEIGHT);
    const int frame = 2 * sgScales->frameWidth();
    const int gridTop = 136;
    // Width is 150 + 14×50 = 850 plus both frame edges, and height is 13×20 = 260 plus frame, so
    // the whole grid shows.
    sgScales->setGeometry(4, gridTop, NAME_WIDTH + (SCALE_COLUMNS - 1) * STEP_WIDTH + frame,
                          SCALE_ROWS * ROW_HEIGHT + frame);

    QLabel *steps = Small(this, QStringLiteral("Steps from the root"), 11);
    steps->setObjectName(QStringLiteral("stStepsFromRoot"));
    steps->setWordWrap(true);
    // Placed right of the grid, level with the second row, the interval row, which holds the steps
    // from the root.
    steps->setGeometry(sgScales->geometry().right() + 6, gridTop + ROW_HEIGHT - 4, 80,
                       ROW_HEIGHT + 10);

    const int legendTop = sgScales->geometry().bottom() + 12;
    QWidget *chordLegend = ChordLegend(this);
    chordLegend->move(20, legendTop);
    // adjustSize gives the legend the size of its content, and the accidental legend's x position
    // depends on that size.
    chordLegend->adjustSize();
    QWidget *accidentals = AccidentalLegend(this);
    accidentals->move(chordLegend->geometry().right() + 60, legendTop);
    accidentals->adjustSize();
    // These children are created after the page has been shown, so they do not appear with it and
    // are shown explicitly.
    for (QWidget *w : std::initializer_list<QWidget *>{sgScales, steps, chordLegend, accidentals})
        w->show();
    // Measured again, now that the grid and legends widen and lengthen the page.
    KeepRoomForChildren();
}

// The page never gets less room than its controls and texts take: a smaller window scrolls it
// instead of cutting them. A label needs only the room of its text, not of its box.
void TTheoryPage::KeepRoomForChildren() {
    QRect all;
    // Counts direct children only, hidden ones included; a label counts only the room its text
    // needs, capped at its box.
    for (const QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        all |= qobject_cast<const QLabel *>(w)
                   ? QRect(w->pos(), w->minimumSizeHint().boundedTo(w->size()))
                   : w->geometry();
    // QRect's right and bottom are inclusive, so +1 gives the extent from the origin: a child
    // ending at x=853 needs width 854.
    setMinimumSize(all.right() + 1, all.bottom() + 1);
}

QTableView *TTheoryPage::View() {
    // Building here means callers get a view even before the page has ever been shown.
    BuildTable();
    return sgScales;
}

void TTheoryPage::showEvent(QShowEvent *event) {
    // Built before the base handler runs, so the new children are in place as the page appears.
    BuildTable();
    QWidget::showEvent(event);
}

TScaleChoice TTheoryPage::Choice() const {
    TScaleChoice choice;
    // An out-of-range index, such as -1 from an empty combo, is clamped later by ModeSteps and
    // BuildScaleTable, so it still yields a grid.
    choice.Scale = cbScaleSelect->currentIndex();
    // The key is passed as displayed text; ReadKey parses only its first two characters.
    choice.Key = rgKey->ChosenText();
    choice.Display = rgNoteInt->ItemIndex() == 1 ? TScaleDisplay::Interval : TScaleDisplay::Note;
    choice.Mode = rgModeChord->ItemIndex();
    return choice;
}

void TTheoryPage::cbScaleSelectChange() {
    rgKeyClick();
}

void TTheoryPage::rgKeyClick() {
    Grid->SetTable(BuildScaleTable(Choice()));
}

void TTheoryPage::rgSharp_FlatClick() {
    // Swaps the key names between flat and sharp spellings, then rebuilds so notes are spelled
    // from the newly named key.
    rgKey->SetItems(rgSharp_Flat->ItemIndex() == 1 ? SHARP_NOTE_NAMES_SHORT
                                                   : FLAT_NOTE_NAMES_SHORT);
    rgKeyClick();
}

void TTheoryPage::rgNoteIntClick() {
    const bool notes = rgNoteInt->ItemIndex() == 0;
    // Intervals do not depend on the key, so the key controls are hidden in interval display.
    rgKey->setVisible(notes);
    rgSharp_Flat->setVisible(notes);
    rgKeyClick();
}
