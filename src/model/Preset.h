#pragma once

#include "ElementKind.h"
#include "MessageSink.h"
#include "PresetParam.h"
#include "StrLine.h"

#include <QString>
#include <array>
#include <vector>

struct TDrone {
    int MidiChan = 0, OnOff = 0, Position = 0, DroneType = 0, Trig = 0;
};

struct TPad {
    int MidiChan = 0, OnOff = 0, Position = 0, Strum = 0, Range = 0, Spread = 0, PolyChain = 0,
        ChordInvert = 0, Quantize = 0, Velocity = 0;
};

struct TMotif {
    int MidiChan = 0, OnOff = 0, Position = 0, Velocity = 0, MinVelocity = 0, PatNum = 0,
        Variation = 0, PatLength = 0, RhyNum = 0, RhyLength = 0, ClockDiv = 0, Accent = 0,
        Humanise = 0, Offset = 0;
};

struct TLFO {
    int Shape = 0, Rate = 0, Prob = 0;
};

struct TMod {
    int Source = 0, Dest = 0, Offset = 0, Amount = 0;
};

// One preset: ten value lines and the layer objects that mirror 81 of their values.
// Layer arrays keep the device's numbering: Motif[1..2], Mods[1..8], LFO[1..3]; entry 0 is unused.
class TPreset {
public:
    static constexpr TElementKind KIND = TElementKind::Preset;

    explicit TPreset(int index); // factory preset for slot index (0..7)

    std::vector<TStrLine> Lines; // 10 lines, index 0..9
    int Index;
    QString Name;
    QString DumpHeader;
    TDrone Drone;
    TPad Pad;
    std::array<TMotif, 3> Motif;
    std::array<TMod, 9> Mods;
    std::array<TLFO, 4> LFO;
    bool ErrChk = false;
    TMessageSink Sink; // receives range messages

    void BuildName();
    void ReHeadString();
    void BuildValList(bool silent);
    void BuildValString();
    void GetPreVar();
    void SetPreVar();
    void GetDrone();
    void SetDrone();
    void GetPad();
    void SetPad();
    // The per-layer variants throw std::out_of_range for a layer number outside its range.
    void GetMotif(int n);
    void SetMotif(int n);
    void GetMod(int m);
    void SetMod(int m);
    void GetLFO(int n);
    void SetLFO(int n);
    // Repairs out-of-range values (messages to Sink unless silent); true when the general
    // rule repaired something. A modulation offset whose destination is a device parameter
    // (0..31) is clamped silently into that parameter's range and does not count.
    bool CheckDataRange(bool silent);
    // Limit of the parameter that slot ModNum (1..8) modulates; a slot outside 1..8 sends a
    // message to Sink and gives 1.
    int GetModDestMax(int modNum, bool wantMax);

private:
    int &Val(int line, int pos); // checked access to Lines[Line].Values[Pos]
    void RebuildTexts();         // every line text from its values, with the line headers
};
