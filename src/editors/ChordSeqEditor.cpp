#include "ChordSeqEditor.h"

TChordSeqEditor::TChordSeqEditor(const TEditorContext &Context, QWidget *parent)
    : TElementEditorWidget(TElementKind::ChordSeq, Context, parent) {
    setObjectName(QStringLiteral("pEditorChrdSeq"));
}
