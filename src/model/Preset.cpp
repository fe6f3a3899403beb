/*
 * Holds one preset as ten value lines and mirrors chosen values into Drone, Pad, Motif, Mods and
 * LFO through position tables and formulas. Reading refreshes the values, repairs them when ErrChk
 * is set, regenerates the texts only after a repair, then copies the values into the layer objects
 * with GetPreVar. Writing copies the layer objects back with SetPreVar, then regenerates every
 * text. Each layer's Get and Set share one table or formula, so a field is read from and written
 * to the same spot, and Lines.at makes a bad line number throw std::out_of_range.
 */
#include "Preset.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Line and value position (both 0-based) of a layer field.
struct TSpot {
    int Line;
    int Pos;
};

struct TDroneField {
    int TDrone::*Field;
    TSpot Spot;
};
const TDroneField DRONE_FIELDS[] = {
    {&TDrone::MidiChan, {1, 8}},  {&TDrone::OnOff, {2, 11}}, {&TDrone::Position, {2, 0}},
    {&TDrone::DroneType, {2, 1}}, {&TDrone::Trig, {2, 2}},
};

struct TPadField {
    int TPad::*Field;
    TSpot Spot;
};
const TPadField PAD_FIELDS[] = {
    {&TPad::MidiChan, {0, 8}},   {&TPad::OnOff, {3, 11}},       {&TPad::Position, {0, 0}},
    {&TPad::Strum, {0, 2}},      {&TPad::Range, {1, 0}},        {&TPad::Spread, {1, 2}},
    {&TPad::PolyChain, {1, 10}}, {&TPad::ChordInvert, {3, 10}}, {&TPad::Quantize, {5, 10}},
    {&TPad::Velocity, {4, 9}},
};

// Both motifs use the same positions on different lines. MinVelocity and Humanise sit on one
// shared value, and line 6 position 12 (named "Motif1 - On/Off") belongs to motif 2.
struct TMotifField {
    int TMotif::*Field;
    int Line[2]; // for motif 1 and motif 2
    int Pos;
};
const TMotifField MOTIF_FIELDS[] = {
    {&TMotif::MidiChan, {2, 3}, 8},    {&TMotif::OnOff, {4, 5}, 11},
    {&TMotif::Position, {8, 9}, 0},    {&TMotif::Velocity, {5, 6}, 9},
    {&TMotif::MinVelocity, {7, 7}, 9}, {&TMotif::PatNum, {8, 9}, 5},
    {&TMotif::Variation, {8, 9}, 3},   {&TMotif::PatLength, {8, 9}, 2},
    {&TMotif::RhyNum, {8, 9}, 10},     {&TMotif::RhyLength, {8, 9}, 8},
    {&TMotif::ClockDiv, {8, 9}, 6},    {&TMotif::Accent, {8, 9}, 9},
    {&TMotif::Humanise, {0, 0}, 9},    {&TMotif::Offset, {8, 9}, 11},
};

// Modulation slot m: position 3 + (m - 1) / 2; odd slots on lines 1, 2, 5, 6, even slots on
// lines 3, 4, 7, 8 (source, amount, destination, offset).
struct TModSpots {
    TSpot Source, Amount, Dest, Offset;
};
TModSpots ModSpots(int m) {
    const int pos = 3 + (m - 1) / 2;
    const int base = (m % 2 == 1) ? 0 : 2;
    return {{base, pos}, {base + 1, pos}, {base + 4, pos}, {base + 5, pos}};
}

// LFO n: rate at line n, shape at line n + 4, position 8; probabilities of LFO 1 and 2 on
// lines 4 and 8. LFO 3 has no probability on the lines.
constexpr int LFO_POS = 7;
// Indexed by LFO number; -1 marks the unused entry 0 and LFO 3.
constexpr int LFO_PROB_LINE[4] = {-1, 3, 7, -1};
// Only GetLFO uses this; SetLFO stores no LFO 3 probability, so the next GetPreVar resets an
// edited one to 100.
constexpr int LFO3_PROB = 100;

// Modulation offsets (lines 6 and 8, positions 4 to 7) follow their slot's destination, which
// stands at the same position of the line before.
bool IsModOffset(int line, int pos) {
    return (line == 5 || line == 7) && pos >= 3 && pos <= 6;
}

void CheckLayer(const char *what, int n, int lo, int hi) {
    // For example CheckLayer("LFO", 4, 1, 3) throws "TPreset: LFO number 4 outside 1..3".
    if (n < lo || n > hi)
        throw std::out_of_range(std::string("TPreset: ") + what + " number " + std::to_string(n) +
                                " outside " + std::to_string(lo) + ".." + std::to_string(hi));
}

} // namespace

// Each line starts from the LAYERPARAM defaults (LFO1 Rate is 24) under its SPREHEAD header, and
// the layer objects are filled from them; no range check runs here.
TPreset::TPreset(int index) : Index(index) {
    BuildName();
    ReHeadString();
    Lines.reserve(PRESET_LINE_COUNT);
    for (int i = 0; i < PRESET_LINE_COUNT; ++i) {
        Lines.emplace_back(i, LINEELEMENTCOUNT[i], PRE_LINE_START);
        TStrLine &line = Lines.back();
        for (int p = 0; p < line.ValNum; ++p)
            line.Values[static_cast<std::size_t>(p)] = LAYERPARAM[i][p].Default;
        line.BuildValString(QString::fromLatin1(SPREHEAD[i]));
    }
    GetPreVar();
}

int &TPreset::Val(int line, int pos) {
    return Lines.at(static_cast<std::size_t>(line)).ValAt(pos);
}

void TPreset::BuildName() {
    Name = DefaultName(TElementKind::Preset, Index);
}

void TPreset::ReHeadString() {
    DumpHeader = DumpHeaderText(TElementKind::Preset, Index);
}

// Any repair is written into the texts before GetPreVar, so the texts and the layer objects both
// show the repaired values.
void TPreset::BuildValList(bool silent) {
    for (TStrLine &line : Lines)
        line.BuildValList();
    if (CheckDataRange(silent))
        RebuildTexts();
    GetPreVar();
}

void TPreset::BuildValString() {
    SetPreVar();
    RebuildTexts();
}

void TPreset::RebuildTexts() {
    // The second bound keeps the SPREHEAD index within its ten entries.
    for (std::size_t i = 0; i < Lines.size() && i < PRESET_LINE_COUNT; ++i)
        Lines[i].BuildValString(QString::fromLatin1(SPREHEAD[i]));
}

void TPreset::GetPreVar() {
    GetDrone();
    GetPad();
    for (int n = 1; n <= 2; ++n)
        GetMotif(n);
    for (int m = 1; m <= 8; ++m)
        GetMod(m);
    for (int n = 1; n <= 3; ++n)
        GetLFO(n);
}

void TPreset::SetPreVar() {
    SetDrone();
    SetPad();
    for (int n = 1; n <= 2; ++n)
        SetMotif(n);
    for (int m = 1; m <= 8; ++m)
        SetMod(m);
    for (int n = 1; n <= 3; ++n)
        SetLFO(n);
}

void TPreset::GetDrone() {
    for (const auto &f : DRONE_FIELDS)
        Drone.*f.Field = Val(f.Spot.Line, f.Spot.Pos);
}

void TPreset::SetDrone() {
    for (const auto &f : DRONE_FIELDS)
        Val(f.Spot.Line, f.Spot.Pos) = Drone.*f.Field;
}

void TPreset::GetPad() {
    for (const auto &f : PAD_FIELDS)
        Pad.*f.Field = Val(f.Spot.Line, f.Spot.Pos);
}

void TPreset::SetPad() {
    for (const auto &f : PAD_FIELDS)
        Val(f.Spot.Line, f.Spot.Pos) = Pad.*f.Field;
}

void TPreset::GetMotif(int n) {
    CheckLayer("motif", n, 1, 2);
    // CheckLayer runs first, so n - 1 always indexes Line within its two entries, and Motif[0] is
    // never touched.
    for (const auto &f : MOTIF_FIELDS)
        Motif[static_cast<std::size_t>(n)].*f.Field = Val(f.Line[n - 1], f.Pos);
}

void TPreset::SetMotif(int n) {
    CheckLayer("motif", n, 1, 2);
    for (const auto &f : MOTIF_FIELDS)
        Val(f.Line[n - 1], f.Pos) = Motif[static_cast<std::size_t>(n)].*f.Field;
}

void TPreset::GetMod(int m) {
    CheckLayer("modulation slot", m, 1, 8);
    const TModSpots s = ModSpots(m);
    TMod &mod = Mods[static_cast<std::size_t>(m)];
    mod.Source = Val(s.Source.Line, s.Source.Pos);
    mod.Amount = Val(s.Amount.Line, s.Amount.Pos);
    mod.Dest = Val(s.Dest.Line, s.Dest.Pos);
    mod.Offset = Val(s.Offset.Line, s.Offset.Pos);
}

void TPreset::SetMod(int m) {
    CheckLayer("modulation slot", m, 1, 8);
    const TModSpots s = ModSpots(m);
    const TMod &mod = Mods[static_cast<std::size_t>(m)];
    Val(s.Source.Line, s.Source.Pos) = mod.Source;
    Val(s.Amount.Line, s.Amount.Pos) = mod.Amount;
    Val(s.Dest.Line, s.Dest.Pos) = mod.Dest;
    Val(s.Offset.Line, s.Offset.Pos) = mod.Offset;
}

void TPreset::GetLFO(int n) {
    CheckLayer("LFO", n, 1, 3);
    TLFO &lfo = LFO[static_cast<std::size_t>(n)];
    lfo.Rate = Val(n - 1, LFO_POS);
    lfo.Shape = Val(n + 3, LFO_POS);
    lfo.Prob = LFO_PROB_LINE[n] >= 0 ? Val(LFO_PROB_LINE[n], LFO_POS) : LFO3_PROB;
}

void TPreset::SetLFO(int n) {
    CheckLayer("LFO", n, 1, 3);
    const TLFO &lfo = LFO[static_cast<std::size_t>(n)];
    Val(n - 1, LFO_POS) = lfo.Rate;
    Val(n + 3, LFO_POS) = lfo.Shape;
    if (LFO_PROB_LINE[n] >= 0)
        Val(LFO_PROB_LINE[n], LFO_POS) = lfo.Prob;
}

bool TPreset::CheckDataRange(bool silent) {
    if (!ErrChk)
        return false;
    bool repaired = false;
    const int lineCount = std::min(static_cast<int>(Lines.size()), PRESET_LINE_COUNT);
    for (int li = 0; li < lineCount; ++li) {
        std::vector<int> &values = Lines[static_cast<std::size_t>(li)].Values;
        const int count = std::min({Lines[static_cast<std::size_t>(li)].ValNum,
                                    static_cast<int>(values.size()), PRE_VAL_NUM});
        for (int p = 0; p < count; ++p) {
            int &v = values[static_cast<std::size_t>(p)];
            // Example: slot 1 with destination 4 ("PadPosi", 1..100) turns an offset of 0 into 1
            // without a message and without setting repaired. With destination 40, a controller,
            // the offset falls through to its own 0..111 limit.
            if (IsModOffset(li, p)) {
                // The destination one line up was examined (and repaired) already.
                const int d = Lines[static_cast<std::size_t>(li - 1)].GetVal(p);
                if (d >= 0 && d <= MAX_PARAM_DEST) {
                    v = std::clamp(v, DESTPARAM[d].Min, DESTPARAM[d].Max);
                    continue;
                }
            }
            const PreParam &par = LAYERPARAM[li][p];
            const bool high = v > par.Max;
            if (!high && v >= par.Min)
                continue;
            if (!silent && Sink) {
                const QString head =
                    QStringLiteral("Error in Preset %1, Layer %2, Data offset: %3\n")
                        .arg(Index + 1)
                        .arg(li + 1)
                        .arg(p + 1) +
                    QString::fromUtf8(par.Name);
                if (high)
                    Sink(head +
                         QStringLiteral(" parameter is too high!\nThe maximum allowed is %1, but "
                                        "the value is %2\nReseting the value to the maximum "
                                        "allowed.")
                             .arg(par.Max)
                             .arg(v));
                else
                    Sink(head +
                         QStringLiteral(" parameter is too low!\nThe minimum allowed is %1, but "
                                        "the value is %2\nReseting the value to the minimum "
                                        "allowed.")
                             .arg(par.Min)
                             .arg(v));
            }
            // The value is repaired even when silent or when there is no sink; only the message is
            // skipped.
            v = high ? par.Max : par.Min;
            repaired = true;
        }
    }
    return repaired;
}

int TPreset::GetModDestMax(int modNum, bool wantMax) {
    if (modNum < 1 || modNum > 8) {
        if (Sink)
            Sink(QStringLiteral("The Mod num should be between 1 and 8 this value is %1")
                     .arg(modNum));
        return 1;
    }
    // Reads the layer object, not the lines, so the result follows the last GetPreVar or any edit
    // since; a Dest of 4 gives 100 with wantMax and 1 without.
    const int d = Mods[static_cast<std::size_t>(modNum)].Dest;
    // Destinations 0..31 are device parameters; anything else (a MIDI controller, or a
    // negative value left by unchecked data) gets the controller range.
    if (d >= 0 && d <= MAX_PARAM_DEST)
        return wantMax ? DESTPARAM[d].Max : DESTPARAM[d].Min;
    return wantMax ? 127 : 0;
}
