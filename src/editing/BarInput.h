#pragma once

// The arithmetic of editing a bar with the mouse: clicks and wheel turns move its value,
// Shift-painting sets it from the pointer's height.

// value + delta, brought into min..Max.
int StepBarValue(int value, int delta, int min, int max);

// The value under the pointer at height Y (pixels from the top) of a bar height pixels high
// showing 0..Max at the top: max - y * max / height rounded to the nearest whole number (halves
// to even), brought into 0..Max.
int PaintPosition(int y, int height, int max);

// Turns wheel deltas into steps of Divisor each (the mouse-wheel divisor; one notch of a common
// mouse is 120). What is left over is kept for the next delta, so that the many small deltas
// of a trackpad add up instead of each falling short of a step; turning the other way drops
// what was left. A Divisor of 0 or less turns
// the wheel off: no steps, nothing kept.
class TWheelSteps {
public:
    int Add(int delta, int divisor);
    void Reset() { Remainder = 0; }
    int Pending() const { return Remainder; }

private:
    int Remainder = 0;
};
