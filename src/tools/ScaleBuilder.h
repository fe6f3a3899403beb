#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The theory page's content without its widgets: one seven-step scale, its seven modes spelled
// on a key, each mode's name, and the four-note chords of one chosen mode. Everything is
// computed from the musical tables; nothing is read back from a grid.

constexpr int SCALE_ROWS = 13;    // the title row, the interval row, 11 rows of modes and chords
constexpr int SCALE_COLUMNS = 15; // the row names, then two octaves of seven steps
constexpr int SCALE_MODES = 7;

// How the modes are written.
enum class TScaleDisplay { Note, Interval };

// The colour a cell's text takes. Rows 0 and 1 are Normal; below them the chosen mode's chord
// block and the mode itself are coloured, everything else is Plain (black).
enum class TScaleRole { Normal, Plain, ChordType, ChordTone, ChosenMode };

struct TScaleChoice {
    int Scale = 0; // row of SCALE_INTERVALS (0..14)
    // The key as the key radio group shows it: a letter, then "#", "b", a blank or nothing.
    QString Key = QStringLiteral("C");
    TScaleDisplay Display = TScaleDisplay::Note;
    int Mode = 0; // the mode whose chords are shown (0..6: "I" to "VII")
};

struct TScaleTable {
    std::array<std::array<QString, SCALE_COLUMNS>, SCALE_ROWS> Cells;
    std::array<std::array<TScaleRole, SCALE_COLUMNS>, SCALE_ROWS> Roles{};

    const QString &Cell(int column, int row) const { return Cells[row][column]; }
    TScaleRole Role(int column, int row) const { return Roles[row][column]; }
};

// The items of the scale list (entry r builds row r of SCALE_INTERVALS).
extern const QStringList SCALE_SELECT_ITEMS;
// The key radio group's designed items, "C" .. "B" with flats.
extern const QStringList DESIGNED_KEYS;
// The column titles of the grid (column 0 has none).
extern const QStringList SCALE_COLUMN_TITLES;

// mode k (0..6) of scale scale: its steps above its own first note over two octaves, v[0] to
// v[14] (v[7] = 12).
std::array<int, 15> ModeSteps(int scale, int mode);

// The name of a mode from its first seven steps: the first matching row of SCALE_NOTE_NUM
// (SCALE_NAMES1), else of SCALE_INTERVALS (SCALE_NAMES2), else " - ".
QString ScaleType(const std::array<int, 15> &v);

// The chord type of a third, fifth and seventh above the root: CHD_TYPE_NAMES, else " - ".
QString ChdType(int third, int fifth, int seventh);

// The row of mode k when the chord block belongs to mode chosen: above the block while k < chosen,
// under it otherwise (so the chosen mode sits directly under its chords).
int ModeRow(int mode, int chosen);

// The colour role of a cell, from the chosen mode alone.
TScaleRole RoleOf(int row, int chosen);

// The whole grid for a choice.
TScaleTable BuildScaleTable(const TScaleChoice &choice);

// Name of step j (0..7) of a mode spelled on key: one letter per step from the key's letter on,
// with the accidental that gives the step's pitch.
QString SpellNote(const QString &key, int j, int semitones);
