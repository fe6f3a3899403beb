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

void TElementEditorWidget::EnsureBuilt() {
    if (DeferredBuilt)
        return;
    DeferredBuilt = true;
    BuildDeferred();
}

void TElementEditorWidget::TakeTabPlace(const std::vector<QWidget *> &Widgets) {
    // Qt moves a widget in the chain only behind a focusable one: the last before the editor.
    QWidget *before = previousInFocusChain();
    while (before != this && (before->focusPolicy() == Qt::NoFocus || isAncestorOf(before)))
        before = before->previousInFocusChain();
    if (before == this)
        return; // nothing before the editor: the widgets are where they belong
    for (QWidget *w : Widgets) {
        setTabOrder(before, w);
        before = w;
    }
}

void TElementEditorWidget::showEvent(QShowEvent *Event) {
    EnsureBuilt();
    QWidget::showEvent(Event);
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
