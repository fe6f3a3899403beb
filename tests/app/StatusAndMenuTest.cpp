// The window's status texts after open, undo, redo and clear, against the simulator on a pty;
// the menu bar, its keys and the buttons that share its actions; Save and Save As.

#include "CommandActions.h"
#include "SimWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class Manners : public SimWindowFixture {
protected:
    QString DefaultPath() const { return DataFolder() + "Sessions/Default.ses"; }

    // Start-up from a default session of the factory's elements, connected to the simulator,
    // which holds the factory session but for one pattern step.
    TfMain &StartWithDefault(const QByteArray &more = {}) {
        WriteSessionFile(TSession(), "Default.ses");
        TSession device;
        device.Patterns[2].Steps[0] = 11;
        device.Patterns[2].BuildValString();
        StartSim({"--session", WriteSessionFile(device, "Device.ses")});
        return StartWith(SimPort(), more);
    }
    QAction *Act(const char *name) const {
        return Window->findChild<QAction *>(QLatin1String(name));
    }
    QString Text(const char *label) const { return Control<QLabel>(label)->text(); }
    // The platform's first key for standard, or own where it has none.
    static QKeySequence PlatformKey(QKeySequence::StandardKey standard, QKeyCombination own = {}) {
        const QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
        return keys.isEmpty() ? QKeySequence(own) : keys.first();
    }
    void MakeActive() {
        Window->show();
        QApplication::setActiveWindow(Window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), 10000));
    }
};

// What every page says about the working session.
struct TShown {
    QString Info;        // the status line of the Backup and the Edit page
    QString FileLabel;   // the working session's file labels of the Backup and the Edit page
    QString ShareFile;   // "Current ZYRN Session" of the Share page: always a file's name
    QString LastLoaded;  // "Last Loaded File" on the Settings tab
    bool Unsaved = true; // "Unsaved changes" on the Edit page

    bool operator==(const TShown &o) const {
        return Info == o.Info && FileLabel == o.FileLabel && ShareFile == o.ShareFile &&
               LastLoaded == o.LastLoaded && Unsaved == o.Unsaved;
    }
};

std::ostream &operator<<(std::ostream &out, const TShown &s) {
    return out << "{info \"" << s.Info.toStdString() << "\", label \"" << s.FileLabel.toStdString()
               << "\", share \"" << s.ShareFile.toStdString() << "\", last \""
               << s.LastLoaded.toStdString() << "\", " << (s.Unsaved ? "unsaved" : "saved") << "}";
}

} // namespace

// After a fetch, an open, undo back past both, redo, "Clear Session" and its undo, no page tells
// of another state than the one the working session is in: a fetch's "Session Received." and
// its file note go with the fetched session, "Last Loaded File" names the file of the session
// shown, and a session that its file holds is not unsaved.
TEST_F(Manners, EveryPageTellsAboutTheSessionAsItIsNow) {
    TfMain &w = StartWithDefault();
    TSession other;
    other.Patterns[0].Steps[0] = 40;
    other.BuildSessionStrings();
    const QString otherFile = WriteSessionFile(other, "Other.ses");
    const auto shown = [&] {
        const QString info = Text("lInfo2");
        EXPECT_EQ(Text("stInfo"), info) << "the two status lines agree";
        const QString label = Text("lBackupZYRNFileName");
        EXPECT_EQ(Text("lEditZYRNFileName"), label) << "the two file labels agree";
        return TShown{info, label, Text("lShareZYRNFileName"), Text("lFileName"),
                      !Control<QLabel>("lEditUnsaved")->isHidden()};
    };
    const QString notSaved = " ZYRN Session fetched, but file not saved. Auto Save is OFF. ";
    const TShown atDefault{"", DefaultPath(), DefaultPath(), "Name: " + DefaultPath(), false};
    const TShown fetched{"Session Received.", notSaved, DefaultPath(), "Name: " + DefaultPath(),
                         true};
    const TShown opened{"", otherFile, otherFile, "Name: " + otherFile, false};
    ASSERT_EQ(shown(), atDefault);

    const struct {
        const char *Step;
        std::function<void()> Act;
        TShown Expected;
    } steps[] = {
        {"fetch", [&] { Button("bFetchSession")->click(); }, fetched},
        {"open",
         [&] {
             Dialogs.AnswerText(otherFile);
             Act("aOpen")->trigger();
         },
         opened},
        {"undo the open", [&] { Act("aUndo")->trigger(); }, fetched},
        {"undo the fetch", [&] { Act("aUndo")->trigger(); }, atDefault},
        {"redo the fetch", [&] { Act("aRedo")->trigger(); }, fetched},
        {"redo the open", [&] { Act("aRedo")->trigger(); }, opened},
        {"clear",
         [&] {
             Dialogs.AnswerQuestion(true);
             Act("aClearSession")->trigger();
         },
         atDefault},
        {"undo the clear", [&] { Act("aUndo")->trigger(); }, opened},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.Step);
        step.Act();
        Settle();
        EXPECT_EQ(shown(), step.Expected);
    }
    EXPECT_TRUE(Dialogs.Messages.isEmpty())
        << Dialogs.Messages.join('|').toStdString() << Dialogs.Log.join('|').toStdString();
    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[0].Steps[0], 40);
}

// The menu bar holds every command where users look for it, each with the platform's key; each
// key runs its action (once: F1 stays the window's own help key).
TEST_F(Manners, TheMenusHoldEveryCommandAndTheirKeysRunThem) {
    TfMain &w = StartWithDefault();
    const auto *bar = w.findChild<QMenuBar *>(QStringLiteral("mbMain"));
    ASSERT_TRUE(bar);
    QStringList menus;
    for (const QAction *menu : bar->actions()) {
        QStringList entries;
        for (const QAction *a : menu->menu()->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        menus << menu->text() + ": " + entries.join(' ');
    }
    EXPECT_EQ(menus, (QStringList{
                         "&File: aOpen aSave aSaveAs - aClearSession - aQuit", "&Edit: aUndo aRedo",
                         "&ZYRN: aFetch aSend aCompare aCompareFile aStopBackup - aConnect",
                         "&Help: aHelp"}));

    const struct {
        const char *Action;
        QKeySequence Key;
    } keyed[] = {
        {"aOpen", PlatformKey(QKeySequence::Open)},
        {"aSave", PlatformKey(QKeySequence::Save)},
        {"aSaveAs", PlatformKey(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"aUndo", PlatformKey(QKeySequence::Undo)},
        {"aRedo", PlatformKey(QKeySequence::Redo)},
        {"aFetch", QKeySequence(Qt::Key_F5)},
        {"aQuit", PlatformKey(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q)}, // last: it closes
    };
    for (const auto &k : keyed) {
        SCOPED_TRACE(k.Action);
        QAction *action = Act(k.Action);
        ASSERT_TRUE(action);
        ASSERT_FALSE(k.Key.isEmpty()) << "the platform has a key for it";
        EXPECT_EQ(action->shortcut(), k.Key);
        EXPECT_TRUE(
            action->toolTip().endsWith(" (" + k.Key.toString(QKeySequence::NativeText) + ")"))
            << action->toolTip().toStdString();
        // The key runs the action, whatever it then does (a cancelled dialog, nothing to undo);
        // a progress window before may have taken the activation.
        MakeActive();
        action->setEnabled(true);
        QSignalSpy triggered(action, &QAction::triggered);
        if (QLatin1String(k.Action) == QLatin1String("aQuit")) {
            QTest::keySequence(w.focusWidget() ? w.focusWidget() : &w, k.Key);
            EXPECT_EQ(triggered.size(), 1);
            EXPECT_TRUE(Dialogs.Questions.last().startsWith("Unsaved changes|"))
                << "the fetch is not saved: closing asks first";
            EXPECT_TRUE(w.isVisible()) << "and the question was cancelled";
            continue;
        }
        QTest::keySequence(w.focusWidget() ? w.focusWidget() : &w, k.Key);
        Settle();
        EXPECT_EQ(triggered.size(), 1);
        EXPECT_FALSE(w.Workspace().Keys().ControlDown) << "no key is left held";
    }
    // The keys the page buttons show.
    EXPECT_TRUE(Button("bOpenZYRNSession")
                    ->toolTip()
                    .endsWith(" (" +
                              QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText) +
                              ")"));
}

// Every page button of a command and its action are one: enabled together, before, during and
// after a device run, and a click runs the action.
TEST_F(Manners, ButtonsAndTheirActionsAreEnabledTogether) {
    TfMain &w = StartWithDefault();
    const std::pair<const char *, const char *> pairs[] = {
        {"bOpenZYRNSession", "aOpen"},       {"bEditOpenZYRNFile", "aOpen"},
        {"bShareOpenZYRNSession", "aOpen"},  {"bSaveZYRNSession", "aSaveAs"},
        {"bEditSaveZYRNSession", "aSaveAs"}, {"bEditClearZYRNSession", "aClearSession"},
        {"bSendZYRNSession", "aSend"},       {"bEditSendZYRN", "aSend"},
        {"bFetchSession", "aFetch"},         {"bCompareZYRN", "aCompare"},
    };
    int mismatches = 0;
    bool sawBusy = false;
    const auto check = [&] {
        for (const auto &[button, action] : pairs)
            if (Button(button)->isEnabled() != Act(action)->isEnabled())
                ++mismatches;
        if (w.Commands().Busy() && !Act("aFetch")->isEnabled() && !Act("aSend")->isEnabled() &&
            !Act("aConnect")->isEnabled())
            sawBusy = true;
    };
    check();
    EXPECT_TRUE(Act("aSend")->isEnabled()) << "the default session was read";
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, check);
    poll.start(1);
    Button("bStoreRhythms")->click();
    Settle();
    poll.stop();
    check();
    EXPECT_TRUE(sawBusy);
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(Act("aFetch")->isEnabled() && Act("aSend")->isEnabled());

    QSignalSpy compared(Act("aCompare"), &QAction::triggered);
    Dialogs.DialogScripts.push_back([](QDialog &) { return 0; }); // the comparison window
    Button("bCompareZYRN")->click();
    Settle();
    EXPECT_EQ(compared.size(), 1);
    EXPECT_EQ(Text("lInfo2"), "Compare: the ZYRN holds something else in 1 of 53 elements");
}

// Save writes a session that its file names into that file, with the writer's backup question;
// a session that no file of its own names (the default session, a fetch not saved) and Save As
// ask for a name.
TEST_F(Manners, SaveUsesTheSessionsFileAndSaveAsAsks) {
    TfMain &w = StartWithDefault();
    TSession mine;
    mine.Presets[0].Name = QStringLiteral("Mine");
    const QString mineFile = WriteSessionFile(mine, "Mine.ses");
    const auto newFile = [this](int n) {
        return DataFolder() + QString("Sessions/New%1.ses").arg(n);
    };

    const struct {
        const char *Case;
        std::function<void()> Before;
        const char *Action;
        QString Answer;   // the save dialog's answer ("": no dialog expected)
        QString Expected; // the file the session is then saved in
    } cases[] = {
        {"the default session asks", [] {}, "aSave", newFile(1), newFile(1)},
        {"a named session is saved in place", [&] { w.Files().SilentFileLoad(mineFile); }, "aSave",
         QString(), mineFile},
        {"save as asks", [] {}, "aSaveAs", newFile(2), newFile(2)},
        {"a fetch not saved asks", [&] { Button("bFetchSession")->click(); }, "aSave", newFile(3),
         newFile(3)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        c.Before();
        Settle();
        w.Workspace().DeviceSession().Patterns[1].Steps[0] = 33;
        w.Workspace().ElementEdited(TElementKind::Pattern);
        Dialogs.Clear();
        if (!c.Answer.isEmpty())
            Dialogs.AnswerText(c.Answer);
        const bool exists = QFileInfo::exists(c.Expected);
        if (exists)
            Dialogs.AnswerQuestion(true); // keep the old file as the backup
        Act(c.Action)->trigger();
        EXPECT_EQ(Dialogs.Log.filter("SaveFile:").size(), c.Answer.isEmpty() ? 0 : 1);
        const QStringList filters{"ZYRN sessions (*.ses)", "All files (*)"};
        EXPECT_EQ(Dialogs.Filters, c.Answer.isEmpty() ? QStringList() : filters);
        EXPECT_EQ(Dialogs.Questions.size(), exists ? 1 : 0) << "the writer's backup question";
        EXPECT_EQ(w.Workspace().SessionFileName(), c.Expected);
        EXPECT_FALSE(w.Workspace().HasUnsavedChanges());
        TSession read;
        ASSERT_TRUE(ReadXMLToMemo(c.Expected, read).Ok());
        EXPECT_EQ(read.Patterns[1].Steps[0], 33);
    }
}
