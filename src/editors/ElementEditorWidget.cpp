#include "ElementEditorWidget.h"

#include "ChordSeqEditor.h"
#include "PatternEditor.h"
#include "PresetEditor.h"
#include "RhythmEditor.h"

TElementEditorWidget::TElementEditorWidget(TElementKind Kind, const TEditorContext &Context,
                                           QWidget *parent)
    : QWidget(parent), Context(Context), EditorKind(Kind) {}

void TElementEditorWidget::ShowElement(int Index, TSession &Session) {
    this->Index = Index;
    Shown = &Session;
}

void TElementEditorWidget::AllowEditing(bool Allow) {
    Allowed = Allow;
}

TElementEditorWidget *MakeElementEditor(TElementKind Kind, const TEditorContext &Context,
                                        QWidget *parent) {
    switch (Kind) {
    case TElementKind::Preset:
        return new TPresetEditor(Context, parent);
    case TElementKind::Pattern:
        return new TPatternEditor(Context, parent);
    case TElementKind::Rhythm:
        return new TRhythmEditor(Context, parent);
    case TElementKind::ChordSeq:
        break;
    }
    return new TChordSeqEditor(Context, parent);
}
