#pragma once

// Names, limits and factory defaults of every preset value, and the modulation destinations.

constexpr int PRE_LINE_START = 8;
constexpr int PRE_VAL_NUM = 20;
constexpr int PRE_VAL_NUM_SHORT = 12;
constexpr int MAX_PRESET_LINE = 9;
constexpr int PRESET_LINE_COUNT = MAX_PRESET_LINE + 1;
constexpr int LINEELEMENTCOUNT[PRESET_LINE_COUNT] = {20, 20, 20, 20, 20, 20, 20, 20, 12, 12};

// "<PreL01-" .. "<PreL10-"
extern const char *const SPREHEAD[PRESET_LINE_COUNT];

struct PreParam {
    const char *Name; // UTF-8, padded with trailing blanks to 14 or 15 characters
    int Min;
    int Max;
    int Default;
    int Span; // Max - Min, except "Seq Chord Attr" and "Seq: Edit Song" (one less)
};

// [line 0..9][position 0..19]; positions 12..19 of lines 8 and 9 are "N/A Small Line", all 0.
extern const PreParam LAYERPARAM[PRESET_LINE_COUNT][PRE_VAL_NUM];

struct ModDest {
    const char *Name;
    int Min;
    int Max;
};

constexpr int MAX_PARAM_DEST = 31; // destinations above are MIDI controllers, range 0..127
extern const ModDest DESTPARAM[MAX_PARAM_DEST + 1];
