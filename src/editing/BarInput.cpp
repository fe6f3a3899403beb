#include "BarInput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int StepBarValue(int Value, int Delta, int Min, int Max) {
    if (Max < Min)
        return Min;
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t(Value) + Delta, Min, Max));
}

int PaintPosition(int Y, int Height, int Max) {
    if (Height <= 0 || Max <= 0)
        return 0;
    const double fromTop = std::nearbyint(double(Y) * Max / Height);
    return static_cast<int>(std::clamp(Max - fromTop, 0.0, double(Max)));
}

int TWheelSteps::Add(int Delta, int Divisor) {
    if (Divisor <= 0) {
        Remainder = 0;
        return 0;
    }
    // Turning the other way starts afresh, so that a leftover never eats the first notch back.
    if ((Delta > 0 && Remainder < 0) || (Delta < 0 && Remainder > 0))
        Remainder = 0;
    const std::int64_t sum = std::int64_t(Remainder) + Delta;
    const std::int64_t steps = sum / Divisor; // toward zero, as a plain division would
    Remainder = static_cast<int>(sum - steps * Divisor);
    return static_cast<int>(steps);
}
