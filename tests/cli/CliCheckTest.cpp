// The check command, called in-process.

#include "CliCommands.h"
#include "CliTestSupport.h"
#include "ScriptedDialogs.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// text with every match of pattern replaced.
QByteArray Replace(const QByteArray &text, const char *pattern, const char *with) {
    // The text goes through QString so QRegularExpression can be used. DotMatchesEverything lets
    // "." cross newlines, which the greedy "<Rhythms>.*</Rhythms>" needs to remove the whole
    // multi-line section.
    QString s = QString::fromUtf8(text);
    s.replace(QRegularExpression(QString::fromLatin1(pattern),
                                 QRegularExpression::DotMatchesEverythingOption),
              QString::fromLatin1(with));
    return s.toUtf8();
}

// Good is the distinct session and GoodText its file text. The bad-file cases spoil a copy of that
// text, and the tests compare what check prints against Good's value lines.
class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Good = DistinctSession();
        GoodText = SessionText(Good);
    }

    QString File(const QString &name) const { return Dir.filePath(name); }

    // A fresh TCliCommands is made on each call, but it shares Out and Err, so their text builds
    // up across calls in one test; second runs therefore use their own captures.
    int Check(const QString &file, bool strict = false) {
        TCliCommands commands(Dialogs, Out.Stream(), Err.Stream());
        return commands.Check(file, strict);
    }

    QTemporaryDir Dir;
    TSession Good{};
    QByteArray GoodText;
    TScriptedDialogs Dialogs;
    TCapture Out;
    TCapture Err;
};

TEST_F(CheckCommand, GoodFilePassesAndListsInformationNamesAndLines) {
    const QString file = File(QStringLiteral("good.ses"));
    WriteAll(file, GoodText);

    EXPECT_EQ(Check(file), CliExit::Ok);

    const QString out = Out.Text();
    // The report opens with the result "Check: 0 (" for a file that passes.
    EXPECT_TRUE(out.startsWith(QStringLiteral("Check: 0 ("))) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("Created on ZYRN Version: ZYRN ver test\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("Created on ZYRN Serial: The ZYRN serial# = TEST\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("Pattern 40: Pattern 40\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("Chord sequence 5: ")));
    // Every value line of the file appears as it is written there.
    for (const QString &line : LineTexts(Good))
        EXPECT_TRUE(out.contains(QStringLiteral("  ") + line + QLatin1Char('\n')))
            << qPrintable(line);
    EXPECT_TRUE(Err.Text().isEmpty()) << qPrintable(Err.Text());
}

// One refused file: a transformation of GoodText, and a piece of text stderr must contain.
struct TBadFile {
    const char *Name;
    std::function<QByteArray(const QByteArray &)> Spoil; // nothing written when it is empty
    const char *Reason;                                  // expected on stderr
};

// GoogleTest uses this to print a parameter by its Name instead of its bytes.
void PrintTo(const TBadFile &item, std::ostream *os) {
    *os << item.Name;
}

class CheckRefusesBadFiles : public CheckCommand, public ::testing::WithParamInterface<TBadFile> {};

TEST_P(CheckRefusesBadFiles, WithFileStatusAndReason) {
    const TBadFile &bad = GetParam();
    const QString file = File(QStringLiteral("bad.ses"));
    // Only the Missing case has no Spoil, so no file is written and check finds nothing at the
    // path.
    if (bad.Spoil)
        WriteAll(file, bad.Spoil(GoodText));

    EXPECT_EQ(Check(file), CliExit::BadFile);
    EXPECT_TRUE(Err.Text().contains(QString::fromLatin1(bad.Reason))) << qPrintable(Err.Text());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckRefusesBadFiles,
    ::testing::Values(
        TBadFile{"Missing", nullptr, "the file does not exist"},
        TBadFile{"NoDeclaration", [](const QByteArray &t) { return t.mid(t.indexOf('\n') + 1); },
                 "line 1 lacks the XML declaration"},
        TBadFile{"OtherVersion",
                 [](const QByteArray &t) {
                     // The dot is escaped in the pattern only; the replacement is literal text.
                     return Replace(t, "ZYRN_Session_v1\\.0", "ZYRN_Session_v2.0");
                 },
                 "line 2 lacks"},
        TBadFile{"NoInfo", [](const QByteArray &t) { return Replace(t, "ZYRN_Info", "ZYRN_Data"); },
                 "line 3 lacks"},
        TBadFile{"MalformedValue",
                 [](const QByteArray &t) { return Replace(t, "(?<=&lt;Rhym25-)\\d+", "x7"); },
                 "Error in reading the session file \"bad.ses\": Rhythm 25, line 1: \"x7\" is not "
                 "a valid integer"},
        TBadFile{"MissingSection",
                 [](const QByteArray &t) { return Replace(t, "<Rhythms>.*</Rhythms>", ""); },
                 "Error in getting Rhythms\nError in reading the session file \"bad.ses\": the "
                 "section \"Rhythms\" is missing"},
        TBadFile{"NotXml", [](const QByteArray &t) { return t.left(t.indexOf("<Preset_3>")); },
                 "Error in reading the session file \"bad.ses\": Premature end of document."}),
    [](const ::testing::TestParamInfo<TBadFile> &info) { return std::string(info.param.Name); });

// A file holding its Patterns section twice, the second with 20 other names and values: check
// refuses it, also without --strict, and diff never calls it equal to the file it came from.
TEST_F(CheckCommand, ASectionTwiceIsRefusedByCheckAndDiff) {
    // The factory patterns, renamed "Other 21" to "Other 40". The ASSERT shows each value line
    // differs from Good's, so no equality could come from equal content.
    TSession other = FactorySession();
    for (std::size_t i = 0; i < other.Patterns.size(); ++i) {
        other.Patterns[i].Name = QStringLiteral("Other %1").arg(i + 21);
        ASSERT_NE(other.Patterns[i].Line.Text, Good.Patterns[i].Line.Text);
    }
    const QByteArray otherText = SessionText(other);
    const QByteArray end = "  </Patterns>\n";
    // The slice runs from "  <Patterns>" through the first "  </Patterns>\n" inclusive; its length
    // is the end tag's index plus its 14 bytes, minus from.
    const qsizetype from = otherText.indexOf("  <Patterns>");
    const QByteArray second = otherText.mid(from, otherText.indexOf(end) + end.size() - from);
    QByteArray twice = GoodText;
    // The second section goes right after Good's own closing tag, so both sections sit one after
    // the other.
    twice.insert(twice.indexOf(end) + end.size(), second);
    const QString good = File(QStringLiteral("good.ses"));
    const QString file = File(QStringLiteral("twice.ses"));
    WriteAll(good, GoodText);
    WriteAll(file, twice);
    const QString refusal = QStringLiteral("Error in reading the session file \"twice.ses\": the "
                                           "section \"Patterns\" appears more than once\n");

    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "--strict" : "plain");
        TCapture out;
        TCapture err;
        TCliCommands commands(Dialogs, out.Stream(), err.Stream());
        EXPECT_EQ(commands.Check(file, strict), CliExit::BadFile);
        EXPECT_TRUE(err.Text().endsWith(refusal)) << qPrintable(err.Text());
        EXPECT_FALSE(out.Text().contains(QStringLiteral("OK"))) << qPrintable(out.Text());
    }
    // Both orders are run, so diff refuses the file whether it is A or B, and stderr holds nothing
    // but the refusal.
    for (const auto &[a, b] : {std::pair{good, file}, std::pair{file, good}}) {
        TCapture out;
        TCapture err;
        TCliCommands commands(Dialogs, out.Stream(), err.Stream());
        // A default TPortOptions is given because neither side names the device.
        EXPECT_EQ(commands.Diff(TPortOptions(), a, b), CliExit::BadFile);
        EXPECT_EQ(err.Text(), refusal);
        EXPECT_FALSE(out.Text().contains(QStringLiteral("equal"))) << qPrintable(out.Text());
    }
}

TEST_F(CheckCommand, OutOfRangeValueIsReportedAndFailsOnlyWhenStrict) {
    // Pattern 21 is a chords pattern (steps 0 to 20); its first step becomes 99.
    const QString file = File(QStringLiteral("range.ses"));
    // Replaces the digits that follow "&lt;Patt21-20," with 99.
    WriteAll(file, Replace(GoodText, "(?<=&lt;Patt21-20,)\\d+", "99"));
    // This shows the pattern matched; with the file unchanged, the test below would pass or fail
    // for the wrong reason.
    ASSERT_NE(ReadAll(file), GoodText);

    EXPECT_EQ(Check(file), CliExit::Ok);
    EXPECT_TRUE(Err.Text().contains(QStringLiteral("1 out-of-range value(s)")))
        << qPrintable(Err.Text());

    TCapture strictOut;
    TCapture strictErr;
    TCliCommands strict(Dialogs, strictOut.Stream(), strictErr.Stream());
    // The same file under strict, with fresh captures, turns the warning into a refusal.
    EXPECT_EQ(strict.Check(file, true), CliExit::BadFile);
}

// A line of too few values: the check passes with a warning that names the element (the
// missing values are the factory ones), and fails under --strict.
TEST_F(CheckCommand, ShortLineIsNamedAndFailsOnlyWhenStrict) {
    const QString file = File(QStringLiteral("short.ses"));
    // [^&]* takes every value up to the next escaped tag start, so Rhythm 23's line holds just
    // three values.
    WriteAll(file, Replace(GoodText, "(?<=&lt;Rhym23-)[^&]*", "10,20,30"));
    const QString warning = QStringLiteral("Too few values in Rhythm 23 of \"short.ses\": the "
                                           "missing values are the factory ones.");

    EXPECT_EQ(Check(file), CliExit::Ok) << qPrintable(Err.Text());
    EXPECT_TRUE(Err.Text().contains(warning)) << qPrintable(Err.Text());
    // Despite the warning, the report still ends with OK.
    EXPECT_TRUE(Out.Text().endsWith(QStringLiteral("OK\n")));

    TCapture strictOut;
    TCapture strictErr;
    TCliCommands strict(Dialogs, strictOut.Stream(), strictErr.Stream());
    EXPECT_EQ(strict.Check(file, true), CliExit::BadFile);
    EXPECT_TRUE(strictErr.Text().contains(warning)) << qPrintable(strictErr.Text());
}

} // namespace
