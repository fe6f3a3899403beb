#include "ChordSeqEditor.h"

#include "ChordGridModel.h"
#include "PickGridView.h"
#include "Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

TPickGridView *MakeGrid(TChordGridModel *Model, QWidget *parent) {
    const TChordGridDef &def = ChordGridDef(Model->Grid());
    std::vector<int> widths = def.FixedWidths;
    for (const TChordColumn &c : def.Columns)
        widths.push_back(c.Width);
    return new TPickGridView(Model, widths, def.Hint, def.Name, parent);
}

// A grid under its heading, both shown (they are built when the editor is).
QVBoxLayout *Headed(const TChordGridDef &Def, const char *LabelName, TPickGridView *Grid,
                    QWidget *parent) {
    auto *box = new QVBoxLayout;
    box->setSpacing(2);
    auto *label = new QLabel(Def.Caption, parent);
    label->setObjectName(QLatin1String(LabelName));
    box->addWidget(label);
    box->addWidget(Grid);
    box->addStretch(1);
    label->show();
    Grid->show();
    return box;
}

} // namespace

TChordSeqEditor::TChordSeqEditor(const TEditorContext &Context, QWidget *parent)
    : TElementEditorWidget(TElementKind::ChordSeq, Context, parent) {
    setObjectName(QStringLiteral("pEditorChrdSeq"));
    TWorkspace &workspace = Context.Workspace;
    ChangesModel = new TChordGridModel(TChordGrid::Changes, workspace, Context.Dialogs, this);
    StructureModel = new TChordGridModel(TChordGrid::Structure, workspace, Context.Dialogs, this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addStretch(1); // right of the grids

    // After an edit both grids show DeviceSession's selected chord sequence again.
    connect(&workspace, &TWorkspace::ElementChanged, this, [this](TElementKind kind, int slot) {
        if (kind == TElementKind::ChordSeq &&
            ChangesModel->Shows(this->Context.Workspace.DeviceSession(), slot))
            Refresh();
    });
    connect(&workspace, &TWorkspace::SessionReplaced, this, [this] { Refresh(); });
}

void TChordSeqEditor::BuildDeferred() {
    sgChordChange = MakeGrid(ChangesModel, this);
    sgStructure = MakeGrid(StructureModel, this);
    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    layout->insertLayout(
        0, Headed(ChordGridDef(TChordGrid::Changes), "lChordChanges", sgChordChange, this));
    layout->insertLayout(
        1, Headed(ChordGridDef(TChordGrid::Structure), "lStructure", sgStructure, this));
    for (TPickGridView *grid : {sgChordChange, sgStructure})
        grid->setEnabled(EditingAllowed());
    TakeTabPlace({sgChordChange, sgStructure});
}

void TChordSeqEditor::ShowElement(int Index, TSession &Session) {
    TElementEditorWidget::ShowElement(Index, Session);
    ChangesModel->Show(Index, Session);
    StructureModel->Show(Index, Session);
}

void TChordSeqEditor::AllowEditing(bool Allow) {
    TElementEditorWidget::AllowEditing(Allow);
    if (!Built())
        return;
    sgChordChange->setEnabled(Allow);
    sgStructure->setEnabled(Allow);
}

void TChordSeqEditor::Refresh() {
    ChangesModel->Refresh();
    StructureModel->Refresh();
}
