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
    TPresetEditor(const TEditorContext &Context, QWidget *parent);

    // PresetFill: the preset's values are read afresh from its lines (with the range check the
    // session's setting asks for) and shown.
    void ShowElement(int Index, TSession &Session) override;
    // PresEditActivate: the grids are enabled only while editing is allowed.
    void AllowEditing(bool Allow) override;

    TPresetGridModel &Model(TPresetGrid Grid) const { return *Models[std::size_t(Grid)]; }
    TPickGridView &Grid(TPresetGrid Grid) {
        EnsureBuilt();
        return *Views[std::size_t(Grid)];
    }

protected:
    void BuildDeferred() override;

private:
    void Refresh();

    std::array<TPresetGridModel *, PRESET_GRID_COUNT> Models{};
    std::array<TPickGridView *, PRESET_GRID_COUNT> Views{};
};
