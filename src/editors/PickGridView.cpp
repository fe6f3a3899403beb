/*
 * Implements the pick-list grid. The constructor fixes the design size from the column widths and
 * the model's row count, and resizeEvent spreads any extra width over the columns. moveCursor,
 * focusInEvent and keyPressEvent keep the current cell on data cells, which IsPickCell recognises
 * by the model's ItemIsSelectable flag.
 */
#include "PickGridView.h"

#include "PickGridModel.h"
#include "PickListDelegate.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>

TPickGridView::TPickGridView(TPickGridModel *model, const std::vector<int> &widths,
                             const QString &hint, const char *name, QWidget *parent)
    : QTableView(parent) {
    setObjectName(QLatin1String(name));
    setModel(model);
    setItemDelegate(new TPickListDelegate(this));
    setToolTip(hint);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // F2 stays the window's help key; Space opens a cell from the keyboard (keyPressEvent).
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->setMinimumSectionSize(RowHeight);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(8);
    DesignWidths = widths;
    int width = 0;
    for (int c = 0; c < int(widths.size()); ++c) {
        setColumnWidth(c, widths[std::size_t(c)]);
        width += widths[std::size_t(c)];
    }
    const int frame = 2 * frameWidth();
    // The row count is read only here. Example: 4 rows with a 1-pixel frame give a height of 80 +
    // 2 = 82.
    Design = QSize(width + frame, model->rowCount() * RowHeight + frame);
    setMinimumSize(Design);
    // With the fixed vertical policy the height stays at Design.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TPickGridView::resizeEvent(QResizeEvent *e) {
    QTableView::resizeEvent(e);
    // Each column keeps its share of the width; the rounding is carried to the next one.
    const int designInner = Design.width() - 2 * frameWidth();
    // Never below the design width, so a narrower widget keeps the design widths.
    const int inner = std::max(designInner, width() - 2 * frameWidth());
    int used = 0, designUsed = 0;
    for (std::size_t c = 0; c < DesignWidths.size(); ++c) {
        designUsed += DesignWidths[c];
        // Column edges are rounded from running totals. Widths 10, 10, 10 with inner 40 give edges
        // 13, 26, 40 and columns 13, 13, 14. qint64 keeps the product from overflowing.
        const int edge = designInner > 0 ? int(qint64(inner) * designUsed / designInner) : 0;
        setColumnWidth(int(c), edge - used);
        used = edge;
    }
}

void TPickGridView::wheelEvent(QWheelEvent *e) {
    // Ignoring the event passes it on to the parent.
    e->ignore();
}

void TPickGridView::keyPressEvent(QKeyEvent *e) {
    // Only a plain Space, outside editing, on a data cell; anything else gets the default
    // handling.
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && state() != EditingState &&
        IsPickCell(currentIndex())) {
        edit(currentIndex());
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

bool TPickGridView::IsPickCell(const QModelIndex &index) const {
    // The index must belong to this view's own model.
    return index.isValid() && index.model() == model() &&
           index.flags().testFlag(Qt::ItemIsSelectable);
}

QModelIndex TPickGridView::FirstPickCell() const {
    // Scans row by row, so the result lies in the top row that has any data cell.
    for (int row = 0; row < model()->rowCount(); ++row)
        for (int col = 0; col < model()->columnCount(); ++col) {
            const QModelIndex index = model()->index(row, col);
            if (IsPickCell(index))
                return index;
        }
    return QModelIndex();
}

QModelIndex TPickGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex moved = QTableView::moveCursor(action, modifiers);
    if (IsPickCell(moved))
        return moved;
    // A move into the title row or a label column stops at the data cells' edge.
    const QModelIndex first = FirstPickCell();
    // A grid without data cells has no current cell.
    if (!first.isValid())
        return QModelIndex();
    if (moved.isValid()) {
        // Clamps row and column to at least those of the first data cell. Moving up from (1, 2)
        // into title row 0 gives (first row, 2).
        const QModelIndex inside = model()->index(std::max(moved.row(), first.row()),
                                                  std::max(moved.column(), first.column()));
        if (IsPickCell(inside))
            return inside;
    }
    // Otherwise the cursor stays put, or goes to the first data cell if it is not on one.
    return IsPickCell(currentIndex()) ? currentIndex() : first;
}

void TPickGridView::focusInEvent(QFocusEvent *e) {
    QTableView::focusInEvent(e);
    // A mouse click picks its own cell, so only keyboard focus moves to the first data cell.
    if (!IsPickCell(currentIndex()) && e->reason() != Qt::MouseFocusReason) {
        const QModelIndex first = FirstPickCell();
        if (first.isValid())
            setCurrentIndex(first);
    }
    // Restores the selection that focusOutEvent cleared.
    if (IsPickCell(currentIndex()))
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
}

void TPickGridView::focusOutEvent(QFocusEvent *e) {
    QTableView::focusOutEvent(e);
    // The current cell shows only in the grid that has the focus, so a key press never seems to
    // go to another grid's cell.
    clearSelection();
}
