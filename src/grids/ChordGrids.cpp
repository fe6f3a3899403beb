#include "ChordGrids.h"

#include "ChordSeq.h"
#include "Workspace.h"

namespace {

constexpr int CHANGE_ROWS = 18;
constexpr int STRUCTURE_ROWS = 8;
constexpr int CHANGES_PER_SECTION = MAX_CHANGES + 1;

TChordChange &ChangeOfRow(TChordSeq &S, int Row) {
    const int k = Row - 1;
    return S.Sections.at(std::size_t(k / CHANGES_PER_SECTION))
        .Changes.at(std::size_t(k % CHANGES_PER_SECTION));
}

QStringList BeatTexts() {
    QStringList list;
    for (int half = 0; half <= 32; ++half)
        list << QStringLiteral("%1.%2").arg(half / 2).arg(half % 2 ? 5 : 0);
    return list;
}

QStringList RepeatTexts() {
    QStringList list;
    for (int k = 0; k <= 8; ++k)
        list << QStringLiteral(":║ %1").arg(k);
    return list;
}

TChordGridDef BuildChanges() {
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

const TChordColumn *DataColumn(TChordGrid Grid, int Row, int Col) {
    const TChordGridDef &def = ChordGridDef(Grid);
    if (Row < 1 || Row >= def.RowCount || Col < def.FixedCols || Col >= def.ColCount)
        return nullptr;
    return &def.Columns[std::size_t(Col - def.FixedCols)];
}

// Fields are read through the same accessors that write them.
int FieldValue(const TChordColumn &C, const TChordSeq &S, int Row) {
    return C.Field(const_cast<TChordSeq &>(S), Row);
}

// A row without content is shown blank: an empty change, an unused structure entry.
bool BlankRow(const TChordSeq &S, TChordGrid Grid, int Row) {
    TChordSeq &s = const_cast<TChordSeq &>(S);
    if (Grid == TChordGrid::Changes)
        return ChangeOfRow(s, Row).Beat == 0;
    return s.Repeats.at(std::size_t(Row - 1)).Section == 0;
}

const QColor RED_TEXT(255, 0, 0);
const QColor GREEN_TEXT(0, 128, 0);
const QColor NAVY_TEXT(0, 0, 128);
const QColor BLACK_TEXT(0, 0, 0);

} // namespace

const TChordGridDef &ChordGridDef(TChordGrid Grid) {
    static const TChordGridDef changes = BuildChanges();
    static const TChordGridDef structure = BuildStructure();
    return Grid == TChordGrid::Changes ? changes : structure;
}

QString ChordCellText(const TChordSeq &S, TChordGrid Grid, int Row, int Col) {
    const TChordGridDef &def = ChordGridDef(Grid);
    if (Row < 0 || Row >= def.RowCount || Col < 0 || Col >= def.ColCount)
        return QString();
    if (Row == 0)
        return Col < def.FixedCols ? QString()
                                   : def.Columns[std::size_t(Col - def.FixedCols)].Title;
    if (Grid == TChordGrid::Changes && Col == 0) {
        const int k = Row - 1;
        return k % CHANGES_PER_SECTION == 0 ? QString(QChar(u'A' + k / CHANGES_PER_SECTION))
                                            : QString();
    }
    if (Grid == TChordGrid::Changes && Col == 1)
        return QString::number((Row - 1) % CHANGES_PER_SECTION + 1);
    if (Grid == TChordGrid::Structure && Col == 0)
        return QString::number(Row);
    if (BlankRow(S, Grid, Row))
        return QString();
    const TChordColumn &c = *DataColumn(Grid, Row, Col);
    return PickText(c.Pick, c.First, FieldValue(c, S, Row));
}

QColor ChordCellTextColour(const TChordSeq &S, TChordGrid Grid, int Row, int Col) {
    const TChordGridDef &def = ChordGridDef(Grid);
    if (Row < 1 || Row >= def.RowCount)
        return BLACK_TEXT;
    if (Grid == TChordGrid::Changes) {
        const QColor section[3] = {RED_TEXT, GREEN_TEXT, NAVY_TEXT};
        return section[(Row - 1) / CHANGES_PER_SECTION];
    }
    if (Col < def.FixedCols)
        return BLACK_TEXT;
    const QString sect = ChordCellText(S, Grid, Row, 1);
    if (sect.contains(QLatin1Char('A')))
        return RED_TEXT;
    if (sect.contains(QLatin1Char('B')))
        return GREEN_TEXT;
    if (sect.contains(QLatin1Char('C')))
        return NAVY_TEXT;
    return BLACK_TEXT;
}

QStringList ChordCellPick(TChordGrid Grid, int Row, int Col) {
    const TChordColumn *c = DataColumn(Grid, Row, Col);
    return c ? c->Pick : QStringList();
}

TCellCommit CommitChordCell(TChordSeq &S, TChordGrid Grid, int Row, int Col, const QString &Text) {
    const TChordColumn *c = DataColumn(Grid, Row, Col);
    if (!c)
        return {};
    const int k = PickIndex(c->Pick, Text);
    if (k < 0)
        return {TCommitResult::NotInList, QString()};
    c->Field(S, Row) = c->First + k;
    return {TCommitResult::Stored, QString()};
}

TCellCommit CommitChordEdit(TWorkspace &Workspace, TChordGrid Grid, int Row, int Col,
                            const QString &Text) {
    if (Workspace.EditLocked() || !Workspace.ShowsDeviceSession())
        return {};
    TChordSeq &seq = Workspace.DeviceSession().ChordSeqs.at(std::size_t(Workspace.CurChordSeq()));
    const TCellCommit result = CommitChordCell(seq, Grid, Row, Col, Text);
    if (result.Result == TCommitResult::Stored) {
        const TChordColumn *c = DataColumn(Grid, Row, Col);
        TEditStep step(Workspace,
                       QStringLiteral("Set %1 of %2")
                           .arg(c ? c->Title.simplified() : QString(),
                                ElementLabel(TElementKind::ChordSeq, Workspace.CurChordSeq())));
        Workspace.ElementEdited(TElementKind::ChordSeq);
    }
    return result;
}
