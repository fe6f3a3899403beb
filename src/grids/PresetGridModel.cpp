/*
 * Binds one preset grid's definition to the pick-grid model. The model is sized as the
 * definition's rows plus a title row, and its columns plus one label column. Each cell hook passes
 * the shown preset and the grid to the PresetGrids functions, while commits go through
 * CommitPresetEdit on the workspace.
 */
#include "PresetGridModel.h"

#include "Session.h"

TPresetGridModel::TPresetGridModel(TPresetGrid grid, TWorkspace &workspace, IDialogs &dialogs,
                                   QObject *parent)
    : TPickGridModel(workspace, dialogs, PresetGridDef(grid).Rows + 1,
                     int(PresetGridDef(grid).Columns.size()) + 1, 1, QColor(194, 219, 245), parent),
      Which(grid) {}

const TPreset &TPresetGridModel::Preset() const {
    // Before any preset is shown the fixed cells still need one to be asked about.
    static const TPreset blank(0);
    // at() throws if the shown index is past the session's presets.
    return HasElement() ? Session().Presets.at(std::size_t(Index())) : blank;
}

QString TPresetGridModel::CellText(int row, int col) const {
    return PresetCellText(Preset(), Which, row, col);
}

QStringList TPresetGridModel::CellPick(int row, int col) const {
    return PresetCellPick(Preset(), Which, row, col);
}

QColor TPresetGridModel::CellTextColour(int row, int col) const {
    return IsDataCell(row, col) ? QColor(Qt::black) : PresetGridDef(Which).TitleColour;
}

TCellCommit TPresetGridModel::Commit(int row, int col, const QString &text) {
    return CommitPresetEdit(Workspace, Which, row, col, text);
}
