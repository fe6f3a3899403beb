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
    TPatternEditor(const TEditorContext &context, QWidget *parent);

    // The handlers of the type labels (1 chords, 2 scale, 3 chromatic) and of the tools.
    void stPatternClick(int newType);
    void udPatIncDecClick(bool up) { MoveValues(up); }
    void udPatExpCont(bool up);
    void udPatRollClick(bool left) { RollValues(left); }
    void bPatInvertClick();
    void bPatRetrogradeClick() { ReverseValues(); }
    // Also the type labels, at place 0.
    void MarkPlaces(const std::vector<TViewPlace> &places) override;

protected:
    void Place(const QSize &room) override;
    void Paint() override;
    int BarJump() const override;
    void StoreBar(int number, int position) override;
    int StoredValue(int number) const override;
    QString BarsRefused() const override;
    bool RefusedForMove() override;
    int MoveJump() const override;
    TLimitHit MoveElement(int by) override;
    void ExpandOrContract(bool up) override { udPatExpCont(up); }
    void RollElement(int by) override;
    void ReverseElement() override;

private:
    TPattern &Edited() const;
    // The tools that need a known type refuse a pattern of another type; true when refused.
    bool RefusedForType();

    std::array<TClickLabel *, 3> TypeLabels{};
    std::array<QLabel *, NUM_OF_STEPS> Pitch{};
    std::array<QLabel *, NUM_OF_STEPS> Pitch7{};
    std::array<QLabel *, NUM_OF_STEPS> StepNumbers{};
    QWidget *lPatNoteNum = nullptr;
    QLabel *stPatNote3 = nullptr;
    QLabel *stPatNote4 = nullptr;
    QLabel *stNoEditP1 = nullptr;
    QPushButton *bPatInvert = nullptr;
    int NoteWidth = 0; // of the chord notes beside the pitch rows
};
