#pragma once

#include "ElementEditorWidget.h"

// The pattern editor: sixteen step bars and the pattern tools. For now an empty area of its tab.
class TPatternEditor : public TElementEditorWidget {
    Q_OBJECT
public:
    TPatternEditor(const TEditorContext &Context, QWidget *parent);
};
