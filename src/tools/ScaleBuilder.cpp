/*
 * Computes the theory grid as strings and colour roles, with no widgets. ModeSteps rotates a row
 * of SCALE_INTERVALS onto a degree. ScaleType and ChdType look the results up in the name tables,
 * and SpellNote writes each step as a letter plus an accidental. BuildScaleTable drives them all,
 * placing the rows with ModeRow and the colours with RoleOf.
 */
#include "ScaleBuilder.h"

#include "ZyrnData.h"

#include <algorithm>

// The item order is the SCALE_INTERVALS row: Choice passes the combo's current index straight
// through as Scale.
const QStringList SCALE_SELECT_ITEMS = {
    QStringLiteral("Major (Ionian)"),     QStringLiteral("Harmonic Minor"),
    QStringLiteral("Super Locrian"),      QStringLiteral("Neapolitan Minor"),
    QStringLiteral("Neapolitan Major"),   QStringLiteral("Oriental"),
    QStringLiteral("Double Harmonic"),    QStringLiteral("Enigmatic"),
    QStringLiteral("Hungarian Minor"),    QStringLiteral("Major Locrian"),
    QStringLiteral("Lydian Minor"),       QStringLiteral("Overtone"),
    QStringLiteral("Leading Whole-tone"), QStringLiteral("Hungarian Major"),
    QStringLiteral("Locrian #2")};

const QStringList DESIGNED_KEYS = {QStringLiteral("C"),  QStringLiteral("Db"), QStringLiteral("D"),
                                   QStringLiteral("Eb"), QStringLiteral("E"),  QStringLiteral("F"),
                                   QStringLiteral("Gb"), QStringLiteral("G"),  QStringLiteral("Ab"),
                                   QStringLiteral("A"),  QStringLiteral("Bb"), QStringLiteral("B")};

const QStringList SCALE_COLUMN_TITLES = {QString(),
                                         QStringLiteral("I"),
                                         QStringLiteral("II"),
                                         QStringLiteral("III"),
                                         QStringLiteral("IV"),
                                         QStringLiteral("V"),
                                         QStringLiteral("VI"),
                                         QStringLiteral("VII"),
                                         QStringLiteral(" I"),
                                         QStringLiteral("II"),
                                         QStringLiteral("III"),
                                         QStringLiteral("IV"),
                                         QStringLiteral("V"),
                                         QStringLiteral("Vi"),
                                         QStringLiteral("VII")};

namespace {

const QString LETTERS = QStringLiteral("CDEFGAB");
const QString NO_NAME = QStringLiteral(" - ");

struct TKey {
    int Letter = 0;     // 0..6, C..B
    int Alteration = 0; // -1 flat, +1 sharp
};

// "Eb" gives Letter 2 and Alteration -1; a blank or any other second character leaves the key
// natural, and a first character not in LETTERS reads as C.
TKey ReadKey(const QString &text) {
    TKey key;
    if (!text.isEmpty())
        key.Letter = std::max<qsizetype>(0, LETTERS.indexOf(text.at(0)));
    if (text.size() > 1) {
        if (text.at(1) == QLatin1Char('#'))
            key.Alteration = 1;
        else if (text.at(1) == QLatin1Char('b'))
            key.Alteration = -1;
    }
    return key;
}

// Only the first seven steps of v are compared, so the second octave plays no part in the name.
bool SameSteps(const std::array<int, 15> &v, const int (&row)[7]) {
    return std::equal(std::begin(row), std::end(row), v.begin());
}

} // namespace

std::array<int, 15> ModeSteps(int scale, int mode) {
    const int(&row)[7] = SCALE_INTERVALS[std::clamp(scale, 0, 14)];
    // Two octaves of the scale, then the steps above step Mode.
    int twoOctaves[SCALE_COLUMNS - 1];
    for (int c = 0; c < 7; ++c) {
        twoOctaves[c] = row[c];
        twoOctaves[c + 7] = row[c] + 12;
    }
    std::array<int, 15> v{};
    const int base = twoOctaves[mode];
    // For a row 0,2,4,5,7,9,11 and mode 1, base is 2 and v[0..7] becomes 0,2,3,5,7,9,10,12; mode +
    // j reaches at most 13, the last of the two-octave entries.
    for (int j = 0; j <= 7; ++j)
        v[j] = twoOctaves[mode + j] - base;
    for (int j = 0; j < 7; ++j)
        v[j + 8] = v[j + 1] + 12;
    return v;
}

QString ScaleType(const std::array<int, 15> &v) {
    // SCALE_NOTE_NUM is tried first, so a mode that matches both tables takes its SCALE_NAMES1
    // name.
    for (int r = 0; r < 10; ++r)
        if (SameSteps(v, SCALE_NOTE_NUM[r]))
            return SCALE_NAMES1[r];
    for (int r = 0; r < 15; ++r)
        if (SameSteps(v, SCALE_INTERVALS[r]))
            return SCALE_NAMES2[r];
    return NO_NAME;
}

QString ChdType(int third, int fifth, int seventh) {
    for (int i = 0; i <= CHD_RANGE; ++i)
        if (CHD_TYPE_INTV[i][0] == third && CHD_TYPE_INTV[i][1] == fifth &&
            CHD_TYPE_INTV[i][2] == seventh)
            return CHD_TYPE_NAMES[i];
    return NO_NAME;
}

int ModeRow(int mode, int chosen) {
    // With chosen 3, modes 0 to 2 take rows 2 to 4 and the chord block takes rows 5 to 8. Mode 3
    // goes on row 9 and modes 4 to 6 on rows 10 to 12.
    return mode < chosen ? mode + 2 : mode + 6;
}

TScaleRole RoleOf(int row, int chosen) {
    if (row <= 1)
        return TScaleRole::Normal;
    const int block = chosen + 2;
    if (row == block)
        return TScaleRole::ChordType;
    if (row > block && row <= block + 3)
        return TScaleRole::ChordTone;
    if (row == block + 4)
        return TScaleRole::ChosenMode;
    return TScaleRole::Plain;
}

QString SpellNote(const QString &keyName, int j, int semitones) {
    const TKey key = ReadKey(keyName);
    const int letter = key.Letter + j;
    const int natural = WHITE_NOTE_INTERVAL[letter] - WHITE_NOTE_INTERVAL[key.Letter];
    // The offset 6 sends a step on index 6 when its semitones plus the key's alteration equal the
    // letter's natural distance; each semitone more or less moves one entry along ACCIDENTAL.
    const int accidental = 6 + semitones + key.Alteration - natural;
    if (accidental < 0 || accidental >= ACCIDENTAL.size()) {
        // No accidental spells this step on this letter: the chromatic name instead.
        const int pitch =
            ((WHITE_NOTE_INTERVAL[key.Letter] + key.Alteration + semitones) % 12 + 12) % 12;
        return FLAT_NOTE_NAMES_SHORT[pitch].trimmed();
    }
    return WHITE_NOTE_NAMES[letter] + ACCIDENTAL[accidental];
}

TScaleTable BuildScaleTable(const TScaleChoice &choice) {
    TScaleTable t;
    const int m = std::clamp(choice.Mode, 0, SCALE_MODES - 1);
    const bool notes = choice.Display == TScaleDisplay::Note;
    for (int r = 0; r < SCALE_ROWS; ++r)
        for (int c = 0; c < SCALE_COLUMNS; ++c)
            t.Roles[r][c] = RoleOf(r, m);
    for (int c = 0; c < SCALE_COLUMNS; ++c)
        t.Cells[0][c] = SCALE_COLUMN_TITLES[c];

    // The interval row: the scale's steps over two octaves.
    t.Cells[1][0] = QStringLiteral("Interval");
    const int(&row)[7] = SCALE_INTERVALS[std::clamp(choice.Scale, 0, 14)];
    for (int c = 0; c < 7; ++c) {
        t.Cells[1][c + 1] = QString::number(row[c]);
        t.Cells[1][c + 8] = QString::number(row[c] + 12);
    }

    t.Cells[m + 2][0] = QStringLiteral("Chord Type");
    t.Cells[m + 3][0] = QStringLiteral("7th");
    t.Cells[m + 4][0] = QStringLiteral("5th");
    t.Cells[m + 5][0] = QStringLiteral("3rd");

    for (int k = 0; k < SCALE_MODES; ++k) {
        const int r = ModeRow(k, m);
        const std::array<int, 15> v = ModeSteps(choice.Scale, k);
        t.Cells[r][0] = ScaleType(v);
        for (int j = 0; j <= 7; ++j)
            t.Cells[r][k + 1 + j] = notes ? SpellNote(choice.Key, j, v[j]) : QString::number(v[j]);
        if (k != m)
            continue;
        // The chord on degree j stacks every other step (j, j+2, j+4, j+6); j+6 reaches at most
        // v[12].
        for (int j = 0; j < 7; ++j) {
            const int root = v[j];
            int third = v[j + 2];
            if (third < root)
                third += 12;
            int fifth = v[j + 4];
            if (fifth < third)
                fifth += 12;
            int seventh = v[j + 6];
            if (seventh < fifth)
                seventh += 12;
            const int c = k + 1 + j;
            // Row r-4 is the block's Chord Type row; the type is looked up from the intervals
            // above the chord's own root.
            t.Cells[r - 4][c] = ChdType(third - root, fifth - root, seventh - root);
            if (notes) {
                // Note display copies names already spelled in the mode row, at columns picked by
                // CHD_INTVAL, so chord tones are spelled exactly as in the mode.
                t.Cells[r - 3][c] = t.Cells[r][k + 1 + CHD_INTVAL[j][2]];
                t.Cells[r - 2][c] = t.Cells[r][k + 1 + CHD_INTVAL[j][1]];
                t.Cells[r - 1][c] = t.Cells[r][k + 1 + CHD_INTVAL[j][0]];
            } else {
                // Interval display shows steps above the mode's first note, not above the chord
                // root that the type lookup uses.
                t.Cells[r - 3][c] = QString::number(seventh);
                t.Cells[r - 2][c] = QString::number(fifth);
                t.Cells[r - 1][c] = QString::number(third);
            }
        }
    }
    return t;
}
