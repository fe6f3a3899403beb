#include "PresetGridModel.h"

#include "Session.h"

TPresetGridModel::TPresetGridModel(TPresetGrid Grid, TWorkspace &Workspace, IDialogs &Dialogs,
                                   QObject *parent)
    : TPickGridModel(Workspace, Dialogs, PresetGridDef(Grid).Rows + 1,
                     int(PresetGridDef(Grid).Columns.size()) + 1, 1, QColor(194, 219, 245), parent),
      Which(Grid) {}

const TPreset &TPresetGridModel::Preset() const {
    // Before any preset is shown the fixed cells still need one to be asked about.
    static const TPreset blank(0);
    return HasElement() ? Session().Presets.at(std::size_t(Index())) : blank;
}

QString TPresetGridModel::CellText(int Row, int Col) const {
    return PresetCellText(Preset(), Which, Row, Col);
}

QStringList TPresetGridModel::CellPick(int Row, int Col) const {
    return PresetCellPick(Preset(), Which, Row, Col);
}

QColor TPresetGridModel::CellTextColour(int Row, int Col) const {
    return IsDataCell(Row, Col) ? QColor(Qt::black) : PresetGridDef(Which).TitleColour;
}

TCellCommit TPresetGridModel::Commit(int Row, int Col, const QString &Text) {
    return CommitPresetEdit(Workspace, Which, Row, Col, Text);
}
