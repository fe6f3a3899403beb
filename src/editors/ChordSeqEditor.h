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
    TChordSeqEditor(const TEditorContext &Context, QWidget *parent);

    // ChdSeqPaint.
    void ShowElement(int Index, TSession &Session) override;
    void AllowEditing(bool Allow) override;

    TChordGridModel &Model(TChordGrid Grid) const {
        return Grid == TChordGrid::Changes ? *ChangesModel : *StructureModel;
    }
    TPickGridView &Grid(TChordGrid Grid) {
        EnsureBuilt();
        return Grid == TChordGrid::Changes ? *sgChordChange : *sgStructure;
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
