/*
 * Shows a whole-session comparison as a grid with one row per element kind and one column per
 * slot. TCompareMapModel holds a copy of the comparison and finds each cell's element by kind and
 * slot. It supplies the number, colour, bold flag and spoken text. TMapDelegate paints each cell
 * from those roles and frames the current and selected cells. TSessionCompareMap fixes every
 * cell's size and sizes itself to show all cells without scroll bars. Its arrow keys move only
 * within a kind's real slots, and it emits PairChosen for a click, Enter, Return or Space.
 */
#include "CompareMap.h"

#include "ElementViews.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Every row has this many columns. Rows of kinds with fewer slots end in empty cells, for which
// ElementAt returns null.
constexpr int MAX_SLOTS = 20; // the widest kind
// Width and height in pixels of every cell. They set the header sections and the map's fixed size.
constexpr int CELL_WIDTH = 30;
constexpr int CELL_HEIGHT = 24;

// Each cell in its state's colour with its number; the current cell of the focused map and the
// chosen one framed in black, so that the colour always shows.
class TMapDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws only the cell's fill, its number in black and a frame. The default style painting is
    // skipped entirely.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const QVariant background = index.data(Qt::BackgroundRole);
        // Empty cells have no BackgroundRole, so they are left unpainted.
        if (!background.isValid())
            return;
        // The one-pixel inset leaves a gap between cells, which takes the place of the hidden grid
        // lines.
        const QRect cell = option.rect.adjusted(1, 1, -1, -1);
        painter->save();
        painter->fillRect(cell, background.value<QBrush>());
        const bool different = index.data(Qt::UserRole).toBool();
        QFont font = option.font;
        font.setBold(different);
        painter->setFont(font);
        painter->setPen(Qt::black);
        painter->drawText(cell, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        const bool current = option.state.testFlag(QStyle::State_HasFocus);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        if (current || selected) {
            // The focused current cell gets a 3-pixel frame and a merely selected cell a 2-pixel
            // one, so both can be told apart when they differ.
            painter->setPen(QPen(Qt::black, current ? 3 : 2));
            painter->drawRect(cell.adjusted(1, 1, -2, -2));
        }
        painter->restore();
    }
};

} // namespace

TCompareMapModel::TCompareMapModel(QObject *parent) : QAbstractTableModel(parent) {}

// A reset is used because the whole comparison is replaced. Attached views drop every index they
// held.
void TCompareMapModel::SetComparison(const TSessionComparison &comparison) {
    beginResetModel();
    Comparison = comparison;
    endResetModel();
}

// Searches Comparison.Elements linearly for the row's kind and a Slot equal to the column, so
// slots are zero-based column indexes. The pointer stays valid only until the next SetComparison.
const TElementComparison *TCompareMapModel::ElementAt(const QModelIndex &index) const {
    if (!index.isValid() || index.row() >= ELEMENT_KIND_COUNT)
        return nullptr;
    const TElementKind kind = ALL_ELEMENT_KINDS[index.row()];
    for (const TElementComparison &e : Comparison.Elements)
        if (e.Kind == kind && e.Slot == index.column())
            return &e;
    return nullptr;
}

// Builds the index from the kind's enum value used as the row, which matches ElementAt only while
// ALL_ELEMENT_KINDS lists the kinds in enum order. A slot outside the kind's count, such as 8 for
// a kind with 8 slots, gives an invalid index.
QModelIndex TCompareMapModel::IndexOf(TElementKind kind, int slot) const {
    return slot >= 0 && slot < SlotCount(kind) ? index(static_cast<int>(kind), slot)
                                               : QModelIndex();
}

int TCompareMapModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ELEMENT_KIND_COUNT;
}

int TCompareMapModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : MAX_SLOTS;
}

// Missing, and any value not listed, falls through to grey.
QColor TCompareMapModel::StateColour(TElementState state) {
    switch (state) {
    case TElementState::Equal:
        return QColor(205, 232, 205);
    case TElementState::Renamed:
        return QColor(190, 215, 245);
    case TElementState::Different:
        return QColor(255, 150, 80);
    case TElementState::Missing:
        break;
    }
    return QColor(170, 170, 170);
}

// The label and state text come first. The list of differing columns is appended only when
// DifferingColumns returns any.
QString TCompareMapModel::CellText(const TElementComparison &element) {
    QString text = element.Label + QStringLiteral(": ") + StateText(element.State);
    const QStringList columns = DifferingColumns(element);
    if (!columns.isEmpty())
        text += QStringLiteral(": ") + columns.join(QStringLiteral(", "));
    return text;
}

QVariant TCompareMapModel::data(const QModelIndex &index, int role) const {
    const TElementComparison *e = ElementAt(index);
    if (!e)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // Shows the number that DeviceNumber gives for the kind and slot, not the zero-based
        // column.
        return QString::number(DeviceNumber(e->Kind, e->Slot));
    case Qt::BackgroundRole:
        return QBrush(StateColour(e->State));
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return CellText(*e);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    // Read by TMapDelegate to draw the number bold.
    case Qt::UserRole: // drawn bold
        return e->State == TElementState::Different || e->State == TElementState::Missing;
    default:
        return QVariant();
    }
}

// Only rows get labels, the plural name of their kind. The horizontal header stays hidden.
QVariant TCompareMapModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && section >= 0 &&
        section < ELEMENT_KIND_COUNT)
        return QString::fromLatin1(KindTraits(ALL_ELEMENT_KINDS[section]).Plural);
    return QVariant();
}

// Empty cells get no flags, so they can be neither selected nor made current. SetComparison checks
// this before restoring the cursor.
Qt::ItemFlags TCompareMapModel::flags(const QModelIndex &index) const {
    return ElementAt(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Cells have fixed sizes and there are no scroll bars, because SetComparison sizes the view to fit
// every cell. Tab navigation is off, so Tab leaves the map and the whole map is one keyboard stop.
TSessionCompareMap::TSessionCompareMap(QWidget *parent) : QTableView(parent) {
    setObjectName(QStringLiteral("tvCompareMap"));
    setAccessibleName(QStringLiteral("Elements compared"));
    MapModel = new TCompareMapModel(this);
    setModel(MapModel);
    setItemDelegate(new TMapDelegate(this));
    horizontalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setDefaultSectionSize(CELL_WIDTH);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(CELL_HEIGHT);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setToolTip(QStringLiteral("Enter or a click shows the element's two versions side by side."));
    // A click chooses the cell at once; the keyboard does the same through keyPressEvent.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { Choose(i); });
}

// Remembers the cursor as a row and column, because the model reset invalidates every index.
void TSessionCompareMap::SetComparison(const TSessionComparison &comparison) {
    const QModelIndex current = currentIndex();
    MapModel->SetComparison(comparison);
    // The header is switched to ResizeToContents only long enough for its size hint to cover the
    // longest kind name. For example, a 70-pixel header gives a width of 70 + 20 × 30 = 670, plus
    // the frame on each side. The height is the number of rows times 24.
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    const int width = verticalHeader()->sizeHint().width() + MAX_SLOTS * CELL_WIDTH;
    setFixedSize(width + 2 * frameWidth(), ELEMENT_KIND_COUNT * CELL_HEIGHT + 2 * frameWidth());
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const QModelIndex again = current.isValid() ? MapModel->index(current.row(), current.column())
                                                : MapModel->index(0, 0);
    // The cursor returns to the same cell, or to the first cell, only when that cell still holds
    // an element.
    if (MapModel->flags(again) != Qt::NoItemFlags)
        setCurrentIndex(again);
}

// An invalid kind and slot pair is ignored. Without choose, the element only becomes current and
// nothing is emitted.
void TSessionCompareMap::SelectElement(TElementKind kind, int slot, bool choose) {
    const QModelIndex index = MapModel->IndexOf(kind, slot);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    if (choose)
        Choose(index);
}

// ClearAndSelect gives the chosen element the selection frame separately from the focus frame,
// then reports its kind and slot. Empty cells are ignored.
void TSessionCompareMap::Choose(const QModelIndex &index) {
    if (const TElementComparison *e = MapModel->ElementAt(index)) {
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        emit PairChosen(e->Kind, e->Slot);
    }
}

void TSessionCompareMap::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Only plain keys, or keys from the keypad, choose the element. Enter with a modifier goes
        // on to the base class.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            Choose(currentIndex());
            event->accept(); // not the dialog's default button
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

// Replaces the table's cursor movement. Actions not listed, including next and previous, return
// the current cell, so the cursor does not move. Without a current cell the base class decides.
QModelIndex TSessionCompareMap::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return QTableView::moveCursor(action, modifiers);
    int row = current.row();
    int column = current.column();
    switch (action) {
    case MoveUp:
        --row;
        break;
    case MoveDown:
        ++row;
        break;
    case MoveLeft:
        --column;
        break;
    case MoveRight:
        ++column;
        break;
    case MoveHome:
        column = 0;
        break;
    case MoveEnd:
        column = MAX_SLOTS - 1;
        break;
    case MovePageUp:
        row = 0;
        break;
    case MovePageDown:
        row = ELEMENT_KIND_COUNT - 1;
        break;
    default:
        return current;
    }
    // A move past a short row's last element stops on it.
    const TElementKind kind = ALL_ELEMENT_KINDS[std::clamp(row, 0, ELEMENT_KIND_COUNT - 1)];
    return MapModel->IndexOf(kind, std::clamp(column, 0, SlotCount(kind) - 1));
}
