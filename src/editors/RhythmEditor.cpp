#include "RhythmEditor.h"

TRhythmEditor::TRhythmEditor(const TEditorContext &Context, QWidget *parent)
    : TElementEditorWidget(TElementKind::Rhythm, Context, parent) {
    setObjectName(QStringLiteral("pEditorRhythms"));
}
