#include "LibraryResults.h"

#include "SessionCompare.h"

#include <QApplication>
#include <QColor>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

void TLibraryResults::Show(std::vector<TLibraryElement> elements) {
    beginResetModel();
    Rows = std::move(elements);
    endResetModel();
}

int TLibraryResults::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(Rows.size());
}

int TLibraryResults::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TLibraryResults::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char *const titles[] = {"",       "Name", "Description", "Element",
                                         "Copies", "Tags", "File"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return QString::fromLatin1(titles[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant TLibraryResults::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(Rows.size()))
        return {};
    const TLibraryElement &e = Rows[std::size_t(index.row())];
    if (role == Qt::ForegroundRole && e.Mark == TElementMark::Hidden)
        return QColor(Qt::gray);
    if (role == Qt::ToolTipRole && index.column() == File)
        return e.File;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Mark:
        return e.Mark == TElementMark::Favourite ? QStringLiteral("\u2605")
               : e.Mark == TElementMark::Hidden  ? QStringLiteral("hidden")
                                                 : QString();
    case Name: {
        const qsizetype at = e.Name.indexOf(QLatin1String("//"));
        return at < 0 ? e.Name : e.Name.left(at).trimmed();
    }
    case Description:
        return e.Description.trimmed();
    case Element:
        return ElementLabel(e.Kind, e.Slot);
    case Copies:
        return e.Copies;
    case Tags:
        return e.Tags.join(QStringLiteral(", "));
    case File:
        return QFileInfo(e.File).fileName();
    default:
        return {};
    }
}

TLibraryResultsView::TLibraryResultsView(QWidget *parent)
    : QTableView(parent), Model(new TLibraryResults(this)) {
    setModel(Model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(TLibraryResults::Mark, 50);
    setColumnWidth(TLibraryResults::Name, 200);
    setColumnWidth(TLibraryResults::Description, 160);
    setColumnWidth(TLibraryResults::Element, 90);
    setColumnWidth(TLibraryResults::Copies, 55);
    setColumnWidth(TLibraryResults::Tags, 130);
    viewport()->installEventFilter(this);
}

std::vector<TLibraryElement> TLibraryResultsView::Selected() const {
    std::vector<TLibraryElement> picked;
    const std::vector<TLibraryElement> &rows = Model->Elements();
    QModelIndexList selected = selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &index : selected)
        if (index.row() < int(rows.size()))
            picked.push_back(rows[std::size_t(index.row())]);
    return picked;
}

const TLibraryElement *TLibraryResultsView::Current() const {
    const QModelIndex current = currentIndex();
    const std::vector<TLibraryElement> &rows = Model->Elements();
    if (!current.isValid() || current.row() >= int(rows.size()))
        return nullptr;
    return &rows[std::size_t(current.row())];
}

bool TLibraryResultsView::eventFilter(QObject *watched, QEvent *event) {
    if (watched != viewport())
        return QTableView::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press on a selected row may start a drag of the selection; elsewhere it selects.
        Pressed = mouse->button() == Qt::LeftButton &&
                  selectionModel()->isRowSelected(indexAt(mouse->position().toPoint()).row(),
                                                  QModelIndex()) &&
                  mouse->modifiers() == Qt::NoModifier;
        PressedAt = mouse->position().toPoint();
        return Pressed; // keep the selection as it is
    case QEvent::MouseMove:
        if (Pressed && mouse->buttons().testFlag(Qt::LeftButton) &&
            (mouse->position().toPoint() - PressedAt).manhattanLength() >=
                QApplication::startDragDistance()) {
            Pressed = false;
            emit DragAsked();
            return true;
        }
        return Pressed;
    case QEvent::MouseButtonDblClick: {
        const QModelIndex index = indexAt(mouse->position().toPoint());
        Pressed = false;
        if (index.isValid() && mouse->button() == Qt::LeftButton) {
            setCurrentIndex(index);
            emit OpenAsked();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (Pressed) {
            // A click on a selected row without a drag selects that row alone.
            Pressed = false;
            setCurrentIndex(indexAt(mouse->position().toPoint()));
            return true;
        }
        return false;
    default:
        return QTableView::eventFilter(watched, event);
    }
}
