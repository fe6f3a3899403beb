/*
 * Keeps one rhythm slot both as its 32-value line and as Beats, copied position by position.
 * BuildValList fills Beats from the line after any repair, and BuildValString writes Beats back
 * and regenerates the text.
 */
#include "Rhythm.h"

namespace {

const char *const RHY_FACTORY =
    "10,20,30,40,50,60,70,80,90,100,110,120,128,40,50,60,70,80,90,0,19,18,17,16,15,14,13,12,11,"
    "10,9,8>";

} // namespace

TRhythm::TRhythm(int index) : TBarElement(index, RHY_VAL_NUM, RHY_LINE_START) {
    Line.Text = Head() + QLatin1String(RHY_FACTORY);
    BuildValList(false);
}

void TRhythm::BuildValList(bool silent) {
    Line.BuildValList();
    if (CheckDataRange(silent))
        Line.BuildValString(Head());
    for (int k = 0; k < NUM_OF_BEATS; ++k)
        Beats[static_cast<std::size_t>(k)] = Line.GetVal(k);
}

void TRhythm::BuildValString() {
    for (int k = 0; k < NUM_OF_BEATS; ++k)
        Line.ValAt(k) = Beats[static_cast<std::size_t>(k)];
    Line.BuildValString(Head());
}

bool TRhythm::CheckDataRange(bool silent) {
    // With ErrChk off, nothing is examined and the result is false; otherwise every beat is held
    // to 0..128.
    return ErrChk && RepairBars(0, NUM_OF_BEATS, MAX_VEL, "Beat", "velocity", silent);
}
