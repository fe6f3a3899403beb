/*
 * Keeps one pattern slot both as a 17-value line and as PatType plus 16 Steps, and converts
 * between them. BuildValList reads the line into the fields, repairing the values first when
 * ErrChk is set and regenerating the text after a repair. BuildValString writes the fields back
 * and regenerates the text. The constructor writes the factory line and reads it the same way.
 */
#include "Pattern.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int TYPE_UNIT = 20; // value 1 is PatType times 20
const char *const PAT_FACTORY = "20,1,2,3,5,7,9,10,12,14,17,18,8,10,9,20,0>";

} // namespace

TPattern::TPattern(int index) : TBarElement(index, PAT_VAL_NUM, PAT_LINE_START) {
    Line.Text = Head() + QLatin1String(PAT_FACTORY);
    BuildValList(false);
}

void TPattern::BuildValList(bool silent) {
    Line.BuildValList();
    if (CheckDataRange(silent))
        Line.BuildValString(Head());
    // Value 0 holds the type times 20, so 20, 40 and 60 give PatType 1, 2 and 3; the factory
    // line's 20 gives 1. With ErrChk off an unchecked 45 gives 2 by integer division.
    PatType = Line.GetVal(0) / TYPE_UNIT;
    for (int k = 0; k < NUM_OF_STEPS; ++k)
        Steps[static_cast<std::size_t>(k)] = Line.GetVal(k + 1);
}

void TPattern::BuildValString() {
    // Saturate instead of overflowing when an editor left a nonsense type.
    const std::int64_t type = static_cast<std::int64_t>(PatType) * TYPE_UNIT;
    Line.ValAt(0) = static_cast<int>(std::clamp<std::int64_t>(type, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
    for (int k = 0; k < NUM_OF_STEPS; ++k)
        Line.ValAt(k + 1) = Steps[static_cast<std::size_t>(k)];
    Line.BuildValString(Head());
}

bool TPattern::CheckDataRange(bool silent) {
    if (!ErrChk)
        return false;
    int &type = Line.ValAt(0);
    if (type != 20 && type != 40 && type != 60) {
        Tell(silent, QStringLiteral("Error in Pattern %1, Data \nType should be one of 20, 40 or "
                                    "60, but Type is %2\nReseting the value to \"Chords\" (20), "
                                    "the most common value.")
                         .arg(Index + 1)
                         .arg(type));
        type = 20;
        return true; // the steps are judged against a type only once it is valid
    }
    // The type doubles as the step limit, so a chords pattern (20) keeps its steps in 0..20 and a
    // chromatic one (60) in 0..60.
    return RepairBars(1, NUM_OF_STEPS, type, "Step", "value", silent);
}
