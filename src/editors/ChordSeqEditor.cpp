/*
 * Builds the chord sequence editor from two TChordGridModel objects, one for the changes grid and
 * one for the structure grid, made in the constructor. Their TPickGridView grids are made only in
 * BuildDeferred. ShowElement, MarkPlaces and Refresh reach only the models, so they work before
 * any grid exists. AllowEditing touches the grids only once they are built. Workspace signals keep
 * both models drawing from the current session.
 */
#include "ChordSeqEditor.h"

#include "ChordGridModel.h"
#include "PickGridView.h"
#include "Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The view's columns are the definition's FixedWidths first, then each column's Width in order, so
// the widths line up with the model's columns.
TPickGridView *MakeGrid(TChordGridModel *model, QWidget *parent) {
    const TChordGridDef &def = ChordGridDef(model->Grid());
    std::vector<int> widths = def.FixedWidths;
    for (const TChordColumn &c : def.Columns)
        widths.push_back(c.Width);
    return new TPickGridView(model, widths, def.Hint, def.Name, parent);
}

// A grid under its heading, both shown (they are built when the editor is).
QVBoxLayout *Headed(const TChordGridDef &def, const char *labelName, TPickGridView *grid,
                    QWidget *parent) {
    auto *box = new QVBoxLayout;
    box->setSpacing(2);
    auto *label = new QLabel(def.Caption, parent);
    label->setObjectName(QLatin1String(labelName));
    box->addWidget(label);
    box->addWidget(grid);
    box->addStretch(1);
    label->show();
    grid->show();
    return box;
}

} // namespace

TChordSeqEditor::TChordSeqEditor(const TEditorContext &context, QWidget *parent)
    : TElementEditorWidget(TElementKind::ChordSeq, context, parent) {
    setObjectName(QStringLiteral("pEditorChrdSeq"));
    TWorkspace &workspace = context.Workspace;
    ChangesModel = new TChordGridModel(TChordGrid::Changes, workspace, context.Dialogs, this);
    StructureModel = new TChordGridModel(TChordGrid::Structure, workspace, context.Dialogs, this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addStretch(0); // right of the grids, until they widen

    // After an edit both grids show DeviceSession's selected chord sequence again.
    connect(&workspace, &TWorkspace::ElementChanged, this, [this](TElementKind kind, int slot) {
        // Only ChangesModel is asked whether it shows the edited slot of DeviceSession;
        // ShowElement gives both models the same index, and Refresh redraws both.
        if (kind == TElementKind::ChordSeq &&
            ChangesModel->Shows(this->Context.Workspace.DeviceSession(), slot))
            Refresh();
    });
    connect(&workspace, &TWorkspace::SessionReplaced, this, [this] { Refresh(); });
}

void TChordSeqEditor::BuildDeferred() {
    // Grid() calls EnsureBuilt before dereferencing these pointers, so callers never see them
    // null.
    sgChordChange = MakeGrid(ChangesModel, this);
    sgStructure = MakeGrid(StructureModel, this);
    // A wider editor widens both grids in proportion to their widths.
    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    // Index 0 and 1 put the grids before the stretch added in the constructor. With design widths
    // of 300 and 150, extra width splits 2:1.
    layout->insertLayout(
        0, Headed(ChordGridDef(TChordGrid::Changes), "lChordChanges", sgChordChange, this),
        sgChordChange->sizeHint().width());
    layout->insertLayout(
        1, Headed(ChordGridDef(TChordGrid::Structure), "lStructure", sgStructure, this),
        sgStructure->sizeHint().width());
    // AllowEditing returned early while unbuilt, so the grids take the state it stored.
    for (TPickGridView *grid : {sgChordChange, sgStructure})
        grid->setEnabled(EditingAllowed());
    TakeTabPlace({sgChordChange, sgStructure});
}

void TChordSeqEditor::ShowElement(int index, TSession &session) {
    TElementEditorWidget::ShowElement(index, session);
    ChangesModel->Show(index, session);
    StructureModel->Show(index, session);
}

void TChordSeqEditor::AllowEditing(bool allow) {
    TElementEditorWidget::AllowEditing(allow);
    // Before BuildDeferred both grid pointers are null; the base keeps allow, and BuildDeferred
    // applies it.
    if (!Built())
        return;
    sgChordChange->setEnabled(allow);
    sgStructure->setEnabled(allow);
}

void TChordSeqEditor::MarkPlaces(const std::vector<TViewPlace> &places) {
    // CellsOf picks out of places those for this model's grid, so each grid marks only its own
    // cells.
    for (TChordGridModel *model : {ChangesModel, StructureModel})
        model->SetMarked(CellsOf(places, int(model->Grid())));
}

void TChordSeqEditor::Refresh() {
    ChangesModel->Refresh();
    StructureModel->Refresh();
}
