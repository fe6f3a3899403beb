/*
 * Defines the constant name tables declared in ZyrnData.h: most are written out as literals, and
 * four (MIDI_PORT_CHAN, MOD_CC, LFO_SHAPE, LFO_RATE) are built by helper functions in their
 * initialisers. All are namespace-scope objects with dynamic initialisation, so they are filled
 * before main runs; another file's static initialiser that reads them may run first, since the
 * language fixes no order between files. Entry counts must stay equal to those in the header and
 * to the rows of the parallel constexpr tables there.
 */
#include "ZyrnData.h"

namespace {

// Entry k pairs channel k / 7 + 1, zero-padded to two digits, with ports[k % 7]; for example k = 9
// gives "02 - USB 2". The leading blank of " All" gives two spaces after the dash, as in "01 -
// All".
QStringList MakeMidiPortChan() {
    static const char *const ports[7] = {" All",  "USB 1", "USB 2", "USB 3",
                                         "USB 4", "DIN A", "DIN B"};
    QStringList list;
    // 112 = 16 channels times the 7 ports, so the modulus must stay equal to the size of ports.
    for (int k = 0; k < 112; ++k)
        list << QStringLiteral("%1 - %2")
                    .arg(k / 7 + 1, 2, 10, QLatin1Char('0'))
                    .arg(QLatin1String(ports[k % 7]));
    return list;
}

// Entry k reads "CC k+1", from "CC 1" at entry 0 to "CC 127" at entry 126.
QStringList MakeModCC() {
    QStringList list;
    for (int k = 1; k <= 127; ++k)
        list << QStringLiteral("CC %1").arg(k);
    return list;
}

// Seven waveform names followed by "Patt 01" to "Patt 40", 47 entries in all, so pattern n sits at
// entry n + 6.
QStringList MakeLfoShape() {
    QStringList list{QStringLiteral("Sine"),    QStringLiteral("Triangle"), QStringLiteral("Saw"),
                     QStringLiteral("Inv Saw"), QStringLiteral("Square"),   QStringLiteral("Pulse"),
                     QStringLiteral("Random")};
    for (int k = 1; k <= 40; ++k)
        list << QStringLiteral("Patt %1").arg(k, 2, 10, QLatin1Char('0'));
    return list;
}

// 24 entries from "0.4s" to "5.0s" (entries 0..23), 35 from "6.0s" to "40.0s" (24..58), "1 Beat"
// at 59, and "2 Beats" to "48 Beats" (60..106): 107 in all. For example, tenths = 16 gives "1.6s";
// tenths % 10 is always even and a single digit.
QStringList MakeLfoRate() {
    QStringList list;
    // 0.4s to 5.0s in steps of 0.2s, counted in tenths to keep the texts exact.
    for (int tenths = 4; tenths <= 50; tenths += 2)
        list << QStringLiteral("%1.%2s").arg(tenths / 10).arg(tenths % 10);
    for (int s = 6; s <= 40; ++s)
        list << QStringLiteral("%1.0s").arg(s);
    list << QStringLiteral("1 Beat");
    for (int b = 2; b <= 48; ++b)
        list << QStringLiteral("%1 Beats").arg(b);
    return list;
}

} // namespace

const QStringList MIDI_PORT_CHAN = MakeMidiPortChan();

// Entry 0 ("Off") names the parameter's minimum value.
const QStringList MOD_SOURCE = {
    QStringLiteral("Off"),       QStringLiteral("LFO 1"),     QStringLiteral("LFO 2"),
    QStringLiteral("LFO 3"),     QStringLiteral("MOD 1"),     QStringLiteral("MOD 2"),
    QStringLiteral("MOD 3"),     QStringLiteral("MOD 4"),     QStringLiteral("MOD 5"),
    QStringLiteral("Velocity"),  QStringLiteral("PitchBend"), QStringLiteral("ModWheel"),
    QStringLiteral("AfterTouch")};

const QStringList MOD_CC = MakeModCC();
const QStringList LFO_SHAPE = MakeLfoShape();
const QStringList LFO_RATE = MakeLfoRate();

const QStringList DRONE_NOTES = {QStringLiteral("1 - x - x"), QStringLiteral("1 - x - 8"),
                                 QStringLiteral("1 - 5 - x"), QStringLiteral("1 - 5 - 8")};

// The first eight entries carry the "►" prefix and the next eleven the "●●●●" prefix. These
// non-ASCII literals rely on the compiler reading the source as UTF-8.
const QStringList DRONE_TRIG = {
    QStringLiteral("► None"),       QStringLiteral("► On 1"),      QStringLiteral("► On 1&2"),
    QStringLiteral("► On 1&3"),     QStringLiteral("► On 2&4"),    QStringLiteral("► All 4"),
    QStringLiteral("► On 1of3"),    QStringLiteral("► On 1of5"),   QStringLiteral("●●●● None"),
    QStringLiteral("●●●● On 1"),    QStringLiteral("●●●● On 1&2"), QStringLiteral("●●●● On 1&3"),
    QStringLiteral("●●●● On 2&4"),  QStringLiteral("●●●● All 4"),  QStringLiteral("●●●● On 1of3"),
    QStringLiteral("●●●● On 1of5"), QStringLiteral("●●●● █▐▐▐"),   QStringLiteral("●●●● | █ ██▌"),
    QStringLiteral("●●●● █▌ ██▌")};

const QStringList PAD_STRUM = {QStringLiteral("None"),   QStringLiteral("1/32"),
                               QStringLiteral("1/16"),   QStringLiteral("1/8T"),
                               QStringLiteral("3+1/8T"), QStringLiteral("1/8"),
                               QStringLiteral("3+1/8")};

const QStringList PAD_SPREAD = {QStringLiteral("3rds"),        QStringLiteral("Rt+Open+Clo"),
                                QStringLiteral("Root+Closed"), QStringLiteral("70% Chance"),
                                QStringLiteral("1+(1&5)"),     QStringLiteral("1+(3&7)")};

const QStringList PAD_QUANT = {QStringLiteral("1/4"), QStringLiteral("1/8"),
                               QStringLiteral("None")};

const QStringList MOT_PAT_VARI = {QStringLiteral("--->"),  QStringLiteral("<----"),
                                  QStringLiteral("<--->"), QStringLiteral("|<->|"),
                                  QStringLiteral("Od,Ev"), QStringLiteral("Randm")};

// The order follows the value numbers, not the size of the divisor: ÷3 and ÷6 come after ÷8.
const QStringList MOT_CLOCK_DIV = {QStringLiteral("÷1"), QStringLiteral("÷2"),
                                   QStringLiteral("÷4"), QStringLiteral("÷8"),
                                   QStringLiteral("÷3"), QStringLiteral("÷6")};

const QStringList MOT_RHY_ACCENT = {QStringLiteral("RhymVel"),  QStringLiteral("HumnVel"),
                                    QStringLiteral("MotfVel"),  QStringLiteral("0...0..."),
                                    QStringLiteral("..0...0."), QStringLiteral("0.0.0.0."),
                                    QStringLiteral(".0.0.0.0"), QStringLiteral("00..0.0"),
                                    QStringLiteral(".0.00.00"), QStringLiteral("....0000")};

// The empty entries keep the list at nine, so a lookup for values 4..8 stays in range and shows
// nothing.
const QStringList MOT_PAT_OFFSET = {QStringLiteral("0"),
                                    QStringLiteral("1/16"),
                                    QStringLiteral("1/8"),
                                    QStringLiteral("3/16"),
                                    QString(),
                                    QString(),
                                    QString(),
                                    QString(),
                                    QString()};

const QStringList CHORD_NAMES_TRIAD = {QStringLiteral("C"), QStringLiteral("E"),
                                       QStringLiteral("G")};

// Indexed by step % 4, so the seventh "Bb" follows the triad notes.
const QStringList CHORD_NAMES_7TH = {QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("G"),
                                     QStringLiteral("Bb")};

// Two octaves of the same seven names, parallel to WHITE_NOTE_INTERVAL: entry 7 is C again, 12
// semitones above entry 0.
const QStringList WHITE_NOTE_NAMES = {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"),
                                      QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("A"),
                                      QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                      QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"),
                                      QStringLiteral("A"), QStringLiteral("B")};

// Each name is two characters long, padded with a trailing blank for naturals so that columns line
// up; the entry index is the number of semitones above C.
const QStringList MIXED_NOTE_NAMES_SHORT = {
    QStringLiteral("C "), QStringLiteral("C#"), QStringLiteral("D "), QStringLiteral("Eb"),
    QStringLiteral("E "), QStringLiteral("F "), QStringLiteral("F#"), QStringLiteral("G "),
    QStringLiteral("Ab"), QStringLiteral("A "), QStringLiteral("Bb"), QStringLiteral("B ")};

// Parallel to the SCALE_NOTE_NUM rows. Its last row fills seven slots with five notes by repeating
// 0 and 7.
const QStringList SCALE_NAMES1 = {
    QStringLiteral("Major-Ionian"),   QStringLiteral("Dorian"),
    QStringLiteral("Phrygian"),       QStringLiteral("Lydian"),
    QStringLiteral("Mixolydian"),     QStringLiteral("Minor-Aeolian"),
    QStringLiteral("Locrian"),        QStringLiteral("Gypsy Min"),
    QStringLiteral("Harmonic Minor"), QStringLiteral("Minor Pentatonic")};

const QStringList SCALE_NAMES2 = {
    QStringLiteral("Major (Ionian)"),   QStringLiteral("Harmonic Minor"),
    QStringLiteral("Super Locrian"),    QStringLiteral("Neapolitan Minor"),
    QStringLiteral("Neapolitan Major"), QStringLiteral("Oriental"),
    QStringLiteral("Double Harmonic"),  QStringLiteral("Enigmatic"),
    QStringLiteral("Hungarian Minor"),  QStringLiteral("Major Locrian"),
    QStringLiteral("Lydian Minor"),     QStringLiteral("Overtone"),
    QStringLiteral("Lead Whole-tone"),  QStringLiteral("Hungarian Major"),
    QStringLiteral("Locrian #2")};

// Ten names for rows 0..CHD_RANGE of CHD_TYPE_INTV.
const QStringList CHD_TYPE_NAMES = {
    QStringLiteral("Maj7"), QStringLiteral("7th"), QStringLiteral("m7"),  QStringLiteral("ºMaj7"),
    QStringLiteral("ø 7"),  QStringLiteral("º 7"), QStringLiteral("m#7"), QStringLiteral("Aug7"),
    QStringLiteral("#5#7"), QStringLiteral("b5b7")};

const QStringList SHARP_NOTE_NAMES_SHORT = {
    QStringLiteral("C "), QStringLiteral("C#"), QStringLiteral("D "), QStringLiteral("D#"),
    QStringLiteral("E "), QStringLiteral("F "), QStringLiteral("F#"), QStringLiteral("G "),
    QStringLiteral("G#"), QStringLiteral("A "), QStringLiteral("A#"), QStringLiteral("B ")};

// Same padding and order as SHARP_NOTE_NAMES_SHORT; only the five altered notes are spelt
// differently.
const QStringList FLAT_NOTE_NAMES_SHORT = {
    QStringLiteral("C "), QStringLiteral("Db"), QStringLiteral("D "), QStringLiteral("Eb"),
    QStringLiteral("E "), QStringLiteral("F "), QStringLiteral("Gb"), QStringLiteral("G "),
    QStringLiteral("Ab"), QStringLiteral("A "), QStringLiteral("Bb"), QStringLiteral("B ")};

// Entry 6 is empty for no alteration. For example, a = -2 gives entry 4, "bb", and a = 2 gives
// entry 8, "x".
const QStringList ACCIDENTAL = {QStringLiteral("b6"),
                                QStringLiteral("b5"),
                                QStringLiteral("b4"),
                                QStringLiteral("b3"),
                                QStringLiteral("bb"),
                                QStringLiteral("b"),
                                QString(),
                                QStringLiteral("#"),
                                QStringLiteral("x"),
                                QStringLiteral("#3"),
                                QStringLiteral("#4"),
                                QStringLiteral("#5"),
                                QStringLiteral("#6")};
