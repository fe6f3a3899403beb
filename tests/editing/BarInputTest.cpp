// Clicks, wheel turns and Shift-painting on a bar.

#include "BarInput.h"

#include <gtest/gtest.h>

namespace {

TEST(BarInput, StepsStayInTheBarsRange) {
    EXPECT_EQ(StepBarValue(19, 1, 0, 20), 20);
    EXPECT_EQ(StepBarValue(20, 1, 0, 20), 20);
    EXPECT_EQ(StepBarValue(0, -1, 0, 20), 0);
    EXPECT_EQ(StepBarValue(50, 12, 0, 60), 60);
    EXPECT_EQ(StepBarValue(5, -40, 0, 127), 0);
}

// Max - round(Y * Max / Height): the top is the maximum, the bottom 0, halves go to even.
TEST(BarInput, PaintingMapsTheHeightOntoTheRange) {
    EXPECT_EQ(PaintPosition(0, 187, 20), 20);
    EXPECT_EQ(PaintPosition(187, 187, 20), 0);
    EXPECT_EQ(PaintPosition(94, 187, 20), 10); // 10.05
    EXPECT_EQ(PaintPosition(-10, 187, 20), 20);
    EXPECT_EQ(PaintPosition(400, 187, 127), 0);
    EXPECT_EQ(PaintPosition(25, 100, 2), 2); // 0.5 rounds to 0
    EXPECT_EQ(PaintPosition(75, 100, 2), 0); // 1.5 rounds to 2
    EXPECT_EQ(PaintPosition(10, 0, 20), 0);
    EXPECT_EQ(PaintPosition(10, 187, 0), 0);
}

TEST(BarInput, WheelStepsKeepTheRemainder) {
    TWheelSteps w;
    EXPECT_EQ(w.Add(120, 120), 1);
    EXPECT_EQ(w.Add(-240, 120), -2);
    // A trackpad's small deltas add up to a step.
    EXPECT_EQ(w.Add(40, 120), 0);
    EXPECT_EQ(w.Add(40, 120), 0);
    EXPECT_EQ(w.Add(40, 120), 1);
    EXPECT_EQ(w.Pending(), 0);
    EXPECT_EQ(w.Add(300, 120), 2);
    EXPECT_EQ(w.Pending(), 60);
    // Turning back drops the leftover: one notch back is one step back.
    EXPECT_EQ(w.Add(-120, 120), -1);
    EXPECT_EQ(w.Add(120, 10), 12);
}

TEST(BarInput, ADivisorOfZeroTurnsTheWheelOff) {
    TWheelSteps w;
    EXPECT_EQ(w.Add(60, 120), 0);
    EXPECT_EQ(w.Add(120, 0), 0);
    EXPECT_EQ(w.Pending(), 0);
    EXPECT_EQ(w.Add(-1000, -5), 0);
    EXPECT_EQ(w.Add(120, 120), 1);
}

} // namespace
