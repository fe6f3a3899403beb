#pragma once

#include "BarEditor.h"
#include "NoteEdit.h"
#include "RhythmOps.h"

#include <array>

class QLabel;
class QSlider;
class TClickLabel;
class TRhythm;

// The rhythm editor: thirty-two velocity bars with the value of each beat under them. A click on
// a value label turns the beat into a tie, a tie into a rest; three Control-clicks draw a note
// of a length and gate; the gate slider gates every note at once; the tools move, expand or
// contract the velocities ("^", "v"), roll ("<", ">") and reverse the beats. Tools and the gate
// send the rhythm to the device's buffer; bar and label edits leave it to the "SEND" label.
class TRhythmEditor : public TBarEditor {
    Q_OBJECT
public:
    TRhythmEditor(const TEditorContext &context, QWidget *parent);

    // Handlers of the value labels (beat counts from 1), the gate and the tools.
    void lVelMouseDown(int beat, Qt::MouseButton button);
    void lVelMouseUp(int beat, Qt::MouseButton button, bool inside);
    void sbRhyGateChange(int gate);
    void udRhyIncDecClick(bool up) { MoveValues(up); }
    void udRhyExpCont(bool up);
    void udRhyRollClick(bool left) { RollValues(left); }
    void bRhyRetro() { ReverseValues(); }

    const TNoteEdit &NoteEdit() const { return Note; }
    // What the next gate move is measured against: the beats as the editor last showed them
    // (other than by a gate move) or as the gate last sent them, whichever came later. A move
    // sends only when it leaves the beats different from these.
    const TBeats &GateBaseBeats() const { return GateBase; }

protected:
    void Place(const QSize &room) override;
    void Paint() override;
    int BarJump() const override { return VELOCITY_JUMP; }
    void StoreBar(int number, int position) override;
    int StoredValue(int number) const override;
    bool PaintingAllowed() const override { return Note.Idle(); }
    void Abandon() override;
    bool RefusedForMove() override;
    int MoveJump() const override { return VELOCITY_JUMP; }
    TLimitHit MoveElement(int by) override;
    void ExpandOrContract(bool up) override { udRhyExpCont(up); }
    void RollElement(int by) override;
    void ReverseElement() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TRhythm &Edited() const;
    // The tools that read beats as notes, rests and ties refuse beats outside 0..128.
    bool RefusedForRange();
    void ShowPrompt(bool shown, const QString &text);
    void PlaceFirstLabel();

    std::array<TClickLabel *, NUM_OF_BEATS> Labels{};
    QLabel *stVelocity = nullptr;
    QLabel *lNoteInfo = nullptr;
    QLabel *stRhyGate = nullptr;
    int BeatPitch = 0; // from one beat to the next, as placed
    int LabelRow = 0;
    bool FirstLabelWide = false; // the first label shows a tie carried from the bar before
    QSlider *sbRhyGate = nullptr;
    TNoteEdit Note;
    TBeats GateBase{};
    bool Gating = false; // a gate move runs
    bool PressWithControl = false;
    TWheelSteps GateWheel;
    // History keys: a note-length edit and a run of gate changes are one step each.
    QString NoteKey;
    QString GateKey;
};
