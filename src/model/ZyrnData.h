#pragma once

#include <QStringList>

// Constant tables of the device's value names and of the music-theory facts used by the editors
// and the theory page. Read-only; callers keep their indices within each table.

// --- Names of preset parameter values: entry k names the value (parameter minimum + k). ---
extern const QStringList MIDI_PORT_CHAN; // 112: channel (k / 7 + 1) and port k % 7
extern const QStringList MOD_SOURCE;     // 13
extern const QStringList MOD_CC;         // 127: modulation destinations 32..158
extern const QStringList LFO_SHAPE;      // 47
extern const QStringList LFO_RATE;       // 107, values 1..107
extern const QStringList DRONE_NOTES;    // 4
extern const QStringList DRONE_TRIG;     // 19
extern const QStringList PAD_STRUM;      // 7
extern const QStringList PAD_SPREAD;     // 6
extern const QStringList PAD_QUANT;      // 3
extern const QStringList MOT_PAT_VARI;   // 6
extern const QStringList MOT_CLOCK_DIV;  // 6
extern const QStringList MOT_RHY_ACCENT; // 10
extern const QStringList MOT_PAT_OFFSET; // 9, entries 4..8 empty

// --- Pattern step names and colours. ---
extern const QStringList CHORD_NAMES_TRIAD;      // 3, chords pattern: step % 3
extern const QStringList CHORD_NAMES_7TH;        // 4, seventh-chord reading: step % 4
extern const QStringList WHITE_NOTE_NAMES;       // 14, scale pattern: step % 7
extern const QStringList MIXED_NOTE_NAMES_SHORT; // 12, chromatic pattern: step % 12

struct TBarColor {
    int Red, Green, Blue;
};
// Chords, scale, chromatic pattern colours, then the neutral colour.
inline constexpr TBarColor BARCOLOR[4] = {{0, 0, 128}, {255, 0, 0}, {0, 128, 0}, {255, 255, 255}};

// --- Scale and chord facts; intervals in semitones above the root. ---
extern const QStringList SCALE_NAMES1; // 10, rows of SCALE_NOTE_NUM
inline constexpr int SCALE_NOTE_NUM[10][7] = {
    {0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 9, 10}, {0, 1, 3, 5, 7, 8, 10}, {0, 2, 4, 6, 7, 9, 11},
    {0, 2, 4, 5, 7, 9, 10}, {0, 2, 3, 5, 7, 8, 10}, {0, 1, 3, 5, 6, 8, 10}, {0, 2, 3, 6, 7, 8, 11},
    {0, 2, 3, 5, 7, 8, 11}, {0, 0, 3, 5, 7, 7, 10}};

extern const QStringList SCALE_NAMES2; // 15, rows of SCALE_INTERVALS
inline constexpr int SCALE_INTERVALS[15][7] = {
    {0, 2, 4, 5, 7, 9, 11},  {0, 2, 3, 5, 7, 8, 11},  {0, 1, 3, 4, 6, 8, 10},
    {0, 1, 3, 5, 7, 8, 11},  {0, 1, 3, 5, 7, 9, 11},  {0, 1, 4, 5, 6, 9, 10},
    {0, 1, 4, 5, 7, 8, 11},  {0, 1, 4, 6, 8, 10, 11}, {0, 2, 3, 6, 7, 8, 11},
    {0, 2, 4, 5, 6, 8, 10},  {0, 2, 4, 6, 7, 8, 10},  {0, 2, 4, 6, 7, 9, 10},
    {0, 2, 4, 6, 8, 10, 11}, {0, 3, 4, 6, 7, 9, 10},  {0, 2, 3, 5, 6, 8, 10}};

inline constexpr int CHD_RANGE = 9;      // highest row of the chord-type tables
extern const QStringList CHD_TYPE_NAMES; // 10
// Third, fifth and seventh of each chord type.
inline constexpr int CHD_TYPE_INTV[CHD_RANGE + 1][3] = {
    {4, 7, 11}, {4, 7, 10}, {3, 7, 10}, {3, 6, 11}, {3, 6, 10},
    {3, 6, 9},  {3, 7, 11}, {4, 8, 10}, {4, 8, 11}, {4, 6, 10}};

// Scale-degree indices of the third, fifth and seventh above degree d: (d + 2, 4, 6) mod 7.
inline constexpr int CHD_INTVAL[7][3] = {{2, 4, 6}, {3, 5, 0}, {4, 6, 1}, {5, 0, 2},
                                         {6, 1, 3}, {0, 2, 4}, {1, 3, 5}};

// Semitones above C of each WHITE_NOTE_NAMES entry.
inline constexpr int WHITE_NOTE_INTERVAL[14] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23};

extern const QStringList SHARP_NOTE_NAMES_SHORT; // 12
extern const QStringList FLAT_NOTE_NAMES_SHORT;  // 12
extern const QStringList ACCIDENTAL;             // 13, alteration a (-6..6) at entry a + 6
