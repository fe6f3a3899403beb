#pragma once

#include "ElementKind.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

struct TElementComparison;

// Where an editor shows one value of its element:
// - preset: Grid a TPresetGrid, Row and Col the grid cell as on screen;
// - chord sequence: Grid a TChordGrid, Row and Col the grid cell;
// - pattern: Col 0 the pitch type, 1 to 16 the step bars; rhythm: Col 1 to 32 the beat bars
//   (Grid and Row 0).
struct TViewPlace {
    int Grid = 0;
    int Row = 0;
    int Col = 0;

    bool operator==(const TViewPlace &other) const {
        return Grid == other.Grid && Row == other.Row && Col == other.Col;
    }
};

// One value of an element as its editor shows it: where, and by what name: "Type", "Step 5",
// "Beat 12", "DRONE Octave", "MOTIF 1 Vel-Hi", "MOD 3 Dest Val", "A 3 Key", "Structure 4
// Repeat". A preset value that no grid shows (the device's own settings) has no place and the
// name of its parameter ("Global Load (not in the grids)"); a position beyond its line's layout
// no place and the comparison's name for it.
struct TValueView {
    std::vector<TViewPlace> Places;
    QString Name;
};

// line and position count from 1, as in TValueDifference.
TValueView ValueView(TElementKind kind, int line, int position);

// Where an element's differing values show in its editor, each place once.
std::vector<TViewPlace> DifferingPlaces(const TElementComparison &comparison);
// The names of the columns whose values differ, each once, in the order of the values: what the
// side-by-side view lists for screen readers and zyrn-cli diff prints.
QStringList DifferingColumns(const TElementComparison &comparison);
// The (row, column) cells of grid among places.
std::vector<std::pair<int, int>> CellsOf(const std::vector<TViewPlace> &places, int grid);
