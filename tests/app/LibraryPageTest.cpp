// The Library page in the window: a scan on its first showing, search as the user types, marks
// and tags, opening a result's file, and two results dragged into pattern slots of the Edit page
// as one step that undo takes back whole.

#include "LibraryPage.h"
#include "AppFixture.h"
#include "AtomicWrite.h"
#include "EditPage.h"
#include "SessionFile.h"
#include "SessionLines.h"
#include "UserInput.h"
#include "Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

class LibraryPage : public AppFixture {
protected:
    void TearDown() override { Window.reset(); }

    // A window over a data folder with two session files of named patterns, showing the
    // Library page after its first scan.
    void Start() {
        MakeDataFolder();
        WriteFile(ConfigPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                                "  <HideWarning>Yes</HideWarning>\n</ZYRN_Config>\n");
        WriteFileAtomically(DataFolder() + "Sessions/Default.ses",
                            SessionDocument(TSession(), {}, {}, QDateTime::currentDateTime()));
        WriteSession("Sessions/Live.ses", 2, "Walking Bass // live set", 5);
        WriteSession("Sessions/Old/Jam.ses", 11, "Acid Bass", 20);
        StartWindow();
        Window->show();
        Page().SetDragStarter(
            [this](QWidget *, std::unique_ptr<QMimeData> data) { Dragged = std::move(data); });
        QSignalSpy scanned(&Page(), &TLibraryPage::ScanFinished);
        Control<QTabWidget>("pcMain")->setCurrentWidget(&Page());
        ASSERT_TRUE(scanned.wait(30000)) << "no scan on the first showing";
        EXPECT_EQ(scanned.at(0).at(0).value<TScanReport>().Read, 3);
        Settle();
        Dialogs.Clear();
    }
    // Waits until the library's work off the GUI thread is done and shown.
    void Settle() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return Page().Controller().Idle(); }, 30000));
    }
    void WriteSession(const QString &path, int pattern, const QString &name, int first) {
        const TSession s = SessionWithPattern(pattern, name, first);
        QDir().mkpath(QFileInfo(DataFolder() + path).path());
        WriteFileAtomically(DataFolder() + path,
                            SessionDocument(s, {}, {}, QDateTime::currentDateTime()));
    }
    TLibraryPage &Page() { return Window->LibraryPage(); }
    QTableView *Table() { return Control<QTableView>("tvLibrary"); }
    QStringList Names() {
        QStringList names;
        for (const TLibraryElement &e : Page().Results())
            names << e.Name;
        return names;
    }
    // Types text into the search field and waits for the results to follow.
    void Type(const QString &text) {
        auto *field = Control<QLineEdit>("leLibrarySearch");
        field->clear();
        QTest::keyClicks(field, text);
        // The search runs once the typing pauses.
        auto *timer = Page().findChild<QTimer *>("tmLibrarySearch");
        ASSERT_TRUE(timer && timer->isActive());
        ASSERT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive(); }, 10000));
        Settle();
    }
    void SelectRows(std::initializer_list<int> rows) {
        Table()->clearSelection();
        for (int row : rows)
            Table()->selectionModel()->select(Table()->model()->index(row, 0),
                                              QItemSelectionModel::Select |
                                                  QItemSelectionModel::Rows);
    }
    // The mouse pressed on row and moved far enough to start a drag.
    void DragRow(int row) {
        Dragged.reset();
        const QPoint from = Table()->visualRect(Table()->model()->index(row, 1)).center();
        MousePress(Table()->viewport(), Qt::LeftButton, {}, from);
        Mouse(Table()->viewport(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {},
              from + QPoint(0, 3 * QApplication::startDragDistance()));
    }
    static bool Drop(QWidget *target, const QMimeData *data) {
        const QPoint p = target->rect().center();
        QDragEnterEvent enter(p, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(p, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(p), Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    std::unique_ptr<QMimeData> Dragged;
};

TEST_F(LibraryPage, TwoResultsDraggedIntoPatternSlotsAreOneStepThatUndoTakesBack) {
    Start();
    Type("bass");
    ASSERT_EQ(Names(), (QStringList{"Acid Bass", "Walking Bass // live set"}));
    EXPECT_EQ(Control<QLabel>("lLibraryCount")->text(), "2 found");

    SelectRows({0, 1});
    DragRow(1);
    ASSERT_TRUE(Dragged) << "no drag started";
    EXPECT_EQ(Table()->selectionModel()->selectedRows().size(), 2) << "the drag keeps both";

    TWorkspace &ws = Window->Workspace();
    const QStringList before = AllTexts(ws.DeviceSession());
    const int steps = ws.History().count();
    Control<QTabWidget>("pcMain")->setCurrentWidget(&Window->EditPage());
    Control<QTabWidget>("pcEdit")->setCurrentIndex(int(TElementKind::Pattern));
    // A rhythm slot refuses patterns; pattern slot 23 takes both, 23 and 24.
    EXPECT_FALSE(Drop(Control<QLineEdit>("leRhy03"), Dragged.get()));
    ASSERT_TRUE(Drop(Control<QLineEdit>("lePat03"), Dragged.get()));
    const TSession &device = ws.DeviceSession();
    EXPECT_EQ(device.Patterns[2].Name, "Acid Bass");
    EXPECT_EQ(device.Patterns[3].Name, "Walking Bass // live set");
    EXPECT_EQ(device.Patterns[2].Steps[0], 20);
    EXPECT_EQ(device.Patterns[3].Steps[0], 5);
    EXPECT_EQ(device.Patterns[3].Line.Text.left(8), "<Patt24-") << "its slot's own header";
    EXPECT_EQ(Control<QLineEdit>("lePat04")->text(), "Walking Bass // live set");
    ASSERT_EQ(ws.History().count(), steps + 1);
    EXPECT_EQ(ws.History().undoText(), "Drop into Pattern 23");

    ws.Undo();
    EXPECT_EQ(AllTexts(ws.DeviceSession()), before);
    EXPECT_EQ(Control<QLineEdit>("lePat03")->text(), "Pattern 23");
}

// The drag shows the page and the element tab it rests on, so that its slots can be reached.
TEST_F(LibraryPage, ADragRestingOnATabShowsItsPage) {
    Start();
    Type("walking");
    SelectRows({0});
    DragRow(0);
    ASSERT_TRUE(Dragged);
    auto *pages = Control<QTabWidget>("pcMain");
    auto *edit = Control<QTabWidget>("pcEdit");
    edit->setCurrentIndex(int(TElementKind::Preset));
    const auto rest = [&](QTabWidget *tabs, int index) {
        QTabBar *bar = tabs->tabBar();
        const QPoint p = bar->tabRect(index).center();
        QDragEnterEvent enter(p, Qt::CopyAction, Dragged.get(), Qt::LeftButton, {});
        QApplication::sendEvent(bar, &enter);
        QDragMoveEvent move(p, Qt::CopyAction, Dragged.get(), Qt::LeftButton, {});
        QApplication::sendEvent(bar, &move);
        return QTest::qWaitFor([&] { return tabs->currentIndex() == index; }, 10000);
    };
    EXPECT_TRUE(rest(pages, pages->indexOf(&Window->EditPage())));
    EXPECT_TRUE(rest(edit, int(TElementKind::Pattern)));
}

TEST_F(LibraryPage, MarksAndTagsFilterTheResultsAndOutliveARescan) {
    Start();
    Type("bass");
    ASSERT_EQ(Page().Results().size(), 2u);
    SelectRows({1});
    Control<QPushButton>("bLibraryFavourite")->click();
    Settle();
    SelectRows({0});
    Dialogs.AnswerText("Live set");
    Control<QPushButton>("bLibraryTag")->click();
    Settle();
    auto *tags = Control<QComboBox>("cbLibraryTag");
    ASSERT_EQ(tags->count(), 2);
    EXPECT_EQ(tags->itemText(1), "Live set");

    auto *show = Control<QComboBox>("cbLibraryShow");
    show->setCurrentIndex(1); // favourites
    Settle();
    EXPECT_EQ(Names(), QStringList{"Walking Bass // live set"});
    show->setCurrentIndex(0);
    tags->setCurrentIndex(1);
    Settle();
    EXPECT_EQ(Names(), QStringList{"Acid Bass"});
    EXPECT_EQ(Page().Results()[0].Tags, QStringList{"Live set"});
    tags->setCurrentIndex(0);
    Settle();

    // Hidden: left out unless asked for.
    SelectRows({0});
    Control<QPushButton>("bLibraryHide")->click();
    Settle();
    EXPECT_EQ(Names(), QStringList{"Walking Bass // live set"});

    // The file is written anew: it is read again and the marks are still there.
    WriteSession("Sessions/Live.ses", 2, "Walking Bass // live set", 5);
    QFile live(DataFolder() + "Sessions/Live.ses");
    ASSERT_TRUE(live.open(QIODevice::ReadWrite));
    live.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    live.close();
    QSignalSpy scanned(&Page(), &TLibraryPage::ScanFinished);
    Control<QPushButton>("bLibraryScan")->click();
    ASSERT_TRUE(scanned.wait(30000));
    EXPECT_EQ(scanned.at(0).at(0).value<TScanReport>().Read, 1);
    show->setCurrentIndex(1);
    Settle();
    EXPECT_EQ(Names(), QStringList{"Walking Bass // live set"});
    show->setCurrentIndex(2);
    Settle();
    EXPECT_EQ(Names(), QStringList{"Acid Bass"});
}

TEST_F(LibraryPage, OpenFileLoadsTheResultsFileAsTheWorkingSession) {
    Start();
    Type("acid");
    ASSERT_EQ(Page().Results().size(), 1u);
    Table()->setCurrentIndex(Table()->model()->index(0, 1));
    Control<QPushButton>("bLibraryOpen")->click();
    TWorkspace &ws = Window->Workspace();
    EXPECT_EQ(ws.SessionFileName(), DataFolder() + "Sessions/Old/Jam.ses");
    EXPECT_EQ(ws.DeviceSession().Patterns[11].Name, "Acid Bass");
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("; ").toStdString();
}

} // namespace
