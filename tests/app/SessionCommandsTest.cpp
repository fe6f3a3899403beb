/*
 * Tests the session commands of the window: loading Default.ses at start-up, opening, saving,
 * clearing and the resource file. Each test writes its own data folder, Config.xml and session
 * files before the window starts, clicks a button, and lets the fixture's Dialogs object answer
 * the file dialogs and questions while it records every message shown. The checks then read the
 * workspace, the labels and line edits, and those recorded messages. The last two tests drive the
 * real Qt dialogs instead, with a timer that acts on whatever modal widget is active.
 */
#include "AppFixture.h"
#include "AtomicWrite.h"
#include "SessionFile.h"
#include "SessionFiles.h"

#include "QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {
// The three labels that show the working session's file name, one for each page. A long path may
// show there in a shortened form with "...", which the start-up test accepts.
const char *const WORKING_LABELS[] = {"lEditZYRNFileName", "lShareZYRNFileName",
                                      "lBackupZYRNFileName"};

class SessionCommands : public AppFixture {
protected:
    QString DefaultPath() const { return DataFolder() + "Sessions/Default.ses"; }

    // A session file of the factory session, with the first preset renamed.
    void WriteSession(const QString &path, const QString &firstPresetName,
                      const QString &patternLine = QString()) {
        // A default-constructed TSession is the factory session; only the first preset's name and,
        // when given, the first pattern's line text are changed before writing.
        TSession s;
        s.Presets[0].Name = firstPresetName;
        // The text is written as given, even when it is malformed, which is how the tests below
        // make damaged files; Patterns[0] is reported as "Pattern 21" in the resulting messages.
        if (!patternLine.isEmpty())
            s.Patterns[0].Line.Text = patternLine;
        WriteFileAtomically(path,
                            SessionDocument(s, QString(), QString(), QDateTime::currentDateTime()));
    }

    TfMain &StartWithDefault() {
        MakeDataFolder();
        // Default.ses is written before the window starts, so that start-up loads it; HideWarning
        // keeps the warning window away.
        WriteSession(DefaultPath(), "Default preset");
        WriteFile(ConfigPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                                "  <HideWarning>Yes</HideWarning>\n</ZYRN_Config>\n");
        TfMain &w = StartWindow();
        // Start-up messages are dropped, so each test sees only the messages its own clicks bring.
        Dialogs.Clear();
        return w;
    }

    QAbstractButton *Button(const char *name) { return Control<QAbstractButton>(name); }
};
} // namespace

TEST_F(SessionCommands, StartUpLoadsDefaultSessionAndShowsItsPath) {
    TfMain &w = StartWithDefault();
    EXPECT_EQ(w.Workspace().SessionFileName(), DefaultPath());
    EXPECT_EQ(w.Workspace().DeviceSession().Presets[0].Name, "Default preset");
    EXPECT_EQ(Control<QLineEdit>("lePre01")->text(), "Default preset");
    for (const char *label : WORKING_LABELS) {
        const QString text = Control<QLabel>(label)->text();
        // A label passes if it holds the full path, or if it contains "..." and everything after
        // its first nine characters ends the real path.
        EXPECT_TRUE(text == DefaultPath() ||
                    (text.contains("...") && DefaultPath().endsWith(text.mid(9))))
            << label << ": " << text.toStdString();
    }
    // The file read, the send buttons wait only for a ZYRN, and say so.
    EXPECT_TRUE(w.Commands().SessionFileRead());
    // The session is read, so the only thing these buttons lack is a ZYRN; their tooltip ends with
    // the same reason the commands give.
    for (const char *name : {"bSendZYRNSession", "bEditSendZYRN"}) {
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
        EXPECT_TRUE(Button(name)->toolTip().endsWith(w.Commands().DeviceAbsence())) << name;
    }
    EXPECT_EQ(Control<QLabel>("lFileType")->text(), "Type: ZYRN_Session_v1.0");
}

TEST_F(SessionCommands, OpeningAFileThatIsNotASessionSaysWhyAndChangesNothing) {
    TfMain &w = StartWithDefault();
    const QString text = Documents.path() + "/notes.txt";
    WriteFile(text, "just some notes\n");
    // The next file dialog returns this path as if the user had chosen it.
    Dialogs.AnswerText(text);
    Button("bOpenZYRNSession")->click();
    // The message names only the file, not its folder, followed by the reader's reason.
    EXPECT_EQ(Dialogs.Messages, QStringList{"Error in reading the session file \"notes.txt\": "
                                            "line 1 lacks the XML declaration"});
    // A failed open keeps the previous file name and session untouched.
    EXPECT_EQ(w.Workspace().SessionFileName(), DefaultPath());
    EXPECT_EQ(w.Workspace().DeviceSession().Presets[0].Name, "Default preset");
}

TEST_F(SessionCommands, MalformedValueInAFileIsShownAndTheWindowCarriesOn) {
    TfMain &w = StartWithDefault();
    const QString bad = DataFolder() + "Sessions/Bad.ses";
    WriteSession(bad, "Bad", "<Patt21-20,1,12a,3>");
    Dialogs.AnswerText(bad);
    Button("bEditOpenZYRNFile")->click();
    EXPECT_EQ(Dialogs.Messages, QStringList{"Error in reading the session file \"Bad.ses\": "
                                            "Pattern 21, line 1: \"12a\" is not a valid integer"});
    EXPECT_EQ(w.Workspace().SessionFileName(), DefaultPath());
    // The rejected file leaves no unsaved changes behind.
    EXPECT_FALSE(w.Workspace().HasUnsavedChanges());

    Dialogs.Clear();
    Dialogs.AnswerText(DefaultPath());
    // A good open right after the failed one shows that the window still works.
    Button("bOpenZYRNSession")->click(); // the window still works
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    EXPECT_EQ(w.Workspace().DeviceSession().Presets[0].Name, "Default preset");
}

TEST_F(SessionCommands, CancelledSaveShowsTheAutoSaveText) {
    TfMain &w = StartWithDefault();
    // The save dialog returns nothing, as when the user presses Cancel.
    Dialogs.Cancel();
    Button("bSaveZYRNSession")->click();
    // Instead of a path, the Backup label shows the auto-save text; the file name stays as it was.
    EXPECT_EQ(Control<QLabel>("lBackupZYRNFileName")->text(),
              " ZYRN Session fetched, file not saved. Auto Save is ON. ");
    EXPECT_EQ(w.Workspace().SessionFileName(), DefaultPath());
}

TEST_F(SessionCommands, SavingToANewNameReloadsTheWrittenFile) {
    TfMain &w = StartWithDefault();
    // A name of spaces only comes back as the default name after the save reloads the file: index
    // 3 is Pattern 24, since numbering starts at 21.
    w.Workspace().DeviceSession().Patterns[3].Name = "   ";
    w.Workspace().DeviceSession().Patterns[0].Steps[0] = 7;
    const QString file = DataFolder() + "Sessions/New.ses";
    Dialogs.AnswerText(file);
    Button("bEditSaveZYRNSession")->click();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
    EXPECT_EQ(w.Workspace().SessionFileName(), file);
    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[3].Name, "Pattern 24");
    EXPECT_EQ(Control<QLineEdit>("lePat04")->text(), "Pattern 24");
    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[0].Steps[0], 7) << "edited values are saved";
    // CheckXMLFile returns 0 for the written file.
    EXPECT_EQ(CheckXMLFile(file), 0);
    // Dialogs.Log records the SaveFile call as folder|default name|suffix -> answer. value(0)
    // yields an empty string when no call was made, so the comparison fails instead of indexing
    // past the end.
    EXPECT_EQ(Dialogs.Log.filter("SaveFile:").value(0),
              "SaveFile: " + DataFolder() + "Sessions|Session|.ses -> " + file);
}

TEST_F(SessionCommands, ClearSessionAsksAndReloadsTheDefault) {
    TfMain &w = StartWithDefault();
    w.Workspace().DeviceSession().Presets[0].Name = "edited";
    // Declining the question must keep the edited name; the recorded question is title|text.
    Dialogs.AnswerQuestion(false);
    Button("bEditClearZYRNSession")->click();
    EXPECT_EQ(
        Dialogs.Questions,
        QStringList{"Overwriting the ZYRN data|Warning: Do you want to load the Default file?"});
    EXPECT_EQ(w.Workspace().DeviceSession().Presets[0].Name, "edited");

    Dialogs.AnswerQuestion(true);
    Button("bEditClearZYRNSession")->click();
    EXPECT_EQ(w.Workspace().DeviceSession().Presets[0].Name, "Default preset");

    // With Default.ses gone, accepting the question leads to a single message that names the
    // missing file.
    QFile::remove(DefaultPath());
    Dialogs.Clear();
    Dialogs.AnswerQuestion(true);
    Button("bEditClearZYRNSession")->click();
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].startsWith("Cannot find the \"Default.ses\" file. \n"));
}

TEST_F(SessionCommands, ResourceFileIsLoadedListedAndRecorded) {
    TfMain &w = StartWithDefault();
    const QString resource = DataFolder() + "Sessions/Resource.ses";
    WriteSession(resource, "From resource");
    Dialogs.AnswerText(resource);
    Button("bEditOpenResourceFile")->click();
    // Loading a resource fills the resource session, lists its presets, shows its file label and
    // stores the path in Config.xml.
    EXPECT_TRUE(w.Workspace().ResourceLoaded());
    EXPECT_EQ(w.Workspace().ResourceFileName(), resource);
    EXPECT_EQ(w.Workspace().ResourceSession().Presets[0].Name, "From resource");
    EXPECT_EQ(Control<QListWidget>("lbResPresets")->item(0)->text(), "From resource");
    EXPECT_FALSE(Control<QLabel>("lEditResourceFileName")->isHidden());
    EXPECT_TRUE(QString::fromUtf8(ReadFile(ConfigPath()))
                    .contains("<LastResourceFile>" + resource + "</LastResourceFile>"));
}

TEST_F(SessionCommands, LastResourceIsReloadedAtStartUpWhenAsked) {
    MakeDataFolder();
    const QString resource = DataFolder() + "Sessions/Resource.ses";
    WriteSession(resource, "From resource");
    // With Start_Load_Resource set to Yes, start-up loads the file named in LastResourceFile.
    WriteFile(ConfigPath(), ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                             "  <HideWarning>Yes</HideWarning>\n"
                             "  <Start_Load_Resource>Yes</Start_Load_Resource>\n"
                             "  <LastResourceFile>" +
                             resource +
                             "</LastResourceFile>\n"
                             "</ZYRN_Config>\n")
                                .toUtf8());
    TfMain &w = StartWindow();
    EXPECT_EQ(w.Workspace().ResourceFileName(), resource);
    EXPECT_EQ(w.Workspace().ResourceSession().Presets[0].Name, "From resource");
}

TEST_F(SessionCommands, DamagedFilesAtStartUpAreReportedAndStartUpGoesOn) {
    MakeDataFolder();
    // A bad integer in Default.ses, and a Config.xml that breaks off inside <Hints>.
    WriteSession(DefaultPath(), "Default preset", "<Patt21-20,1,x,3>");
    WriteFile(ConfigPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n  <Hints>");
    TfMain &w = StartWindow();
    // Both damages are reported, the session file first and the config second, and start-up does
    // not stop at either.
    ASSERT_EQ(Dialogs.Messages.size(), 2) << Dialogs.Messages.join('|').toStdString();
    EXPECT_EQ(Dialogs.Messages[0], "Error in reading the session file \"Default.ses\": Pattern 21, "
                                   "line 1: \"x\" is not a valid integer");
    EXPECT_TRUE(Dialogs.Messages[1].contains("Config.xml"));
    // The broken config carries no HideWarning, so the warning window is shown once.
    EXPECT_EQ(Dialogs.ModalCount, 1) << "the warning window still comes";
    EXPECT_EQ(w.windowTitle(), "The ZYRN Session Librarian - Version 1.0.3b");
    // "AppDir/Session" is the label's text when nothing from the config took effect.
    EXPECT_EQ(Control<QLabel>("lSessionDir")->text(), "AppDir/Session") << "nothing was applied";
    EXPECT_FALSE(w.Workspace().EditLocked());
}

namespace {

// Choosing an existing file in the save dialog asks nothing: the session writer's own backup
// question is the only one.
TEST(QtSaveDialog, LeavesTheQuestionAboutAnExistingFileToTheWriter) {
    // An existing file of one byte, which the save dialog is then told to choose.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("Old.ses"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();

    bool option = false;
    bool accepting = false;
    int questions = 0;
    // SaveFile blocks in its own event loop, so this timer, firing every 20 ms, does the user's
    // part by acting on whatever modal widget is active.
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // Any message box counts as a question and is rejected; the test expects none.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            ++questions;
            box->reject();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (questions > 0) { // asked: give up instead of asking again
                dialog->reject();
                return;
            }
            // The queued accept is already on its way; without this guard each tick would queue
            // another one.
            if (accepting)
                return;
            // Records whether the dialog was told to leave the overwrite question out.
            option = dialog->testOption(QFileDialog::DontConfirmOverwrite);
            // Typed, as a user does: selectFile may wait for the folder's listing.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // If the dialog has no such line edit, it is rejected, and the checks on option and
            // chosen below fail.
            if (!name) {
                dialog->reject();
                return;
            }
            name->setText(QStringLiteral("Old.ses"));
            // From the event loop, so that a question it may ask meets this timer again.
            accepting = true;
            QMetaObject::invokeMethod(
                dialog, [dialog] { static_cast<QDialog *>(dialog)->accept(); },
                Qt::QueuedConnection);
        }
    });
    driver.start();
    TQtDialogs dialogs(QStringLiteral("Test"));
    // Returns only once the driver has accepted the dialog, or has rejected it.
    const QString chosen = dialogs.SaveFile(dir.path(), QStringLiteral("Session"), ".ses",
                                            TSessionFiles::FileFilters());
    driver.stop();
    // The dialog skipped its own overwrite question, no box appeared, and the existing file came
    // back as the choice.
    EXPECT_TRUE(option);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(chosen, existing);
}

// The open and the save dialog offer the session files first, then every file; the save
// dialog still adds ".ses" to a name typed without one.
TEST(QtFileDialogs, OfferSessionFilesFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TQtDialogs dialogs(QStringLiteral("Test"));
    const QStringList sessionFirst{"ZYRN sessions (*.ses)", "All files (*)"};
    // Both dialogs run through the same driver loop; the name keeps the failures apart and decides
    // whether the suffix is checked.
    const std::pair<const char *, std::function<QString()>> cases[] = {
        {"open", [&] { return dialogs.OpenFile(dir.path(), TSessionFiles::FileFilters()); }},
        {"save",
         [&] {
             return dialogs.SaveFile(dir.path(), QStringLiteral("Session"), ".ses",
                                     TSessionFiles::FileFilters());
         }},
    };
    for (const auto &[name, run] : cases) {
        SCOPED_TRACE(name);
        QStringList filters;
        QString selected;
        QString suffix;
        QTimer driver;
        driver.setInterval(20);
        // The first tick that finds a file dialog copies its filters, its chosen filter and its
        // default suffix, then rejects it.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                filters = dialog->nameFilters();
                selected = dialog->selectedNameFilter();
                suffix = dialog->defaultSuffix();
                dialog->reject();
            }
        });
        driver.start();
        // A rejected dialog returns an empty string.
        EXPECT_TRUE(run().isEmpty()) << "cancelled";
        driver.stop();
        EXPECT_EQ(filters, sessionFirst);
        EXPECT_EQ(selected, sessionFirst[0]);
        // QFileDialog keeps the default suffix without a leading dot, so the ".ses" passed to
        // SaveFile reads back as "ses".
        if (QLatin1String(name) == QLatin1String("save")) {
            EXPECT_EQ(suffix, "ses");
        }
    }
}

} // namespace
