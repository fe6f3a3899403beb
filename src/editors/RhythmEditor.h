#pragma once

#include "ElementEditorWidget.h"

// The rhythm editor: thirty-two beat bars, note lengths and the gate. For now an empty area of its
// tab.
class TRhythmEditor : public TElementEditorWidget {
    Q_OBJECT
public:
    TRhythmEditor(const TEditorContext &Context, QWidget *parent);
};
