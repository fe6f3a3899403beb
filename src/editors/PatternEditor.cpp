#include "PatternEditor.h"

TPatternEditor::TPatternEditor(const TEditorContext &Context, QWidget *parent)
    : TElementEditorWidget(TElementKind::Pattern, Context, parent) {
    setObjectName(QStringLiteral("pEditorPatterns"));
}
