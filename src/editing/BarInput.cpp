#include "BarInput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int StepBarValue(int value, int delta, int min, int max) {
    if (max < min)
        return min;
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t(value) + delta, min, max));
}

int PaintPosition(int y, int height, int max) {
    if (height <= 0 || max <= 0)
        return 0;
    const double fromTop = std::nearbyint(double(y) * max / height);
    return static_cast<int>(std::clamp(max - fromTop, 0.0, double(max)));
}

int TWheelSteps::Add(int delta, int divisor) {
    if (divisor <= 0) {
        Remainder = 0;
        return 0;
    }
    // Turning the other way starts afresh, so that a leftover never eats the first notch back.
    if ((delta > 0 && Remainder < 0) || (delta < 0 && Remainder > 0))
        Remainder = 0;
    const std::int64_t sum = std::int64_t(Remainder) + delta;
    const std::int64_t steps = sum / divisor; // toward zero, as a plain division would
    Remainder = static_cast<int>(sum - steps * divisor);
    return static_cast<int>(steps);
}
