// The file commands run without a window: what the pages show follows from the signals.

#include "SessionFiles.h"
#include "AtomicWrite.h"
#include "FileContent.h"
#include "HostileFiles.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "SessionLines.h"
#include "Settings.h"
#include "Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SessionFilesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Settings.SetDataFolder(Dir.path() + QStringLiteral("/"));
        QDir().mkpath(Dir.path() + QStringLiteral("/Sessions"));
        Settings.SetSessionDir(Dir.path() + QStringLiteral("/Sessions"));
        QObject::connect(&Files, &TSessionFiles::Problem,
                         [this](const QString &text) { Problems << text; });
    }
    QString SessionPath(const char *name) const {
        return Dir.path() + QStringLiteral("/Sessions/") + QLatin1String(name);
    }
    // Every status text the pages show about the files.
    QStringList StatusTexts() const {
        const std::optional<TSessionFileInfo> last = Workspace.LastLoadedFile();
        return {Workspace.SessionFileText(), Workspace.Info(), Workspace.ResourceFileName(),
                last ? last->Name : QStringLiteral("none")};
    }
    void WriteSession(const QString &path, const QString &firstPresetName) {
        TSession s;
        s.Presets[0].Name = firstPresetName;
        WriteFileAtomically(path,
                            SessionDocument(s, QString(), QString(), QDateTime::currentDateTime()));
    }

    QTemporaryDir Dir;
    TSettings Settings;
    TScriptedDialogs Dialogs;
    TWorkspace Workspace{Settings, MessageBoxes(Dialogs)};
    TSessionFiles Files{Workspace, Settings, Dialogs};
    QStringList Problems; // what the window would show in message boxes
};

} // namespace

TEST_F(SessionFilesTest, LoadingAnnouncesTheNewContentTheFileAndItsInformation) {
    const QString file = SessionPath("Mine.ses");
    WriteSession(file, "Mine");
    QSignalSpy replaced(&Workspace, &TWorkspace::SessionReplaced);
    QSignalSpy info(&Files, &TSessionFiles::FileInformationRead);

    WriteAll(SessionPath("notes.txt"), "not a session\n");
    Files.SilentFileLoad(SessionPath("notes.txt"));
    EXPECT_TRUE(replaced.isEmpty() && info.isEmpty());
    EXPECT_TRUE(Workspace.SessionFileName().isEmpty());
    EXPECT_EQ(StatusTexts(), (QStringList{"", "", "", "none"}));

    Files.SilentFileLoad(file);
    EXPECT_EQ(Workspace.SessionFileName(), file);
    EXPECT_EQ(Workspace.DeviceSession().Presets[0].Name, "Mine");
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0][0].value<TSessionRole>(), TSessionRole::Device);
    EXPECT_EQ(replaced[0][1].value<TContentChange>(), TContentChange::Loaded);
    EXPECT_EQ(Workspace.SessionFileText(), file);
    EXPECT_EQ(Workspace.LastLoadedFile().value().Name, "Name: " + file);
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info[0][0].value<TSessionFileInfo>().Type, "Type: ZYRN_Session_v1.0");
    EXPECT_EQ(Settings.Writes(), 1) << "only the session directory set up above";
}

TEST_F(SessionFilesTest, AResourceLoadIsRecordedInTheConfiguration) {
    const QString file = SessionPath("Res.ses");
    WriteSession(file, "From resource");
    QSignalSpy replaced(&Workspace, &TWorkspace::SessionReplaced);
    Dialogs.AnswerText(file);
    Files.bOpenResourceFileClick();
    EXPECT_TRUE(Workspace.ResourceLoaded());
    EXPECT_EQ(Workspace.ResourceFileName(), file);
    EXPECT_EQ(Workspace.ResourceSession().Presets[0].Name, "From resource");
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0][0].value<TSessionRole>(), TSessionRole::Resource);
    EXPECT_EQ(Settings.LastResourceFile(), file);
    EXPECT_TRUE(ReadText(Settings.FileName()).contains("<LastResourceFile>" + file + "<"));

    // The same file again is recorded again.
    const int writes = Settings.Writes();
    Files.SilentResourceLoad(file);
    EXPECT_EQ(Settings.Writes(), writes + 1);
}

// The saved file names the device last identified, as the settings hold it.
TEST_F(SessionFilesTest, SavingRecordsTheDeviceIdentityAndLoadsTheFileBack) {
    Settings.SetDeviceIdentity("ZYRN ver 1.0.3", "The ZYRN serial# = 0000000000042");
    Workspace.DeviceSession().Patterns[3].Name = "  ";
    const QString file = SessionPath("Saved.ses");
    QSignalSpy replaced(&Workspace, &TWorkspace::SessionReplaced);
    Dialogs.AnswerText(file);
    Files.bSaveZYRNSessionClick();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
    EXPECT_EQ(Workspace.SessionFileName(), file);
    EXPECT_EQ(Workspace.DeviceSession().Patterns[3].Name, "Pattern 24") << "loaded back";
    const QString text = ReadText(file);
    EXPECT_TRUE(text.contains("<Version>ZYRN ver 1.0.3</Version>")) << text.toStdString();
    EXPECT_TRUE(text.contains("0000000000042"));
    ASSERT_EQ(replaced.size(), 2) << "loaded, then shown again";
    EXPECT_EQ(replaced[1][1].value<TContentChange>(), TContentChange::Refilled);
}

TEST_F(SessionFilesTest, ClearWithoutADefaultSessionSaysSoAndShowsTheSessionAgain) {
    QSignalSpy replaced(&Workspace, &TWorkspace::SessionReplaced);
    Dialogs.AnswerQuestion(false);
    Files.bEditClearZYRNSessionClick(true);
    EXPECT_TRUE(replaced.isEmpty()) << "answered No";

    Files.bEditClearZYRNSessionClick(false);
    EXPECT_EQ(Dialogs.Questions.size(), 1) << "start-up asks nothing";
    ASSERT_EQ(Problems.size(), 1);
    EXPECT_TRUE(Problems[0].startsWith("Cannot find the \"Default.ses\" file."));
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0][1].value<TContentChange>(), TContentChange::Refilled);
}

// A fetch leaves the working session unlike any file until it is saved: a cancelled save and a
// declined backup leave it so; a written file, or a file loaded over it, ends that.
TEST_F(SessionFilesTest, OnlyAWrittenOrLoadedFileEndsAnUnsavedFetch) {
    const QString file = SessionPath("Fetched.ses");
    WriteSession(file, "Old");
    Workspace.SetFetchedUnsaved(true);
    Dialogs.Cancel();
    Files.bSaveZYRNSessionClick();
    EXPECT_TRUE(Workspace.FetchedUnsaved()) << "save dialog cancelled";
    Dialogs.AnswerText(file);
    Dialogs.AnswerQuestion(false);
    Files.bSaveZYRNSessionClick();
    EXPECT_EQ(Workspace.SessionFileName(), file) << "the name is taken all the same";
    EXPECT_TRUE(Workspace.FetchedUnsaved()) << "backup declined: the file is the old one";
    Dialogs.AnswerText(file);
    Dialogs.AnswerQuestion(true);
    Files.bSaveZYRNSessionClick();
    EXPECT_FALSE(Workspace.FetchedUnsaved());

    Workspace.SetFetchedUnsaved(true);
    Files.SilentFileLoad(SessionPath("NotThere.ses"));
    EXPECT_TRUE(Workspace.FetchedUnsaved()) << "nothing was loaded";
    Files.SilentFileLoad(file);
    EXPECT_FALSE(Workspace.FetchedUnsaved());
}

// A session file that passes the three-line check but can not be read (a named pipe, a file
// nested too deep, one cut off in the middle) is named in a message and changes nothing: the
// working session, its file name and the resource session stay as they were.
TEST_F(SessionFilesTest, AFileThatFailsToOpenLeavesTheSessionsAndTheirNamesAlone) {
    const QString good = SessionPath("Good.ses");
    WriteSession(good, "Good");
    Files.SilentFileLoad(good);
    Dialogs.AnswerText(good);
    Files.bOpenResourceFileClick();
    ASSERT_EQ(Workspace.SessionFileName(), good);
    ASSERT_EQ(Workspace.ResourceFileName(), good);
    const QString lastResource = Settings.LastResourceFile();

    const QString pipe = SessionPath("Pipe.ses");
    ASSERT_TRUE(MakeNamedPipe(pipe));
    const QString deep = SessionPath("Deep.ses");
    WriteAll(deep, DeepXml(THostileRoot::Session, 5000));
    const QString cut = SessionPath("Cut.ses");
    WriteAll(cut, ReadAll(good).left(400));

    for (const QString &bad : {pipe, deep, cut}) {
        SCOPED_TRACE(bad.toStdString());
        QSignalSpy replaced(&Workspace, &TWorkspace::SessionReplaced);
        QSignalSpy info(&Files, &TSessionFiles::FileInformationRead);
        const QStringList shown = StatusTexts();
        Problems.clear();
        Dialogs.AnswerText(bad);
        Files.bOpenZYRNSessionClick();
        Dialogs.AnswerText(bad);
        Files.bOpenResourceFileClick();

        ASSERT_EQ(Problems.size(), 2);
        EXPECT_EQ(Problems[0], Problems[1]);
        EXPECT_TRUE(Problems[0].startsWith(QStringLiteral("Error in reading the session file \"") +
                                           QFileInfo(bad).fileName()));
        EXPECT_EQ(Workspace.SessionFileName(), good);
        EXPECT_EQ(Workspace.ResourceFileName(), good);
        EXPECT_EQ(Settings.LastResourceFile(), lastResource);
        EXPECT_EQ(Workspace.DeviceSession().Presets[0].Name, "Good");
        EXPECT_EQ(Workspace.ResourceSession().Presets[0].Name, "Good");
        EXPECT_TRUE(replaced.isEmpty() && info.isEmpty());
        EXPECT_EQ(StatusTexts(), shown);
    }
}

namespace {

// The file text of Session with its pattern Slot's line replaced by Line.
QByteArray WithPatternLine(TSession session, int slot, const QString &line) {
    session.Patterns[static_cast<std::size_t>(slot)].Line.Text = line;
    return SessionDocument(session, QString(), QString(), QDateTime::currentDateTime());
}

// A session unlike the factory one: every pattern's steps raised by one, names of their own.
TSession SessionA() {
    TSession a;
    for (TPattern &p : a.Patterns) {
        p.Name = QStringLiteral("A ") + p.Name;
        for (int &step : p.Steps)
            step += 1;
        p.BuildValString();
    }
    a.Presets[0].Name = QStringLiteral("A preset");
    return a;
}

} // namespace

// Open A, then a well-formed file D whose pattern 25 line is empty, as the working session and
// as the resource file: everything stays as A left it (sessions, names, labels, the undo
// history, the configuration), and the message names the file, the element and the line.
TEST_F(SessionFilesTest, AFileWithABadValueLineChangesNothing) {
    const QString a = SessionPath("A.ses");
    WriteFileAtomically(
        a, SessionDocument(SessionA(), QString(), QString(), QDateTime::currentDateTime()));
    ASSERT_TRUE(Files.SilentFileLoad(a));
    ASSERT_TRUE(Files.SilentResourceLoad(a));
    const QString d = SessionPath("D.ses");
    TSession other;
    other.Presets[0].Name = QStringLiteral("D preset");
    WriteAll(d, WithPatternLine(other, 4, QString()));

    const QStringList device = AllTexts(Workspace.DeviceSession());
    const QStringList resource = AllTexts(Workspace.ResourceSession());
    const int steps = Workspace.History().count();
    const int writes = Settings.Writes();
    QSignalSpy replaced(&Workspace, &TWorkspace::SessionReplaced);
    const QStringList shown = StatusTexts();

    EXPECT_FALSE(Files.SilentFileLoad(d));
    EXPECT_FALSE(Files.SilentResourceLoad(d));

    const QString reason = QStringLiteral(
        "Error in reading the session file \"D.ses\": Pattern 25, line 1: \"\" is not a valid "
        "integer");
    EXPECT_EQ(Problems, (QStringList{reason, reason}));
    EXPECT_EQ(AllTexts(Workspace.DeviceSession()), device);
    EXPECT_EQ(AllTexts(Workspace.ResourceSession()), resource);
    EXPECT_EQ(Workspace.DeviceSession().Patterns[0].Steps[0], SessionA().Patterns[0].Steps[0]);
    EXPECT_EQ(Workspace.SessionFileName(), a);
    EXPECT_EQ(Workspace.ResourceFileName(), a);
    EXPECT_EQ(Workspace.History().count(), steps);
    EXPECT_FALSE(Workspace.HasUnsavedChanges());
    EXPECT_EQ(Settings.LastResourceFile(), a);
    EXPECT_EQ(Settings.Writes(), writes) << "nothing recorded in the configuration";
    EXPECT_TRUE(replaced.isEmpty());
    EXPECT_EQ(StatusTexts(), shown);
}

// A file without its rhythms, opened over A: refused with the reason, never half of each.
TEST_F(SessionFilesTest, AFileWithoutASectionIsRefused) {
    const QString a = SessionPath("A.ses");
    WriteFileAtomically(
        a, SessionDocument(SessionA(), QString(), QString(), QDateTime::currentDateTime()));
    ASSERT_TRUE(Files.SilentFileLoad(a));
    const QStringList device = AllTexts(Workspace.DeviceSession());
    QByteArray text =
        SessionDocument(TSession(), QString(), QString(), QDateTime::currentDateTime());
    text.remove(text.indexOf("  <Rhythms>"),
                text.indexOf("</Rhythms>\n") + 11 - text.indexOf("  <Rhythms>"));
    const QString noRhythms = SessionPath("NoRhythms.ses");
    WriteAll(noRhythms, text);

    EXPECT_FALSE(Files.SilentFileLoad(noRhythms));
    EXPECT_EQ(Problems, QStringList{"Error in getting Rhythms\nError in reading the session file "
                                    "\"NoRhythms.ses\": the section \"Rhythms\" is missing"});
    EXPECT_EQ(AllTexts(Workspace.DeviceSession()), device);
    EXPECT_EQ(Workspace.SessionFileName(), a);
}

// A short value line opened over A: the missing values are the factory ones, never A's, and the
// status line names the element; the same for the resource file.
TEST_F(SessionFilesTest, AShortLineTakesTheFactoryValuesAndIsNamedInTheStatusLine) {
    const QString a = SessionPath("A.ses");
    WriteFileAtomically(
        a, SessionDocument(SessionA(), QString(), QString(), QDateTime::currentDateTime()));
    ASSERT_TRUE(Files.SilentFileLoad(a));
    ASSERT_TRUE(Files.SilentResourceLoad(a));
    const QString s = SessionPath("Short.ses");
    WriteAll(s, WithPatternLine(TSession(), 0, QStringLiteral("<Patt21-40,4,5,6>")));

    const std::vector<int> expected = FactoryPatternWith(0, {40, 4, 5, 6});
    const QString warning = QStringLiteral("Too few values in Pattern 21 of \"Short.ses\": the "
                                           "missing values are the factory ones.");
    for (const bool resource : {false, true}) {
        SCOPED_TRACE(resource ? "resource" : "working session");
        Workspace.WriteInfo(QString());
        ASSERT_TRUE(resource ? Files.SilentResourceLoad(s) : Files.SilentFileLoad(s));
        const TSession &read = resource ? Workspace.ResourceSession() : Workspace.DeviceSession();
        EXPECT_EQ(read.Patterns[0].Line.Values, expected);
        EXPECT_EQ(read.Patterns[0].Line.TextValues(), expected) << "the text is whole";
        QStringList rest = AllTexts(read);
        QStringList file = AllTexts(TSession());
        const qsizetype pattern21 = 8 * 10; // after the presets' lines
        rest.removeAt(pattern21);
        file.removeAt(pattern21);
        EXPECT_EQ(rest, file) << "the rest is the file's";
        EXPECT_EQ(Workspace.Info(), warning);
    }
    EXPECT_TRUE(Problems.isEmpty());
}
