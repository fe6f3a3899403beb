/*
 * Adapts the chord grid tables to TPickGridModel. The grid's size, fixed columns and fixed colour
 * come from ChordGridDef. Each cell question is forwarded to the ChordGrids functions with the
 * sequence being shown, and commits go through CommitChordEdit on the workspace.
 */
#include "ChordGridModel.h"

#include "Session.h"

TChordGridModel::TChordGridModel(TChordGrid grid, TWorkspace &workspace, IDialogs &dialogs,
                                 QObject *parent)
    : TPickGridModel(workspace, dialogs, ChordGridDef(grid).RowCount, ChordGridDef(grid).ColCount,
                     ChordGridDef(grid).FixedCols, ChordGridDef(grid).FixedColour, parent),
      Which(grid) {}

const TChordSeq &TChordGridModel::Seq() const {
    // Before any chord sequence is shown the fixed cells still need one to be asked about.
    static const TChordSeq blank(0);
    // Index is looked up with at, so an index outside the session's ChordSeqs throws.
    return HasElement() ? Session().ChordSeqs.at(std::size_t(Index())) : blank;
}

QString TChordGridModel::CellText(int row, int col) const {
    return ChordCellText(Seq(), Which, row, col);
}

QStringList TChordGridModel::CellPick(int row, int col) const {
    return ChordCellPick(Which, row, col);
}

QColor TChordGridModel::CellTextColour(int row, int col) const {
    return ChordCellTextColour(Seq(), Which, row, col);
}

int TChordGridModel::CellDropDownRows(int col) const {
    const TChordGridDef &def = ChordGridDef(Which);
    // Fixed or out-of-range columns open no list. Data column col is entry col - FixedCols of
    // Columns: column 6 of the changes grid is entry 4, the beat column.
    if (col < def.FixedCols || col >= def.ColCount)
        return 0;
    return def.Columns[std::size_t(col - def.FixedCols)].DropDownRows;
}

TCellCommit TChordGridModel::Commit(int row, int col, const QString &text) {
    return CommitChordEdit(Workspace, Which, row, col, text);
}
