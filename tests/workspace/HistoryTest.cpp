// The working session's history without a window: which changes become steps, how steps are
// named and joined, what undo and redo write back and tell, and when the session counts as
// saved.

#include "AtomicWrite.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "SessionFile.h"
#include "SessionFiles.h"
#include "SessionLines.h"
#include "Settings.h"
#include "SlotDrop.h"
#include "Workspace.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class History : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Settings.SetDataFolder(Dir.path() + QStringLiteral("/"));
        QDir().mkpath(Dir.path() + QStringLiteral("/Sessions"));
        Settings.SetSessionDir(Dir.path() + QStringLiteral("/Sessions"));
    }
    QString WriteSession(const char *name, const std::function<void(TSession &)> &fill) {
        TSession s;
        fill(s);
        s.BuildSessionStrings();
        const QString path = Dir.path() + QStringLiteral("/Sessions/") + QLatin1String(name);
        WriteFileAtomically(path, SessionDocument(s, {}, {}, QDateTime::currentDateTime()));
        return path;
    }
    TSession &Device() { return Ws.DeviceSession(); }
    QUndoStack &Steps() { return Ws.History(); }
    void EditPattern(int slot, int step, int value) {
        Ws.SetCur(TElementKind::Pattern, slot);
        Device().Patterns[slot].Steps[step] = value;
        Ws.ElementEdited(TElementKind::Pattern);
    }

    QTemporaryDir Dir;
    TSettings Settings;
    TScriptedDialogs Dialogs;
    TWorkspace Ws{Settings, MessageBoxes(Dialogs)};
    TSessionFiles Files{Ws, Settings, Dialogs};
};

} // namespace

// Every way the workspace hears of a change gives one named step; undo brings back every text
// of the session as it was, redo every text as it became.
TEST_F(History, EachChangeIsOneStepThatUndoAndRedoWriteBackWhole) {
    const QString other = WriteSession("Other.ses", [](TSession &s) {
        s.Presets[1].Name = QStringLiteral("Other pre");
        s.Rhythms[4].Beats[0] = 99;
    });
    Ws.ResourceSession().Patterns[3].Name = QStringLiteral("From resource");
    Ws.ResourceSession().Patterns[3].Steps[2] = 9;
    Ws.ResourceSession().Patterns[3].BuildValString();
    struct TCase {
        const char *What;
        std::function<void()> Change;
        QString Text;
    };
    const TCase cases[] = {
        {"element edit", [&] { EditPattern(2, 5, 7); }, "Edit Pattern 23"},
        {"rename", [&] { Ws.RenameElement(TElementKind::Rhythm, 1, QStringLiteral("Groove")); },
         "Rename Rhythm 22"},
        {"drop from the resource list",
         [&] {
             DropOnSlot(Ws, TElementKind::Pattern, 10, {TElementKind::Pattern, true, -1}, {3},
                        false);
         },
         "Drop into Pattern 31"},
        {"swap",
         [&] {
             DropOnSlot(Ws, TElementKind::Pattern, 0, {TElementKind::Pattern, false, 10}, {},
                        false);
         },
         "Swap Pattern 31 and Pattern 21"},
        {"copy",
         [&] {
             DropOnSlot(Ws, TElementKind::Pattern, 4, {TElementKind::Pattern, false, 0}, {}, true);
         },
         "Copy Pattern 21 to Pattern 25"},
        {"open", [&] { Files.SilentFileLoad(other); }, "Open Other.ses"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        const QStringList before = AllTexts(Device());
        const int count = Steps().count();
        c.Change();
        const QStringList after = AllTexts(Device());
        ASSERT_TRUE(after != before);
        ASSERT_EQ(Steps().count(), count + 1);
        EXPECT_EQ(Steps().undoText(), c.Text);
        Ws.Undo();
        EXPECT_TRUE(AllTexts(Device()) == before);
        Ws.Redo();
        EXPECT_TRUE(AllTexts(Device()) == after);
    }
    // All the way back and forth again.
    while (Steps().canUndo())
        Ws.Undo();
    EXPECT_TRUE(AllTexts(Device()) == AllTexts(TSession()));
    EXPECT_EQ(Device().Patterns[2].Steps[5], TPattern(2).Steps[5]);
    while (Steps().canRedo())
        Ws.Redo();
    EXPECT_EQ(Device().Presets[1].Name, "Other pre");
    EXPECT_EQ(Device().Rhythms[4].Beats[0], 99) << "values follow the lines written back";
}

// Undo rebuilds the values from the lines and tells the pages: content restored, the element
// to show, and the "SEND" marker where the element under edit now differs from the buffer.
TEST_F(History, UndoDerivesValuesAndTellsWhatToShow) {
    EditPattern(2, 0, 11);
    Ws.SetSendPending(TElementKind::Pattern, false); // as if the device took it
    Ws.SetCur(TElementKind::Pattern, 0);
    QSignalSpy replaced(&Ws, &TWorkspace::SessionReplaced);
    QSignalSpy restored(&Ws, &TWorkspace::StepRestored);
    // The page selects the restored slot when told.
    QObject::connect(&Ws, &TWorkspace::StepRestored, &Ws,
                     [this](TElementKind kind, int slot) { Ws.SetCur(kind, slot); });
    Ws.Undo();
    EXPECT_EQ(Device().Patterns[2].Steps[0], TPattern(2).Steps[0]);
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced[0][1].value<TContentChange>(), TContentChange::Restored);
    ASSERT_EQ(restored.count(), 1);
    EXPECT_EQ(restored[0][1].toInt(), 2);
    EXPECT_TRUE(Ws.SendPending(TElementKind::Pattern));
    EXPECT_EQ(Steps().count(), 1) << "undo records nothing";
}

// Changes inside one step are one; the outermost names it. A quiet step records nothing, and
// a change of the file name alone is no step.
TEST_F(History, StepsNestAndQuietStepsRecordNothing) {
    {
        TEditStep outer(Ws, QStringLiteral("Randomise"));
        EditPattern(0, 0, 5);
        {
            TEditStep inner(Ws, QStringLiteral("inner"));
            EditPattern(1, 0, 5);
        }
        EXPECT_EQ(Steps().count(), 0) << "nothing until the outer step ends";
    }
    ASSERT_EQ(Steps().count(), 1);
    EXPECT_EQ(Steps().undoText(), "Randomise");
    {
        const TEditStep quiet = TEditStep::Quiet(Ws);
        EditPattern(3, 0, 5);
        Ws.SetSessionFileName(QStringLiteral("/x/Saved.ses"));
    }
    EXPECT_EQ(Steps().count(), 1);
    Ws.ShowSessionFileText(QStringLiteral("Label"));
    EXPECT_EQ(Steps().count(), 1);
    { TEditStep nothing(Ws, QStringLiteral("Nothing")); }
    EXPECT_EQ(Steps().count(), 1) << "a step without a change is not kept";
    Ws.Undo();
    EXPECT_EQ(Device().Patterns[0].Steps[0], TPattern(0).Steps[0]);
    EXPECT_EQ(Device().Patterns[1].Steps[0], TPattern(1).Steps[0]);
    EXPECT_EQ(Device().Patterns[3].Steps[0], 5) << "the quiet change is not part of the step";
}

// Steps with the same key join while nothing else comes between; a gesture that ends where it
// began leaves no step.
TEST_F(History, StepsOfOneGestureJoin) {
    const QString paint = Ws.NewGestureKey();
    EXPECT_NE(Ws.NewGestureKey(), paint);
    for (int step = 0; step < 8; ++step) {
        TEditStep s(Ws, QStringLiteral("Paint"), paint);
        EditPattern(0, step, 20 + step);
    }
    ASSERT_EQ(Steps().count(), 1);
    {
        TEditStep s(Ws, QStringLiteral("Other"));
        EditPattern(1, 0, 3);
    }
    {
        TEditStep s(Ws, QStringLiteral("Paint"), paint);
        EditPattern(0, 9, 3);
    }
    EXPECT_EQ(Steps().count(), 3) << "another step came between";

    const QString wheel = Ws.NewGestureKey();
    const int before = Device().Patterns[5].Steps[0];
    {
        TEditStep s(Ws, QStringLiteral("Wheel"), wheel);
        EditPattern(5, 0, before + 1);
    }
    {
        TEditStep s(Ws, QStringLiteral("Wheel"), wheel);
        EditPattern(5, 0, before);
    }
    EXPECT_EQ(Steps().count(), 3) << "there and back again is nothing";

    // Renames of one slot join (typing); another slot starts a new step.
    for (const char *name : {"G", "Gr", "Gro"})
        Ws.RenameElement(TElementKind::Preset, 0, QLatin1String(name));
    Ws.RenameElement(TElementKind::Preset, 1, QStringLiteral("B"));
    EXPECT_EQ(Steps().count(), 5);
    Ws.Undo();
    Ws.Undo();
    EXPECT_EQ(Device().Presets[0].Name, TPreset(0).Name);
}

// Opening, saving, clearing and fetching decide what counts as saved; undoing past the save
// makes the session unsaved again, undoing back to what a file holds saved.
TEST_F(History, SavedStateFollowsOpenSaveAndUndo) {
    QSignalSpy unsaved(&Ws, &TWorkspace::UnsavedChanged);
    EXPECT_FALSE(Ws.HasUnsavedChanges());
    EditPattern(0, 0, 9);
    EXPECT_TRUE(Ws.HasUnsavedChanges());
    ASSERT_EQ(unsaved.count(), 1);
    EXPECT_TRUE(unsaved[0][0].toBool());

    const QString saved = Dir.path() + QStringLiteral("/Sessions/Saved.ses");
    Dialogs.AnswerText(saved);
    Files.bSaveZYRNSessionClick();
    EXPECT_FALSE(Ws.HasUnsavedChanges());
    EXPECT_EQ(Steps().count(), 1) << "saving is no step";
    Ws.Undo();
    EXPECT_TRUE(Ws.HasUnsavedChanges());
    Ws.Redo();
    EXPECT_FALSE(Ws.HasUnsavedChanges());

    const QString other =
        WriteSession("Other.ses", [](TSession &s) { s.Patterns[0].Steps[1] = 4; });
    Files.SilentFileLoad(other);
    EXPECT_FALSE(Ws.HasUnsavedChanges());
    EXPECT_EQ(Ws.SessionFileName(), other);
    Ws.Undo();
    EXPECT_FALSE(Ws.HasUnsavedChanges()) << "the file of before the open holds what is undone to";
    EXPECT_EQ(Ws.SessionFileName(), saved) << "the file name of before the open";
    EXPECT_EQ(Device().Patterns[0].Steps[0], 9);

    // A fetch (announced as such, inside its step) is unsaved until it is saved.
    Ws.ResetHistory();
    {
        TEditStep fetch(Ws, QStringLiteral("Fetch session"));
        Device().Rhythms[0].Beats[0] = 77;
        Device().Rhythms[0].BuildValString();
        Ws.SetFetchedUnsaved(true);
        Ws.ContentReplaced(TSessionRole::Device, TContentChange::Fetched);
    }
    EXPECT_TRUE(Ws.HasUnsavedChanges());
    EXPECT_EQ(Steps().undoText(), "Fetch session");
    Ws.Undo();
    EXPECT_FALSE(Ws.FetchedUnsaved());
    EXPECT_FALSE(Ws.HasUnsavedChanges()) << "back at the state of the reset";
}

// Closing asks only when there is something to lose; Save writes, Discard closes, Cancel and a
// save that does not happen keep the window.
TEST_F(History, ClosingAsksOnlyWithUnsavedChanges) {
    EXPECT_TRUE(Files.MayClose());
    EXPECT_TRUE(Dialogs.Questions.isEmpty());

    EditPattern(0, 0, 9);
    Dialogs.AnswerSave(TSaveChoice::Cancel);
    EXPECT_FALSE(Files.MayClose());
    ASSERT_EQ(Dialogs.Questions.size(), 1);
    EXPECT_TRUE(Dialogs.Questions[0].startsWith("Unsaved changes|"));

    Dialogs.AnswerSave(TSaveChoice::Save);
    Dialogs.Cancel(); // the save dialog
    EXPECT_FALSE(Files.MayClose()) << "nothing was saved";
    EXPECT_TRUE(Ws.HasUnsavedChanges());

    const QString file = Dir.path() + QStringLiteral("/Sessions/Closing.ses");
    Dialogs.AnswerSave(TSaveChoice::Save);
    Dialogs.AnswerText(file);
    EXPECT_TRUE(Files.MayClose());
    EXPECT_TRUE(QFileInfo::exists(file));
    TSession read;
    ASSERT_TRUE(ReadXMLToMemo(file, read).Ok());
    EXPECT_EQ(LineTexts(read), LineTexts(Device()));

    EditPattern(0, 0, 10);
    Dialogs.AnswerSave(TSaveChoice::Discard);
    EXPECT_TRUE(Files.MayClose());
    EXPECT_TRUE(Ws.HasUnsavedChanges()) << "discarding changes nothing";
}

// The status texts follow the history: what a run or a command said belongs to the content it
// left, comes back with it on undo and redo, and no other content shows it; "Last Loaded File"
// names the file of the content shown, or the resource file read after it.
TEST_F(History, StatusTextsBelongToTheContentTheyWereSaidOf) {
    const QString a = WriteSession("A.ses", [](TSession &s) { s.Patterns[0].Steps[0] = 3; });
    const QString same = WriteSession("Same.ses", [](TSession &s) { s.Patterns[0].Steps[0] = 3; });
    const QString res = WriteSession("Res.ses", [](TSession &) {});
    ASSERT_TRUE(Files.SilentFileLoad(a));
    Ws.ResetHistory();
    Ws.WriteInfo(QStringLiteral("You are connected to /dev/ttyACM0"));

    const QString fetchedNote = QStringLiteral(" ZYRN Session fetched, but file not saved. ");
    const auto fetch = [&] {
        // A run says its result while it goes on; its step comes at its end.
        Ws.HoldStatus();
        Ws.WriteInfo(QStringLiteral("Session Received."));
        {
            TEditStep step(Ws, QStringLiteral("Fetch session"));
            Device().Patterns[1].Steps[0] = 8;
            Device().Patterns[1].BuildValString();
            Ws.SetFetchedUnsaved(true);
            Ws.ContentReplaced(TSessionRole::Device, TContentChange::Fetched);
            Files.ZYRNFileLoaded(fetchedNote);
        }
        Ws.ReleaseStatus();
    };
    const QString last = "Name: " + a;
    const struct {
        const char *Step;
        std::function<void()> Act;
        QString Info, Label, LastLoaded;
    } steps[] = {
        {"fetch", fetch, "Session Received.", fetchedNote, last},
        {"undo", [&] { Ws.Undo(); }, "You are connected to /dev/ttyACM0", a, last},
        {"redo", [&] { Ws.Redo(); }, "Session Received.", fetchedNote, last},
        {"edit", [&] { EditPattern(2, 0, 9); }, "", fetchedNote, last},
        {"undo the edit", [&] { Ws.Undo(); }, "Session Received.", fetchedNote, last},
        {"resource", [&] { Files.SilentResourceLoad(res); }, "Session Received.", fetchedNote,
         "Name: " + res},
        {"open", [&] { Files.SilentFileLoad(a); }, "", a, last},
        {"open an equal file",
         [&] {
             Ws.WriteInfo(QStringLiteral("Compare: the ZYRN holds the working session"));
             Files.SilentFileLoad(same);
         },
         "", same, "Name: " + same},
        {"undo the open", [&] { Ws.Undo(); }, "Session Received.", fetchedNote, "Name: " + res},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.Step);
        step.Act();
        EXPECT_EQ(Ws.Info(), step.Info);
        EXPECT_EQ(Ws.SessionFileText(), step.Label);
        ASSERT_TRUE(Ws.LastLoadedFile());
        EXPECT_EQ(Ws.LastLoadedFile()->Name, step.LastLoaded);
    }
}
