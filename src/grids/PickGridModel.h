#pragma once

#include "GridCommit.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <utility>
#include <vector>

class IDialogs;
class TSession;
class TWorkspace;

// The roles under which a data cell offers its drop-down: the entries (QStringList) and how
// many of them the open list shows at once (int, 0 for the default).
constexpr int PickListRole = Qt::UserRole + 1;
constexpr int DropDownRowsRole = Qt::UserRole + 2;

// A table model for a pick-list grid: the fixed title row and label columns are cells of the
// model, as on screen, so row and column numbers are those the user sees. It shows one element
// of a session and reads it afresh on every request, so it never holds a stale copy. A committed
// text goes through the grid's commit (into DeviceSession's selected element); a refusal's
// message is shown once the drop-down has closed.
class TPickGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TPickGridModel(TWorkspace &workspace, IDialogs &dialogs, int rows, int cols, int fixedCols,
                   QColor fixedColour, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Shows element index of Session (kept by reference; the sessions live as long as the
    // workspace).
    void Show(int index, TSession &session);
    bool Shows(const TSession &session, int index) const {
        return ShownSession == &session && ShownIndex == index;
    }
    // Every cell is to be drawn again from the element.
    void Refresh();
    // What the last commit through setData gave.
    TCellCommit LastCommit() const { return Last; }
    // Data cells (row, column) to be marked, as those whose values differ from another version's:
    // drawn on MarkColour, and described as differing to screen readers.
    void SetMarked(std::vector<std::pair<int, int>> cells);
    bool Marked(int row, int col) const;

    static const QColor CellColour; // the cream of the data cells
    static const QColor MarkColour; // the background of a marked cell

protected:
    bool IsDataCell(int row, int col) const { return row >= 1 && col >= FixedCols; }
    bool HasElement() const { return ShownSession != nullptr; }
    TSession &Session() const { return *ShownSession; }
    int Index() const { return ShownIndex; }
    TWorkspace &Workspace;

    virtual QString CellText(int row, int col) const = 0;
    virtual QStringList CellPick(int row, int col) const = 0;
    virtual QColor CellTextColour(int row, int col) const = 0;
    virtual int CellDropDownRows(int) const { return 0; }
    virtual TCellCommit Commit(int row, int col, const QString &text) = 0;

private:
    IDialogs &Dialogs;
    int Rows;
    int Cols;
    int FixedCols;
    QColor FixedColour;
    TSession *ShownSession = nullptr;
    int ShownIndex = 0;
    TCellCommit Last;
    std::vector<std::pair<int, int>> MarkedCells;
};
