/*
 * Declares the model of one of the two chord sequence grids; the grid is chosen at construction
 * and kept in Which for every cell question.
 */
#pragma once

#include "ChordGrids.h"
#include "PickGridModel.h"

class TChordSeq;

// One grid of the chord sequence editor over a session's chord sequence.
class TChordGridModel : public TPickGridModel {
    Q_OBJECT
public:
    TChordGridModel(TChordGrid grid, TWorkspace &workspace, IDialogs &dialogs,
                    QObject *parent = nullptr);

    TChordGrid Grid() const { return Which; }

protected:
    QString CellText(int row, int col) const override;
    QStringList CellPick(int row, int col) const override;
    QColor CellTextColour(int row, int col) const override;
    int CellDropDownRows(int col) const override;
    TCellCommit Commit(int row, int col, const QString &text) override;

private:
    // The sequence the grid shows, or an empty one before any is selected.
    const TChordSeq &Seq() const;

    TChordGrid Which;
};
