#pragma once

#include "ElementEditorWidget.h"

// The preset editor: five grids of layer settings. For now an empty area of its tab.
class TPresetEditor : public TElementEditorWidget {
    Q_OBJECT
public:
    TPresetEditor(const TEditorContext &Context, QWidget *parent);
};
