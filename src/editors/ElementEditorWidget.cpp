#include "ElementEditorWidget.h"

#include "ChordSeqEditor.h"
#include "PatternEditor.h"
#include "PresetEditor.h"
#include "RhythmEditor.h"

#include <QLayout>

TElementEditorWidget::TElementEditorWidget(TElementKind kind, const TEditorContext &context,
                                           QWidget *parent)
    : QWidget(parent), Context(context), EditorKind(kind) {}

void TElementEditorWidget::ShowElement(int index, TSession &session) {
    this->Index = index;
    Shown = &session;
}

void TElementEditorWidget::AllowEditing(bool allow) {
    Allowed = allow;
}

void TElementEditorWidget::EnsureBuilt() {
    if (DeferredBuilt)
        return;
    DeferredBuilt = true;
    BuildDeferred();
    // The tab holding the editor makes room for what was built at once, before anything is
    // painted or measured.
    if (QWidget *holder = parentWidget(); holder && holder->layout())
        holder->layout()->activate();
}

void TElementEditorWidget::TakeTabPlace(const std::vector<QWidget *> &widgets) {
    // Qt moves a widget in the chain only behind a focusable one: the last before the editor.
    QWidget *before = previousInFocusChain();
    while (before != this && (before->focusPolicy() == Qt::NoFocus || isAncestorOf(before)))
        before = before->previousInFocusChain();
    if (before == this)
        return; // nothing before the editor: the widgets are where they belong
    for (QWidget *w : widgets) {
        setTabOrder(before, w);
        before = w;
    }
}

void TElementEditorWidget::showEvent(QShowEvent *event) {
    EnsureBuilt();
    QWidget::showEvent(event);
}

TElementEditorWidget *MakeElementEditor(TElementKind kind, const TEditorContext &context,
                                        QWidget *parent) {
    switch (kind) {
    case TElementKind::Preset:
        return new TPresetEditor(context, parent);
    case TElementKind::Pattern:
        return new TPatternEditor(context, parent);
    case TElementKind::Rhythm:
        return new TRhythmEditor(context, parent);
    case TElementKind::ChordSeq:
        break;
    }
    return new TChordSeqEditor(context, parent);
}
