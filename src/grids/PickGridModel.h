#pragma once

#include "GridCommit.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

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
    TPickGridModel(TWorkspace &Workspace, IDialogs &Dialogs, int Rows, int Cols, int FixedCols,
                   QColor FixedColour, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Shows element Index of Session (kept by reference; the sessions live as long as the
    // workspace).
    void Show(int Index, TSession &Session);
    bool Shows(const TSession &Session, int Index) const {
        return ShownSession == &Session && ShownIndex == Index;
    }
    // Every cell is to be drawn again from the element.
    void Refresh();
    // What the last commit through setData gave.
    TCellCommit LastCommit() const { return Last; }

    static const QColor CellColour; // the cream of the data cells

protected:
    bool IsDataCell(int Row, int Col) const { return Row >= 1 && Col >= FixedCols; }
    bool HasElement() const { return ShownSession != nullptr; }
    TSession &Session() const { return *ShownSession; }
    int Index() const { return ShownIndex; }
    TWorkspace &Workspace;

    virtual QString CellText(int Row, int Col) const = 0;
    virtual QStringList CellPick(int Row, int Col) const = 0;
    virtual QColor CellTextColour(int Row, int Col) const = 0;
    virtual int CellDropDownRows(int) const { return 0; }
    virtual TCellCommit Commit(int Row, int Col, const QString &Text) = 0;

private:
    IDialogs &Dialogs;
    int Rows;
    int Cols;
    int FixedCols;
    QColor FixedColour;
    TSession *ShownSession = nullptr;
    int ShownIndex = 0;
    TCellCommit Last;
};
