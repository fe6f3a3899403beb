/*
 * Declares the model for one preset grid. The grid it shows is fixed at construction and exposed
 * by Grid. It supplies the cell text, pick list, text colour and commit hooks over a session's
 * preset.
 */
#pragma once

#include "PickGridModel.h"
#include "PresetGrids.h"

class TPreset;

// One grid of the preset editor over a session's preset.
class TPresetGridModel : public TPickGridModel {
    Q_OBJECT
public:
    TPresetGridModel(TPresetGrid grid, TWorkspace &workspace, IDialogs &dialogs,
                     QObject *parent = nullptr);

    TPresetGrid Grid() const { return Which; }

protected:
    QString CellText(int row, int col) const override;
    QStringList CellPick(int row, int col) const override;
    QColor CellTextColour(int row, int col) const override;
    TCellCommit Commit(int row, int col, const QString &text) override;

private:
    const TPreset &Preset() const;

    TPresetGrid Which;
};
