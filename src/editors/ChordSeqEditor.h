#pragma once

#include "ElementEditorWidget.h"

// The chord sequence editor: the chord-change and structure grids. For now an empty area of its
// tab.
class TChordSeqEditor : public TElementEditorWidget {
    Q_OBJECT
public:
    TChordSeqEditor(const TEditorContext &Context, QWidget *parent);
};
