#pragma once

#include "BarEditor.h"
#include "PatternOps.h"

#include <array>

class QLabel;
class QPushButton;
class TClickLabel;
class TPattern;

// The pattern editor: sixteen step bars with the pitch each step stands for under them (and its
// seventh-chord reading for a chords pattern), the three pitch-type labels, and the pattern
// tools: move all steps ("^", "v"; with Control by an octave; with Shift expand or contract
// around the edit copy), roll ("<", ">"), "Invert" and "Reverse". A tool sends the pattern to
// the device's buffer at once; a bar edit leaves it to the "SEND" label.
class TPatternEditor : public TBarEditor {
    Q_OBJECT
public:
    TPatternEditor(const TEditorContext &Context, QWidget *parent);

    // The handlers of the type labels (1 chords, 2 scale, 3 chromatic) and of the tools.
    void stPatternClick(int NewType);
    void udPatIncDecClick(bool Up) { MoveValues(Up); }
    void udPatExpCont(bool Up);
    void udPatRollClick(bool Left) { RollValues(Left); }
    void bPatInvertClick();
    void bPatRetrogradeClick() { ReverseValues(); }

protected:
    void Paint() override;
    int BarJump() const override;
    void StoreBar(int Number, int Position) override;
    int StoredValue(int Number) const override;
    QString BarsRefused() const override;
    bool RefusedForMove() override;
    int MoveJump() const override;
    TLimitHit MoveElement(int By) override;
    void ExpandOrContract(bool Up) override { udPatExpCont(Up); }
    void RollElement(int By) override;
    void ReverseElement() override;

private:
    TPattern &Edited() const;
    // The tools that need a known type refuse a pattern of another type; true when refused.
    bool RefusedForType();

    std::array<TClickLabel *, 3> TypeLabels{};
    std::array<QLabel *, NUM_OF_STEPS> Pitch{};
    std::array<QLabel *, NUM_OF_STEPS> Pitch7{};
    QWidget *lPatNoteNum = nullptr;
    QLabel *stPatNote3 = nullptr;
    QLabel *stPatNote4 = nullptr;
};
