/*
 * Keeps the library's search results in a flat table model and shows them in a view that holds the
 * user's place across refreshes. The model's Show replaces every row in one reset; for duplicate
 * listings it numbers runs of adjacent rows that share a ContentKey as groups. A delegate reads
 * that number through GroupRole, shades odd groups and draws a line where a later group starts.
 * The view's Show saves the selection, the current row and the scroll position, refills the model,
 * and restores them by file, kind and slot. A viewport event filter lets a press on a selected row
 * drag the whole selection, and turns double-clicks into OpenAsked.
 */
#include "LibraryResults.h"

#include "SessionCompare.h"

#include <QApplication>
#include <QColor>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

void TLibraryResults::Show(std::vector<TLibraryElement> elements, bool grouped) {
    beginResetModel();
    Rows = std::move(elements);
    Groups.clear();
    // Only adjacent rows with equal keys share a group: keys A A B C C give groups 0 0 1 2 2.
    // Without grouping, Groups stays empty.
    if (grouped) {
        Groups.reserve(Rows.size());
        for (std::size_t i = 0; i < Rows.size(); ++i)
            Groups.push_back(i == 0                                         ? 0
                             : Rows[i].ContentKey == Rows[i - 1].ContentKey ? Groups.back()
                                                                            : Groups.back() + 1);
    }
    endResetModel();
}

int TLibraryResults::rowCount(const QModelIndex &parent) const {
    // A flat table: no row has children.
    return parent.isValid() ? 0 : int(Rows.size());
}

int TLibraryResults::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TLibraryResults::headerData(int section, Qt::Orientation orientation, int role) const {
    // The titles follow the column enum's order; the Mark column has no title.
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
    if (role == GroupRole)
        return Groups.empty() ? -1 : Groups[std::size_t(index.row())];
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
        // Shows only the part before "//": "Deep Bass // warm" shows "Deep Bass".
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

namespace {

// Shades every other group of duplicates and draws a line above each group after the first.
class TGroupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const int group = index.data(TLibraryResults::GroupRole).toInt();
        // Group 0 or -1, the top row, and rows in the same group as the row above get no line, so
        // it appears only above the first row of groups 1, 2 and later.
        if (group <= 0 || index.row() == 0 ||
            index.siblingAtRow(index.row() - 1).data(TLibraryResults::GroupRole).toInt() == group)
            return;
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Dark), 2));
        painter->drawLine(option.rect.left(), option.rect.top() + 1, option.rect.right(),
                          option.rect.top() + 1);
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // In C++, -1 % 2 is -1, so ungrouped rows (-1) are never shaded; only groups 1, 3, 5 and
        // so on are.
        if (index.data(TLibraryResults::GroupRole).toInt() % 2 == 1)
            option->backgroundBrush = GroupShade(option->palette);
    }

private:
    // The base tinted with a little of the selection colour: clearly another group, and
    // still unlike a selected row.
    static QColor GroupShade(const QPalette &palette) {
        const QColor base = palette.color(QPalette::Base);
        const QColor tint = palette.color(QPalette::Highlight);
        // Seven parts base to one part highlight: a base of 255 with a highlight of 0 gives (1785
        // + 0) / 8 = 223.
        const auto mix = [](int a, int b) { return (a * 7 + b) / 8; };
        return QColor(mix(base.red(), tint.red()), mix(base.green(), tint.green()),
                      mix(base.blue(), tint.blue()));
    }
};

// Where a result is found: the same element in new results, also after its file was read again.
using TPlace = std::tuple<QString, int, int>;

TPlace PlaceOf(const TLibraryElement &e) {
    // A tuple compares in order, so places can be kept in a std::set.
    return {e.File, int(e.Kind), e.Slot};
}

} // namespace

TLibraryResultsView::TLibraryResultsView(QWidget *parent)
    : QTableView(parent), Model(new TLibraryResults(this)) {
    setModel(Model);
    setItemDelegate(new TGroupDelegate(this));
    KeepSelectionColours();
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
    // The viewport receives the mouse events, so the filter sees them before the view handles
    // them.
    viewport()->installEventFilter(this);
}

void TLibraryResultsView::Show(std::vector<TLibraryElement> elements, bool grouped) {
    // Selection and current row are saved by place, not row number, because refreshed rows can
    // move.
    std::set<TPlace> selected;
    for (const TLibraryElement &e : Selected())
        selected.insert(PlaceOf(e));
    std::optional<TPlace> current;
    if (const TLibraryElement *e = Current())
        current = PlaceOf(*e);
    // Keeps the current column; with no current index (-1) it falls back to column 0.
    const int column = qMax(0, currentIndex().column());
    const int scrolled = verticalScrollBar()->value();

    Model->Show(std::move(elements), grouped);
    // Alternate rows would blur the groups.
    setAlternatingRowColors(!grouped);
    QItemSelection keep;
    const std::vector<TLibraryElement> &rows = Model->Elements();
    for (int row = 0; row < int(rows.size()); ++row) {
        const TPlace place = PlaceOf(rows[std::size_t(row)]);
        if (selected.count(place) > 0)
            keep.select(Model->index(row, 0), Model->index(row, TLibraryResults::ColumnCount - 1));
        if (current && place == *current)
            selectionModel()->setCurrentIndex(Model->index(row, column),
                                              QItemSelectionModel::NoUpdate);
    }
    // Replaces the whole selection; places no longer found stay unselected.
    selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
    // Lays the new rows out now, so the scroll range is up to date before the saved value is set.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(scrolled);
}

void TLibraryResultsView::changeEvent(QEvent *event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        KeepSelectionColours();
}

// Some styles and platforms grey out the selection of a control without the focus: after a
// click on Favourite the user would no longer see what was marked.
void TLibraryResultsView::KeepSelectionColours() {
    QPalette p = palette();
    bool changed = false;
    // Copies the active colours into the inactive group only where they differ; setPalette raises
    // PaletteChange, which calls this again, and the changed check ends that loop.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        const QColor active = p.color(QPalette::Active, role);
        if (p.color(QPalette::Inactive, role) != active) {
            p.setColor(QPalette::Inactive, role, active);
            changed = true;
        }
    }
    if (changed)
        setPalette(p);
}

std::vector<TLibraryElement> TLibraryResultsView::Selected() const {
    std::vector<TLibraryElement> picked;
    const std::vector<TLibraryElement> &rows = Model->Elements();
    QModelIndexList selected = selectionModel()->selectedRows();
    // Sorted by row so results come in table order, whatever order they were selected in.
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
    // The pointer refers into the model's vector and stays valid only until the next Show.
    if (!current.isValid() || current.row() >= int(rows.size()))
        return nullptr;
    return &rows[std::size_t(current.row())];
}

bool TLibraryResultsView::eventFilter(QObject *watched, QEvent *event) {
    // Returning true from this filter keeps the event from the view.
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
        // A drag starts once the pointer moves the platform's drag distance from the press,
        // measured as a Manhattan length.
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
        // Sets the current row first so bLibraryOpenClick opens the row that was double-clicked; a
        // double-click is always kept from the view.
        if (index.isValid() && mouse->button() == Qt::LeftButton) {
            setCurrentIndex(index);
            emit OpenAsked();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A held-back press released without a drag makes that row current and selects it alone.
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
