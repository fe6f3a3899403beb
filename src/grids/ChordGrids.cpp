/*
 * Describes the chord sequence editor's two grids as static tables and answers every cell question
 * from them. Each data column carries its pick list, the value its first entry stores and an
 * accessor from grid row to an int field of the TChordSeq. Text, colour and commits all go through
 * DataColumn and these accessors, so reading and writing a cell reach the same field.
 * CommitChordEdit wraps CommitChordCell with the workspace checks, an edit step and ElementEdited.
 */
#include "ChordGrids.h"

#include "ChordSeq.h"
#include "Workspace.h"

namespace {

constexpr int CHANGE_ROWS = 18;
constexpr int STRUCTURE_ROWS = 8;
constexpr int CHANGES_PER_SECTION = MAX_CHANGES + 1;

TChordChange &ChangeOfRow(TChordSeq &s, int row) {
    // Data rows start at 1. With six changes per section, row 8 gives k = 7: section 7 / 6 = 1 (B)
    // and change 7 % 6 = 1, the second one. at throws for a row outside the sections.
    const int k = row - 1;
    return s.Sections.at(std::size_t(k / CHANGES_PER_SECTION))
        .Changes.at(std::size_t(k % CHANGES_PER_SECTION));
}

QStringList BeatTexts() {
    QStringList list;
    // 33 entries from "0.0" to "16.0" in half steps; with First 0, entry k stores k, so "2.5"
    // stores 5.
    for (int half = 0; half <= 32; ++half)
        list << QStringLiteral("%1.%2").arg(half / 2).arg(half % 2 ? 5 : 0);
    return list;
}

QStringList RepeatTexts() {
    QStringList list;
    // Nine entries, for 0 to 8 repeats, each stored as its index.
    for (int k = 0; k <= 8; ++k)
        list << QStringLiteral(":║ %1").arg(k);
    return list;
}

TChordGridDef BuildChanges() {
    // The counts include the title row and both fixed columns. Key, Mode, Degree and Type store
    // their first entry as 1 and the beat column as 0, so beat 0 marks a blank change.
    return {
        TChordGrid::Changes,
        "sgChordChange",
        QStringLiteral("Chord Changes"),
        CHANGE_ROWS + 1,
        7,
        2,
        {22, 30},
        QColor(194, 219, 245),
        QStringLiteral("Double Click and then select \nfrom the drop down list\n\nTip: A line is "
                       "blank if it doesn't have an amount ie a \"1/4 Note\" value.\nGive the "
                       "last colomn a value first."),
        {
            {TABLE_KEY, QStringLiteral("Key"), 50,
             QStringList{QStringLiteral("C "), QStringLiteral("G "), QStringLiteral("D "),
                         QStringLiteral("A "), QStringLiteral("E "), QStringLiteral("B "),
                         QStringLiteral("F#"), QStringLiteral("Db"), QStringLiteral("Ab"),
                         QStringLiteral("Eb"), QStringLiteral("Bb"), QStringLiteral("F ")},
             1, [](TChordSeq &s, int r) -> int & { return ChangeOfRow(s, r).Key; }, 12},
            {TABLE_MODE, QStringLiteral("Mode"), 155,
             QStringList{QStringLiteral("Major"), QStringLiteral("Dorian"),
                         QStringLiteral("Phrygian"), QStringLiteral("Lydian"),
                         QStringLiteral("Mixolydian"), QStringLiteral("Minor"),
                         QStringLiteral("Locrian"), QStringLiteral("Gypsy Min"),
                         QStringLiteral("Harmonic Minor"), QStringLiteral("Minor Pentatonic"),
                         QStringLiteral("Wholetone"), QStringLiteral("Tonic 2nds"),
                         QStringLiteral("Tonic 3rds"), QStringLiteral("Tonic 4ths"),
                         QStringLiteral("Tonic 6ths")},
             1, [](TChordSeq &s, int r) -> int & { return ChangeOfRow(s, r).Mode; }, 15},
            {TABLE_DEGREE, QStringLiteral("Degree"), 82,
             QStringList{QStringLiteral("I"), QStringLiteral("ii"), QStringLiteral("iii"),
                         QStringLiteral("IV"), QStringLiteral("V"), QStringLiteral("vi"),
                         QStringLiteral("vii")},
             1, [](TChordSeq &s, int r) -> int & { return ChangeOfRow(s, r).Degree; }, 7},
            {TABLE_TYPE, QStringLiteral("Type"), 75,
             QStringList{QStringLiteral("Triad"), QStringLiteral(" 6ths"), QStringLiteral(" 7ths"),
                         QStringLiteral(" Sus2"), QStringLiteral(" Sus4"), QStringLiteral(" Alt1"),
                         QStringLiteral(" Alt2")},
             1, [](TChordSeq &s, int r) -> int & { return ChangeOfRow(s, r).ChordType; }, 7},
            {TABLE_BEAT, QStringLiteral("1/4 Notes"), 93, BeatTexts(), 0,
             [](TChordSeq &s, int r) -> int & { return ChangeOfRow(s, r).Beat; }, 16},
        }};
}

TChordGridDef BuildStructure() {
    // The counts include the title row and the entry-number column. "-" in Sect. stores 0, which
    // BlankRow takes as an unused entry.
    return {
        TChordGrid::Structure,
        "sgStructure",
        QStringLiteral("Structure"),
        STRUCTURE_ROWS + 1,
        3,
        1,
        {22},
        QColor(207, 220, 192),
        QStringLiteral("Double Click and then select \nfrom the drop down list"),
        {
            {1, QStringLiteral("Sect."), 50,
             QStringList{QStringLiteral("-"), QStringLiteral("A"), QStringLiteral("B"),
                         QStringLiteral("C")},
             0,
             [](TChordSeq &s, int r) -> int & { return s.Repeats.at(std::size_t(r - 1)).Section; },
             4},
            {2, QStringLiteral("Repeat"), 70, RepeatTexts(), 0,
             [](TChordSeq &s, int r) -> int & { return s.Repeats.at(std::size_t(r - 1)).Repeat; },
             9},
        }};
}

const TChordColumn *DataColumn(TChordGrid grid, int row, int col) {
    const TChordGridDef &def = ChordGridDef(grid);
    // Null for the title row, the fixed columns and anything outside the grid, so callers may pass
    // any cell.
    if (row < 1 || row >= def.RowCount || col < def.FixedCols || col >= def.ColCount)
        return nullptr;
    return &def.Columns[std::size_t(col - def.FixedCols)];
}

// Fields are read through the same accessors that write them.
int FieldValue(const TChordColumn &c, const TChordSeq &s, int row) {
    // The accessors return int& so they can serve writes; the const_cast only lets a read use
    // them, and nothing is written here.
    return c.Field(const_cast<TChordSeq &>(s), row);
}

// A row without content is shown blank: an empty change, an unused structure entry.
bool BlankRow(const TChordSeq &seq, TChordGrid grid, int row) {
    TChordSeq &s = const_cast<TChordSeq &>(seq);
    if (grid == TChordGrid::Changes)
        return ChangeOfRow(s, row).Beat == 0;
    return s.Repeats.at(std::size_t(row - 1)).Section == 0;
}

const QColor RED_TEXT(255, 0, 0);
const QColor GREEN_TEXT(0, 128, 0);
const QColor NAVY_TEXT(0, 0, 128);
const QColor BLACK_TEXT(0, 0, 0);

} // namespace

const TChordGridDef &ChordGridDef(TChordGrid grid) {
    // Function-local statics: each table is built on first use and the same reference is returned
    // afterwards. Any grid other than Changes gets the structure table.
    static const TChordGridDef changes = BuildChanges();
    static const TChordGridDef structure = BuildStructure();
    return grid == TChordGrid::Changes ? changes : structure;
}

QString ChordCellText(const TChordSeq &s, TChordGrid grid, int row, int col) {
    const TChordGridDef &def = ChordGridDef(grid);
    if (row < 0 || row >= def.RowCount || col < 0 || col >= def.ColCount)
        return QString();
    if (row == 0)
        return col < def.FixedCols ? QString()
                                   : def.Columns[std::size_t(col - def.FixedCols)].Title;
    if (grid == TChordGrid::Changes && col == 0) {
        const int k = row - 1;
        // The letter appears only on a section's first row: rows 1, 7 and 13 show A, B and C.
        return k % CHANGES_PER_SECTION == 0 ? QString(QChar(u'A' + k / CHANGES_PER_SECTION))
                                            : QString();
    }
    if (grid == TChordGrid::Changes && col == 1)
        return QString::number((row - 1) % CHANGES_PER_SECTION + 1);
    if (grid == TChordGrid::Structure && col == 0)
        return QString::number(row);
    // Fixed cells are answered above, before BlankRow, so they stay filled on a blank row.
    if (BlankRow(s, grid, row))
        return QString();
    // Cannot be null here: row and col passed the range checks, and col is past the fixed columns.
    const TChordColumn &c = *DataColumn(grid, row, col);
    return PickText(c.Pick, c.First, FieldValue(c, s, row));
}

QColor ChordCellTextColour(const TChordSeq &s, TChordGrid grid, int row, int col) {
    const TChordGridDef &def = ChordGridDef(grid);
    if (row < 1 || row >= def.RowCount)
        return BLACK_TEXT;
    if (grid == TChordGrid::Changes) {
        const QColor section[3] = {RED_TEXT, GREEN_TEXT, NAVY_TEXT};
        // Every column of a changes row, fixed ones included, takes its section's colour: row 13
        // gives 12 / 6 = 2, navy.
        return section[(row - 1) / CHANGES_PER_SECTION];
    }
    if (col < def.FixedCols)
        return BLACK_TEXT;
    // Structure rows are coloured by the shown text of the Sect. cell, so a blank row and "-" stay
    // black.
    const QString sect = ChordCellText(s, grid, row, 1);
    if (sect.contains(QLatin1Char('A')))
        return RED_TEXT;
    if (sect.contains(QLatin1Char('B')))
        return GREEN_TEXT;
    if (sect.contains(QLatin1Char('C')))
        return NAVY_TEXT;
    return BLACK_TEXT;
}

QStringList ChordCellPick(TChordGrid grid, int row, int col) {
    const TChordColumn *c = DataColumn(grid, row, col);
    return c ? c->Pick : QStringList();
}

TCellCommit CommitChordCell(TChordSeq &s, TChordGrid grid, int row, int col, const QString &text) {
    const TChordColumn *c = DataColumn(grid, row, col);
    if (!c)
        return {};
    const int k = PickIndex(c->Pick, text);
    // A negative index means the text matched no entry, and nothing is stored.
    if (k < 0)
        return {TCommitResult::NotInList, QString()};
    // Choosing "ii" in the Degree column gives k = 1 and stores 2.
    c->Field(s, row) = c->First + k;
    return {TCommitResult::Stored, QString()};
}

TCellCommit CommitChordEdit(TWorkspace &workspace, TChordGrid grid, int row, int col,
                            const QString &text) {
    // An empty result, as for a fixed cell, when editing is locked or the working session is not
    // shown.
    if (workspace.EditLocked() || !workspace.ShowsDeviceSession())
        return {};
    TChordSeq &seq = workspace.DeviceSession().ChordSeqs.at(std::size_t(workspace.CurChordSeq()));
    const TCellCommit result = CommitChordCell(seq, grid, row, col, text);
    if (result.Result == TCommitResult::Stored) {
        const TChordColumn *c = DataColumn(grid, row, col);
        // Made only when a value was stored. The step lives to the end of the block, so
        // ElementEdited runs while it exists. Its label uses the column title with whitespace
        // simplified.
        TEditStep step(workspace,
                       QStringLiteral("Set %1 of %2")
                           .arg(c ? c->Title.simplified() : QString(),
                                ElementLabel(TElementKind::ChordSeq, workspace.CurChordSeq())));
        workspace.ElementEdited(TElementKind::ChordSeq);
    }
    return result;
}
