/*
 * Implements the table model shared by the pick-list grids, with the fixed title row and label
 * columns as real cells. Every cell's text, list and colour are asked of the subclass hooks on
 * each request from the shown session element, and edits go to the subclass's Commit. Show points
 * the model at an element and resets it. SetMarked and Refresh only announce that every cell
 * changed, so views ask again. setData records the commit's outcome, posts any refusal message for
 * a later event-loop turn, and then redraws everything.
 */
#include "PickGridModel.h"

#include "ErrorGuard.h"

#include <QBrush>
#include <QTimer>
#include <algorithm>

const QColor TPickGridModel::CellColour(255, 251, 240);
const QColor TPickGridModel::MarkColour(255, 178, 102);

TPickGridModel::TPickGridModel(TWorkspace &workspace, IDialogs &dialogs, int rows, int cols,
                               int fixedCols, QColor fixedColour, QObject *parent)
    : QAbstractTableModel(parent), Workspace(workspace), Dialogs(dialogs), Rows(rows), Cols(cols),
      FixedCols(fixedCols), FixedColour(fixedColour) {}

int TPickGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : Rows;
}

int TPickGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : Cols;
}

// Until an element is shown, data cells are blank with black text and an empty pick list, while
// fixed cells still take their text and colour from the hooks. Only data cells can be marked; a
// marked cell gets MarkColour and the description "differs". The drop-down height is asked per
// column only.
QVariant TPickGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const int col = index.column();
    const bool dataCell = IsDataCell(row, col);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (dataCell && !HasElement())
            return QString();
        return CellText(row, col);
    case Qt::ForegroundRole:
        return QBrush(HasElement() || !dataCell ? CellTextColour(row, col) : QColor(Qt::black));
    case Qt::BackgroundRole:
        if (dataCell && Marked(row, col))
            return QBrush(MarkColour);
        return QBrush(dataCell ? CellColour : FixedColour);
    case Qt::AccessibleDescriptionRole:
        return dataCell && Marked(row, col) ? QStringLiteral("differs") : QVariant();
    case PickListRole:
        return dataCell && HasElement() ? CellPick(row, col) : QStringList();
    case DropDownRowsRole:
        return CellDropDownRows(col);
    default:
        return QVariant();
    }
}

// Fixed cells are enabled but not selectable. Data cells become editable only once an element is
// shown.
Qt::ItemFlags TPickGridModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (!IsDataCell(index.row(), index.column()))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (HasElement())
        f |= Qt::ItemIsEditable;
    return f;
}

// Last is reset first, so that if Commit never returns, LastCommit reads Ignored and not the
// previous edit's result.
bool TPickGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !IsDataCell(index.row(), index.column()) ||
        !HasElement())
        return false;
    Last = TCellCommit();
    Guarded(Dialogs, [&] { Last = Commit(index.row(), index.column(), value.toString()); });
    if (Last.Result == TCommitResult::Refused && !Last.Message.isEmpty()) {
        // Shown after the drop-down has closed, not inside the commit.
        const QString message = Last.Message;
        // The timer is tied to this model as its context, so the posted message is dropped if the
        // model is destroyed first.
        QTimer::singleShot(
            0, this, [this, message] { Guarded(Dialogs, [&] { Dialogs.Message(message); }); });
    }
    // Whatever happened, the cells show the element as it is now: a refused or unknown entry
    // is replaced by the stored value again.
    Refresh();
    return Last.Result == TCommitResult::Stored;
}

// Resets the whole model, since every cell may change. Marked cells are kept and must be set again
// by the caller.
void TPickGridModel::Show(int index, TSession &session) {
    beginResetModel();
    ShownSession = &session;
    ShownIndex = index;
    endResetModel();
}

void TPickGridModel::SetMarked(std::vector<std::pair<int, int>> cells) {
    MarkedCells = std::move(cells);
    Refresh();
}

bool TPickGridModel::Marked(int row, int col) const {
    return std::find(MarkedCells.begin(), MarkedCells.end(), std::make_pair(row, col)) !=
           MarkedCells.end();
}

// The guard skips an empty grid, where index(Rows - 1, Cols - 1) would be invalid.
void TPickGridModel::Refresh() {
    if (Rows > 0 && Cols > 0)
        emit dataChanged(this->index(0, 0), this->index(Rows - 1, Cols - 1));
}
