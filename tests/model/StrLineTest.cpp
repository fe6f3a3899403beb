/*
 * Exercises TStrLine, one text line of a header, comma-separated integers and a closing '>',
 * together with its parsed Values. BuildValList and TextValues skip LineStart characters and then
 * read up to ValNum integers; only BuildValList stores them. BuildValString writes Values back
 * behind a given header, GetVal and ValAt read entries with index checks, and ReHead swaps the
 * header up to the first dash. Parameterised suites list well-formed and malformed texts with the
 * Values each must leave. A seeded scramble loop checks that any text either parses or raises
 * EConvertError, with Values still holding ValNum entries.
 */
#include "StrLine.h"
#include "ConvertError.h"
#include "ModelTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// A full pattern line of 17 values behind the eight-character header "<Patt21-". PAT_VALUES is its
// expected parse.
const QString PAT_LINE = QStringLiteral("<Patt21-20,1,2,3,5,7,9,10,12,14,17,18,8,10,9,20,0>");
const std::vector<int> PAT_VALUES = {20, 1, 2, 3, 5, 7, 9, 10, 12, 14, 17, 18, 8, 10, 9, 20, 0};

// LineWith presets Values to a fill value, -7 in the suites, so that entries the parser wrote can
// be told from untouched ones.
TStrLine LineWith(const QString &text, int valNum, int lineStart, int fill) {
    TStrLine line(1, valNum, lineStart);
    line.Values.assign(static_cast<std::size_t>(valNum), fill);
    line.Text = text;
    return line;
}

TEST(StrLineCreate, StartsWithPlaceholderTextAndZeros) {
    const TStrLine line(3, 20, 8);
    EXPECT_EQ(line.Text, QStringLiteral("Line"));
    EXPECT_EQ(line.LineNum, 3);
    EXPECT_EQ(line.ValNum, 20);
    EXPECT_EQ(line.LineStart, 8);
    EXPECT_EQ(line.Values, std::vector<int>(20, 0));

    const TStrLine empty(0, -4, 8); // a negative count holds no values
    EXPECT_EQ(empty.ValNum, 0);
    EXPECT_TRUE(empty.Values.empty());
}

// Well-formed texts: what ends up in Values, starting from all entries at -7.
struct ParseCase {
    const char *Label;
    QString Text;
    int ValNum;
    // LineStart is how many leading characters are skipped before reading: 8 for "<Patt21-", 7 for
    // "<CSeq1-". The case with 0 shows that values below 1 count as 1, skipping the leading '-' of
    // "-3,4>".
    int LineStart;
    std::vector<int> Expected;
};

class StrLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StrLineParse, FillsValues) {
    const ParseCase &c = GetParam();
    TStrLine line = LineWith(c.Text, c.ValNum, c.LineStart, -7);
    line.BuildValList();
    EXPECT_EQ(line.Values, c.Expected);
    EXPECT_EQ(line.Text, c.Text); // parsing never touches the text
}

// Inclusive at both ends, so Seq(-3, 102) yields 106 entries.
std::vector<int> Seq(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

std::vector<int> Padded(std::vector<int> v, std::size_t size, int fill) {
    v.resize(size, fill);
    return v;
}

// A short line fills only its leading entries and leaves the rest at -7. A long line stops after
// ValNum values, and text after the first '>' is ignored. Header characters are skipped unchecked,
// leading zeros and "-0" are accepted, and the int32 extremes parse exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrLineParse,
    ::testing::Values(
        ParseCase{"PatternLine", PAT_LINE, 17, 8, PAT_VALUES},
        ParseCase{"ShortLineKeepsTheRest", QStringLiteral("<Patt21-4,5,6>"), 17, 8,
                  Padded({4, 5, 6}, 17, -7)},
        ParseCase{"LongLineStopsAtValNum",
                  QStringLiteral("<PreL01-") + Joined(Seq(1, 25)) + QStringLiteral(">"), 20, 8,
                  Seq(1, 20)},
        ParseCase{"TrailingCommaAfterLastWantedValue",
                  QStringLiteral("<Patt21-1,2,3,>"),
                  3,
                  8,
                  {1, 2, 3}},
        ParseCase{"Negative", QStringLiteral("<Patt21--5,0,-0>"), 3, 8, {-5, 0, 0}},
        ParseCase{"ForeignHeaderSameLength", QStringLiteral("<Patt33-9,8,7>"), 3, 8, {9, 8, 7}},
        ParseCase{"HeaderCharactersUnchecked", QStringLiteral("<P>tt21#1,2>"), 2, 8, {1, 2}},
        ParseCase{
            "TextAfterCloseIgnored", QStringLiteral("<Patt21-1,2>3,4>\r\n"), 4, 8, {1, 2, -7, -7}},
        ParseCase{"LeadingZeros", QStringLiteral("<CSeq1-007,-010>"), 2, 7, {7, -10}},
        ParseCase{"Int32Bounds",
                  QStringLiteral("<Patt21-2147483647,-2147483648>"),
                  2,
                  8,
                  {INT_MAX, INT_MIN}},
        ParseCase{"LineStartBelowOneCountsAsOne", QStringLiteral("-3,4>"), 2, 0, {3, 4}},
        ParseCase{"NoValuesWanted", QStringLiteral("garbage"), 0, 8, {}}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return info.param.Label; });

// BuildValList tells how many values the text carried, and TextValues reads the same values
// without touching Values: short lines are told from whole ones by them.
TEST(StrLineCount, ParsersTellHowManyValuesTheTextCarries) {
    TStrLine shortLine = LineWith(QStringLiteral("<Patt21-4,5,6>"), 17, 8, -7);
    // TextValues returns only the three values the text carries and leaves Values at -7, so a
    // short line shows as fewer than ValNum values.
    EXPECT_EQ(shortLine.TextValues(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(shortLine.Values, std::vector<int>(17, -7));
    // BuildValList returns how many values it read: 3 here, against a ValNum of 17.
    EXPECT_EQ(shortLine.BuildValList(), 3);

    TStrLine longLine =
        LineWith(QStringLiteral("<PreL01-") + Joined(Seq(1, 25)) + QStringLiteral(",x>"), 20, 8, 0);
    // Reading stops after 20 values, so the later tokens and the ",x" are never examined and
    // nothing throws.
    EXPECT_EQ(longLine.BuildValList(), 20);
    EXPECT_EQ(longLine.TextValues(), Seq(1, 20));

    const TStrLine bad = LineWith(QStringLiteral("<Patt21-1,,2>"), 3, 8, 0);
    // TextValues raises the same error as BuildValList for an empty token, even on a const line.
    EXPECT_THROW(bad.TextValues(), EConvertError);
}

// Malformed texts: the error names the offending token, earlier values stay, the text and the
// values after the bad token are unchanged.
struct BadCase {
    const char *Label;
    QString Text;
    int ValNum;
    QString Offending;
    std::vector<int> Expected; // Values afterwards, starting from all entries at -7
};

class StrLineMalformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(StrLineMalformed, ThrowsConvertErrorAndKeepsEarlierValues) {
    const BadCase &c = GetParam();
    TStrLine line = LineWith(c.Text, c.ValNum, 8, -7);
    try {
        line.BuildValList();
        FAIL() << "no conversion error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Offending, c.Offending);
        // The error text quotes the offending token, so an empty token gives "\"\" is not a valid
        // integer".
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QStringLiteral("\"%1\" is not a valid integer").arg(c.Offending));
    }
    EXPECT_EQ(line.Values, c.Expected);
    EXPECT_EQ(line.Text, c.Text);
}

const std::vector<int> UNTOUCHED3 = {-7, -7, -7};

// Structural faults throw with an empty Offending: empty text, a missing '>', no values, or an
// empty token between commas. A comma before all wanted values are read counts as an empty token,
// unlike the trailing comma after them. Tokens carrying '+', blanks, a carriage return, non-ASCII
// digits or hex notation are rejected whole, as are values beyond int32.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrLineMalformed,
    ::testing::Values(
        BadCase{"EmptyText", QString(), 3, QString(), UNTOUCHED3},
        BadCase{"ShorterThanHeader", QStringLiteral("<Pat"), 3, QString(), UNTOUCHED3},
        BadCase{"HeaderOnly", QStringLiteral("<Patt21-"), 3, QString(), UNTOUCHED3},
        BadCase{"NoCloseBracket", QStringLiteral("<Patt21-1,2,3"), 3, QString(), UNTOUCHED3},
        BadCase{"NoValues", QStringLiteral("<Patt21->"), 3, QString(), UNTOUCHED3},
        BadCase{"DoubleComma", QStringLiteral("<Patt21-1,,2>"), 3, QString(), {1, -7, -7}},
        BadCase{
            "TrailingCommaBeforeValNum", QStringLiteral("<Patt21-1,2,>"), 3, QString(), {1, 2, -7}},
        BadCase{
            "Letters", QStringLiteral("<Patt21-5,abc,6>"), 3, QStringLiteral("abc"), {5, -7, -7}},
        BadCase{"TooLarge", QStringLiteral("<Patt21-99999999999>"), 3,
                QStringLiteral("99999999999"), UNTOUCHED3},
        BadCase{"JustAboveInt32",
                QStringLiteral("<Patt21-1,2147483648>"),
                3,
                QStringLiteral("2147483648"),
                {1, -7, -7}},
        BadCase{"JustBelowInt32", QStringLiteral("<Patt21--2147483649>"), 3,
                QStringLiteral("-2147483649"), UNTOUCHED3},
        BadCase{"LonePlus", QStringLiteral("<Patt21-+5>"), 3, QStringLiteral("+5"), UNTOUCHED3},
        BadCase{"LoneMinus", QStringLiteral("<Patt21-->"), 3, QStringLiteral("-"), UNTOUCHED3},
        BadCase{"Blank", QStringLiteral("<Patt21-1, 2>"), 3, QStringLiteral(" 2"), {1, -7, -7}},
        BadCase{"TrailingBlank", QStringLiteral("<Patt21-1 >"), 3, QStringLiteral("1 "),
                UNTOUCHED3},
        BadCase{"CarriageReturnBeforeClose", QStringLiteral("<Patt21-1\r>"), 3,
                QStringLiteral("1\r"), UNTOUCHED3},
        BadCase{"NonAsciiDigit", QStringLiteral("<Patt21-\u0663>"), 3, QStringLiteral("\u0663"),
                UNTOUCHED3},
        BadCase{"HexNotation", QStringLiteral("<Patt21-0x10>"), 3, QStringLiteral("0x10"),
                UNTOUCHED3},
        BadCase{"TenThousandCommas",
                QStringLiteral("<Patt21-") + QString(10000, QLatin1Char(',')) + QStringLiteral(">"),
                3, QString(), UNTOUCHED3}),
    [](const ::testing::TestParamInfo<BadCase> &info) { return info.param.Label; });

TEST(StrLineMalformed, HugeTokensAndCommaRunsFailCleanly) {
    // A 100,000-digit token must not overflow the conversion.
    const QString digits(100000, QLatin1Char('9'));
    // One digit token of 100,000 characters, 17 values wanted.
    TStrLine line = LineWith(QStringLiteral("<Patt21-") + digits + QStringLiteral(">"), 17, 8, 0);
    EXPECT_THROW(line.BuildValList(), EConvertError);

    // Values followed by 10,000 commas: the wanted values are read before the commas matter.
    TStrLine enough = LineWith(QStringLiteral("<Patt21-1,2,3") + QString(10000, QLatin1Char(',')) +
                                   QStringLiteral(">"),
                               3, 8, 0);
    enough.BuildValList();
    EXPECT_EQ(enough.Values, (std::vector<int>{1, 2, 3}));
}

// Arbitrary texts over the line alphabet either parse or raise the conversion error.
TEST(StrLineMalformed, ScrambledTextsParseOrRaiseTheTypedError) {
    // Digits, signs, separators, both brackets, a blank and two letters, one of them non-ASCII, so
    // random texts hit valid and invalid tokens alike.
    const QString alphabet = QStringLiteral("0123456789-,>< +a\u00e9");
    std::uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so every run sees the same 3000 texts.
    // The shift drops its low bits.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = static_cast<int>(next() % 120);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(static_cast<qsizetype>(next() % alphabet.size()));
        // ValNum ranges over 0 to 24 and LineStart over -2 to 9, which exercises zero counts and
        // starts below 1.
        TStrLine line(1, static_cast<int>(next() % 25), static_cast<int>(next() % 12) - 2);
        line.Text = text;
        try {
            line.BuildValList();
            ++parsed;
        } catch (const EConvertError &) {
        }
        // Whether the parse succeeds or throws, Values ends up with exactly ValNum entries.
        EXPECT_EQ(line.Values.size(), static_cast<std::size_t>(line.ValNum));
    }
    // Guards against a generator that never yields a parsable text, which would leave the success
    // path untested.
    EXPECT_GT(parsed, 0);
}

TEST(StrLineBuild, JoinsValuesBetweenHeaderAndClose) {
    TStrLine seq(1, 106, 7);
    for (int i = 0; i < 106; ++i)
        seq.Values[static_cast<std::size_t>(i)] = i - 3;
    // 106 values from -3 to 102 are joined by commas between the header and '>'.
    seq.BuildValString(QStringLiteral("<CSeq2-"));
    EXPECT_EQ(seq.Text, QStringLiteral("<CSeq2-") + Joined(Seq(-3, 102)) + QStringLiteral(">"));

    TStrLine none(1, 0, 8);
    // With no values, the text is the header followed directly by '>'.
    none.BuildValString(QStringLiteral("<PreL01-"));
    EXPECT_EQ(none.Text, QStringLiteral("<PreL01->"));
}

TEST(StrLineBuild, ParsingTheBuiltTextGivesTheSameValues) {
    const std::vector<int> values = {-5, 0, INT_MAX, INT_MIN, 128, 7, -1};
    TStrLine line(1, static_cast<int>(values.size()), 8);
    line.Values = values;
    line.BuildValString(QStringLiteral("<Rhym21-"));
    // Negative values keep their sign right after the header's dash, which yields "--5".
    EXPECT_EQ(line.Text, QStringLiteral("<Rhym21--5,0,2147483647,-2147483648,128,7,-1>"));

    TStrLine back(1, static_cast<int>(values.size()), 8);
    back.Text = line.Text;
    back.BuildValList();
    EXPECT_EQ(back.Values, values);
}

TEST(StrLineGetVal, ReturnsParsedValuesAndChecksTheIndex) {
    TStrLine line = LineWith(PAT_LINE, 17, 8, 0);
    line.BuildValList();
    EXPECT_EQ(line.GetVal(0), 20);
    EXPECT_EQ(line.GetVal(16), 0);
    // Negative indices and any index at or beyond ValNum raise std::out_of_range, including the
    // int extremes.
    for (int bad : {-1, 17, INT_MAX, INT_MIN})
        EXPECT_THROW(line.GetVal(bad), std::out_of_range) << bad;
    EXPECT_THROW(line.ValAt(17), std::out_of_range);

    // A count raised from outside is not trusted for reading until values exist for it.
    line.ValNum = 40;
    // Raising ValNum alone leaves Values at 17 entries, so index 30 is still rejected.
    EXPECT_THROW(line.GetVal(30), std::out_of_range);
    line.BuildValList(); // fits the values to the new count
    EXPECT_EQ(line.Values.size(), 40u);
    // The entries past the 17 the text carries are zero.
    EXPECT_EQ(line.GetVal(30), 0);
}

TEST(StrLineReHead, ReplacesUpToTheFirstDash) {
    struct Case {
        QString Before, After;
    } cases[] = {
        {QStringLiteral("<Patt33-1,-2>"), QStringLiteral("<Patt25-1,-2>")},
        {QStringLiteral("<CSeq1-->"), QStringLiteral("<Patt25-->")},
        {QStringLiteral("20,1>"), QStringLiteral("<Patt25-20,1>")}, // no header: put in front
        {QString(), QStringLiteral("<Patt25-")},
    };
    // Everything up to and including the first '-' is replaced, so "<CSeq1-->" keeps its second
    // dash. A text without a dash gets the header put in front, and an empty text becomes the
    // header alone.
    for (const Case &c : cases) {
        TStrLine line(1, 2, 8);
        line.Text = c.Before;
        line.ReHead(QStringLiteral("<Patt25-"));
        EXPECT_EQ(line.Text, c.After) << c.Before.toStdString();
    }
}

} // namespace
