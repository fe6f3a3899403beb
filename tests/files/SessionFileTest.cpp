/*
 * Checks that a session written to disk reads back exactly, and that every broken, partial or
 * foreign file is refused without changing the session it was read over. The fixture fills three
 * sessions with distinct marked texts: Source is the one written, while Target and Before share
 * one tag, so Target is the one read into and Before is a copy of how Target looked before the
 * read. Each test writes a document, either through CreateXML with dialog answers queued in
 * Dialogs or as raw bytes from SessionDocument, often changed by CutSection or EditSection, and
 * then reads it with ReadXMLToMemo into Target. ExpectRead then compares Target text by text
 * against the file's session or against Before. The line-editing helpers rely on each top-level
 * section opening and closing on its own line, indented by two blanks.
 */
#include "SessionFile.h"
#include "FailingWrite.h"
#include "FileContent.h"
#include "HostileFiles.h"
#include "PresetParam.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "SessionLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace {

// A fixed save time, so the Date_Saved element and the read date label can be compared as literal
// strings such as "07 March 2021 14:05:09".
const QDateTime SAVED(QDate(2021, 3, 7), QTime(14, 5, 9));
// The version and serial come back inside the info labels, after their "Created on ZYRN ..."
// prefixes.
const QString VERSION = QStringLiteral("ZYRN Firmware: V1.07b");
const QString SERIAL = QStringLiteral("The ZYRN serial# = 0042");

// A value line: Header, then Values, then zeros up to ValNum values when Whole.
QString LineText(const QString &header, std::vector<int> values, int valNum, bool whole) {
    // Padding only ever adds zeros, and values beyond valNum are kept. For example, header "<X-",
    // values {2,-1}, valNum 4 and whole true give "<X-2,-1,0,0>"; with whole false the result is
    // "<X-2,-1>".
    if (whole && static_cast<int>(values.size()) < valNum)
        values.resize(static_cast<std::size_t>(valNum), 0);
    QStringList numbers;
    for (const int v : values)
        numbers << QString::number(v);
    // No comma goes between header and first value, because every header used here already ends in
    // '-'.
    return header + numbers.join(QLatin1Char(',')) + QLatin1Char('>');
}

// Gives every name, dump header and line text of S a text of its own, marked with Tag, with
// the characters XML has to escape, quotes, non-ASCII and surrounding blanks among them. The
// lines carry every value their element has unless Whole is false.
void FillDistinct(TSession &s, int tag, bool whole = true) {
    for (std::size_t n = 0; n < s.Presets.size(); ++n) {
        TPreset &p = s.Presets[n];
        // Leading and trailing blanks, quotes, &, <, > and umlauts together test XML escaping and
        // the keeping of blanks; %1 counts presets from 1, so index 0 is "Preset \"1\"".
        p.Name = QStringLiteral("  Preset \"%1\" <&> 'Grüße' %2 ").arg(n + 1).arg(tag);
        p.DumpHeader = QStringLiteral("Dump RAW Preset:%1 #%2").arg(n + 1).arg(tag);
        for (std::size_t k = 0; k < p.Lines.size(); ++k)
            p.Lines[k].Text =
                LineText(QStringLiteral("<PreL%1-").arg(k + 1, 2, 10, QLatin1Char('0')),
                         {tag, static_cast<int>(n), -4, 0}, p.Lines[k].ValNum, whole);
    }
    for (std::size_t i = 0; i < s.Patterns.size(); ++i) {
        // Patterns and rhythms are numbered from 21, so index 19 carries 40 in its name and line
        // header; chord sequences are numbered from 1.
        s.Patterns[i].Name = QStringLiteral("Pat & %1/%2").arg(tag).arg(i + 21);
        s.Patterns[i].DumpHeader = QStringLiteral("Dump Patterns: #%1").arg(tag);
        s.Patterns[i].Line.Text =
            LineText(QStringLiteral("<Patt%1-").arg(i + 21), {tag, 1, 2, 3}, PAT_VAL_NUM, whole);
    }
    for (std::size_t i = 0; i < s.Rhythms.size(); ++i) {
        // A trailing blank and angle brackets in rhythm names check that both survive the round
        // trip.
        s.Rhythms[i].Name = QStringLiteral("Rhy <%1> %2 ").arg(tag).arg(i + 21);
        s.Rhythms[i].DumpHeader = QStringLiteral("Dump Rhythm: #%1").arg(tag);
        s.Rhythms[i].Line.Text =
            LineText(QStringLiteral("<Rhym%1-").arg(i + 21), {tag, 128, 0}, RHY_VAL_NUM, whole);
    }
    for (std::size_t i = 0; i < s.ChordSeqs.size(); ++i) {
        // A character outside Latin-1 checks that UTF-8 text comes back unchanged.
        s.ChordSeqs[i].Name = QStringLiteral("Chords ♪ %1/%2").arg(tag).arg(i + 1);
        s.ChordSeqs[i].DumpHeader = QStringLiteral("Dump Chord Sequence: #%1").arg(tag);
        s.ChordSeqs[i].Line.Text =
            LineText(QStringLiteral("<CSeq%1-").arg(i + 1), {tag, -1}, CHORDSEQ_VAL_NUM, whole);
    }
}

// A preset's texts in file order (name, dump header, then every line), so one list comparison
// catches any changed character or any shift between lines.
QStringList Texts(const TPreset &p) {
    QStringList t{p.Name, p.DumpHeader};
    for (const auto &line : p.Lines)
        t << line.Text;
    return t;
}
// The texts of an element with a single value line; the comparisons cover texts only, not parsed
// values.
template <class Element> QStringList Texts(const Element &e) {
    return {e.Name, e.DumpHeader, e.Line.Text};
}
template <class Element> QStringList NameAndLine(const Element &e) {
    return {e.Name, e.Line.Text};
}

// Which parts of Read came from File (the rest must equal Before).
struct TReadExtent {
    // The first Presets presets are expected from the file and the rest from the session before;
    // {} takes every default (all from the file), while {0, false, false, false} expects
    // everything as it was before the read.
    int Presets = 8;
    bool Patterns = true, Rhythms = true, ChordSeqs = true;
};

void ExpectRead(const TSession &read, const TSession &file, const TSession &before,
                const TReadExtent &extent, const char *context) {
    // The trace puts the case name on every failing expectation below, because one test body
    // checks many cases.
    SCOPED_TRACE(context);
    for (int n = 0; n < PRESET_NUM; ++n)
        EXPECT_EQ(Texts(read.Presets[n]), Texts((n < extent.Presets ? file : before).Presets[n]))
            << "preset " << n + 1;
    for (int i = 0; i < PATTERN_NUM; ++i)
        EXPECT_EQ(Texts(read.Patterns[i]), Texts((extent.Patterns ? file : before).Patterns[i]))
            << "pattern " << i + 21;
    for (int i = 0; i < RHYTHM_NUM; ++i)
        EXPECT_EQ(Texts(read.Rhythms[i]), Texts((extent.Rhythms ? file : before).Rhythms[i]))
            << "rhythm " << i + 21;
    for (int i = 0; i < CHORDSEQ_NUM; ++i)
        EXPECT_EQ(Texts(read.ChordSeqs[i]), Texts((extent.ChordSeqs ? file : before).ChordSeqs[i]))
            << "chord sequence " << i + 1;
}

// Keeps the first Keep child lines of the top-level section Tag; -1 removes the section.
QByteArray CutSection(const QByteArray &doc, const QByteArray &tag, int keep) {
    // Lines are matched whole, so only sections opened by exactly two blanks and "<Tag>" are
    // found; a child with four blanks of indent never matches.
    QList<QByteArray> lines = doc.split('\n');
    const auto start = lines.indexOf("  <" + tag + ">");
    const auto end = lines.indexOf("  </" + tag + ">");
    // A section that is not found leaves the document unchanged, so a test cannot pass by cutting
    // something that is not there.
    if (start < 0 || end < start)
        return doc;
    if (keep < 0)
        lines.remove(start, end - start + 1);
    else
        lines.remove(start + 1 + keep, end - start - 1 - keep);
    return lines.join('\n');
}

class SessionFileTest : public testing::Test {
protected:
    // Target and Before get the same tag, so a refused read can be checked by comparing Target
    // with Before; Source gets another tag, so any text taken from the file shows up.
    void SetUp() override {
        // A temporary folder that could not be made would send every path below into the wrong
        // place, so the test stops at once.
        ASSERT_TRUE(Dir.isValid());
        FillDistinct(Source, 1);
        FillDistinct(Target, 2);
        FillDistinct(Before, 2);
    }
    // Every file is made inside the fixture's own temporary folder, which disappears with the
    // fixture, so tests do not see each other's files.
    QString Path(const char *name = "Test.ses") const { return Dir.filePath(QLatin1String(name)); }
    // Writes Source changed by Edit as the file Path() and reads it into Target.
    TSessionFileRead ReadEdited(QByteArray (*edit)(const QByteArray &)) {
        // Writing the bytes with WriteAll bypasses CreateXML, so no question is asked and no
        // backup is made; only ReadXMLToMemo is tested.
        WriteAll(Path(), edit(SessionDocument(Source, VERSION, SERIAL, SAVED)));
        return ReadXMLToMemo(Path(), Target);
    }

    QTemporaryDir Dir;
    // Answers are queued before each save in the order the questions come; the questions and
    // messages shown are recorded for the checks.
    TScriptedDialogs Dialogs;
    TSession Source, Target, Before;
};

TEST_F(SessionFileTest, WrittenFileReadsBackCharacterForCharacter) {
    // The first save finds no file at the path, so it needs no backup and no answer.
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    EXPECT_TRUE(Dialogs.Log.isEmpty()); // a new file asks nothing
    const TSessionFileRead read = ReadXMLToMemo(Path(), Target);
    EXPECT_TRUE(read.Ok()) << read.ErrorText().toStdString();
    EXPECT_TRUE(read.ShortElements.isEmpty());
    const TSessionFileInfo &info = read.Info;
    // The default extent expects every preset and list exactly as Source wrote them.
    ExpectRead(Target, Source, Before, TReadExtent{}, "whole file");
    // Each info field is returned with its label, and the name label carries the full path.
    EXPECT_EQ(info.Name, QStringLiteral("Name: ") + Path());
    EXPECT_EQ(info.Type, QStringLiteral("Type: ZYRN_Session_v1.0"));
    EXPECT_EQ(info.Version, QStringLiteral("Created on ZYRN Version: ZYRN Firmware: V1.07b"));
    EXPECT_EQ(info.Serial, QStringLiteral("Created on ZYRN Serial: The ZYRN serial# = 0042"));
    EXPECT_EQ(info.Date, QStringLiteral("Creation Date: 07 March 2021 14:05:09"));
}

TEST_F(SessionFileTest, LayoutOfTheWrittenDocument) {
    TSession s;
    // With whole false, each line holds only the values FillDistinct gives, which keeps the
    // expected literals short.
    FillDistinct(s, 1, false);
    s.Presets[0].Name = QStringLiteral("Warm Pad");
    s.Presets[0].DumpHeader = QStringLiteral("Dump RAW Preset:1");
    s.Patterns[19].Name = QStringLiteral("Up");
    s.ChordSeqs[4].Name = QStringLiteral("Blues");
    s.ChordSeqs[4].Line.Text = QStringLiteral("<CSeq5-0,1>");
    // An empty serial must come out as the self-closing <Serial/>, and the & in the version must
    // come out as &amp;.
    const QByteArray doc = SessionDocument(s, QStringLiteral("V1 & 2"), QString(), SAVED);
    // Name comes before Line_0 in a preset, Line_0 holds the dump header, and < and > in line
    // texts are written as &lt; and &gt;.
    EXPECT_TRUE(doc.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<ZYRN_Session_v1.0>\n"
                               "  <ZYRN_Info>\n"
                               "    <Version>V1 &amp; 2</Version>\n"
                               "    <Serial/>\n"
                               "    <Date_Saved>07 March 2021 14:05:09</Date_Saved>\n"
                               "  </ZYRN_Info>\n"
                               "  <Preset_1>\n"
                               "    <Name>Warm Pad</Name>\n"
                               "    <Line_0>Dump RAW Preset:1</Line_0>\n"
                               "    <Line_1>&lt;PreL01-1,0,-4,0&gt;</Line_1>\n"
                               "    <Line_2>&lt;PreL02-1,0,-4,0&gt;</Line_2>\n"))
        << doc.left(600).constData();
    EXPECT_TRUE(doc.contains("    <Line_10>&lt;PreL10-1,0,-4,0&gt;</Line_10>\n"
                             "  </Preset_1>\n"
                             "  <Preset_2>\n"));
    // In the lists the dump header (Patn_0) comes before the first Name, and then each Name is
    // followed by its own value line.
    EXPECT_TRUE(doc.contains("  </Preset_8>\n"
                             "  <Patterns>\n"
                             "    <Patn_0>Dump Patterns: #1</Patn_0>\n"
                             "    <Name>Pat &amp; 1/21</Name>\n"
                             "    <Patn_1>&lt;Patt21-1,1,2,3&gt;</Patn_1>\n"));
    // Patterns[19] is pattern 40 and is written as the last line, Patn_20, just before the section
    // closes.
    EXPECT_TRUE(doc.contains("    <Name>Up</Name>\n"
                             "    <Patn_20>&lt;Patt40-1,1,2,3&gt;</Patn_20>\n"
                             "  </Patterns>\n"
                             "  <Rhythms>\n"
                             "    <Rhym_0>Dump Rhythm: #1</Rhym_0>\n"));
    // The chord sequence section comes last, and the document ends with a newline after the
    // closing root tag.
    EXPECT_TRUE(doc.endsWith("    <Name>Blues</Name>\n"
                             "    <CSeq_5>&lt;CSeq5-0,1&gt;</CSeq_5>\n"
                             "  </ChordSeq>\n"
                             "</ZYRN_Session_v1.0>\n"));
    EXPECT_FALSE(doc.contains('\r'));
    // The first line (the declaration) is skipped, because its version and encoding are the only
    // attributes the document may carry.
    EXPECT_FALSE(doc.mid(doc.indexOf('\n')).contains('=')); // no attributes
    // 1 + 8 + 3 root children; 12 children per preset; 41, 41 and 11 in the lists.
    EXPECT_EQ(doc.count("\n  <") - doc.count("\n  </"), 12);
    // Each preset has Line_0 to Line_10 (the dump header plus 10 lines); closing tags begin
    // "</Line_", so they are not counted.
    EXPECT_EQ(doc.count("<Line_"), 8 * 11);
    // 21 means the dump header plus one line for each of the 20 patterns, which agrees with the 20
    // names counted below.
    EXPECT_EQ(doc.count("<Patn_"), 21);
    EXPECT_EQ(doc.count("<Rhym_"), 21);
    EXPECT_EQ(doc.count("<CSeq_"), 6);
    EXPECT_EQ(doc.count("<Name>"), 8 + 20 + 20 + 5);
}

TEST_F(SessionFileTest, EmptyVersionAndSerialReadBackAsEmpty) {
    // Null strings for version and serial must still give a file that reads as a whole.
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, QString(), QString(), SAVED),
              TSaveResult::Written);
    const TSessionFileRead read = ReadXMLToMemo(Path(), Target);
    EXPECT_TRUE(read.Ok());
    // An empty field reads back as its bare label, with nothing after the colon and blank.
    EXPECT_EQ(read.Info.Version, QStringLiteral("Created on ZYRN Version: "));
    EXPECT_EQ(read.Info.Serial, QStringLiteral("Created on ZYRN Serial: "));
    ExpectRead(Target, Source, Before, TReadExtent{}, "empty identity");
}

TEST_F(SessionFileTest, CheckCodes) {
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    // The codes as the cases show them: 0 accepts the head, 1 means no exact lower-case utf-8
    // declaration on the first line, 2 means no session root after it, and 3 means a root not
    // followed by ZYRN_Info. Carriage returns and a UTF-8 byte order mark are accepted.
    const std::pair<QByteArray, int> cases[] = {
        {SessionDocument(Source, VERSION, SERIAL, SAVED), 0},
        {decl + "\r\n<ZYRN_Session_v1.0>\r\n  <ZYRN_Info>\r\n", 0},
        {"\xEF\xBB\xBF" + decl + "\n<ZYRN_Session_v1.0>\n<ZYRN_Info>", 0},
        {QByteArray(), 1},
        {"just some text\nwith lines\n", 1},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZYRN_Session_v1.0>\n<ZYRN_Info>\n", 1},
        {"<ZYRN_Session_v1.0>\n<ZYRN_Info>\n", 1},
        {decl + "\n<ZYRN_Session_v2.0>\n  <ZYRN_Info>\n", 2},
        {decl + "\n", 2},
        {decl + "\n<ZYRN_Config>\n  <ComPort/>\n", 2},
        {decl + "\n<ZYRN_Session_v1.0>\n  <Preset_1>\n", 3},
        {decl + "\n<ZYRN_Session_v1.0>", 3},
    };
    int n = 0;
    for (const auto &[content, code] : cases) {
        // Each case gets its own file, so a failure message names a file that still holds that
        // case's content.
        const QString path = Dir.filePath(QStringLiteral("case%1.ses").arg(++n));
        WriteAll(path, content);
        EXPECT_EQ(CheckXMLFile(path), code) << "case " << n << ": " << content.left(80).constData();
    }
    // -2 marks a path where nothing exists, which is different from every content code.
    EXPECT_EQ(CheckXMLFile(Dir.filePath(QStringLiteral("missing.ses"))), -2);
    // A folder is something else than a missing file: the reader names it.
    EXPECT_EQ(CheckXMLFile(Dir.path()), 0);
    // The same check on bytes.
    for (const auto &[content, code] : cases)
        EXPECT_EQ(CheckSessionHead(content), code) << content.left(80).constData();
}

// A file that exists but can not be read passes the quick check, silently; the reader then
// gives the system's reason and takes nothing.
TEST_F(SessionFileTest, UnreadableFilePassesTheCheckAndTheReaderSaysWhy) {
    // File permissions and /proc exist only on POSIX systems.
    if (!HasPosixFiles())
        GTEST_SKIP() << NO_POSIX_FILES;
    QString path;
    if (!RunningAsRoot()) {
        path = Path();
        WriteAll(path, "anything");
        // An empty permission set clears every read and write bit, so a user who is not root can
        // no longer open the file.
        QFile::setPermissions(path, QFileDevice::Permissions());
    } else {
        // Root reads every file; this one exists and fails at the first read.
        path = QStringLiteral("/proc/self/mem");
    }
    // Stdout is captured to prove that the quick check prints nothing for a file it can not read.
    testing::internal::CaptureStdout();
    const int code = CheckXMLFile(path);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "");
    const TSessionFileRead read = ReadXMLToMemo(path, Target);
    EXPECT_EQ(read.Failure, TReadFailure::Unreadable);
    EXPECT_FALSE(read.Reason.isEmpty());
    // Passing Before as the file as well as the earlier state means every element of Target must
    // still equal Before.
    ExpectRead(Target, Before, Before, {}, "unreadable");
}

TEST_F(SessionFileTest, SavingOverAFileMakesABackupAndAsksBeforeReplacingIt) {
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const QByteArray first = ReadAll(Path());
    const QString backup = Dir.filePath(QStringLiteral("Test.bak"));
    // The backup keeps the folder and swaps the ".ses" suffix for ".bak".
    EXPECT_EQ(BackupFileName(Path()), backup);

    Source.Presets[0].Name = QStringLiteral("second");
    // One answer for the one question asked when no backup exists yet.
    Dialogs.AnswerQuestion(true);
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    // The title and body of the question are joined by '|', and the body names only the file, not
    // its folder.
    EXPECT_EQ(Dialogs.Questions,
              QStringList{QStringLiteral("Warning: file exists...|The File \"Test.ses\" exists.\n"
                                         " I will make a backup of the file. OK?")});
    // The backup must hold the first save byte for byte, and the file must hold the new session.
    EXPECT_EQ(ReadAll(backup), first);
    const QByteArray second = ReadAll(Path());
    EXPECT_TRUE(second.contains("<Name>second</Name>"));

    // Clearing the record means the size check below counts only this save's questions.
    Dialogs.Clear();
    Source.Presets[0].Name = QStringLiteral("third");
    // Two yes answers: the first approves the backup, the second approves deleting the backup that
    // the previous save left.
    Dialogs.AnswerQuestion(true);
    Dialogs.AnswerQuestion(true);
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    ASSERT_EQ(Dialogs.Questions.size(), 2);
    // Unlike the first question, this one shows the backup's full path.
    EXPECT_EQ(Dialogs.Questions[1], QStringLiteral("Warning: backup file exists...|"
                                                   "The backup file \"") +
                                        backup +
                                        QStringLiteral("\" exists.\n"
                                                       " Shall I delete it to make a new backup?"));
    // The old backup is replaced by the previous file, so only one generation is kept.
    EXPECT_EQ(ReadAll(backup), second);
    EXPECT_TRUE(ReadAll(Path()).contains("<Name>third</Name>"));
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(SessionFileTest, DecliningWritesNothingAndLeavesTheSessionAlone) {
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const QByteArray original = ReadAll(Path());
    const QString backup = BackupFileName(Path());
    // The check at 315 shows that a declined save leaves blank names as they were.
    Source.Presets[2].Name = QString(); // would get its fallback name if written

    // No to the backup of the file.
    Dialogs.AnswerQuestion(false);
    // Saying no to the first question stops the save before any file or backup is touched.
    EXPECT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Declined);
    EXPECT_EQ(ReadAll(Path()), original);
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_EQ(Source.Presets[2].Name, QString());

    // No to deleting an old backup.
    WriteAll(backup, "old backup");
    Dialogs.Clear();
    Dialogs.AnswerQuestion(true);
    Dialogs.AnswerQuestion(false);
    EXPECT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Declined);
    // The save still asks both questions before it stops.
    EXPECT_EQ(Dialogs.Questions.size(), 2);
    EXPECT_EQ(ReadAll(Path()), original);
    EXPECT_EQ(ReadAll(backup), QByteArray("old backup"));
    EXPECT_EQ(Source.Presets[2].Name, QString());
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(SessionFileTest, FailedBackupGivesItsMessageAndWritesNothing) {
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const QByteArray original = ReadAll(Path());
    Source.Presets[2].Name = QString(); // would get its fallback name if written
    // A folder in the backup's place can not be replaced by the file.
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("Test.bak/inside")));
    Dialogs.AnswerQuestion(true);
    const auto saved = CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED);
    ASSERT_FALSE(saved.Ok());
    EXPECT_EQ(saved.Why(), TSaveFailure::Backup);
    // The error gives the rename message and then the backup's full path with the system's reason
    // for the folder.
    EXPECT_EQ(saved.ErrorText(), QStringLiteral("ERROR: Can not rename file.\nExiting file saving\n"
                                                "Can not keep the backup \"%1\": Is a directory")
                                     .arg(Dir.filePath(QStringLiteral("Test.bak"))));
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << "the caller presents the failure";
    EXPECT_EQ(ReadAll(Path()), original);
    EXPECT_EQ(Source.Presets[2].Name, QString());
    // Only files and hidden files are listed, so the Test.bak folder is left out and any temporary
    // file left behind would show up.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Test.ses")});
}

TEST_F(SessionFileTest, BackupNamesStayInTheFolderAndNeverNameTheFileItself) {
    // As the cases show, a name of four or more characters gets its last three characters replaced
    // by "bak", while shorter names, and names already ending in bak in any case, get ".bak"
    // appended, so a backup never shares the file's own name.
    const std::pair<const char *, const char *> cases[] = {
        {"/d/Test.ses", "/d/Test.bak"},   {"/d/Test.xml", "/d/Test.bak"},
        {"/d/Old.bak", "/d/Old.bak.bak"}, {"/d/Old.BaK", "/d/Old.BaK.bak"},
        {"/d/abcd", "/d/abak"},           {"/d/abc", "/d/abc.bak"},
        {"/d/ab", "/d/ab.bak"},           {"bak", "bak.bak"},
    };
    for (const auto &[file, backup] : cases)
        EXPECT_EQ(BackupFileName(QLatin1String(file)), QLatin1String(backup)) << file;
}

TEST_F(SessionFileTest, SavingOverAFileNamedBakKeepsItAsItsOwnBackup) {
    const QString path = Path("Weekly.bak");
    ASSERT_EQ(CreateXML(path, Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const QByteArray first = ReadAll(path);
    Source.Presets[0].Name = QStringLiteral("second");
    Dialogs.AnswerQuestion(true);
    ASSERT_EQ(CreateXML(path, Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    EXPECT_TRUE(ReadAll(path).contains("<Name>second</Name>"));
    // For "Weekly.bak" the backup is "Weekly.bak.bak", so the first save is kept next to the new
    // one.
    EXPECT_EQ(ReadAll(path + QStringLiteral(".bak")), first);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

// Whichever step of the replace fails, the previous file stays readable under its name and the
// session keeps its names; failures at the backup give the rename message, the others the
// file error with the system's reason.
TEST_F(SessionFileTest, AFailureAtAnyStepKeepsThePreviousFile) {
    // The steps of the replace in the order they run; each one is made to fail in turn.
    const TWriteStep steps[] = {TWriteStep::CreateTemporary, TWriteStep::WriteData,
                                TWriteStep::SyncData,        TWriteStep::CloseTemporary,
                                TWriteStep::LinkBackup,      TWriteStep::PlaceBackup,
                                TWriteStep::PlaceFile};
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const QByteArray original = ReadAll(Path());
    // The check at 405 proves that no failing step fills in fallback names in the session.
    Source.Presets[2].Name = QString();
    for (const TWriteStep step : steps) {
        // The step's number in the trace shows which step broke when an expectation fails.
        SCOPED_TRACE(static_cast<int>(step));
        Dialogs.Clear();
        // Two answers cover both questions; from the second pass on, a backup may already exist
        // and ask to be replaced.
        Dialogs.AnswerQuestion(true);
        Dialogs.AnswerQuestion(true);
        // The failure stays in force for this iteration only, because the object is destroyed at
        // the end of the loop body.
        TFailingWriteStep full(step, ENOSPC);
        const bool atBackup = step == TWriteStep::LinkBackup || step == TWriteStep::PlaceBackup;
        const auto saved = CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED);
        ASSERT_FALSE(saved.Ok());
        if (atBackup) {
            EXPECT_EQ(saved.Why(), TSaveFailure::Backup);
            EXPECT_TRUE(saved.ErrorText().startsWith(
                QStringLiteral("ERROR: Can not rename file.\nExiting file saving\n")));
            // ENOSPC gives the system text "No space left on device", which ends the backup
            // message.
            EXPECT_TRUE(saved.ErrorText().endsWith(QStringLiteral("No space left on device")));
        } else {
            EXPECT_EQ(saved.Why(), TSaveFailure::Write);
            // Failures before the backup step name the full path of the file being saved.
            EXPECT_EQ(saved.ErrorText(),
                      QStringLiteral("Can not write \"%1\": No space left on device").arg(Path()));
        }
        EXPECT_TRUE(Dialogs.Messages.isEmpty());
        EXPECT_EQ(ReadAll(Path()), original);
        EXPECT_EQ(Source.Presets[2].Name, QString());
        const QStringList names = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden);
        // Apart from Test.ses, at most one other file may be left in the folder.
        EXPECT_TRUE(names.size() <= 2 && names.contains(QStringLiteral("Test.ses")))
            << names.join(',').toStdString();
    }
}

TEST_F(SessionFileTest, AFileSizeLimitKeepsThePreviousFileAndItsBackup) {
    if (!HasPosixFiles())
        GTEST_SKIP() << NO_POSIX_FILES;
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const QByteArray original = ReadAll(Path());
    WriteAll(BackupFileName(Path()), "older backup");
    Dialogs.AnswerQuestion(true);
    Dialogs.AnswerQuestion(true);
    {
        // The limit holds only until the end of this block, so the reads after it are not affected
        // by it.
        TFileSizeLimit full(1024); // the document needs several times that
        // If the limit could not be set, the save might succeed and prove nothing, so the test
        // stops.
        ASSERT_TRUE(full.Active);
        const auto saved = CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED);
        ASSERT_FALSE(saved.Ok());
        EXPECT_EQ(saved.Why(), TSaveFailure::Write);
    }
    EXPECT_EQ(ReadAll(Path()), original);
    EXPECT_EQ(ReadAll(BackupFileName(Path())), QByteArray("older backup"));
    // Exactly the old file and the older backup remain, and no partial or temporary file is left.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Test.bak"), QStringLiteral("Test.ses")}));
}

TEST_F(SessionFileTest, BlankNamesGetTheirFallbacksInFileAndSession) {
    // Blank names, names of only blanks and names of only control characters all get a fallback. A
    // name with other text keeps its blanks, as Patterns[0] shows.
    Source.Presets[2].Name = QString();
    Source.Patterns[3].Name = QStringLiteral("   ");
    Source.Rhythms[3].Name = QString();
    Source.ChordSeqs[1].Name = QStringLiteral(" ");
    Source.Presets[4].Name = QStringLiteral("\t\x01 "); // nothing but control characters
    Source.Patterns[0].Name = QStringLiteral("  lead and trail  ");
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    // The fallback is stored back into Source as well, numbered as the user sees it: preset index
    // 2 becomes "Preset 3" and pattern index 3 becomes "Pattern 24".
    EXPECT_EQ(Source.Presets[2].Name, QStringLiteral("Preset 3"));
    EXPECT_EQ(Source.Patterns[3].Name, QStringLiteral("Pattern 24"));
    EXPECT_EQ(Source.Rhythms[3].Name, QStringLiteral("Rhythm 24"));
    EXPECT_EQ(Source.ChordSeqs[1].Name, QStringLiteral("Chord Seq 2"));
    EXPECT_EQ(Source.Presets[4].Name, QStringLiteral("Preset 5"));
    EXPECT_EQ(Source.Patterns[0].Name, QStringLiteral("  lead and trail  "));

    const QByteArray file = ReadAll(Path());
    for (const char *element :
         {"<Name>Preset 3</Name>", "<Name>Pattern 24</Name>", "<Name>Rhythm 24</Name>",
          "<Name>Chord Seq 2</Name>", "<Name>  lead and trail  </Name>"})
        EXPECT_TRUE(file.contains(element)) << element;

    ASSERT_TRUE(ReadXMLToMemo(Path(), Target).Ok());
    // The read session must match Source after its names were replaced, which shows that file and
    // session now agree.
    ExpectRead(Target, Source, Before, TReadExtent{}, "fallback names");
}

TEST_F(SessionFileTest, ControlCharactersInTextsBecomeBlanks) {
    // Each of \x01 and \n becomes one blank, giving "Bass Line Two"; U+FFFF becomes a blank too.
    Source.Presets[0].Name = QStringLiteral("Bass\x01Line\nTwo");
    Source.Rhythms[5].Name = QString(QChar(0xFFFF)) + QStringLiteral("x");
    // The carriage return in the version is replaced as well, so the label reads "V1 ".
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, QStringLiteral("V1\r"), SERIAL, SAVED),
              TSaveResult::Written);
    EXPECT_EQ(Source.Presets[0].Name, QStringLiteral("Bass Line Two"));
    EXPECT_EQ(Source.Rhythms[5].Name, QStringLiteral(" x"));
    const TSessionFileRead read = ReadXMLToMemo(Path(), Target);
    EXPECT_TRUE(read.Ok()) << read.ErrorText().toStdString();
    EXPECT_EQ(read.Info.Version, QStringLiteral("Created on ZYRN Version: V1 "));
    ExpectRead(Target, Source, Before, TReadExtent{}, "control characters");
}

// Every kind of file that is not a whole session file is refused with its reason, quickly (the
// hostile ones used to take minutes or wait for ever) and without touching the session.
TEST_F(SessionFileTest, ReaderRefusesWhatNoSessionFileHolds) {
    int row = 0;
    for (const THostileCase &c : BadSessionFiles()) {
        SCOPED_TRACE(c.Name);
        // Each row gets its own folder so the file name is always "Test.ses", which lets
        // RefusalText build the expected message from that name.
        const QString folder = Dir.filePath(QStringLiteral("row%1").arg(++row));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Test.ses");
        // Make builds the hostile file at the path and reports whether it could.
        ASSERT_TRUE(c.Make(path));
        const TSessionFileRead read = ReadXMLToMemo(path, Target);
        EXPECT_FALSE(read.Ok());
        EXPECT_EQ(read.ErrorText(), RefusalText(c, QStringLiteral("Test.ses")));
        EXPECT_EQ(read.Reason, QString::fromUtf8(c.Reason));
        // Every element must still equal Before, so a refused file changes nothing in the session.
        ExpectRead(Target, Before, Before, {}, c.Name);
    }
}

// The bounds leave room: a session file as the program writes it, with every name and line a
// thousand times longer than usual, still reads.
TEST_F(SessionFileTest, LongTextsStayReadable) {
    // A name of 200000 characters checks that the reader's size bounds still accept it.
    Source.Presets[0].Name = QString(200000, QLatin1Char('n'));
    // What follows a line's values is no part of them: it is kept in the text and ignored.
    Source.Patterns[19].Line.Text.chop(1);
    Source.Patterns[19].Line.Text += QStringLiteral(",1").repeated(100000) + QLatin1Char('>');
    WriteAll(Path(), SessionDocument(Source, VERSION, SERIAL, SAVED));
    const TSessionFileRead read = ReadXMLToMemo(Path(), Target);
    EXPECT_TRUE(read.Ok()) << read.ErrorText().toStdString();
    // Texts are compared, and the long text must come back whole.
    ExpectRead(Target, Source, Before, {}, "long texts");
}

// A file without one of its sections is refused whole: nothing of it is taken, nothing of the
// session it would have replaced is mixed with it. The refusal begins with the reader's own
// message for the missing section.
TEST_F(SessionFileTest, MissingSectionRefusesTheFile) {
    // The heading for each missing section; the patterns heading is singular ("Pattern") while the
    // others are plural.
    const std::pair<const char *, const char *> cases[] = {
        {"Preset_1", "Error in getting Preset_1"},
        {"Preset_5", "Error in getting Preset_5"},
        {"Patterns", "Error in getting Pattern"},
        {"Rhythms", "Error in getting Rhythms"},
        {"ChordSeq", "Error in getting Chord Sequences"}};
    for (const auto &[section, heading] : cases) {
        SCOPED_TRACE(section);
        // A keep of -1 removes the whole section, both tags included.
        WriteAll(Path(), CutSection(SessionDocument(Source, VERSION, SERIAL, SAVED), section, -1));
        const TSessionFileRead read = ReadXMLToMemo(Path(), Target);
        EXPECT_EQ(read.Failure, TReadFailure::Incomplete);
        EXPECT_EQ(read.Reason, QStringLiteral("the section \"%1\" is missing").arg(section));
        EXPECT_EQ(read.Heading, QLatin1String(heading));
        // The full text puts the heading first, then on a new line the general message with the
        // file name and the reason.
        EXPECT_EQ(read.ErrorText(),
                  QStringLiteral("%1\nError in reading the session file \"Test.ses\": %2")
                      .arg(QLatin1String(heading), read.Reason));
        ExpectRead(Target, Before, Before, {0, false, false, false}, section);
    }
}

// A file that holds a section twice is refused whole and names it: taking either one would drop
// the other without a word. Where the second one stands does not matter.
TEST_F(SessionFileTest, ASectionTwiceRefusesTheFile) {
    TSession other;
    // A third tag makes the duplicate section different from the first, so the reader can not pass
    // by taking either copy.
    FillDistinct(other, 3);
    const QList<QByteArray> otherLines = SessionDocument(other, VERSION, SERIAL, SAVED).split('\n');
    // The lines of section tag in the other session's file.
    const auto sectionOf = [&otherLines](const QByteArray &tag) {
        const auto start = otherLines.indexOf("  <" + tag + ">");
        const auto end = otherLines.indexOf("  </" + tag + ">");
        // The slice runs from the opening line to the closing line, both included.
        return otherLines.mid(start, end - start + 1);
    };
    struct TCase {
        const char *Name;
        const char *Section;
        const char *After; // the line the second one follows
    };
    const TCase cases[] = {
        {"patterns right after the first", "Patterns", "  </Patterns>"},
        {"patterns at the end", "Patterns", "  </ChordSeq>"},
        {"patterns before the first", "Patterns", "  </Preset_8>"},
        {"a preset", "Preset_3", "  </Preset_8>"},
        {"the information", "ZYRN_Info", "  </ChordSeq>"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QList<QByteArray> lines = SessionDocument(Source, VERSION, SERIAL, SAVED).split('\n');
        const QList<QByteArray> second = sectionOf(c.Section);
        ASSERT_FALSE(second.isEmpty());
        // indexOf gives -1 when the line is absent, and adding 1 makes that 0, which the assertion
        // below rejects.
        const auto at = lines.indexOf(c.After) + 1;
        ASSERT_GT(at, 0);
        // Inserting one after another keeps the section's lines in order.
        for (qsizetype i = 0; i < second.size(); ++i)
            lines.insert(at + i, second[i]);
        WriteAll(Path(), lines.join('\n'));
        // The head is unchanged, so the quick check passes and the refusal below comes from the
        // reader itself.
        ASSERT_EQ(CheckXMLFile(Path()), 0);

        const TSessionFileRead read = ReadXMLToMemo(Path(), Target);
        // A duplicate counts as Malformed, while a missing or short section counts as Incomplete.
        EXPECT_EQ(read.Failure, TReadFailure::Malformed);
        EXPECT_EQ(read.ErrorText(),
                  QStringLiteral("Error in reading the session file \"Test.ses\": the section "
                                 "\"%1\" appears more than once")
                      .arg(QLatin1String(c.Section)));
        ExpectRead(Target, Before, Before, {0, false, false, false}, c.Name);
    }
}

TEST_F(SessionFileTest, IncompleteSectionRefusesTheFile) {
    struct TCase {
        const char *Section;
        int Keep; // child lines left in the section
    };
    // Down to the dump header and six whole patterns with the name of the seventh.
    const TCase cases[] = {
        {"Preset_2", 5},  {"Preset_8", 0}, {"Patterns", 0}, {"Patterns", 1 + 2 * 6 + 1},
        {"ChordSeq", 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Section);
        WriteAll(Path(),
                 CutSection(SessionDocument(Source, VERSION, SERIAL, SAVED), c.Section, c.Keep));
        const TSessionFileRead read = ReadXMLToMemo(Path(), Target);
        EXPECT_EQ(read.Failure, TReadFailure::Incomplete);
        EXPECT_EQ(read.Reason, QStringLiteral("the section \"%1\" is incomplete").arg(c.Section));
        // A short section gives no heading, unlike a missing one.
        EXPECT_TRUE(read.Heading.isEmpty()) << read.Heading.toStdString();
        ExpectRead(Target, Before, Before, {0, false, false, false}, c.Section);
    }
}

// A well-formed file with one value line that does not parse, read over another session: the
// session stays whole as it was, and the reason names the element and its line.
TEST_F(SessionFileTest, BadValueLineRefusesTheFileAndNamesTheElementAndLine) {
    struct TCase {
        const char *Name;
        void (*Spoil)(TSession &);
        const char *Reason;
    };
    const TCase cases[] = {
        {"empty pattern line", [](TSession &s) { s.Patterns[4].Line.Text.clear(); },
         "Pattern 25, line 1: \"\" is not a valid integer"},
        {"letters in the last chord sequence",
         [](TSession &s) { s.ChordSeqs[4].Line.Text.replace(QStringLiteral(",-1,"), ",-1a,"); },
         "Sequence 5, line 1: \"-1a\" is not a valid integer"},
        {"preset line without its end", [](TSession &s) { s.Presets[7].Lines[9].Text.chop(1); },
         "Preset 8, line 10: \"\" is not a valid integer"},
        {"rhythm with two commas",
         [](TSession &s) { s.Rhythms[0].Line.Text.replace(QStringLiteral(",128,"), ",,"); },
         "Rhythm 21, line 1: \"\" is not a valid integer"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case spoils its own copy of Source, so the next case starts from an unspoiled
        // session.
        TSession file = Source;
        c.Spoil(file);
        WriteAll(Path(), SessionDocument(file, VERSION, SERIAL, SAVED));
        const TSessionFileRead read = ReadXMLToMemo(Path(), Target);
        EXPECT_EQ(read.Failure, TReadFailure::BadValue);
        EXPECT_EQ(read.Reason, QString::fromUtf8(c.Reason));
        // A bad value anywhere refuses the whole file: nothing in Target may differ from Before.
        ExpectRead(Target, Before, Before, {0, false, false, false}, c.Name);
    }
}

// A line with fewer values than its element has: the rest are the factory values, never those
// of the session read over, the text is rebuilt whole (so that saving, sending and comparing
// see the same values), and the element is named.
TEST_F(SessionFileTest, ShortLinesTakeTheFactoryValuesForTheRest) {
    TSession file = Source;
    file.Patterns[0].Line.Text = QStringLiteral("<Patt21-40,4,5,6>");
    file.Presets[2].Lines[8].Text = QStringLiteral("<PreL09-1,2>");
    WriteAll(Path(), SessionDocument(file, VERSION, SERIAL, SAVED));
    // The session read over holds other values in every place the file leaves out.
    for (TPattern &p : Target.Patterns)
        p.Line.Values.assign(PAT_VAL_NUM, 33);

    const TSessionFileRead read = ReadXMLToMemo(Path(), Target);
    ASSERT_TRUE(read.Ok()) << read.ErrorText().toStdString();
    // Short elements are listed with presets before patterns.
    EXPECT_EQ(read.ShortElements, (QStringList{"Preset 3", "Pattern 21"}));
    EXPECT_EQ(read.ShortText(), QStringLiteral("Too few values in Preset 3, Pattern 21 of "
                                               "\"Test.ses\": the missing values are the factory "
                                               "ones."));
    const TSession factory;
    // The expected pattern values come from FactoryPatternWith for pattern index 0 with the four
    // values the file gives.
    const std::vector<int> expected = FactoryPatternWith(0, {40, 4, 5, 6});
    EXPECT_EQ(Target.Patterns[0].Line.Values, expected);
    EXPECT_EQ(Target.Patterns[0].PatType, 2);
    // The stored text is rebuilt with every value, so it no longer equals the short text in the
    // file.
    EXPECT_EQ(Target.Patterns[0].Line.Text,
              LineText(QStringLiteral("<Patt21-"), expected, PAT_VAL_NUM, true));
    // The expected preset line is the factory line with its first two values replaced by the
    // file's 1 and 2.
    std::vector<int> preset = factory.Presets[2].Lines[8].Values;
    preset[0] = 1;
    preset[1] = 2;
    EXPECT_EQ(Target.Presets[2].Lines[8].Values, preset);
    // TextValues must equal Values, which shows that the rebuilt text and the parsed values agree.
    EXPECT_EQ(Target.Presets[2].Lines[8].TextValues(), preset);
    // Everything else is the file's, character for character.
    EXPECT_EQ(Texts(Target.Patterns[1]), Texts(file.Patterns[1]));
    EXPECT_EQ(Target.Presets[2].Lines[7].Text, file.Presets[2].Lines[7].Text);
}

// Range repairs are made in the reader's own session; they are reported only when asked.
TEST_F(SessionFileTest, RangeRepairsFollowTheTargetsCheckingAndAreReportedWhenAsked) {
    // A default session is in range everywhere, so the only repair comes from the pattern line
    // below.
    TSession file; // the factory session: in range everywhere else
    file.Patterns[0].Line.Text = QStringLiteral("<Patt21-20,99>"); // short and out of range
    WriteAll(Path(), SessionDocument(file, VERSION, SERIAL, SAVED));
    // Range checking is switched on in the target, and its sink records anything the target
    // reports.
    Target.SetErrChk(true);
    QStringList sunk;
    Target.SetMessageSink([&sunk](const QString &text) { sunk << text; });

    // The default call collects no repairs, yet the value is still brought into range.
    const TSessionFileRead silent = ReadXMLToMemo(Path(), Target);
    ASSERT_TRUE(silent.Ok());
    EXPECT_TRUE(silent.Repairs.isEmpty());
    EXPECT_EQ(Target.Patterns[0].Steps[0], 20) << "repaired to the chords maximum";

    // Passing false asks for the repairs to be returned in the result.
    const TSessionFileRead told = ReadXMLToMemo(Path(), Target, false);
    ASSERT_TRUE(told.Ok());
    ASSERT_EQ(told.Repairs.size(), 1);
    // The repair message numbers patterns from 1 here ("Pattern 1"), not from 21 as the other
    // messages do.
    EXPECT_TRUE(told.Repairs[0].startsWith(QStringLiteral("Error in Pattern 1, Step:1")))
        << told.Repairs[0].toStdString();
    EXPECT_TRUE(sunk.isEmpty()) << "the target's sink hears nothing of the read";
    // After the read, checking is still on in the read element.
    EXPECT_TRUE(Target.Patterns[0].ErrChk);
}

// A read, refused or not, leaves the session's range checking as it was: a value out of range
// that reaches the session afterwards (here in the next file) is repaired and told while
// checking is on, and kept while it is off.
TEST_F(SessionFileTest, AReadLeavesTheSessionsRangeCheckingAsItWas) {
    const QByteArray factory = SessionDocument(TSession(), VERSION, SERIAL, SAVED);
    TSession high;
    QString &line = high.Presets[0].Lines[0].Text;
    line = QStringLiteral("<PreL01-999") + line.mid(line.indexOf(QLatin1Char(',')));
    WriteAll(Path("high.ses"), SessionDocument(high, VERSION, SERIAL, SAVED));
    const int max = LAYERPARAM[0][0].Max;
    // The test is meaningful only while 999 is above the parameter's maximum.
    ASSERT_LT(max, 999);

    struct TCase {
        const char *Name;
        // A null array means no file is written, while an empty but non-null array would write an
        // empty file.
        QByteArray Data; // the file read first; null: it does not exist
    };
    const TCase cases[] = {
        {"a whole file", factory},
        {"a file without its rhythms", CutSection(factory, "Rhythms", -1)},
        {"a file with a bad value line",
         QByteArray(factory).replace("&lt;Patt21-", "&lt;Patt21-x")},
        {"not a session file", "some text\n"},
        {"no file", QByteArray()},
    };
    // Each first read, whole or refused, is tried with checking both on and off.
    for (const bool checking : {true, false})
        for (const TCase &c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (checking ? ", checking on" : ", checking off"));
            TSession live;
            live.SetErrChk(checking);
            // The file from the previous case is removed, so the "no file" case really finds
            // nothing.
            QFile::remove(Path("first.ses"));
            if (!c.Data.isNull())
                WriteAll(Path("first.ses"), c.Data);
            const TSessionFileRead first = ReadXMLToMemo(Path("first.ses"), live);
            // Only the untouched factory document reads as a whole.
            EXPECT_EQ(first.Ok(), c.Data == factory) << first.ErrorText().toStdString();

            const TSessionFileRead read = ReadXMLToMemo(Path("high.ses"), live, false);
            ASSERT_TRUE(read.Ok()) << read.ErrorText().toStdString();
            // With checking on, 999 is brought down to the maximum and one repair is returned;
            // with checking off, 999 is kept and no repair is returned.
            EXPECT_EQ(live.Presets[0].Lines[0].GetVal(0), checking ? max : 999);
            EXPECT_EQ(read.Repairs.size(), checking ? 1 : 0)
                << read.Repairs.join('|').toStdString();
            // Every element of every kind must keep the checking state set before the first read.
            live.ForEachKind([checking](TElementKind kind, const auto &elements) {
                for (const auto &e : elements)
                    EXPECT_EQ(e.ErrChk, checking) << KindName(kind).toStdString();
            });
        }
}

TEST_F(SessionFileTest, DamagedDocumentChangesNothing) {
    struct TCase {
        const char *Name;
        QByteArray (*Edit)(const QByteArray &);
        const char *ReasonStart;
    };
    const TCase cases[] = {
        {"cut in the middle", [](const QByteArray &doc) { return doc.left(doc.size() / 2); },
         "Premature end of document."},
        {"not XML after the first lines",
         [](const QByteArray &doc) {
             // "<ZYRN_Info>" has 11 characters, so + 12 keeps the newline after it and puts the
             // garbage at the start of the next line.
             return doc.left(doc.indexOf("<ZYRN_Info>") + 12) + "<<<&&& ]]> \x01\xff garbage";
         },
         ""},
        {"no ZYRN_Info children",
         [](const QByteArray &doc) {
             // The head and an empty ZYRN_Info are kept, followed by every section from Preset_1
             // onwards.
             return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<ZYRN_Session_v1.0>\n<ZYRN_Info>\n</ZYRN_Info>\n") +
                    doc.mid(doc.indexOf("  <Preset_1>"));
         },
         "the section \"ZYRN_Info\" is incomplete"},
    };
    for (const auto &c : cases) {
        // Target is filled again before each case, so one case's read can not affect the next.
        FillDistinct(Target, 2);
        const TSessionFileRead read = ReadEdited(c.Edit);
        // The head passes the quick check, so the damage lies beyond what CheckXMLFile looks at.
        ASSERT_EQ(CheckXMLFile(Path()), 0) << c.Name;
        EXPECT_FALSE(read.Ok()) << c.Name;
        EXPECT_FALSE(read.Reason.isEmpty()) << c.Name;
        EXPECT_TRUE(read.Reason.startsWith(QString::fromLatin1(c.ReasonStart)))
            << read.Reason.toStdString();
        EXPECT_TRUE(read.ErrorText().startsWith(
            QStringLiteral("Error in reading the session file \"Test.ses\": ")));
        // The all-false extent compares every element with Before; Source is given only as the
        // unused file side.
        ExpectRead(Target, Source, Before, {0, false, false, false}, c.Name);
    }
}

TEST_F(SessionFileTest, ParseErrorMessageNamesTheFile) {
    // "<oops" is left open at the end of the file, so parsing fails after the head has passed.
    WriteAll(Path(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Session_v1.0>\n"
                     "<ZYRN_Info>\n<oops");
    const TSessionFileRead read = ReadXMLToMemo(Path(), Target);
    EXPECT_EQ(read.Failure, TReadFailure::Malformed);
    EXPECT_TRUE(read.ErrorText().startsWith(
        QStringLiteral("Error in reading the session file \"Test.ses\": ")))
        << read.ErrorText().toStdString();
    // A refused file leaves the type label empty, so no info is taken from it.
    EXPECT_TRUE(read.Info.Type.isEmpty());
}

TEST_F(SessionFileTest, LongFileNameLabelShowsItsLast100Characters) {
    // A 120-character folder name makes the full path longer than the 100 characters the label
    // keeps.
    const QString folder = Dir.filePath(QString(120, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Session.ses");
    ASSERT_EQ(CreateXML(path, Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const TSessionFileRead read = ReadXMLToMemo(path, Target);
    // The label keeps the end of the path, where the file name is.
    EXPECT_EQ(read.Info.Name, QStringLiteral("Name: ") + path.right(100));
}

TEST_F(SessionFileTest, ReadingTakesOnlyAWholeFileAndGivesTheReasonOtherwise) {
    WriteAll(Path(), "not a session\n");
    // A foreign file is refused with the first rule it breaks, named by its line.
    EXPECT_EQ(ReadXMLToMemo(Path(), Target).ErrorText(),
              "Error in reading the session file \"Test.ses\": line 1 lacks the XML declaration");
    // Messages name the file by its name only, even when the file does not exist.
    EXPECT_EQ(ReadXMLToMemo(Path("missing.ses"), Target).ErrorText(),
              "Error in reading the session file \"missing.ses\": the file does not exist");
    // Both refusals leave Target as it was.
    ExpectRead(Target, Source, Before, {0, false, false, false}, "refused");

    TSession factory;
    // BuildSessionStrings is called on the default session before it is saved.
    factory.BuildSessionStrings();
    ASSERT_EQ(CreateXML(Path("Factory.ses"), factory, Dialogs, VERSION, SERIAL, SAVED),
              TSaveResult::Written);
    const TSessionFileRead read = ReadXMLToMemo(Path("Factory.ses"), Target);
    ASSERT_TRUE(read.Ok());
    // A successful read gives no error text at all.
    EXPECT_TRUE(read.ErrorText().isEmpty());
    EXPECT_EQ(read.Info.Type, QStringLiteral("Type: ZYRN_Session_v1.0"));
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    // The read session must match the saved one text for text.
    ExpectRead(Target, factory, Before, TReadExtent{}, "factory");
}

TEST_F(SessionFileTest, WrittenFileIsWellFormedForXmllint) {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    // A name holding a CDATA end, a comment opener, a control character, quotes and a non-ASCII
    // letter checks all escapes at once.
    Source.Presets[1].Name = QStringLiteral("]]> & <!-- \x02 \"' ü");
    // A version with angle brackets and an escape character puts the same difficulties into the
    // info section.
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, QStringLiteral("V<1>\x1b"), SERIAL, SAVED),
              TSaveResult::Written);
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), Path()});
    // The wait is capped at 30 seconds, so a hanging xmllint fails the test instead of blocking
    // it.
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitStatus(), QProcess::NormalExit);
    // xmllint's own error output is shown when it rejects the file.
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();
}

// The child lines of the top-level section Tag, changed by Edit.
QByteArray EditSection(const QByteArray &doc, const QByteArray &tag,
                       void (*edit)(QList<QByteArray> &children)) {
    // As in CutSection, only two-blank section lines match, and a section that is not found leaves
    // the document unchanged.
    QList<QByteArray> lines = doc.split('\n');
    const auto start = lines.indexOf("  <" + tag + ">");
    const auto end = lines.indexOf("  </" + tag + ">");
    if (start < 0 || end < start)
        return doc;
    // The children are the lines strictly between the opening and closing lines.
    QList<QByteArray> children = lines.mid(start + 1, end - start - 1);
    edit(children);
    // mid(end) starts at the closing line, so it is kept after the edited children.
    lines = lines.mid(0, start + 1) + children + lines.mid(end);
    return lines.join('\n');
}

void DropLastChild(QList<QByteArray> &children) {
    // Removing the last child leaves the section one child short.
    children.removeLast();
}
void AddChild(QList<QByteArray> &children) {
    // The extra child uses a name that no session element uses, so only its position can matter to
    // the reader.
    children.append("    <Extra>surplus</Extra>");
}
void SwapLastTwoChildren(QList<QByteArray> &children) {
    // The last two children change places, names included.
    children.swapItemsAt(children.size() - 2, children.size() - 1);
}

// A section at its limits: one child short, one child over, two children in each other's
// places. Children are taken by position, whatever their names; a short section refuses the
// file, and so does a name standing where a value line belongs.
TEST_F(SessionFileTest, SectionsAtTheirLimits) {
    using TExpect = void (*)(TSession & expected, const TSession &file);
    // "all" expects Target to hold the file's session whole, while "nothing" leaves the
    // expectation at Before.
    const auto all = [](TSession &e, const TSession &f) { e = f; };
    const auto nothing = [](TSession &, const TSession &) {};
    struct TCase {
        const char *Name;
        const char *Section;
        void (*Edit)(QList<QByteArray> &);
        const char *Reason; // nullptr: the file reads whole
        TExpect Expect;     // what the target holds, from what it held before
    };
    const TCase cases[] = {
        {"info one short", "ZYRN_Info", DropLastChild, "the section \"ZYRN_Info\" is incomplete",
         nothing},
        {"info one over", "ZYRN_Info", AddChild, nullptr, all},
        {"first preset one short", "Preset_1", DropLastChild,
         "the section \"Preset_1\" is incomplete", nothing},
        {"last preset one short", "Preset_8", DropLastChild,
         "the section \"Preset_8\" is incomplete", nothing},
        {"preset one over", "Preset_3", AddChild, nullptr, all},
        {"preset lines swapped", "Preset_3", SwapLastTwoChildren, nullptr,
         [](TSession &e, const TSession &f) {
             e = f;
             std::swap(e.Presets[2].Lines[8].Text, e.Presets[2].Lines[9].Text);
         }},
        {"patterns one short", "Patterns", DropLastChild, "the section \"Patterns\" is incomplete",
         nothing},
        {"patterns one over", "Patterns", AddChild, nullptr, all},
        {"pattern name and line swapped", "Patterns", SwapLastTwoChildren,
         "Pattern 40, line 1: \"\" is not a valid integer", nothing},
        {"rhythms one short", "Rhythms", DropLastChild, "the section \"Rhythms\" is incomplete",
         nothing},
        {"rhythms one over", "Rhythms", AddChild, nullptr, all},
        {"chord sequences one short", "ChordSeq", DropLastChild,
         "the section \"ChordSeq\" is incomplete", nothing},
        {"chord sequences one over", "ChordSeq", AddChild, nullptr, all},
        {"chord sequence name and line swapped", "ChordSeq", SwapLastTwoChildren,
         "Sequence 5, line 1: \"\" is not a valid integer", nothing},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Target starts over from the shared tag in each case, which keeps Before a valid
        // expectation.
        FillDistinct(Target, 2);
        WriteAll(Path(),
                 EditSection(SessionDocument(Source, VERSION, SERIAL, SAVED), c.Section, c.Edit));
        // Every edit keeps the head whole, so the outcome comes from the reader alone.
        ASSERT_EQ(CheckXMLFile(Path()), 0);
        const TSessionFileRead read = ReadXMLToMemo(Path(), Target);
        // A null reason in the case means the read must give an empty Reason and succeed.
        EXPECT_EQ(read.Reason, c.Reason ? QString::fromUtf8(c.Reason) : QString());
        EXPECT_EQ(read.Ok(), c.Reason == nullptr);
        // The expected session starts from Before and is then changed by the case's Expect.
        TSession expected = Before;
        c.Expect(expected, Source);
        // The default extent compares every element with the expected session built above.
        ExpectRead(Target, expected, Before, TReadExtent{}, c.Name);
    }
}

// Sections are found by their names: in another order they read as well.
TEST_F(SessionFileTest, SectionsInAnotherOrderReadWhole) {
    QList<QByteArray> lines = SessionDocument(Source, VERSION, SERIAL, SAVED).split('\n');
    // Every index is checked below to be in document order, so the slicing that follows is valid.
    const auto first = lines.indexOf("  <Preset_1>");
    const auto from = lines.indexOf("  <ChordSeq>");
    const auto to = lines.indexOf("  </ChordSeq>");
    ASSERT_TRUE(first > 0 && from > first && to > from);
    const QList<QByteArray> chords = lines.mid(from, to - from + 1);
    lines.remove(from, to - from + 1);
    for (qsizetype i = 0; i < chords.size(); ++i)
        lines.insert(first + i, chords[i]);
    // The presets in reverse order.
    QList<QByteArray> reordered = lines.mid(0, first + chords.size());
    for (int n = PRESET_NUM; n >= 1; --n) {
        const auto at = lines.indexOf("  <Preset_" + QByteArray::number(n) + ">");
        const auto end = lines.indexOf("  </Preset_" + QByteArray::number(n) + ">");
        // Each preset block is taken whole, from its opening line to its closing line, starting
        // from preset 8.
        reordered += lines.mid(at, end - at + 1);
    }
    // Everything from Patterns to the end is added, which now holds Rhythms and the closing root
    // but no ChordSeq.
    reordered += lines.mid(lines.indexOf("  <Patterns>"));
    WriteAll(Path(), reordered.join('\n'));
    const TSessionFileRead read = ReadXMLToMemo(Path(), Target);
    EXPECT_TRUE(read.Ok()) << read.ErrorText().toStdString();
    ExpectRead(Target, Source, Before, TReadExtent{}, "sections reordered");
}

} // namespace
