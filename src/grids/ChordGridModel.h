#pragma once

#include "ChordGrids.h"
#include "PickGridModel.h"

class TChordSeq;

// One grid of the chord sequence editor over a session's chord sequence.
class TChordGridModel : public TPickGridModel {
    Q_OBJECT
public:
    TChordGridModel(TChordGrid Grid, TWorkspace &Workspace, IDialogs &Dialogs,
                    QObject *parent = nullptr);

    TChordGrid Grid() const { return Which; }

protected:
    QString CellText(int Row, int Col) const override;
    QStringList CellPick(int Row, int Col) const override;
    QColor CellTextColour(int Row, int Col) const override;
    int CellDropDownRows(int Col) const override;
    TCellCommit Commit(int Row, int Col, const QString &Text) override;

private:
    const TChordSeq &Seq() const;

    TChordGrid Which;
};
