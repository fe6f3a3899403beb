#include "PresetEditor.h"

TPresetEditor::TPresetEditor(const TEditorContext &Context, QWidget *parent)
    : TElementEditorWidget(TElementKind::Preset, Context, parent) {
    setObjectName(QStringLiteral("pEditorPresets"));
}
