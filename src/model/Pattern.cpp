#include "Pattern.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

const char *const SPATHEAD[20] = {"<Patt21-", "<Patt22-", "<Patt23-", "<Patt24-", "<Patt25-",
                                  "<Patt26-", "<Patt27-", "<Patt28-", "<Patt29-", "<Patt30-",
                                  "<Patt31-", "<Patt32-", "<Patt33-", "<Patt34-", "<Patt35-",
                                  "<Patt36-", "<Patt37-", "<Patt38-", "<Patt39-", "<Patt40-"};

namespace {

constexpr int TYPE_UNIT = 20; // value 1 is PatType times 20
const char *const PAT_FACTORY = "20,1,2,3,5,7,9,10,12,14,17,18,8,10,9,20,0>";

QString Head(int Index) {
    if (Index < 0 || Index >= 20)
        throw std::out_of_range("TPattern: slot " + std::to_string(Index) + " outside 0..19");
    return QString::fromLatin1(SPATHEAD[Index]);
}

} // namespace

TPattern::TPattern(int Index) : Line(1, PAT_VAL_NUM, PAT_LINE_START), Index(Index) {
    BuildName();
    DumpHeader = QStringLiteral("Dump Patterns:");
    Line.Text = Head(Index) + QLatin1String(PAT_FACTORY);
    BuildValList(false);
}

void TPattern::BuildName() {
    Name = QStringLiteral("Pattern %1").arg(Index + 21);
}

void TPattern::BuildValList(bool Silent) {
    Line.BuildValList();
    if (CheckDataRange(Silent))
        Line.BuildValString(Head(Index));
    PatType = Line.GetVal(0) / TYPE_UNIT;
    for (int k = 0; k < NUM_OF_STEPS; ++k)
        Steps[static_cast<std::size_t>(k)] = Line.GetVal(k + 1);
}

void TPattern::BuildValString(bool /*Flag*/) {
    // Saturate instead of overflowing when an editor left a nonsense type.
    const std::int64_t type = static_cast<std::int64_t>(PatType) * TYPE_UNIT;
    Line.ValAt(0) = static_cast<int>(std::clamp<std::int64_t>(type, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
    for (int k = 0; k < NUM_OF_STEPS; ++k)
        Line.ValAt(k + 1) = Steps[static_cast<std::size_t>(k)];
    Line.BuildValString(Head(Index));
}

bool TPattern::CheckDataRange(bool Silent) {
    if (!ErrChk)
        return false;
    int &type = Line.ValAt(0);
    if (type != 20 && type != 40 && type != 60) {
        if (!Silent && Sink)
            Sink(QStringLiteral("Error in Pattern %1, Data \nType should be one of 20, 40 or 60, "
                                "but Type is %2\nReseting the value to \"Chords\" (20), the most "
                                "common value.")
                     .arg(Index + 1)
                     .arg(type));
        type = 20;
        return true; // the steps are judged against a type only once it is valid
    }
    bool repaired = false;
    for (int n = 1; n <= NUM_OF_STEPS; ++n) {
        int &step = Line.ValAt(n);
        if (step > type) {
            if (!Silent && Sink)
                Sink(QStringLiteral("Error in Pattern %1, Step:%2\nThe maximum value allowed is "
                                    "%3, but the value is %4\nReseting the value to the maximum "
                                    "allowed.")
                         .arg(Index + 1)
                         .arg(n)
                         .arg(type)
                         .arg(step));
            step = type;
            repaired = true;
        } else if (step < 0) {
            if (!Silent && Sink)
                Sink(QStringLiteral("Error in Pattern %1, Step:%2\nThe minimum value allowed is "
                                    "0, but the value is %3\nReseting the value to the minimum "
                                    "allowed.")
                         .arg(Index + 1)
                         .arg(n)
                         .arg(step));
            step = 0;
            repaired = true;
        }
    }
    return repaired;
}

void TPattern::ReHeadString() {
    Line.ReHead(Head(Index));
}

void TPattern::SetMid() {
    int largest = -1;
    int smallest = 200;
    for (int s : Steps) {
        largest = std::max(largest, s);
        smallest = std::min(smallest, s);
    }
    // 64-bit difference: unchecked steps may span the whole int range.
    Mid = static_cast<int>((static_cast<std::int64_t>(largest) - smallest) / 2 + smallest);
}
