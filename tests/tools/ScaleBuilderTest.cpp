// The theory page's grid checked against musical facts: spelling, pitch, names of modes and of
// seventh chords, where each row goes and the colour each row takes.

#include "ScaleBuilder.h"
#include "QtPrinters.h"
#include "ZyrnData.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const QString LETTERS = QStringLiteral("CDEFGAB");
constexpr int LETTER_PITCH[7] = {0, 2, 4, 5, 7, 9, 11};

// The semitones an accidental adds: "" 0, "#" 1, "x" 2, "#3".."#6", "b" -1, "bb" -2, "b3".."b6".
int AccidentalValue(const QString &a, bool *ok) {
    *ok = true;
    if (a.isEmpty())
        return 0;
    if (a == "#")
        return 1;
    if (a == "x")
        return 2;
    if (a == "b")
        return -1;
    if (a == "bb")
        return -2;
    if (a.size() == 2 && a[1].isDigit() && (a[0] == '#' || a[0] == 'b'))
        return (a[0] == '#' ? 1 : -1) * a[1].digitValue();
    *ok = false;
    return 0;
}

struct TNote {
    int Letter = -1;
    int Pitch = -1; // 0..11
};

TNote ReadNote(const QString &text) {
    TNote n;
    if (text.isEmpty())
        return n;
    n.Letter = LETTERS.indexOf(text[0]);
    bool ok = false;
    const int alteration = AccidentalValue(text.mid(1).trimmed(), &ok);
    if (n.Letter < 0 || !ok)
        return TNote{};
    n.Pitch = ((LETTER_PITCH[n.Letter] + alteration) % 12 + 12) % 12;
    return n;
}

QStringList RowCells(const TScaleTable &t, int row, int first, int count) {
    QStringList cells;
    for (int c = first; c < first + count; ++c)
        cells << t.Cell(c, row);
    return cells;
}

TScaleTable Build(int scale, const QString &key, int mode = 0,
                  TScaleDisplay display = TScaleDisplay::Note) {
    TScaleChoice choice;
    choice.Scale = scale;
    choice.Key = key;
    choice.Mode = mode;
    choice.Display = display;
    return BuildScaleTable(choice);
}

} // namespace

// For every scale, every chosen mode and every key in both spellings (and the designed key
// names): each mode's eight notes start on the key's letter and use consecutive letters, and each
// note sounds the key plus the mode's interval.
TEST(ScaleBuilder, EveryModeOnEveryKeyIsSpelledOneLetterPerStepWithTheRightPitch) {
    int checked = 0;
    for (const QStringList *keys :
         {&FLAT_NOTE_NAMES_SHORT, &SHARP_NOTE_NAMES_SHORT, &DESIGNED_KEYS})
        for (const QString &key : *keys) {
            const TNote root = ReadNote(key);
            ASSERT_GE(root.Pitch, 0) << key.toStdString();
            for (int s = 0; s < 15; ++s)
                for (int m = 0; m < 7; ++m) {
                    const TScaleTable t = Build(s, key, m);
                    for (int k = 0; k < 7; ++k) {
                        const int row = k < m ? k + 2 : k + 6;
                        for (int j = 0; j <= 7; ++j) {
                            const QString cell = t.Cell(k + 1 + j, row);
                            const TNote n = ReadNote(cell);
                            const std::string where = key.toStdString() + " scale " +
                                                      std::to_string(s) + " mode " +
                                                      std::to_string(k) + " step " +
                                                      std::to_string(j) + ": " + cell.toStdString();
                            ASSERT_GE(n.Pitch, 0) << where;
                            EXPECT_EQ(n.Letter, (root.Letter + j) % 7) << where;
                            const int interval =
                                SCALE_INTERVALS[s][(k + j) % 7] - SCALE_INTERVALS[s][k];
                            EXPECT_EQ(n.Pitch, ((root.Pitch + interval) % 12 + 12) % 12) << where;
                            ++checked;
                        }
                    }
                }
        }
    EXPECT_EQ(checked, 36 * 15 * 7 * 7 * 8);
}

// With "Interval" every mode reads its steps above its own first note, ending on 12.
TEST(ScaleBuilder, IntervalDisplayReadsEachModesStepsAboveItsFirstNote) {
    for (int s = 0; s < 15; ++s)
        for (int k = 0; k < 7; ++k) {
            const TScaleTable t = Build(s, "C", 0, TScaleDisplay::Interval);
            for (int j = 0; j <= 7; ++j) {
                const int expected =
                    j == 7 ? 12
                           : ((SCALE_INTERVALS[s][(k + j) % 7] - SCALE_INTERVALS[s][k]) % 12 + 12) %
                                 12;
                EXPECT_EQ(t.Cell(k + 1 + j, k + 6), QString::number(expected))
                    << s << " " << k << " " << j;
            }
        }
    EXPECT_EQ(RowCells(Build(0, "C", 0, TScaleDisplay::Interval), 7, 2, 8),
              QStringList({"0", "2", "3", "5", "7", "9", "10", "12"}))
        << "Dorian";
}

TEST(ScaleBuilder, MajorScaleModesAreIonianToLocrianInOrder) {
    const TScaleTable t = Build(0, "C");
    QStringList names;
    for (int row = 6; row <= 12; ++row)
        names << t.Cell(0, row);
    EXPECT_EQ(names, QStringList({"Major-Ionian", "Dorian", "Phrygian", "Lydian", "Mixolydian",
                                  "Minor-Aeolian", "Locrian"}));
}

TEST(ScaleBuilder, SpotFactsOfSpelling) {
    EXPECT_TRUE(RowCells(Build(0, "Gb"), 6, 1, 8).contains("Cb")) << "G flat major holds C flat";
    EXPECT_EQ(RowCells(Build(0, "C#"), 6, 1, 8),
              QStringList({"C#", "D#", "E#", "F#", "G#", "A#", "B#", "C#"}));
    EXPECT_EQ(RowCells(Build(0, "Db"), 6, 1, 8),
              QStringList({"Db", "Eb", "F", "Gb", "Ab", "Bb", "C", "Db"}));
    // The table's own key names carry a blank instead of an accidental.
    EXPECT_EQ(RowCells(Build(0, "C "), 6, 1, 8),
              QStringList({"C", "D", "E", "F", "G", "A", "B", "C"}));
}

// The seventh chords on the degrees of the major scale, in the names the page uses.
TEST(ScaleBuilder, DiatonicSeventhChordsOfTheMajorScale) {
    EXPECT_EQ(RowCells(Build(0, "C"), 2, 1, 7),
              QStringList({"Maj7", "m7", "m7", "Maj7", "7th", "m7", "ø 7"}));
}

// The page as it opens: "Major (Ionian)" on C, notes, chords of mode I.
TEST(ScaleBuilder, StartStateMatchesTheDesignedExample) {
    const TScaleTable t = Build(0, "C");
    EXPECT_EQ(RowCells(t, 1, 0, 15), QStringList({"Interval", "0", "2", "4", "5", "7", "9", "11",
                                                  "12", "14", "16", "17", "19", "21", "23"}));
    EXPECT_EQ(RowCells(t, 0, 1, 14), QStringList({"I", "II", "III", "IV", "V", "VI", "VII", " I",
                                                  "II", "III", "IV", "V", "Vi", "VII"}));
    EXPECT_EQ(RowCells(t, 2, 0, 1), QStringList({"Chord Type"}));
    EXPECT_EQ(t.Cell(0, 3), "7th");
    EXPECT_EQ(t.Cell(0, 4), "5th");
    EXPECT_EQ(t.Cell(0, 5), "3rd");
    // The chord on C: seventh B, fifth G, third E.
    EXPECT_EQ(t.Cell(1, 3), "B");
    EXPECT_EQ(t.Cell(1, 4), "G");
    EXPECT_EQ(t.Cell(1, 5), "E");
    // The chord on B (degree VII): A, F, D.
    EXPECT_EQ(t.Cell(7, 3), "A");
    EXPECT_EQ(t.Cell(7, 4), "F");
    EXPECT_EQ(t.Cell(7, 5), "D");
    EXPECT_EQ(t.Cell(0, 6), "Major-Ionian");
    EXPECT_EQ(RowCells(t, 6, 1, 8), QStringList({"C", "D", "E", "F", "G", "A", "B", "C"}));
    EXPECT_EQ(t.Cell(0, 7), "Dorian");
    EXPECT_EQ(t.Cell(1, 7), "") << "mode 2 starts in column 2";
    EXPECT_EQ(RowCells(t, 7, 2, 8), QStringList({"C", "D", "Eb", "F", "G", "A", "Bb", "C"}));
    EXPECT_EQ(t.Cell(9, 2), "") << "nothing right of the chord block";
}

TEST(ScaleBuilder, ChordsOfModeSevenMoveTheBlockDown) {
    const TScaleTable t = Build(0, "C", 6);
    EXPECT_EQ(t.Cell(0, 8), "Chord Type");
    EXPECT_EQ(t.Cell(0, 11), "3rd");
    EXPECT_EQ(t.Cell(0, 12), "Locrian");
    EXPECT_EQ(t.Cell(0, 2), "Major-Ionian");
    EXPECT_EQ(t.Cell(0, 7), "Minor-Aeolian");
    // Chords of Locrian, from B: ø 7 first.
    EXPECT_EQ(RowCells(t, 8, 7, 7), QStringList({"ø 7", "Maj7", "m7", "m7", "Maj7", "7th", "m7"}));
    // Interval display of the same block: numbers above the mode's first note.
    const TScaleTable i = Build(0, "C", 6, TScaleDisplay::Interval);
    EXPECT_EQ(i.Cell(7, 9), "10");
    EXPECT_EQ(i.Cell(7, 10), "6");
    EXPECT_EQ(i.Cell(7, 11), "3");
}

TEST(ScaleBuilder, NamesFromTheFirstTableThenTheSecondElseADash) {
    EXPECT_EQ(Build(1, "C").Cell(0, 6), "Harmonic Minor");
    EXPECT_EQ(Build(7, "C").Cell(0, 6), "Enigmatic") << "only in the second table";
    // Enigmatic's second mode is in neither table.
    EXPECT_EQ(Build(7, "C").Cell(0, 7), " - ");
    EXPECT_EQ(ChdType(5, 7, 10), " - ");
    EXPECT_EQ(ChdType(3, 6, 9), "º 7");
}

// Colours come from the chosen mode alone: green chord types, red chord tones, blue mode, black
// elsewhere; rows 0 and 1 keep the grid's own colours.
TEST(ScaleBuilder, EveryCellsRoleFollowsTheChosenMode) {
    for (int m = 0; m < 7; ++m) {
        const TScaleTable t = Build(0, "C", m);
        for (int row = 0; row < SCALE_ROWS; ++row) {
            TScaleRole expected = TScaleRole::Plain;
            if (row <= 1)
                expected = TScaleRole::Normal;
            else if (row == m + 2)
                expected = TScaleRole::ChordType;
            else if (row >= m + 3 && row <= m + 5)
                expected = TScaleRole::ChordTone;
            else if (row == m + 6)
                expected = TScaleRole::ChosenMode;
            for (int c = 0; c < SCALE_COLUMNS; ++c)
                EXPECT_EQ(t.Role(c, row), expected) << m << " " << row << " " << c;
        }
    }
}

namespace {

// A scale as musicians write it: its degrees against the major scale, "1 b2 3 4 5 b6 7".
std::array<int, 7> FromDegrees(const QString &formula) {
    const QStringList degrees = formula.split(QLatin1Char(' '));
    std::array<int, 7> steps{};
    EXPECT_EQ(degrees.size(), 7) << formula.toStdString();
    for (int i = 0; i < 7 && i < degrees.size(); ++i) {
        QString d = degrees[i];
        int alteration = 0;
        while (d.startsWith(QLatin1Char('b')) || d.startsWith(QLatin1Char('#'))) {
            alteration += d.startsWith(QLatin1Char('b')) ? -1 : 1;
            d.remove(0, 1);
        }
        EXPECT_EQ(d.toInt(), i + 1) << formula.toStdString() << ": one degree per step";
        steps[std::size_t(i)] = LETTER_PITCH[i] + alteration;
    }
    return steps;
}

struct TScaleDefinition {
    const char *Name;
    const char *Degrees;
};

// Every scale of the page's list by its musical definition.
const TScaleDefinition SCALE_DEFINITIONS[] = {
    {"Major (Ionian)", "1 2 3 4 5 6 7"},        {"Harmonic Minor", "1 2 b3 4 5 b6 7"},
    {"Super Locrian", "1 b2 b3 b4 b5 b6 b7"},   {"Neapolitan Minor", "1 b2 b3 4 5 b6 7"},
    {"Neapolitan Major", "1 b2 b3 4 5 6 7"},    {"Oriental", "1 b2 3 4 b5 6 b7"},
    {"Double Harmonic", "1 b2 3 4 5 b6 7"},     {"Enigmatic", "1 b2 3 #4 #5 #6 7"},
    {"Hungarian Minor", "1 2 b3 #4 5 b6 7"},    {"Major Locrian", "1 2 3 4 b5 b6 b7"},
    {"Lydian Minor", "1 2 3 #4 5 b6 b7"},       {"Overtone", "1 2 3 #4 5 6 b7"},
    {"Leading Whole-tone", "1 2 3 #4 #5 #6 7"}, {"Hungarian Major", "1 #2 3 #4 5 6 b7"},
    {"Locrian #2", "1 2 b3 4 b5 b6 b7"}};

// The name of a note: its letter with the accidental that gives Pitch (0..11).
QString NoteName(int letter, int pitch) {
    int alteration = ((pitch - LETTER_PITCH[letter]) % 12 + 12) % 12;
    if (alteration > 6)
        alteration -= 12;
    const char *accidentals[] = {"bb", "b", "", "#", "x"};
    EXPECT_LE(std::abs(alteration), 2);
    return LETTERS.at(letter) + QLatin1String(accidentals[std::clamp(alteration, -2, 2) + 2]);
}

} // namespace

// Each row of the scale table is the scale its name says: a mistyped step can not pass. The
// page's spelling of the two rows once mistyped ("Double Harmonic", "Major Locrian") is checked
// on every key against notes written from the definition alone.
TEST(ScaleBuilder, EveryScaleOfTheListIsItsMusicalDefinition) {
    ASSERT_EQ(std::size(SCALE_DEFINITIONS), std::size_t(SCALE_SELECT_ITEMS.size()));
    for (int s = 0; s < SCALE_SELECT_ITEMS.size(); ++s) {
        const TScaleDefinition &def = SCALE_DEFINITIONS[s];
        SCOPED_TRACE(def.Name);
        EXPECT_EQ(SCALE_SELECT_ITEMS[s], QLatin1String(def.Name));
        const std::array<int, 7> steps = FromDegrees(QLatin1String(def.Degrees));
        EXPECT_TRUE(std::equal(steps.begin(), steps.end(), std::begin(SCALE_INTERVALS[s])));
    }
    EXPECT_EQ(RowCells(Build(6, "C"), 1, 1, 7), QStringList({"0", "1", "4", "5", "7", "8", "11"}));
    EXPECT_EQ(RowCells(Build(9, "C"), 1, 1, 7), QStringList({"0", "2", "4", "5", "6", "8", "10"}));

    for (int s : {6, 9}) {
        const std::array<int, 7> steps = FromDegrees(QLatin1String(SCALE_DEFINITIONS[s].Degrees));
        for (const QStringList *keys : {&FLAT_NOTE_NAMES_SHORT, &SHARP_NOTE_NAMES_SHORT})
            for (const QString &key : *keys) {
                const TNote root = ReadNote(key);
                QStringList expected;
                for (int j = 0; j <= 7; ++j)
                    expected << NoteName((root.Letter + j) % 7,
                                         (root.Pitch + steps[std::size_t(j % 7)]) % 12);
                EXPECT_EQ(RowCells(Build(s, key), 6, 1, 8), expected)
                    << SCALE_DEFINITIONS[s].Name << " on " << key.toStdString();
            }
    }
}

// The chords of the two corrected scales, on the keys where the mistyped rows showed most.
TEST(ScaleBuilder, ChordsOfDFlatDoubleHarmonicAndFSharpMajorLocrian) {
    EXPECT_EQ(RowCells(Build(6, "Db"), 2, 1, 7),
              QStringList({"Maj7", "Maj7", " - ", "m#7", "b5b7", "#5#7", " - "}));
    const TScaleTable majorLocrian = Build(9, "F#");
    EXPECT_EQ(RowCells(majorLocrian, 2, 1, 7),
              QStringList({"b5b7", "ø 7", " - ", "m#7", "#5#7", "Aug7", "7th"}));
    // The chord on F#: seventh E, fifth C, third A#.
    EXPECT_EQ(majorLocrian.Cell(1, 3), "E");
    EXPECT_EQ(majorLocrian.Cell(1, 4), "C");
    EXPECT_EQ(majorLocrian.Cell(1, 5), "A#");
}
