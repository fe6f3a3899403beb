#include "Rhythm.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

const char *const SRHYHEAD[20] = {"<Rhym21-", "<Rhym22-", "<Rhym23-", "<Rhym24-", "<Rhym25-",
                                  "<Rhym26-", "<Rhym27-", "<Rhym28-", "<Rhym29-", "<Rhym30-",
                                  "<Rhym31-", "<Rhym32-", "<Rhym33-", "<Rhym34-", "<Rhym35-",
                                  "<Rhym36-", "<Rhym37-", "<Rhym38-", "<Rhym39-", "<Rhym40-"};

namespace {

const char *const RHY_FACTORY =
    "10,20,30,40,50,60,70,80,90,100,110,120,128,40,50,60,70,80,90,0,19,18,17,16,15,14,13,12,11,"
    "10,9,8>";

QString Head(int Index) {
    if (Index < 0 || Index >= 20)
        throw std::out_of_range("TRhythm: slot " + std::to_string(Index) + " outside 0..19");
    return QString::fromLatin1(SRHYHEAD[Index]);
}

} // namespace

TRhythm::TRhythm(int Index) : Line(1, RHY_VAL_NUM, RHY_LINE_START), Index(Index) {
    DumpHeader = QStringLiteral("Dump Rhythm:");
    BuildName();
    Line.Text = Head(Index) + QLatin1String(RHY_FACTORY);
    BuildValList(false);
}

void TRhythm::BuildName() {
    Name = QStringLiteral("Rhythm %1").arg(Index + 21);
}

void TRhythm::BuildValList(bool Silent) {
    Line.BuildValList();
    if (CheckDataRange(Silent))
        Line.BuildValString(Head(Index));
    for (int k = 0; k < NUM_OF_BEATS; ++k)
        Beats[static_cast<std::size_t>(k)] = Line.GetVal(k);
}

void TRhythm::BuildValString(bool /*Flag*/) {
    for (int k = 0; k < NUM_OF_BEATS; ++k)
        Line.ValAt(k) = Beats[static_cast<std::size_t>(k)];
    Line.BuildValString(Head(Index));
}

bool TRhythm::CheckDataRange(bool Silent) {
    if (!ErrChk)
        return false;
    bool repaired = false;
    for (int n = 1; n <= NUM_OF_BEATS; ++n) {
        int &beat = Line.ValAt(n - 1);
        if (beat > MAX_VEL) {
            if (!Silent && Sink)
                Sink(QStringLiteral("Error in Rhythm %1, Beat:%2\nThe maximum velocity allowed is "
                                    "128, but the value is %3\nReseting the value to the maximum "
                                    "allowed.")
                         .arg(Index + 1)
                         .arg(n)
                         .arg(beat));
            beat = MAX_VEL;
            repaired = true;
        } else if (beat < 0) {
            if (!Silent && Sink)
                Sink(QStringLiteral("Error in Rhythm %1, Beat:%2\nThe minimum value allowed is 0, "
                                    "but the value is %3\nReseting the value to the minimum "
                                    "allowed.")
                         .arg(Index + 1)
                         .arg(n)
                         .arg(beat));
            beat = 0;
            repaired = true;
        }
    }
    return repaired;
}

void TRhythm::ReHeadString() {
    Line.ReHead(Head(Index));
}

void TRhythm::SetMid() {
    int largest = -1;
    int smallest = 200;
    for (int b : Beats) {
        largest = std::max(largest, b);
        smallest = std::min(smallest, b);
    }
    // 64-bit difference: unchecked beats may span the whole int range.
    Mid = static_cast<int>((static_cast<std::int64_t>(largest) - smallest) / 2 + smallest);
}
