#include "SessionFile.h"
#include "FailingWrite.h"
#include "FileContent.h"
#include "HostileFiles.h"
#include "ScriptedDialogs.h"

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
#include <unistd.h>
#include <utility>

namespace {

const QDateTime SAVED(QDate(2021, 3, 7), QTime(14, 5, 9));
const QString VERSION = QStringLiteral("ZYRN Firmware: V1.07b");
const QString SERIAL = QStringLiteral("The ZYRN serial# = 0042");

// Gives every name, dump header and line text of S a text of its own, marked with Tag, with
// the characters XML has to escape, quotes, non-ASCII and surrounding blanks among them.
void FillDistinct(TSession &s, int tag) {
    for (std::size_t n = 0; n < s.Presets.size(); ++n) {
        TPreset &p = s.Presets[n];
        p.Name = QStringLiteral("  Preset \"%1\" <&> 'Grüße' %2 ").arg(n + 1).arg(tag);
        p.DumpHeader = QStringLiteral("Dump RAW Preset:%1 #%2").arg(n + 1).arg(tag);
        for (std::size_t k = 0; k < p.Lines.size(); ++k)
            p.Lines[k].Text = QStringLiteral("<PreL%1-%2,%3,-4,0>")
                                  .arg(k + 1, 2, 10, QLatin1Char('0'))
                                  .arg(tag)
                                  .arg(n);
    }
    for (std::size_t i = 0; i < s.Patterns.size(); ++i) {
        s.Patterns[i].Name = QStringLiteral("Pat & %1/%2").arg(tag).arg(i + 21);
        s.Patterns[i].DumpHeader = QStringLiteral("Dump Patterns: #%1").arg(tag);
        s.Patterns[i].Line.Text = QStringLiteral("<Patt%1-%2,1,2,3>").arg(i + 21).arg(tag);
    }
    for (std::size_t i = 0; i < s.Rhythms.size(); ++i) {
        s.Rhythms[i].Name = QStringLiteral("Rhy <%1> %2 ").arg(tag).arg(i + 21);
        s.Rhythms[i].DumpHeader = QStringLiteral("Dump Rhythm: #%1").arg(tag);
        s.Rhythms[i].Line.Text = QStringLiteral("<Rhym%1-%2,128,0>").arg(i + 21).arg(tag);
    }
    for (std::size_t i = 0; i < s.ChordSeqs.size(); ++i) {
        s.ChordSeqs[i].Name = QStringLiteral("Chords ♪ %1/%2").arg(tag).arg(i + 1);
        s.ChordSeqs[i].DumpHeader = QStringLiteral("Dump Chord Sequence: #%1").arg(tag);
        s.ChordSeqs[i].Line.Text = QStringLiteral("<CSeq%1-%2,-1>").arg(i + 1).arg(tag);
    }
}

QStringList Texts(const TPreset &p) {
    QStringList t{p.Name, p.DumpHeader};
    for (const auto &line : p.Lines)
        t << line.Text;
    return t;
}
template <class Element> QStringList Texts(const Element &e) {
    return {e.Name, e.DumpHeader, e.Line.Text};
}
template <class Element> QStringList NameAndLine(const Element &e) {
    return {e.Name, e.Line.Text};
}

// Which parts of Read came from File (the rest must equal Before).
struct TReadExtent {
    int Presets = 8;
    bool Patterns = true, Rhythms = true, ChordSeqs = true;
};

void ExpectRead(const TSession &read, const TSession &file, const TSession &before,
                const TReadExtent &extent, const char *context) {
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
    QList<QByteArray> lines = doc.split('\n');
    const auto start = lines.indexOf("  <" + tag + ">");
    const auto end = lines.indexOf("  </" + tag + ">");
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
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        FillDistinct(Source, 1);
        FillDistinct(Target, 2);
        FillDistinct(Before, 2);
    }
    QString Path(const char *name = "Test.ses") const { return Dir.filePath(QLatin1String(name)); }
    // Writes Source changed by Edit as the file Path() and reads it into Target.
    TSessionFileInfo ReadEdited(QByteArray (*edit)(const QByteArray &)) {
        WriteAll(Path(), edit(SessionDocument(Source, VERSION, SERIAL, SAVED)));
        return ReadXMLToMemo(Path(), Target, Dialogs);
    }

    QTemporaryDir Dir;
    TScriptedDialogs Dialogs;
    TSession Source, Target, Before;
};

TEST_F(SessionFileTest, WrittenFileReadsBackCharacterForCharacter) {
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    EXPECT_TRUE(Dialogs.Log.isEmpty()); // a new file asks nothing
    const TSessionFileInfo info = ReadXMLToMemo(Path(), Target, Dialogs);
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('\n').toStdString();
    EXPECT_TRUE(info.InfoRead);
    EXPECT_TRUE(info.Complete);
    ExpectRead(Target, Source, Before, TReadExtent{}, "whole file");
    EXPECT_EQ(info.Name, QStringLiteral("Name: ") + Path());
    EXPECT_EQ(info.Type, QStringLiteral("Type: ZYRN_Session_v1.0"));
    EXPECT_EQ(info.Version, QStringLiteral("Created on ZYRN Version: ZYRN Firmware: V1.07b"));
    EXPECT_EQ(info.Serial, QStringLiteral("Created on ZYRN Serial: The ZYRN serial# = 0042"));
    EXPECT_EQ(info.Date, QStringLiteral("Creation Date: 07 March 2021 14:05:09"));
}

TEST_F(SessionFileTest, LayoutOfTheWrittenDocument) {
    TSession s;
    FillDistinct(s, 1);
    s.Presets[0].Name = QStringLiteral("Warm Pad");
    s.Presets[0].DumpHeader = QStringLiteral("Dump RAW Preset:1");
    s.Patterns[19].Name = QStringLiteral("Up");
    s.ChordSeqs[4].Name = QStringLiteral("Blues");
    s.ChordSeqs[4].Line.Text = QStringLiteral("<CSeq5-0,1>");
    const QByteArray doc = SessionDocument(s, QStringLiteral("V1 & 2"), QString(), SAVED);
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
    EXPECT_TRUE(doc.contains("  </Preset_8>\n"
                             "  <Patterns>\n"
                             "    <Patn_0>Dump Patterns: #1</Patn_0>\n"
                             "    <Name>Pat &amp; 1/21</Name>\n"
                             "    <Patn_1>&lt;Patt21-1,1,2,3&gt;</Patn_1>\n"));
    EXPECT_TRUE(doc.contains("    <Name>Up</Name>\n"
                             "    <Patn_20>&lt;Patt40-1,1,2,3&gt;</Patn_20>\n"
                             "  </Patterns>\n"
                             "  <Rhythms>\n"
                             "    <Rhym_0>Dump Rhythm: #1</Rhym_0>\n"));
    EXPECT_TRUE(doc.endsWith("    <Name>Blues</Name>\n"
                             "    <CSeq_5>&lt;CSeq5-0,1&gt;</CSeq_5>\n"
                             "  </ChordSeq>\n"
                             "</ZYRN_Session_v1.0>\n"));
    EXPECT_FALSE(doc.contains('\r'));
    EXPECT_FALSE(doc.mid(doc.indexOf('\n')).contains('=')); // no attributes
    // 1 + 8 + 3 root children; 12 children per preset; 41, 41 and 11 in the lists.
    EXPECT_EQ(doc.count("\n  <") - doc.count("\n  </"), 12);
    EXPECT_EQ(doc.count("<Line_"), 8 * 11);
    EXPECT_EQ(doc.count("<Patn_"), 21);
    EXPECT_EQ(doc.count("<Rhym_"), 21);
    EXPECT_EQ(doc.count("<CSeq_"), 6);
    EXPECT_EQ(doc.count("<Name>"), 8 + 20 + 20 + 5);
}

TEST_F(SessionFileTest, EmptyVersionAndSerialReadBackAsEmpty) {
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, QString(), QString(), SAVED),
              TSaveResult::Written);
    const TSessionFileInfo info = ReadXMLToMemo(Path(), Target, Dialogs);
    EXPECT_TRUE(info.Complete);
    EXPECT_EQ(info.Version, QStringLiteral("Created on ZYRN Version: "));
    EXPECT_EQ(info.Serial, QStringLiteral("Created on ZYRN Serial: "));
    ExpectRead(Target, Source, Before, TReadExtent{}, "empty identity");
}

TEST_F(SessionFileTest, CheckCodes) {
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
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
        const QString path = Dir.filePath(QStringLiteral("case%1.ses").arg(++n));
        WriteAll(path, content);
        EXPECT_EQ(CheckXMLFile(path), code) << "case " << n << ": " << content.left(80).constData();
    }
    EXPECT_EQ(CheckXMLFile(Dir.filePath(QStringLiteral("missing.ses"))), -2);
    EXPECT_EQ(CheckXMLFile(Dir.path()), -2); // a folder is no file
}

TEST_F(SessionFileTest, UnreadableFileCheckPrintsTheErrorAndPasses) {
    QString path;
    if (geteuid() != 0) {
        path = Path();
        WriteAll(path, "anything");
        QFile::setPermissions(path, QFileDevice::Permissions());
    } else {
        // Root reads every file; this one exists and fails at the first read.
        path = QStringLiteral("/proc/self/mem");
    }
    testing::internal::CaptureStdout();
    const int code = CheckXMLFile(path);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out.rfind("CheckXMLFile handling error occurred. Details: ", 0), 0u) << out;
}

TEST_F(SessionFileTest, SavingOverAFileMakesABackupAndAsksBeforeReplacingIt) {
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const QByteArray first = ReadAll(Path());
    const QString backup = Dir.filePath(QStringLiteral("Test.bak"));
    EXPECT_EQ(BackupFileName(Path()), backup);

    Source.Presets[0].Name = QStringLiteral("second");
    Dialogs.AnswerQuestion(true);
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    EXPECT_EQ(Dialogs.Questions,
              QStringList{QStringLiteral("Warning: file exists...|The File \"Test.ses\" exists.\n"
                                         " I will make a backup of the file. OK?")});
    EXPECT_EQ(ReadAll(backup), first);
    const QByteArray second = ReadAll(Path());
    EXPECT_TRUE(second.contains("<Name>second</Name>"));

    Dialogs.Clear();
    Source.Presets[0].Name = QStringLiteral("third");
    Dialogs.AnswerQuestion(true);
    Dialogs.AnswerQuestion(true);
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    ASSERT_EQ(Dialogs.Questions.size(), 2);
    EXPECT_EQ(Dialogs.Questions[1], QStringLiteral("Warning: backup file exists...|"
                                                   "The backup file \"") +
                                        backup +
                                        QStringLiteral("\" exists.\n"
                                                       " Shall I delete it to make a new backup?"));
    EXPECT_EQ(ReadAll(backup), second);
    EXPECT_TRUE(ReadAll(Path()).contains("<Name>third</Name>"));
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(SessionFileTest, DecliningWritesNothingAndLeavesTheSessionAlone) {
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const QByteArray original = ReadAll(Path());
    const QString backup = BackupFileName(Path());
    Source.Presets[2].Name = QString(); // would get its fallback name if written

    // No to the backup of the file.
    Dialogs.AnswerQuestion(false);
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
    EXPECT_EQ(Dialogs.Questions.size(), 2);
    EXPECT_EQ(ReadAll(Path()), original);
    EXPECT_EQ(ReadAll(backup), QByteArray("old backup"));
    EXPECT_EQ(Source.Presets[2].Name, QString());
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(SessionFileTest, FailedBackupShowsItsMessageAndWritesNothing) {
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const QByteArray original = ReadAll(Path());
    Source.Presets[2].Name = QString(); // would get its fallback name if written
    // A folder in the backup's place can not be replaced by the file.
    ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("Test.bak/inside")));
    Dialogs.AnswerQuestion(true);
    EXPECT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED),
              TSaveResult::RenameFailed);
    EXPECT_EQ(Dialogs.Messages,
              QStringList{QStringLiteral("ERROR: Can not rename file.\nExiting file saving\n"
                                         "Can not keep the backup \"%1\": Is a directory")
                              .arg(Dir.filePath(QStringLiteral("Test.bak")))});
    EXPECT_EQ(ReadAll(Path()), original);
    EXPECT_EQ(Source.Presets[2].Name, QString());
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Test.ses")});
}

TEST_F(SessionFileTest, BackupNamesStayInTheFolderAndNeverNameTheFileItself) {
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
    EXPECT_EQ(ReadAll(path + QStringLiteral(".bak")), first);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

// Whichever step of the replace fails, the previous file stays readable under its name and the
// session keeps its names; failures at the backup are the rename message, the others the
// file error with the system's reason.
TEST_F(SessionFileTest, AFailureAtAnyStepKeepsThePreviousFile) {
    const TWriteStep steps[] = {TWriteStep::CreateTemporary, TWriteStep::WriteData,
                                TWriteStep::SyncData,        TWriteStep::CloseTemporary,
                                TWriteStep::LinkBackup,      TWriteStep::PlaceBackup,
                                TWriteStep::PlaceFile};
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const QByteArray original = ReadAll(Path());
    Source.Presets[2].Name = QString();
    for (const TWriteStep step : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        Dialogs.Clear();
        Dialogs.AnswerQuestion(true);
        Dialogs.AnswerQuestion(true);
        TFailingWriteStep full(step, ENOSPC);
        const bool atBackup = step == TWriteStep::LinkBackup || step == TWriteStep::PlaceBackup;
        try {
            EXPECT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED),
                      TSaveResult::RenameFailed);
            EXPECT_TRUE(atBackup);
            ASSERT_EQ(Dialogs.Messages.size(), 1);
            EXPECT_TRUE(Dialogs.Messages[0].startsWith(
                QStringLiteral("ERROR: Can not rename file.\nExiting file saving\n")));
            EXPECT_TRUE(Dialogs.Messages[0].endsWith(QStringLiteral("No space left on device")));
        } catch (const EFileWrite &e) {
            EXPECT_FALSE(atBackup);
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Can not write \"%1\": No space left on device").arg(Path()));
        }
        EXPECT_EQ(ReadAll(Path()), original);
        EXPECT_EQ(Source.Presets[2].Name, QString());
        const QStringList names = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(names.size() <= 2 && names.contains(QStringLiteral("Test.ses")))
            << names.join(',').toStdString();
    }
}

TEST_F(SessionFileTest, AFileSizeLimitKeepsThePreviousFileAndItsBackup) {
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const QByteArray original = ReadAll(Path());
    WriteAll(BackupFileName(Path()), "older backup");
    Dialogs.AnswerQuestion(true);
    Dialogs.AnswerQuestion(true);
    {
        TFileSizeLimit full(1024); // the document needs several times that
        ASSERT_TRUE(full.Active);
        EXPECT_THROW(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), EFileWrite);
    }
    EXPECT_EQ(ReadAll(Path()), original);
    EXPECT_EQ(ReadAll(BackupFileName(Path())), QByteArray("older backup"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Test.bak"), QStringLiteral("Test.ses")}));
}

TEST_F(SessionFileTest, BlankNamesGetTheirFallbacksInFileAndSession) {
    Source.Presets[2].Name = QString();
    Source.Patterns[3].Name = QStringLiteral("   ");
    Source.Rhythms[3].Name = QString();
    Source.ChordSeqs[1].Name = QStringLiteral(" ");
    Source.Presets[4].Name = QStringLiteral("\t\x01 "); // nothing but control characters
    Source.Patterns[0].Name = QStringLiteral("  lead and trail  ");
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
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

    ReadXMLToMemo(Path(), Target, Dialogs);
    ExpectRead(Target, Source, Before, TReadExtent{}, "fallback names");
}

TEST_F(SessionFileTest, ControlCharactersInTextsBecomeBlanks) {
    Source.Presets[0].Name = QStringLiteral("Bass\x01Line\nTwo");
    Source.Rhythms[5].Name = QString(QChar(0xFFFF)) + QStringLiteral("x");
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, QStringLiteral("V1\r"), SERIAL, SAVED),
              TSaveResult::Written);
    EXPECT_EQ(Source.Presets[0].Name, QStringLiteral("Bass Line Two"));
    EXPECT_EQ(Source.Rhythms[5].Name, QStringLiteral(" x"));
    const TSessionFileInfo info = ReadXMLToMemo(Path(), Target, Dialogs);
    EXPECT_TRUE(info.Complete) << Dialogs.Messages.join('\n').toStdString();
    EXPECT_EQ(info.Version, QStringLiteral("Created on ZYRN Version: V1 "));
    ExpectRead(Target, Source, Before, TReadExtent{}, "control characters");
}

// Files that no session file resembles are refused before a document is built, each with its
// reason, quickly (each of them used to take minutes or wait for ever) and without touching the
// session.
TEST_F(SessionFileTest, ReaderRefusesWhatNoSessionFileHolds) {
    const auto write = WriteHostile;
    const THostileCase cases[] = {
        {"deep", write(DeepXml(THostileRoot::Session, 200000)),
         "its elements are nested deeper than 3 levels (line 4, column 6)"},
        {"one level too deep", write(DeepXml(THostileRoot::Session, 2)),
         "its elements are nested deeper than 3 levels (line 4, column 6)"},
        {"attributes", write(ManyAttributesXml(THostileRoot::Session, 200000)),
         "a tag has more than 64 attributes (line 4)"},
        // A quote in a comment or in text does not hide the attributes of a later tag.
        {"attributes after quotes",
         write(ManyAttributesXml(THostileRoot::Session, 200000)
                   .replace("<a ", "<!-- <x \" --> <![CDATA[ <y ' ]]> <?z \" ?>\n<a ")),
         "a tag has more than 64 attributes (line 5)"},
        {"entities", write(EntityXml(THostileRoot::Session, 100000)),
         "it has a document type declaration (line 1), which the file never has"},
        {"wide", write(WideXml(THostileRoot::Session, 100000)),
         "it has more than 10000 elements (line 4, column 39996)"},
        {"huge",
         [](const QString &path) {
             return MakeSparseFile(THostileRoot::Session, path, 16 * 1024 * 1024 + 1);
         },
         "it is larger than 16 MiB, far more than the file can hold"},
        {"pipe", MakeNamedPipe, "it is a named pipe, not a regular file"},
    };
    for (const THostileCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(Path());
        ASSERT_TRUE(c.Make(Path()));
        Dialogs.Clear();
        EXPECT_EQ(CheckXMLFile(Path()), 0); // the reader gives the reason
        const TSessionFileInfo info = ReadXMLToMemo(Path(), Target, Dialogs);
        EXPECT_FALSE(info.InfoRead);
        EXPECT_EQ(Dialogs.Messages,
                  QStringList{QStringLiteral("Error in reading the session file \"Test.ses\": ") +
                              QLatin1String(c.Reason)});
        ExpectRead(Target, Before, Before, {}, c.Name);
    }
}

// The bounds leave room: a session file as the program writes it, with every name and line a
// thousand times longer than usual, still reads.
TEST_F(SessionFileTest, LongTextsStayReadable) {
    Source.Presets[0].Name = QString(200000, QLatin1Char('n'));
    Source.Patterns[19].Line.Text = QStringLiteral("<Patt40-") + QString(200000, QLatin1Char('1'));
    WriteAll(Path(), SessionDocument(Source, VERSION, SERIAL, SAVED));
    const TSessionFileInfo info = ReadXMLToMemo(Path(), Target, Dialogs);
    EXPECT_TRUE(info.Complete);
    ExpectRead(Target, Source, Before, {}, "long texts");
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(SessionFileTest, MissingSectionShowsItsMessageAndStopsReading) {
    struct TCase {
        const char *Section, *Message;
        TReadExtent Extent;
    };
    const TCase cases[] = {
        {"Preset_1", "Error in getting Preset_1", {0, false, false, false}},
        {"Preset_5", "Error in getting Preset_5", {4, false, false, false}},
        {"Patterns", "Error in getting Pattern", {8, false, false, false}},
        {"Rhythms", "Error in getting Rhythms", {8, true, false, false}},
        {"ChordSeq", "Error in getting Chord Sequences", {8, true, true, false}},
    };
    for (const auto &c : cases) {
        FillDistinct(Target, 2);
        Dialogs.Clear();
        WriteAll(Path(),
                 CutSection(SessionDocument(Source, VERSION, SERIAL, SAVED), c.Section, -1));
        const TSessionFileInfo info = ReadXMLToMemo(Path(), Target, Dialogs);
        EXPECT_EQ(Dialogs.Messages, QStringList{QString::fromLatin1(c.Message)}) << c.Section;
        EXPECT_TRUE(info.InfoRead);
        EXPECT_FALSE(info.Complete);
        ExpectRead(Target, Source, Before, c.Extent, c.Section);
    }
}

TEST_F(SessionFileTest, IncompleteSectionReadsWhatIsThereAndStops) {
    struct TCase {
        const char *Section;
        int Keep; // child lines left in the section
        const char *Message;
        TReadExtent Extent;
    };
    const TCase cases[] = {
        {"Preset_2",
         5,
         "Error in getting Preset_2: the section is incomplete",
         {1, false, false, false}},
        {"Preset_8",
         0,
         "Error in getting Preset_8: the section is incomplete",
         {7, false, false, false}},
        {"Patterns",
         0,
         "Error in getting Patterns: the section is incomplete",
         {8, false, false, false}},
        {"ChordSeq",
         10,
         "Error in getting Chord Sequences: the section is incomplete",
         {8, true, true, false}},
    };
    for (const auto &c : cases) {
        FillDistinct(Target, 2);
        Dialogs.Clear();
        WriteAll(Path(),
                 CutSection(SessionDocument(Source, VERSION, SERIAL, SAVED), c.Section, c.Keep));
        const TSessionFileInfo info = ReadXMLToMemo(Path(), Target, Dialogs);
        EXPECT_EQ(Dialogs.Messages, QStringList{QString::fromLatin1(c.Message)}) << c.Section;
        EXPECT_FALSE(info.Complete);
        if (c.Section == std::string("ChordSeq")) {
            // The four complete chord sequences are read; the fifth lacks its line.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(Texts(Target.ChordSeqs[i]), Texts(Source.ChordSeqs[i]));
            EXPECT_EQ(NameAndLine(Target.ChordSeqs[4]), NameAndLine(Before.ChordSeqs[4]));
            for (int n = 0; n < PRESET_NUM; ++n)
                EXPECT_EQ(Texts(Target.Presets[n]), Texts(Source.Presets[n]));
        } else {
            ExpectRead(Target, Source, Before, c.Extent, c.Section);
        }
    }
}

TEST_F(SessionFileTest, TruncatedPatternSectionKeepsThePatternsNotRead) {
    // Dump header, six whole patterns and the name of the seventh.
    ReadEdited([](const QByteArray &doc) { return CutSection(doc, "Patterns", 1 + 2 * 6 + 1); });
    EXPECT_EQ(Dialogs.Messages,
              QStringList{QStringLiteral("Error in getting Patterns: the section is incomplete")});
    for (int i = 0; i < PATTERN_NUM; ++i) {
        EXPECT_EQ(Target.Patterns[i].DumpHeader, Source.Patterns[i].DumpHeader);
        EXPECT_EQ(NameAndLine(Target.Patterns[i]),
                  NameAndLine((i < 6 ? Source : Before).Patterns[i]))
            << "pattern " << i + 21;
    }
    for (int i = 0; i < RHYTHM_NUM; ++i)
        EXPECT_EQ(Texts(Target.Rhythms[i]), Texts(Before.Rhythms[i]));
}

TEST_F(SessionFileTest, DamagedDocumentChangesNothing) {
    struct TCase {
        const char *Name;
        QByteArray (*Edit)(const QByteArray &);
        const char *MessageStart;
    };
    const TCase cases[] = {
        {"cut in the middle", [](const QByteArray &doc) { return doc.left(doc.size() / 2); },
         "Error in reading the session file \"Test.ses\": "},
        {"not XML after the first lines",
         [](const QByteArray &doc) {
             return doc.left(doc.indexOf("<ZYRN_Info>") + 12) + "<<<&&& ]]> \x01\xff garbage";
         },
         "Error in reading the session file \"Test.ses\": "},
        {"no ZYRN_Info children",
         [](const QByteArray &doc) {
             return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<ZYRN_Session_v1.0>\n<ZYRN_Info>\n</ZYRN_Info>\n") +
                    doc.mid(doc.indexOf("  <Preset_1>"));
         },
         "Error in getting ZYRN_Info: the section is incomplete"},
    };
    for (const auto &c : cases) {
        Dialogs.Clear();
        FillDistinct(Target, 2);
        const TSessionFileInfo info = ReadEdited(c.Edit);
        ASSERT_EQ(CheckXMLFile(Path()), 0) << c.Name;
        ASSERT_EQ(Dialogs.Messages.size(), 1) << c.Name;
        EXPECT_TRUE(Dialogs.Messages[0].startsWith(QString::fromLatin1(c.MessageStart)))
            << Dialogs.Messages[0].toStdString();
        EXPECT_FALSE(info.InfoRead) << c.Name;
        EXPECT_EQ(info.Name, QStringLiteral("Name: ") + Path());
        ExpectRead(Target, Source, Before, {0, false, false, false}, c.Name);
    }
}

TEST_F(SessionFileTest, ParseErrorMessageNamesTheFile) {
    WriteAll(Path(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Session_v1.0>\n"
                     "<ZYRN_Info>\n<oops");
    const TSessionFileInfo info = ReadXMLToMemo(Path(), Target, Dialogs);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(
        QStringLiteral("Error in reading the session file \"Test.ses\": ")))
        << Dialogs.Messages[0].toStdString();
    EXPECT_EQ(info.Name, QStringLiteral("Name: ") + Path());
    EXPECT_TRUE(info.Type.isEmpty());
}

TEST_F(SessionFileTest, LongFileNameLabelShowsItsLast100Characters) {
    const QString folder = Dir.filePath(QString(120, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Session.ses");
    ASSERT_EQ(CreateXML(path, Source, Dialogs, VERSION, SERIAL, SAVED), TSaveResult::Written);
    const TSessionFileInfo info = ReadXMLToMemo(path, Target, Dialogs);
    EXPECT_EQ(info.Name, QStringLiteral("Name: ") + path.right(100));
}

TEST_F(SessionFileTest, LoadSessionFileSkipsFilesThatFailTheCheck) {
    WriteAll(Path(), "not a session\n");
    EXPECT_FALSE(LoadSessionFile(Path(), Target, Dialogs));
    EXPECT_FALSE(LoadSessionFile(Path("missing.ses"), Target, Dialogs));
    EXPECT_TRUE(Dialogs.Log.isEmpty());
    ExpectRead(Target, Source, Before, {0, false, false, false}, "refused");

    // A factory session's texts are well formed, so the values can be built from them.
    TSession factory;
    factory.BuildSessionStrings(true);
    ASSERT_EQ(CreateXML(Path("Factory.ses"), factory, Dialogs, VERSION, SERIAL, SAVED),
              TSaveResult::Written);
    const auto info = LoadSessionFile(Path("Factory.ses"), Target, Dialogs);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->Complete);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    ExpectRead(Target, factory, Before, TReadExtent{}, "factory");
}

TEST_F(SessionFileTest, WrittenFileIsWellFormedForXmllint) {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    Source.Presets[1].Name = QStringLiteral("]]> & <!-- \x02 \"' ü");
    ASSERT_EQ(CreateXML(Path(), Source, Dialogs, QStringLiteral("V<1>\x1b"), SERIAL, SAVED),
              TSaveResult::Written);
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), Path()});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();
}

// The child lines of the top-level section Tag, changed by Edit.
QByteArray EditSection(const QByteArray &doc, const QByteArray &tag,
                       void (*edit)(QList<QByteArray> &children)) {
    QList<QByteArray> lines = doc.split('\n');
    const auto start = lines.indexOf("  <" + tag + ">");
    const auto end = lines.indexOf("  </" + tag + ">");
    if (start < 0 || end < start)
        return doc;
    QList<QByteArray> children = lines.mid(start + 1, end - start - 1);
    edit(children);
    lines = lines.mid(0, start + 1) + children + lines.mid(end);
    return lines.join('\n');
}

void DropLastChild(QList<QByteArray> &children) {
    children.removeLast();
}
void AddChild(QList<QByteArray> &children) {
    children.append("    <Extra>surplus</Extra>");
}
void SwapLastTwoChildren(QList<QByteArray> &children) {
    children.swapItemsAt(children.size() - 2, children.size() - 1);
}

// A section at its limits: one child short, one child over, two children in each other's
// places. Children are taken by position, whatever their names; a short section is reported
// and ends the reading, with the elements before the gap read.
TEST_F(SessionFileTest, SectionsAtTheirLimits) {
    using TExpect = void (*)(TSession & expected, const TSession &file);
    const auto all = [](TSession &e, const TSession &f) { e = f; };
    struct TCase {
        const char *Name;
        const char *Section;
        void (*Edit)(QList<QByteArray> &);
        const char *Message; // nullptr: none, and the file counts as complete
        TExpect Expect;      // what the target holds, from what it held before
        bool InfoRead = true;
    };
    const TCase cases[] = {
        {"info one short", "ZYRN_Info", DropLastChild,
         "Error in getting ZYRN_Info: the section is incomplete",
         [](TSession &, const TSession &) {}, false},
        {"info one over", "ZYRN_Info", AddChild, nullptr, all},
        {"first preset one short", "Preset_1", DropLastChild,
         "Error in getting Preset_1: the section is incomplete",
         [](TSession &, const TSession &) {}},
        {"last preset one short", "Preset_8", DropLastChild,
         "Error in getting Preset_8: the section is incomplete",
         [](TSession &e, const TSession &f) {
             for (int n = 0; n < 7; ++n)
                 e.Presets[n] = f.Presets[n];
         }},
        {"preset one over", "Preset_3", AddChild, nullptr, all},
        {"preset lines swapped", "Preset_3", SwapLastTwoChildren, nullptr,
         [](TSession &e, const TSession &f) {
             e = f;
             std::swap(e.Presets[2].Lines[8].Text, e.Presets[2].Lines[9].Text);
         }},
        {"patterns one short", "Patterns", DropLastChild,
         "Error in getting Patterns: the section is incomplete",
         [](TSession &e, const TSession &f) {
             e.Presets = f.Presets;
             for (int i = 0; i < PATTERN_NUM; ++i) {
                 e.Patterns[i].DumpHeader = f.Patterns[i].DumpHeader;
                 if (i < PATTERN_NUM - 1)
                     e.Patterns[i] = f.Patterns[i];
             }
         }},
        {"patterns one over", "Patterns", AddChild, nullptr, all},
        {"pattern name and line swapped", "Patterns", SwapLastTwoChildren, nullptr,
         [](TSession &e, const TSession &f) {
             e = f;
             std::swap(e.Patterns[19].Name, e.Patterns[19].Line.Text);
         }},
        {"rhythms one short", "Rhythms", DropLastChild,
         "Error in getting Rhythms: the section is incomplete",
         [](TSession &e, const TSession &f) {
             e.Presets = f.Presets;
             e.Patterns = f.Patterns;
             for (int i = 0; i < RHYTHM_NUM; ++i) {
                 e.Rhythms[i].DumpHeader = f.Rhythms[i].DumpHeader;
                 if (i < RHYTHM_NUM - 1)
                     e.Rhythms[i] = f.Rhythms[i];
             }
         }},
        {"rhythms one over", "Rhythms", AddChild, nullptr, all},
        {"chord sequences one short", "ChordSeq", DropLastChild,
         "Error in getting Chord Sequences: the section is incomplete",
         [](TSession &e, const TSession &f) {
             e.Presets = f.Presets;
             e.Patterns = f.Patterns;
             e.Rhythms = f.Rhythms;
             for (int i = 0; i < CHORDSEQ_NUM; ++i) {
                 e.ChordSeqs[i].DumpHeader = f.ChordSeqs[i].DumpHeader;
                 if (i < CHORDSEQ_NUM - 1)
                     e.ChordSeqs[i] = f.ChordSeqs[i];
             }
         }},
        {"chord sequences one over", "ChordSeq", AddChild, nullptr, all},
        {"chord sequence name and line swapped", "ChordSeq", SwapLastTwoChildren, nullptr,
         [](TSession &e, const TSession &f) {
             e = f;
             std::swap(e.ChordSeqs[4].Name, e.ChordSeqs[4].Line.Text);
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        FillDistinct(Target, 2);
        Dialogs.Clear();
        WriteAll(Path(),
                 EditSection(SessionDocument(Source, VERSION, SERIAL, SAVED), c.Section, c.Edit));
        ASSERT_EQ(CheckXMLFile(Path()), 0);
        const TSessionFileInfo info = ReadXMLToMemo(Path(), Target, Dialogs);
        EXPECT_EQ(Dialogs.Messages,
                  c.Message ? QStringList{QString::fromLatin1(c.Message)} : QStringList());
        EXPECT_EQ(info.InfoRead, c.InfoRead);
        EXPECT_EQ(info.Complete, c.Message == nullptr);
        TSession expected = Before;
        c.Expect(expected, Source);
        ExpectRead(Target, expected, Before, TReadExtent{}, c.Name);
    }
}

// Sections are found by their names: in another order they read as well.
TEST_F(SessionFileTest, SectionsInAnotherOrderReadWhole) {
    QList<QByteArray> lines = SessionDocument(Source, VERSION, SERIAL, SAVED).split('\n');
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
        reordered += lines.mid(at, end - at + 1);
    }
    reordered += lines.mid(lines.indexOf("  <Patterns>"));
    WriteAll(Path(), reordered.join('\n'));
    const TSessionFileInfo info = ReadXMLToMemo(Path(), Target, Dialogs);
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('\n').toStdString();
    EXPECT_TRUE(info.Complete);
    ExpectRead(Target, Source, Before, TReadExtent{}, "sections reordered");
}

} // namespace
