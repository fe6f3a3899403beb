#pragma once

#include "ChordGrids.h"
#include "ElementEditorWidget.h"

class TChordGridModel;
class TPickGridView;

// The chord sequence editor: the chord changes of sections A, B and C, and the song structure,
// as two pick-list grids over one chord sequence. A choice in a cell goes into DeviceSession's
// selected chord sequence at once (its line is rebuilt; nothing is sent) and both grids are
// drawn again; the grids can be edited only while a working-session chord sequence is shown.
// The grids are built when the editor is first shown.
class TChordSeqEditor : public TElementEditorWidget {
    Q_OBJECT
public:
    TChordSeqEditor(const TEditorContext &context, QWidget *parent);

    // ChdSeqPaint.
    void ShowElement(int index, TSession &session) override;
    void AllowEditing(bool allow) override;
    void MarkPlaces(const std::vector<TViewPlace> &places) override;

    TChordGridModel &Model(TChordGrid grid) const {
        return grid == TChordGrid::Changes ? *ChangesModel : *StructureModel;
    }
    TPickGridView &Grid(TChordGrid grid) {
        EnsureBuilt();
        return grid == TChordGrid::Changes ? *sgChordChange : *sgStructure;
    }

protected:
    void BuildDeferred() override;

private:
    void Refresh();

    TChordGridModel *ChangesModel = nullptr;
    TChordGridModel *StructureModel = nullptr;
    TPickGridView *sgChordChange = nullptr;
    TPickGridView *sgStructure = nullptr;
};
