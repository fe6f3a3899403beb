// The preset and chord sequence grids inside the window: they fit their tabs of the fixed-size
// window without scrolling, and an edit made in them reaches the device's flash through the
// store buttons (simulator on a pseudo-terminal, real serial port).

#include "AppFixture.h"
#include "ChordGrids.h"
#include "EditPage.h"
#include "PickGridView.h"
#include "PickListDelegate.h"
#include "PresetGrids.h"
#include "SessionFile.h"
#include "SimProcess.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

// A double click as the window system delivers it: a click, then the second press reported as
// a double click, then its release.
void DoubleClick(QWidget *widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

bool WaitFor(const std::function<bool()> &condition) {
    QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

class GridEditorsWindow : public AppFixture {
protected:
    QString PortDir() const { return Documents.path() + "/ports"; }
    QString SimPort() const { return PortDir() + "/ZYRN-sim"; }
    QString FlashFile() const { return Documents.path() + "/flash.ses"; }

    void SetUp() override {
        QDir().mkpath(PortDir());
        qputenv("ZYRN_PORT_DIRS", PortDir().toLocal8Bit());
        MakeDataFolder();
    }
    void TearDown() override {
        Window.reset();
        Sim.reset();
        qunsetenv("ZYRN_PORT_DIRS");
    }

    // The window started with port (empty: none) and shown on the Edit page's tab Tab.
    TfMain &ShowEditTab(const QString &port, int tab) {
        QByteArray config = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                            "  <HideWarning>Yes</HideWarning>\n"
                            "  <SleepTimeGet__20>5</SleepTimeGet__20>\n"
                            "  <SleepTimeGSend__40>5</SleepTimeGSend__40>\n";
        if (!port.isEmpty())
            config += "  <ComPort>" + port.toUtf8() + "</ComPort>\n";
        WriteFile(ConfigPath(), config + "</ZYRN_Config>\n");
        TfMain &w = StartWindow();
        Dialogs.Clear();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        Control<QTabWidget>("pcMain")->setCurrentWidget(&w.EditPage());
        Control<QTabWidget>("pcEdit")->setCurrentIndex(tab);
        return w;
    }

    TPickGridView *Grid(const char *name) { return Control<TPickGridView>(name); }

    // Double-clicks a cell, waits for its list and clicks entry text in it.
    void Choose(TPickGridView *grid, int row, int col, const QString &text) {
        ASSERT_NE(grid, nullptr);
        const QRect cell = grid->visualRect(grid->model()->index(row, col));
        DoubleClick(grid->viewport(), cell.center());
        TPickCombo *combo = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            combo = grid->findChild<TPickCombo *>();
            return combo && combo->view()->isVisible();
        }));
        QAbstractItemView *list = combo->view();
        const QModelIndex entry = list->model()->index(combo->findText(text), 0);
        ASSERT_TRUE(entry.isValid()) << text.toStdString();
        list->scrollTo(entry);
        list->setCurrentIndex(entry);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] { return !grid->findChild<TPickCombo *>(); }));
    }

    void ExpectWholeAndVisible(const char *name) {
        SCOPED_TRACE(name);
        TPickGridView *grid = Grid(name);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->isVisible());
        EXPECT_EQ(grid->visibleRegion().boundingRect(), grid->rect());
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        const QRect inWindow(grid->mapTo(Window.get(), QPoint(0, 0)), grid->size());
        EXPECT_TRUE(Window->rect().contains(inWindow));
    }

    TSession Flash() {
        TSession flash;
        TScriptedDialogs quiet;
        EXPECT_TRUE(Sim->SaveFlash());
        EXPECT_TRUE(LoadSessionFile(FlashFile(), flash, quiet));
        return flash;
    }

    std::unique_ptr<TSimProcess> Sim;
};

TEST_F(GridEditorsWindow, GridsFitTheirTabsWithoutScrolling) {
    TfMain &w = ShowEditTab(QString(), 0);
    EXPECT_EQ(w.size(), QSize(990, 665));
    for (TPresetGrid g : ALL_PRESET_GRIDS)
        ExpectWholeAndVisible(PresetGridDef(g).Name);
    Control<QTabWidget>("pcEdit")->setCurrentIndex(3);
    ExpectWholeAndVisible("sgChordChange");
    ExpectWholeAndVisible("sgStructure");
}

TEST_F(GridEditorsWindow, EditedPresetAndChordChangeReachTheFlash) {
    QStringList args{"--link", SimPort(), "--save", FlashFile()};
    Sim = std::make_unique<TSimProcess>(args);
    ASSERT_TRUE(Sim->Started()) << Sim->Error().toStdString();
    TfMain &w = ShowEditTab(SimPort(), 0);
    ASSERT_TRUE(w.Link().Connected());

    Choose(Grid("sgPrePad"), 1, 3, QStringLiteral("77"));
    Choose(Grid("sgPreMod"), 2, 3, QStringLiteral("CC 7"));
    Choose(Grid("sgPreMod"), 2, 4, QStringLiteral("05 - USB 3"));
    TPreset &preset = w.Workspace().DeviceSession().Presets[0];
    EXPECT_EQ(preset.Pad.Position, 77);
    EXPECT_EQ(preset.Lines[0].GetVal(0), 77);
    EXPECT_EQ(preset.Lines[6].GetVal(3), 38);
    EXPECT_EQ(preset.Lines[7].GetVal(3), 31);
    Control<QAbstractButton>("bStorePresets")->click();
    Settle();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();

    TSession flash = Flash();
    EXPECT_EQ(flash.Presets[0].Lines[0].GetVal(0), 77);
    EXPECT_EQ(flash.Presets[0].Lines[6].GetVal(3), 38);
    EXPECT_EQ(flash.Presets[0].Lines[7].GetVal(3), 31);
    for (int l = 0; l < PRESET_LINE_COUNT; ++l)
        EXPECT_EQ(flash.Presets[0].Lines[std::size_t(l)].Values,
                  preset.Lines[std::size_t(l)].Values)
            << "line " << l;

    Control<QTabWidget>("pcEdit")->setCurrentIndex(3);
    Choose(Grid("sgChordChange"), 8, TABLE_KEY, QStringLiteral("Bb"));
    Choose(Grid("sgStructure"), 2, 2, QStringLiteral(":║ 8"));
    TChordSeq &seq = w.Workspace().DeviceSession().ChordSeqs[0];
    EXPECT_EQ(seq.Line.GetVal(38), 11);
    EXPECT_EQ(seq.Line.GetVal(93), 8);
    Control<QAbstractButton>("bStoreSequences")->click();
    Settle();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();

    flash = Flash();
    EXPECT_EQ(flash.ChordSeqs[0].Line.GetVal(38), 11);
    EXPECT_EQ(flash.ChordSeqs[0].Line.GetVal(93), 8);
    EXPECT_EQ(flash.ChordSeqs[0].Line.Values, seq.Line.Values);
}

} // namespace
