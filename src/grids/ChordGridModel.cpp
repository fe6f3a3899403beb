#include "ChordGridModel.h"

#include "Session.h"

TChordGridModel::TChordGridModel(TChordGrid Grid, TWorkspace &Workspace, IDialogs &Dialogs,
                                 QObject *parent)
    : TPickGridModel(Workspace, Dialogs, ChordGridDef(Grid).RowCount, ChordGridDef(Grid).ColCount,
                     ChordGridDef(Grid).FixedCols, ChordGridDef(Grid).FixedColour, parent),
      Which(Grid) {}

const TChordSeq &TChordGridModel::Seq() const {
    // Before any chord sequence is shown the fixed cells still need one to be asked about.
    static const TChordSeq blank(0);
    return HasElement() ? Session().ChordSeqs.at(std::size_t(Index())) : blank;
}

QString TChordGridModel::CellText(int Row, int Col) const {
    return ChordCellText(Seq(), Which, Row, Col);
}

QStringList TChordGridModel::CellPick(int Row, int Col) const {
    return ChordCellPick(Which, Row, Col);
}

QColor TChordGridModel::CellTextColour(int Row, int Col) const {
    return ChordCellTextColour(Seq(), Which, Row, Col);
}

int TChordGridModel::CellDropDownRows(int Col) const {
    const TChordGridDef &def = ChordGridDef(Which);
    if (Col < def.FixedCols || Col >= def.ColCount)
        return 0;
    return def.Columns[std::size_t(Col - def.FixedCols)].DropDownRows;
}

TCellCommit TChordGridModel::Commit(int Row, int Col, const QString &Text) {
    return CommitChordEdit(Workspace, Which, Row, Col, Text);
}
