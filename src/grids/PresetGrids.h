#pragma once

#include "GridCommit.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TPreset;
class TWorkspace;

// The five grids of the preset editor. Each grid has a fixed title row 0 and a fixed label
// column 0; its data rows count from 1 (the layer object: Motif[row], LFO[row], Mods[row]) and
// its data columns from 1, as on screen.
enum class TPresetGrid { Drone, Pad, Motif, LFO, Mod };
constexpr int PRESET_GRID_COUNT = 5;
constexpr TPresetGrid ALL_PRESET_GRIDS[PRESET_GRID_COUNT] = {
    TPresetGrid::Drone, TPresetGrid::Pad, TPresetGrid::Motif, TPresetGrid::LFO, TPresetGrid::Mod};

// How a column treats a cell beyond the common rule (entry k of the list stores First + k).
enum class TPresetRule {
    Plain,
    SharedMotif, // one value for both motifs: a row-1 edit goes into both, row 2 is refused
    LfoProb,     // LFO 3 has no probability on the lines (always 100%): refused on row 3
    ModDest,     // a new destination also resets the slot's "Dest Val" to its first entry
    ModDestVal   // list and first follow the row's own destination
};

// The layer field a column edits, for data row row.
using TPresetField = int &(*)(TPreset &p, int row);

struct TPresetColumn {
    QString Title;
    TPresetField Field;
    int First;        // the value of the list's entry 0 (ModDestVal: by destination)
    QStringList Pick; // the drop-down entries (ModDestVal: by destination)
    TPresetRule Rule = TPresetRule::Plain;
    QString Refusal = {}; // message of a refused row
    QString Name = {};    // what the column is called where its title is not enough
};

struct TPresetGridDef {
    TPresetGrid Grid;
    const char *Name;      // object name of the grid
    QString Layer;         // the fixed cell at column 0, row 0
    int Rows;              // data rows
    QStringList RowLabels; // column 0 of the data rows (empty texts for the one-row grids)
    QColor TitleColour;    // the text of the fixed cells
    std::vector<TPresetColumn> Columns;
};

// Builds the pick lists and column tables of the five grids (once per run; later calls return
// at once). The start-up runs it before any preset is shown; PresetGridDefs builds on first use
// too, so nothing depends on that order.
void PresetTableLookupFill();
const std::array<TPresetGridDef, PRESET_GRID_COUNT> &PresetGridDefs();
const TPresetGridDef &PresetGridDef(TPresetGrid grid);

// The "Dest Val" entries and the value of entry 0 for a modulation destination: a device
// parameter (0..31) offers its range as numbers; a MIDI controller (32..158; also any value
// outside 0..158 left by unchecked data) the 112 port and channel names from 0.
QStringList ModDestValPick(int dest);
int ModDestValFirst(int dest);

// What column col (from 1) is called out of its grid: its title without blanks, or its name where
// the title is padded or shared ("Vel-Low", "Patt Len", "Rhym Len").
QString PresetColumnName(TPresetGrid grid, int col);

// Every text a column can show, its title first: the widest one sets the column's width.
QStringList PresetColumnTexts(TPresetGrid grid, int col);

// What a grid cell shows. row 0 and column 0 are the fixed texts. A stored value without a list
// entry shows as its number; a parameter destination's "Dest Val" is shown clamped into the
// parameter's range (the stored value is left to the range check).
QString PresetCellText(const TPreset &p, TPresetGrid grid, int row, int col);
// The entries the drop-down of a data cell offers (empty for a fixed cell).
QStringList PresetCellPick(const TPreset &p, TPresetGrid grid, int row, int col);

// Commits text chosen in a data cell into p's layer objects: the text is looked up in the
// cell's own list and First + its position is stored. The value lines are not rebuilt here.
TCellCommit CommitPresetCell(TPreset &p, TPresetGrid grid, int row, int col, const QString &text);

// The same on DeviceSession's preset at the selected slot, followed by ElementEdited (the lines
// are rebuilt, observers told; nothing is sent). Ignored unless a working-session element is
// shown and editing is allowed.
TCellCommit CommitPresetEdit(TWorkspace &workspace, TPresetGrid grid, int row, int col,
                             const QString &text);
