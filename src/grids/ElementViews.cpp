/*
 * Maps each value of an element, given by line and position from 1, to the grid cells its editor
 * shows it in and to a name, and uses that map to list where and under what names a comparison's
 * differing values appear. For presets and chord sequences the map is built once by probing: one
 * value at a time is set to PROBE with every other value 0, and each grid column whose accessor
 * reads PROBE back records its cell. Patterns and rhythms map arithmetically, one cell per
 * position. ValueView is the single lookup, DifferingPlaces and DifferingColumns run it over every
 * difference and drop repeats, and CellsOf cuts the places down to one grid's (row, column) pairs.
 */
#include "ElementViews.h"

#include "ChordGrids.h"
#include "PresetGrids.h"
#include "Session.h"
#include "SessionCompare.h"

#include <algorithm>
#include <array>

namespace {

// The cells that show a value are found by asking the model and the column tables themselves:
// an element whose values are all 0 but one is read into its objects, and the cells whose field
// took that value show it.
constexpr int PROBE = 987654;

using TPlaces = std::vector<TViewPlace>;

// The name is the layer, then the row label only for grids with more than one row, then the column
// name. Rows count from 1, so the label is RowLabels at row - 1, and value() gives an empty string
// past the list's end. For example, MOD row 3 column 4 gives "MOD" + " 3" (label "  3" trimmed) +
// " Dest Val".
QString PresetCellName(TPresetGrid grid, int row, int col) {
    const TPresetGridDef &def = PresetGridDef(grid);
    QString name = def.Layer;
    if (def.Rows > 1)
        name += QLatin1Char(' ') + def.RowLabels.value(row - 1).trimmed();
    return name + QLatin1Char(' ') + PresetColumnName(grid, col);
}

using TPresetTable = std::array<std::array<TPlaces, PRE_VAL_NUM>, PRESET_LINE_COUNT>;

// Each (line, position) entry collects every cell whose column reads the probe, so one value may
// show in several cells and another in none. Positions at or past LINEELEMENTCOUNT[line] are never
// probed and keep empty lists.
TPresetTable BuildPresetTable() {
    TPresetTable table;
    for (int line = 0; line < PRESET_LINE_COUNT; ++line) {
        for (int pos = 0; pos < LINEELEMENTCOUNT[line]; ++pos) {
            TPreset probe = ProbePreset(line, pos, PROBE);
            TPlaces &places = table[std::size_t(line)][std::size_t(pos)];
            for (const TPresetGridDef &def : PresetGridDefs())
                for (int row = 1; row <= def.Rows; ++row)
                    for (int col = 1; col <= int(def.Columns.size()); ++col) {
                        const TPresetColumn &c = def.Columns[std::size_t(col - 1)];
                        // A value both motifs share shows on the first motif's row only.
                        if (c.Rule == TPresetRule::SharedMotif && row > 1)
                            continue;
                        // Only a column that reads exactly this probed value matches; a column fed
                        // by another line value reads 0 and is skipped.
                        if (c.Field(probe, row) == PROBE)
                            places.push_back({int(def.Grid), row, col});
                    }
        }
    }
    return table;
}

// col counts the fixed label columns too, so the column is found at col - FixedCols. Changes rows
// run in sections of MAX_CHANGES + 1 rows: the letter is (row - 1) / changes and the number (row -
// 1) % changes + 1, so row changes + 3 is named "B 3".
QString ChordCellName(TChordGrid grid, int row, int col) {
    const TChordGridDef &def = ChordGridDef(grid);
    const QString title = def.Columns[std::size_t(col - def.FixedCols)].Title;
    if (grid == TChordGrid::Structure)
        return QStringLiteral("Structure %1 %2").arg(row).arg(title);
    const int changes = MAX_CHANGES + 1; // rows of a section
    return QStringLiteral("%1 %2 %3")
        .arg(QChar(u'A' + (row - 1) / changes))
        .arg((row - 1) % changes + 1)
        .arg(title);
}

// Works like BuildPresetTable for the single line of a chord sequence: all values are zeroed, one
// is set to PROBE, and BuildValString and BuildValList are run on the probed values before any
// column is read.
std::array<TPlaces, CHORDSEQ_VAL_NUM> BuildChordTable() {
    std::array<TPlaces, CHORDSEQ_VAL_NUM> table;
    for (int pos = 0; pos < CHORDSEQ_VAL_NUM; ++pos) {
        TChordSeq probe(0);
        std::fill(probe.Line.Values.begin(), probe.Line.Values.end(), 0);
        probe.Line.Values[std::size_t(pos)] = PROBE;
        probe.Line.BuildValString(LineHeader(TElementKind::ChordSeq, 0));
        probe.BuildValList(true);
        for (const TChordGrid grid : {TChordGrid::Changes, TChordGrid::Structure}) {
            const TChordGridDef &def = ChordGridDef(grid);
            // Row 0 is the title row, so rows run from 1 up to RowCount - 1. Each column carries
            // its own screen number Col, which is what is recorded.
            for (int row = 1; row < def.RowCount; ++row)
                for (const TChordColumn &c : def.Columns)
                    if (c.Field(probe, row) == PROBE)
                        table[std::size_t(pos)].push_back({int(grid), row, c.Col});
        }
    }
    return table;
}

// A pattern's Col 0 is its type cell and any other Col a step; a rhythm's Col is the beat number
// itself. ChordSeq falls through to the chord names after the switch.
QString PlaceName(TElementKind kind, const TViewPlace &place) {
    switch (kind) {
    case TElementKind::Preset:
        return PresetCellName(TPresetGrid(place.Grid), place.Row, place.Col);
    case TElementKind::Pattern:
        return place.Col == 0 ? QStringLiteral("Type") : QStringLiteral("Step %1").arg(place.Col);
    case TElementKind::Rhythm:
        return QStringLiteral("Beat %1").arg(place.Col);
    case TElementKind::ChordSeq:
        break;
    }
    return ChordCellName(TChordGrid(place.Grid), place.Row, place.Col);
}

// The tables are function-local statics, built on the first lookup of their kind. A pattern place
// uses Col = position - 1, so position 1 is the "Type" cell and position 2 is "Step 1". A rhythm
// uses Col = position, so position 1 is "Beat 1". A line or position out of range gives no places.
TPlaces PlacesOf(TElementKind kind, int line, int position) {
    const int i = position - 1;
    switch (kind) {
    case TElementKind::Preset: {
        static const TPresetTable TABLE = BuildPresetTable();
        if (line < 1 || line > PRESET_LINE_COUNT || i < 0 || i >= LINEELEMENTCOUNT[line - 1])
            return {};
        return TABLE[std::size_t(line - 1)][std::size_t(i)];
    }
    case TElementKind::Pattern:
        return line == 1 && i >= 0 && i < PAT_VAL_NUM ? TPlaces{{0, 0, i}} : TPlaces{};
    case TElementKind::Rhythm:
        return line == 1 && i >= 0 && i < RHY_VAL_NUM ? TPlaces{{0, 0, position}} : TPlaces{};
    case TElementKind::ChordSeq:
        break;
    }
    static const std::array<TPlaces, CHORDSEQ_VAL_NUM> TABLE = BuildChordTable();
    return line == 1 && i >= 0 && i < CHORDSEQ_VAL_NUM ? TABLE[std::size_t(i)] : TPlaces{};
}

} // namespace

// With several places, the name is taken from the first. A preset value inside its line's layout
// that no grid shows is named from LAYERPARAM. Anything else outside the tables gets ValueName's
// name.
TValueView ValueView(TElementKind kind, int line, int position) {
    TValueView view;
    view.Places = PlacesOf(kind, line, position);
    if (!view.Places.empty()) {
        view.Name = PlaceName(kind, view.Places.front());
    } else if (kind == TElementKind::Preset && line >= 1 && line <= PRESET_LINE_COUNT &&
               position >= 1 && position <= LINEELEMENTCOUNT[line - 1]) {
        view.Name = QString::fromUtf8(LAYERPARAM[line - 1][position - 1].Name).trimmed() +
                    QStringLiteral(" (not in the grids)");
    } else {
        view.Name = ValueName(kind, line, position);
    }
    return view;
}

// A place reached by more than one difference is kept once, in the order it was first met.
std::vector<TViewPlace> DifferingPlaces(const TElementComparison &comparison) {
    std::vector<TViewPlace> places;
    for (const TValueDifference &d : comparison.Values)
        for (const TViewPlace &place : ValueView(comparison.Kind, d.Line, d.Position).Places)
            if (std::find(places.begin(), places.end(), place) == places.end())
                places.push_back(place);
    return places;
}

// Names are compared as text, so values sharing a name collapse into one entry at the first such
// value.
QStringList DifferingColumns(const TElementComparison &comparison) {
    QStringList names;
    for (const TValueDifference &d : comparison.Values) {
        const QString name = ValueView(comparison.Kind, d.Line, d.Position).Name;
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// Keeps the order of places; the grid number is compared as a plain int.
std::vector<std::pair<int, int>> CellsOf(const std::vector<TViewPlace> &places, int grid) {
    std::vector<std::pair<int, int>> cells;
    for (const TViewPlace &p : places)
        if (p.Grid == grid)
            cells.emplace_back(p.Row, p.Col);
    return cells;
}
