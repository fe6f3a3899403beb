// How the pages work together through the workspace, the settings and the device commands.

#include "AppFixture.h"
#include "EditPage.h"
#include "ElementEditorWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

class Pages : public AppFixture {
protected:
    TfMain &StartWith(const QByteArray &children) {
        MakeDataFolder();
        WriteFile(ConfigPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                                "  <HideWarning>Yes</HideWarning>\n" +
                                    children + "</ZYRN_Config>\n");
        return StartWindow();
    }
    bool TabShown(const char *name) {
        auto *tabs = Control<QTabWidget>("pgSetupPlus");
        return tabs->isTabVisible(tabs->indexOf(Control<QWidget>(name)));
    }
};

constexpr TElementKind KINDS[] = {TElementKind::Preset, TElementKind::Pattern, TElementKind::Rhythm,
                                  TElementKind::ChordSeq};

} // namespace

// The Edit page asks each kind's editor to show slot 1 of the working session at start-up and
// switches them with the edit lock; the Setup page's extra tabs follow the lock too.
TEST_F(Pages, EditorsAndExtraTabsFollowTheEditLock) {
    TfMain &w = StartWith("  <Extras>Yes</Extras>\n");
    TEditPage &edit = w.EditPage();
    for (TElementKind kind : KINDS) {
        auto *editor = dynamic_cast<TElementEditorWidget *>(&edit.Editor(kind));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Kind(), kind);
        EXPECT_EQ(editor->ShownIndex(), 0);
        EXPECT_EQ(editor->ShownSession(), &w.Workspace().DeviceSession());
        EXPECT_TRUE(editor->EditingAllowed());
    }
    EXPECT_TRUE(TabShown("tsCOMView"));
    EXPECT_TRUE(TabShown("tsTheory"));

    edit.CanIEdit(false);
    EXPECT_TRUE(w.Workspace().EditLocked());
    EXPECT_FALSE(
        dynamic_cast<TElementEditorWidget &>(edit.Editor(TElementKind::Rhythm)).EditingAllowed());
    EXPECT_EQ(Control<QLabel>("stInfo2")->text(),
              " Cannot Edit a Resource element. Drag and drop ONLY.");
    EXPECT_FALSE(TabShown("tsCOMView"));
    EXPECT_FALSE(TabShown("tsTheory"));

    edit.CanIEdit(true);
    EXPECT_TRUE(TabShown("tsTheory"));
    Control<QCheckBox>("cbExtras")->setChecked(false);
    EXPECT_FALSE(TabShown("tsTheory")) << "the box hides them at once";
}

// A setting changed in code ticks its box; a box the user ticks changes the setting.
TEST_F(Pages, TheSettingsTabShowsTheSettingsBothWays) {
    TfMain &w = StartWith({});
    Dialogs.Clear();
    w.Settings().SetComPort("/dev/ttyZYRN-gone");
    EXPECT_EQ(Control<QLabel>("lSerialPort")->text(), "/dev/ttyZYRN-gone");
    w.Settings().SetBox(TSetting::Randomise, true);
    EXPECT_TRUE(Control<QCheckBox>("cbRandom")->isChecked());
    Control<QCheckBox>("cbClkShiftSend")->setChecked(true);
    EXPECT_TRUE(w.Settings().Box(TSetting::EditBoxSend));
    w.Settings().SetComPort(QString());
    EXPECT_EQ(Control<QLabel>("lSerialPort")->text(), "Please Select") << "no port chosen";
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

// While the link exchanges with the device, no other device command can be started from the
// window; without a ZYRN they stay off once it is free again, each saying why.
TEST_F(Pages, DeviceCommandsWaitWhileTheLinkIsBusy) {
    TfMain &w = StartWith({});
    const char *const commands[] = {"bFetchSession",    "bCompareZYRN",  "bStorePresets",
                                    "bStorePatterns",   "bStoreRhythms", "bStoreSequences",
                                    "bSendZYRNSession", "bEditSendZYRN"};
    emit w.Link().BusyChanged(true);
    for (const char *name : commands)
        EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(Control<QWidget>("lbListSerialPort")->isEnabled());
    emit w.Link().BusyChanged(false);
    EXPECT_TRUE(Control<QWidget>("lbListSerialPort")->isEnabled());
    const QString why = w.Commands().DeviceAbsence();
    EXPECT_TRUE(why.startsWith("No port is chosen for the ZYRN")) << why.toStdString();
    for (const char *name : commands) {
        EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;
        EXPECT_TRUE(Control<QWidget>(name)->toolTip().endsWith(why)) << name;
    }
}

// Only the Backup page shows at start: the grids with their pick lists and the scale table are
// built when their page or tab is first shown, and then hold the element shown and the lock.
TEST_F(Pages, TheGridsAndTheScaleTableAreBuiltWhenFirstShown) {
    TfMain &w = StartWith("  <Extras>Yes</Extras>\n");
    w.show();
    for (const char *name : {"sgPreDrone", "sgPreMod", "sgChordChange", "sgScales"})
        EXPECT_EQ(Control<QWidget>(name), nullptr) << name;
    w.EditPage().CanIEdit(false);

    Control<QTabWidget>("pcMain")->setCurrentWidget(&w.EditPage());
    ASSERT_NE(Control<QWidget>("sgPreDrone"), nullptr);
    EXPECT_TRUE(Control<QWidget>("sgPreDrone")->isVisible());
    EXPECT_FALSE(Control<QWidget>("sgPreDrone")->isEnabled()) << "editing is locked";
    EXPECT_EQ(Control<QWidget>("sgChordChange"), nullptr) << "its tab was not shown";
    Control<QTabWidget>("pcEdit")->setCurrentIndex(static_cast<int>(TElementKind::ChordSeq));
    ASSERT_NE(Control<QWidget>("sgChordChange"), nullptr);
    EXPECT_TRUE(Control<QWidget>("sgChordChange")->isVisible());

    Control<QTabWidget>("pcMain")->setCurrentWidget(&w.SetupPage());
    Control<QTabWidget>("pgSetupPlus")->setCurrentWidget(Control<QWidget>("tsTheory"));
    ASSERT_NE(Control<QWidget>("sgScales"), nullptr);
    EXPECT_TRUE(Control<QWidget>("sgScales")->isVisible());
}
