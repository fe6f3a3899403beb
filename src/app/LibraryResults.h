#pragma once

#include "LibraryDatabase.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

// The Library page's results of the last search, one row each: the mark, the name and its
// description, the element, how many copies the library holds, the tags and the file. Shown as
// duplicates, the copies of one content are consecutive rows, a group; GroupRole gives each
// row's group, counted from 0 (-1 for results that are not grouped).
class TLibraryResults : public QAbstractTableModel {
public:
    enum TColumn { Mark, Name, Description, Element, Copies, Tags, File, ColumnCount };
    static constexpr int GroupRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void Show(std::vector<TLibraryElement> elements, bool grouped = false);
    const std::vector<TLibraryElement> &Elements() const { return Rows; }
    bool Grouped() const { return !Groups.empty(); }

    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<TLibraryElement> Rows;
    std::vector<int> Groups; // of each row, when grouped
};

// The table of results: rows selected whole, several at once. A press on a selected row keeps
// the selection, so that moving the mouse from there drags all of it (DragAsked); a click
// without a move selects that row alone; a double click asks to open the row's file. The
// selection keeps its colours while another control has the focus, and outlives new results
// (after a mark or a tag) wherever its elements are still shown. Groups of duplicates are
// shaded in turn and a line separates them.
class TLibraryResultsView : public QTableView {
    Q_OBJECT
public:
    explicit TLibraryResultsView(QWidget *parent);
    TLibraryResults &Results() { return *Model; }
    // Shows elements, keeping the selection, the current result and the scrolled place.
    void Show(std::vector<TLibraryElement> elements, bool grouped);
    // The selected results, in the order shown.
    std::vector<TLibraryElement> Selected() const;
    // The current result; null when there is none.
    const TLibraryElement *Current() const;

signals:
    void DragAsked();
    void OpenAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void KeepSelectionColours();

    TLibraryResults *Model = nullptr;
    // The mouse press a drag may start from.
    bool Pressed = false;
    QPoint PressedAt;
};
