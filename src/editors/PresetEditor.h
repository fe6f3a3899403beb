#pragma once

#include "ElementEditorWidget.h"
#include "PresetGrids.h"

#include <array>

class TPickGridView;
class TPresetGridModel;

// The preset editor: five pick-list grids (drone, pad, motifs, LFOs, modulation slots) over one
// preset, built when the editor is first shown. A choice in a cell goes into DeviceSession's
// selected preset at once (its lines are rebuilt; nothing is sent); the grids can be edited only
// while a working-session preset is shown.
class TPresetEditor : public TElementEditorWidget {
    Q_OBJECT
public:
    TPresetEditor(const TEditorContext &context, QWidget *parent);

    // PresetFill: the preset's values are read afresh from its lines (with the range check the
    // session's setting asks for) and shown.
    void ShowElement(int index, TSession &session) override;
    // PresEditActivate: the grids are enabled only while editing is allowed.
    void AllowEditing(bool allow) override;
    void MarkPlaces(const std::vector<TViewPlace> &places) override;

    TPresetGridModel &Model(TPresetGrid grid) const { return *Models[std::size_t(grid)]; }
    TPickGridView &Grid(TPresetGrid grid) {
        EnsureBuilt();
        return *Views[std::size_t(grid)];
    }

protected:
    void BuildDeferred() override;

private:
    void Refresh();

    std::array<TPresetGridModel *, PRESET_GRID_COUNT> Models{};
    std::array<TPickGridView *, PRESET_GRID_COUNT> Views{};
};
