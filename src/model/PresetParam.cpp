/*
 * Holds the tables behind TPreset: the ten line headers, LAYERPARAM with the name, Min, Max,
 * Default and Span of each of the 20 positions on each line, and DESTPARAM with the limits of the
 * 32 device-parameter modulation destinations. TPreset's constructor takes Default as the factory
 * value, and CheckDataRange keeps values within Min..Max and quotes Name in its messages. A
 * modulation offset is held to the DESTPARAM entry its slot's destination selects. A change to
 * Default therefore changes every new preset, and a change to Min or Max changes which loaded
 * values get repaired.
 */
#include "PresetParam.h"

// Indexed by 0-based line; TPreset writes entry i in front of line i's values, both in its
// constructor and when it rebuilds the texts. The bound PRESET_LINE_COUNT makes an eleventh
// initializer a compile error.
const char *const SPREHEAD[PRESET_LINE_COUNT] = {"<PreL01-", "<PreL02-", "<PreL03-", "<PreL04-",
                                                 "<PreL05-", "<PreL06-", "<PreL07-", "<PreL08-",
                                                 "<PreL09-", "<PreL10-"};

// Names carry their trailing blanks: range messages show them as they stand here.
// Lines 1, 2, 5 and 7 pad to 14 characters, the others to 15.
const PreParam LAYERPARAM[PRESET_LINE_COUNT][PRE_VAL_NUM] = {
    // Line 1
    {
        {"Pad Pos       ", 1, 100, 50, 99},  {"not used      ", 0, 0, 0, 0},
        {"Pad Strum     ", 1, 7, 1, 6},      {"MOD Source1   ", 0, 12, 0, 12},
        {"MOD Source3   ", 0, 12, 0, 12},    {"MOD Source5   ", 0, 12, 0, 12},
        {"MOD Source7   ", 0, 12, 0, 12},    {"LFO1 Rate     ", 1, 107, 24, 106},
        {"Pad Midi Chan ", 0, 111, 26, 111}, {"Humanise      ", 0, 10, 0, 10},
        {"Global Load   ", 0, 8, 0, 8},      {"Chord Degree  ", 0, 12, 0, 12},
        {"Load Sequence ", 0, 5, 0, 5},      {"Menu 2  1     ", 0, 0, 0, 0},
        {"Menu 3  1     ", 0, 0, 0, 0},      {"Cntlr screen  ", 1, 7, 1, 6},
        {"Pattern Load  ", 1, 40, 1, 39},    {"Rhythm Load   ", 1, 40, 1, 39},
        {"Menu 4  1     ", 1, 10, 1, 9},     {"Menu 5  1     ", 1, 10, 1, 9},
    },
    // Line 2
    {
        {"Pad Range     ", 1, 100, 10, 99},  {"not used      ", 0, 0, 0, 0},
        {"Pad Spread    ", 1, 6, 2, 5},      {"MOD Amount 1  ", 0, 100, 0, 100},
        {"MOD Amount 3  ", 0, 100, 0, 100},  {"MOD Amount 5  ", 0, 100, 0, 100},
        {"MOD Amount 7  ", 0, 100, 0, 100},  {"LFO2 Rate     ", 1, 107, 29, 106},
        {"Drone Chan    ", 0, 111, 19, 111}, {"Clock In/Out  ", 0, 1, 0, 1},
        {"Polychn Num   ", 1, 4, 1, 3},      {"Chord Type    ", 0, 6, 0, 6},
        {"Seq Chord     ", 1, 5, 1, 4},      {"Menu 2  2     ", 0, 0, 0, 0},
        {"Menu 3  2     ", 0, 0, 0, 0},      {"Cntlr - Val1  ", 0, 127, 100, 127},
        {"Pat Direct    ", 1, 6, 1, 5},      {"Rhy  Direct   ", 1, 6, 1, 5},
        {"Menu 4  2     ", 1, 10, 2, 9},     {"Menu 5  2     ", 1, 10, 2, 9},
    },
    // Line 3
    {
        {"Drone Position ", 2, 6, 4, 4},     {"Drone Type     ", 1, 4, 1, 3},
        {"Drone Trig     ", 1, 19, 10, 18},  {"MOD Source 2   ", 0, 12, 0, 12},
        {"MOD Source 4   ", 0, 12, 0, 12},   {"MOD Source 6   ", 0, 12, 0, 12},
        {"MOD Source 8   ", 0, 12, 0, 12},   {"LFO3 Rate      ", 1, 107, 75, 106},
        {"Motif1 MidiChan", 0, 111, 5, 111}, {"Clk Out PPQ    ", 0, 3, 1, 3},
        {"Clock Source   ", 0, 7, 0, 7},     {"Drone On/Off   ", 0, 1, 0, 1},
        {"Choose Section ", 1, 18, 1, 17},   {"Menu 2  3      ", 0, 0, 0, 0},
        {"Menu 3  3      ", 0, 0, 0, 0},     {"Cntlr - Val2   ", 0, 127, 100, 127},
        {"Pat Rhy Sel    ", 1, 40, 1, 39},   {"Rhy Pat Sel    ", 1, 40, 1, 39},
        {"Menu 4  3      ", 1, 10, 3, 9},    {"Menu 5  3      ", 1, 10, 3, 9},
    },
    // Line 4
    {
        {"Tempo          ", 10, 300, 90, 290}, {"Key            ", 1, 13, 1, 12},
        {"Mode           ", 1, 15, 1, 14},     {"MOD Amount 2   ", 0, 100, 0, 100},
        {"MOD Amount 4   ", 0, 100, 0, 100},   {"MOD Amount 6   ", 0, 100, 0, 100},
        {"MOD Amount 8   ", 0, 100, 0, 100},   {"LFO1 Prob      ", 0, 100, 100, 100},
        {"Motif2 MidiChan", 0, 111, 12, 111},  {"Out Clk Div    ", 0, 6, 0, 6},
        {"PAD Chrd Invert", 0, 1, 1, 1},       {"Pad - On/Off   ", 0, 1, 0, 1},
        {"Seq Song Sectn ", 1, 16, 1, 15},     {"Menu 2 4       ", 0, 0, 0, 0},
        {"Menu 3 4       ", 0, 0, 0, 0},       {"Cntlr - Val2   ", 0, 127, 63, 127},
        {"Pat Step Sel   ", 0, 16, 1, 16},     {"Rhy Beat Sel   ", 0, 33, 1, 33},
        {"Menu 4 4       ", 1, 10, 4, 9},      {"Menu 5 4       ", 1, 10, 4, 9},
    },
    // Line 5
    {
        {"Motif Pos     ", 0, 20, 8, 20},    {"not used      ", 0, 0, 0, 0},
        {"Pat Length    ", 1, 16, 8, 15},    {"MOD Destin 1  ", 0, 158, 4, 158},
        {"MOD Destin 3  ", 0, 158, 12, 158}, {"MOD Destin 5  ", 0, 158, 21, 158},
        {"MOD Destin 7  ", 0, 158, 8, 158},  {"LFO1 Shape    ", 0, 46, 1, 46},
        {"Cntrl MidiChan", 1, 16, 15, 15},   {"Pad Velocity  ", 0, 127, 127, 127},
        {"Global Save   ", 1, 8, 1, 7},      {"Motif1 On/Off ", 0, 1, 0, 1},
        {"Sequence Save ", 1, 5, 1, 4},      {"Menu 2 5      ", 0, 0, 0, 0},
        {"Menu 3 5      ", 0, 0, 0, 0},      {"Cntlr - n/a   ", 0, 127, 63, 127},
        {"Pattern Save  ", 21, 40, 21, 19},  {"Rhythm Save   ", 21, 40, 21, 19},
        {"Menu 4 5      ", 1, 10, 5, 9},     {"Menu 5 5      ", 1, 10, 5, 9},
    },
    // Line 6
    {
        {"Motif Vari     ", 1, 6, 1, 5},      {"not used       ", 0, 0, 0, 0},
        {"Motif Pat      ", 1, 40, 1, 39},    {"MOD Offset 1   ", 0, 111, 50, 111},
        {"MOD Offset 3   ", 0, 111, 20, 111}, {"MOD Offset 5   ", 0, 111, 20, 111},
        {"MOD Offset 7   ", 0, 111, 6, 111},  {"LFO2 Shape     ", 0, 46, 2, 46},
        {"Transpose Chan ", 1, 16, 16, 15},   {"Motif 1 VEL    ", 0, 127, 127, 127},
        {"PAD Quatize    ", 1, 3, 1, 2},      {"Motif1 - On/Off", 0, 1, 0, 1},
        {"Seq Chord Attr ", 0, 10, 1, 9},     {"Menu 2 6       ", 0, 0, 0, 0},
        {"Menu 3 6       ", 0, 0, 0, 0},      {"Cntlr Mot1 Vol ", 0, 127, 100, 127},
        {"Pat Clk Div    ", 1, 6, 3, 5},      {"Rhy Clk Div    ", 1, 6, 3, 5},
        {"Menu 4 6       ", 1, 10, 6, 9},     {"Menu 5 6       ", 1, 10, 6, 9},
    },
    // Line 7
    {
        {"Motif Clk Div ", 1, 6, 3, 5},      {"not used      ", 0, 0, 0, 0},
        {"Motif Rhy Len ", 4, 32, 8, 28},    {"MOD Destin 2  ", 0, 158, 5, 158},
        {"MOD Destin 4  ", 0, 158, 13, 158}, {"MOD Destin 6  ", 0, 158, 22, 158},
        {"MOD Destin 8  ", 0, 158, 9, 158},  {"LFO3 Shape    ", 0, 46, 4, 46},
        {"Chord \"CNTL\"  ", 0, 3, 1, 3},    {"Motif2 Vel    ", 0, 127, 127, 127},
        {"Volca Vel     ", 0, 32, 0, 32},    {"11th layer    ", 0, 1, 0, 1},
        {"Seq \"Arm\"     ", 0, 1, 1, 1},    {"Menu 2        ", 0, 0, 0, 0},
        {"Menu 3        ", 0, 0, 0, 0},      {"Cntlr Mot2 Vol", 0, 127, 100, 127},
        {"Pat Length    ", 1, 16, 8, 15},    {"Rhy Length    ", 4, 32, 8, 28},
        {"Menu 4        ", 1, 10, 7, 9},     {"Menu 5        ", 1, 10, 7, 9},
    },
    // Line 8
    {
        {"Motif Accent   ", 0, 9, 0, 9},      {"Motif Rhythm   ", 1, 40, 1, 39},
        {"Motif Offset   ", 0, 3, 0, 3},      {"MOD Offset 2   ", 0, 111, 50, 111},
        {"MOD Offset 4   ", 0, 111, 16, 111}, {"MOD Offset 6   ", 0, 111, 16, 111},
        {"MOD Offset 8   ", 0, 111, 4, 111},  {"LFO2 Prob      ", 0, 100, 100, 100},
        {"Start/Stop Port", 0, 9, 1, 9},      {"Motif min Vel  ", 0, 99, 75, 99},
        {"FW Ver Ser Num ", 0, 100, 0, 100},  {"OPEN 11th layer", 0, 1, 0, 1},
        {"Seq: Edit Song ", 0, 8, 1, 7},      {"Menu 2         ", 0, 0, 0, 0},
        {"Menu 3         ", 0, 0, 0, 0},      {"Cntlr - CC2    ", 0, 127, 63, 127},
        {"Pat Step val   ", 0, 20, 0, 20},    {"Rhy Beat val   ", 0, 129, 0, 129},
        {"Menu 4         ", 1, 10, 8, 9},     {"Menu 5         ", 1, 10, 8, 9},
    },
    // Line 9
    {
        {"Motif1 Position", 0, 10, 8, 10}, {"Motif1 NOT USED", 0, 0, 0, 0},
        {"Motif1 Patt Len", 1, 16, 8, 15}, {"Motif1 Vari    ", 1, 6, 1, 5},
        {"Motif1 NOT USED", 0, 0, 0, 0},   {"Motif1 Pat Num ", 1, 40, 1, 39},
        {"Motif1 Clik Div", 1, 6, 3, 5},   {"Motif1 NOT USED", 0, 0, 0, 0},
        {"Motif1 Rhy Len ", 4, 32, 8, 28}, {"Motif1 Accent  ", 0, 9, 0, 9},
        {"Motif1 Rhy Num ", 1, 40, 1, 39}, {"Motif1 Offset  ", 0, 3, 0, 3},
        {"N/A Small Line ", 0, 0, 0, 0},   {"N/A Small Line ", 0, 0, 0, 0},
        {"N/A Small Line ", 0, 0, 0, 0},   {"N/A Small Line ", 0, 0, 0, 0},
        {"N/A Small Line ", 0, 0, 0, 0},   {"N/A Small Line ", 0, 0, 0, 0},
        {"N/A Small Line ", 0, 0, 0, 0},   {"N/A Small Line ", 0, 0, 0, 0},
    },
    // Line 10
    {
        {"Motif2 Position", 0, 10, 6, 10},  {"Motif2 NOT USED", 0, 0, 0, 0},
        {"Motif2 Patt Len", 1, 16, 8, 15},  {"Motif2 Vari    ", 1, 6, 2, 5},
        {"Motif2 NOT USED", 0, 0, 0, 0},    {"Motif2 Pat Num ", 1, 40, 2, 39},
        {"Motif2 Clik Div", 1, 6, 3, 5},    {"Motif2 NOT USED", 0, 0, 0, 0},
        {"Motif2 Rhy Len ", 4, 32, 8, 28},  {"Motif2 Accent  ", 0, 9, 0, 9},
        {"Motif2 Rhy Num ", 1, 40, 14, 39}, {"Motif2 Offset  ", 0, 3, 0, 3},
        {"N/A Small Line ", 0, 0, 0, 0},    {"N/A Small Line ", 0, 0, 0, 0},
        {"N/A Small Line ", 0, 0, 0, 0},    {"N/A Small Line ", 0, 0, 0, 0},
        {"N/A Small Line ", 0, 0, 0, 0},    {"N/A Small Line ", 0, 0, 0, 0},
        {"N/A Small Line ", 0, 0, 0, 0},    {"N/A Small Line ", 0, 0, 0, 0},
    },
};

const ModDest DESTPARAM[MAX_PARAM_DEST + 1] = {
    {"GlobalKey", 1, 13}, {"Mode", 1, 15},       {"ChrdDegree", 0, 6},  {"ChrdType", 0, 6},
    {"PadPosi", 1, 100},  {"PadRange", 1, 100},  {"PadVelo", 0, 127},   {"PadOn/Off", 0, 1},
    {"DronePosi", 2, 6},  {"DroneType", 1, 4},   {"DroneTrig", 1, 19},  {"DroneOn/Off", 0, 1},
    {"Mot1Posi", 0, 20},  {"Mot1PatLen", 1, 16}, {"Mot1Vari", 1, 6},    {"Mot1Patn", 1, 40},
    {"Mot1ClkDiv", 1, 6}, {"Mot1Acct", 0, 9},    {"Mot1Rhy", 1, 40},    {"MotiVelo", 0, 127},
    {"Mot1On/Off", 0, 1}, {"Mot2Posi", 0, 20},   {"Mot2PatLen", 1, 16}, {"Mot2Vari", 1, 6},
    {"Mot2Patn", 1, 40},  {"Mot2ClkDiv", 1, 6},  {"Mot2Acct", 0, 9},    {"Mot2Rhy", 1, 40},
    {"Mot2Velo", 0, 127}, {"Mot2On/Off", 0, 1},  {"MotsVelLow", 1, 13}, {"MotsHumn", 1, 13},
};
