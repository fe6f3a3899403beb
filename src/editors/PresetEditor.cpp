#include "PresetEditor.h"

#include "PickGridView.h"
#include "PresetGridModel.h"
#include "Workspace.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const char *const PRESET_GRID_HINT = "Double Click and then select \r\nfrom the drop down list";

// Each column as wide as the widest text it can show, and no wider: the grids share their tab
// with the slots and the resource list.
std::vector<int> ColumnWidths(TPresetGrid grid, const QFontMetrics &metrics) {
    constexpr int CellPadding = 10; // text margins and the grid line
    std::vector<int> widths;
    for (int col = 0; col <= int(PresetGridDef(grid).Columns.size()); ++col) {
        int widest = 0;
        for (const QString &text : PresetColumnTexts(grid, col))
            widest = std::max(widest, metrics.horizontalAdvance(text));
        widths.push_back(widest + CellPadding);
    }
    return widths;
}

} // namespace

TPresetEditor::TPresetEditor(const TEditorContext &context, QWidget *parent)
    : TElementEditorWidget(TElementKind::Preset, context, parent) {
    setObjectName(QStringLiteral("pEditorPresets"));
    PresetTableLookupFill();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addStretch(1); // under the grids
    for (TPresetGrid grid : ALL_PRESET_GRIDS)
        Models[std::size_t(grid)] =
            new TPresetGridModel(grid, context.Workspace, context.Dialogs, this);

    TWorkspace &workspace = context.Workspace;
    connect(&workspace, &TWorkspace::ElementChanged, this, [this](TElementKind kind, int slot) {
        if (kind == TElementKind::Preset &&
            Models[0]->Shows(this->Context.Workspace.DeviceSession(), slot))
            Refresh();
    });
    connect(&workspace, &TWorkspace::SessionReplaced, this, [this] { Refresh(); });
}

// The grids measure the widest text of every pick list: the editor's costliest part.
void TPresetEditor::BuildDeferred() {
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    for (TPresetGrid grid : ALL_PRESET_GRIDS) {
        const std::size_t g = std::size_t(grid);
        Views[g] =
            new TPickGridView(Models[g], ColumnWidths(grid, fontMetrics()),
                              QLatin1String(PRESET_GRID_HINT), PresetGridDef(grid).Name, this);
        Views[g]->setEnabled(EditingAllowed());
    }
    // Each grid's width and the room right of it are in the proportion of the widest grid, so
    // a wider editor widens every grid alike.
    int widest = 0;
    for (const TPickGridView *view : Views)
        widest = std::max(widest, view->sizeHint().width());
    for (std::size_t g = 0; g < Views.size(); ++g) {
        auto *row = new QHBoxLayout;
        const int width = Views[g]->sizeHint().width();
        row->addWidget(Views[g], width);
        row->addStretch(widest - width);
        layout->insertLayout(int(g), row);
        Views[g]->show();
    }
    TakeTabPlace(std::vector<QWidget *>(Views.begin(), Views.end()));
}

void TPresetEditor::ShowElement(int index, TSession &session) {
    TElementEditorWidget::ShowElement(index, session);
    session.Presets.at(std::size_t(index)).BuildValList(false);
    for (TPresetGridModel *model : Models)
        model->Show(index, session);
}

void TPresetEditor::AllowEditing(bool allow) {
    TElementEditorWidget::AllowEditing(allow);
    if (!Built())
        return;
    for (TPickGridView *view : Views)
        view->setEnabled(allow);
}

void TPresetEditor::MarkPlaces(const std::vector<TViewPlace> &places) {
    for (TPresetGridModel *model : Models)
        model->SetMarked(CellsOf(places, int(model->Grid())));
}

void TPresetEditor::Refresh() {
    for (TPresetGridModel *model : Models)
        model->Refresh();
}
