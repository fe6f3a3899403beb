#pragma once

#include "PickGridModel.h"
#include "PresetGrids.h"

class TPreset;

// One grid of the preset editor over a session's preset.
class TPresetGridModel : public TPickGridModel {
    Q_OBJECT
public:
    TPresetGridModel(TPresetGrid Grid, TWorkspace &Workspace, IDialogs &Dialogs,
                     QObject *parent = nullptr);

    TPresetGrid Grid() const { return Which; }

protected:
    QString CellText(int Row, int Col) const override;
    QStringList CellPick(int Row, int Col) const override;
    QColor CellTextColour(int Row, int Col) const override;
    TCellCommit Commit(int Row, int Col, const QString &Text) override;

private:
    const TPreset &Preset() const;

    TPresetGrid Which;
};
