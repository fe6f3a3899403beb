#pragma once

#include "GridCommit.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

class TChordSeq;
class TWorkspace;

// The two grids of the chord sequence editor, with their fixed cells as on screen:
// sgChordChange: row 0 the titles, columns 0 (section letter) and 1 (change number) fixed;
//   rows 1-6 section A, 7-12 section B, 13-18 section C, changes 1 to 6 each.
// sgStructure: row 0 the titles, column 0 the entry number; rows 1-8 the song structure.
enum class TChordGrid { Changes, Structure };

constexpr int TABLE_KEY = 2, TABLE_MODE = 3, TABLE_DEGREE = 4, TABLE_TYPE = 5, TABLE_BEAT = 6;

// The field a column edits, for data row row.
using TChordField = int &(*)(TChordSeq &s, int row);

struct TChordColumn {
    int Col;
    QString Title;
    int Width;
    QStringList Pick; // entry k stores First + k
    int First;
    TChordField Field;
    int DropDownRows; // entries the open list shows at once
};

struct TChordGridDef {
    TChordGrid Grid;
    const char *Name; // object name of the grid
    QString Caption;  // the heading above it
    int RowCount;     // with the title row
    int ColCount;     // with the fixed columns
    int FixedCols;
    std::vector<int> FixedWidths; // widths of the fixed columns
    QColor FixedColour;
    QString Hint;
    std::vector<TChordColumn> Columns; // the data columns, FixedCols on
};

const TChordGridDef &ChordGridDef(TChordGrid grid);

// What a cell shows: an empty change (beat 0) and an unused structure entry (section 0) are
// blank rows; a stored value without a list entry shows as its number.
QString ChordCellText(const TChordSeq &s, TChordGrid grid, int row, int col);
// The colour of a cell's text: sections A, B, C red, green, navy (in sgStructure by the text of
// the row's "Sect." cell); titles and the rest black.
QColor ChordCellTextColour(const TChordSeq &s, TChordGrid grid, int row, int col);
// The drop-down entries of a data cell (empty for a fixed cell).
QStringList ChordCellPick(TChordGrid grid, int row, int col);

// Commits text chosen in a data cell into s's change or structure objects; the line is not
// rebuilt here.
TCellCommit CommitChordCell(TChordSeq &s, TChordGrid grid, int row, int col, const QString &text);

// The same on DeviceSession's chord sequence at the selected slot, followed by ElementEdited.
// Ignored unless a working-session element is shown and editing is allowed.
TCellCommit CommitChordEdit(TWorkspace &workspace, TChordGrid grid, int row, int col,
                            const QString &text);
