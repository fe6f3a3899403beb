#pragma once

#include "EditorContext.h"
#include "ElementEditor.h"
#include "ElementViews.h"

#include <QWidget>
#include <vector>

// The common base of the four element editors: a widget on its element tab of the Edit page that
// answers the Edit page's calls. It remembers what it was last asked to show, so that an
// editor draws from there, also once its deferred parts are built.
class TElementEditorWidget : public QWidget, public IElementEditor {
    Q_OBJECT
public:
    TElementEditorWidget(TElementKind kind, const TEditorContext &context, QWidget *parent);

    TElementKind Kind() const override { return EditorKind; }
    void ShowElement(int index, TSession &session) override;
    void AllowEditing(bool allow) override;

    // Marks where the shown element's values differ from another version's (the places
    // DifferingPlaces gives); no places take every mark away. The side-by-side view of two
    // versions calls it; the Edit page never does.
    virtual void MarkPlaces(const std::vector<TViewPlace> &places) = 0;

    int ShownIndex() const { return Index; }
    const TSession *ShownSession() const { return Shown; }
    bool EditingAllowed() const { return Allowed; }

    // Builds now what the editor leaves until it is first shown (BuildDeferred).
    void EnsureBuilt();

protected:
    // The parts of the editor that cost much to build and serve nothing before they are seen
    // (the grids with their pick lists): built once, at the first show or at EnsureBuilt. Until
    // then the editor keeps what it is to show in its models and state alone.
    virtual void BuildDeferred() {}
    bool Built() const { return DeferredBuilt; }
    // Puts Widgets (built late), in their order, where the editor stands in the Tab chain.
    void TakeTabPlace(const std::vector<QWidget *> &widgets);
    void showEvent(QShowEvent *event) override;

    TEditorContext Context;

private:
    TElementKind EditorKind;
    int Index = 0;
    TSession *Shown = nullptr;
    bool Allowed = true;
    bool DeferredBuilt = false;
};

// A new editor of kind, owned by parent, named after its tab ("pEditorPresets" and so on).
TElementEditorWidget *MakeElementEditor(TElementKind kind, const TEditorContext &context,
                                        QWidget *parent);
