#include "PickGridView.h"

#include "PickGridModel.h"
#include "PickListDelegate.h"

#include <QHeaderView>
#include <QWheelEvent>

TPickGridView::TPickGridView(TPickGridModel *Model, const std::vector<int> &Widths,
                             const QString &Hint, const char *Name, QWidget *parent)
    : QTableView(parent) {
    setObjectName(QLatin1String(Name));
    setModel(Model);
    setItemDelegate(new TPickListDelegate(this));
    setToolTip(Hint);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->setMinimumSectionSize(RowHeight);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(8);
    int width = 0;
    for (int c = 0; c < int(Widths.size()); ++c) {
        setColumnWidth(c, Widths[std::size_t(c)]);
        width += Widths[std::size_t(c)];
    }
    const int frame = 2 * frameWidth();
    setFixedSize(width + frame, Model->rowCount() * RowHeight + frame);
}

void TPickGridView::wheelEvent(QWheelEvent *e) {
    e->ignore();
}
