#pragma once

#include "EditorContext.h"
#include "ElementEditor.h"

#include <QWidget>

// The common base of the four element editors: a widget on its element tab of the Edit page that
// answers the Edit page's calls. It remembers what it was last asked to show, so that an
// editor draws from there.
class TElementEditorWidget : public QWidget, public IElementEditor {
    Q_OBJECT
public:
    TElementEditorWidget(TElementKind Kind, const TEditorContext &Context, QWidget *parent);

    TElementKind Kind() const override { return EditorKind; }
    void ShowElement(int Index, TSession &Session) override;
    void AllowEditing(bool Allow) override;

    int ShownIndex() const { return Index; }
    const TSession *ShownSession() const { return Shown; }
    bool EditingAllowed() const { return Allowed; }

protected:
    TEditorContext Context;

private:
    TElementKind EditorKind;
    int Index = 0;
    TSession *Shown = nullptr;
    bool Allowed = true;
};

// A new editor of Kind, owned by parent, named after its tab ("pEditorPresets" and so on).
TElementEditorWidget *MakeElementEditor(TElementKind Kind, const TEditorContext &Context,
                                        QWidget *parent);
