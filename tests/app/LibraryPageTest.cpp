// The Library page in the window: a scan on its first showing, search as the user types, marks
// and tags (the selection staying in sight, the tag dialog offering the tags there are), the
// duplicates without the factory session's elements and their groups, opening a result's file,
// and two results dragged into pattern slots of the Edit page as one step that undo takes back
// whole.

#include "LibraryPage.h"
#include "AppFixture.h"
#include "AtomicWrite.h"
#include "EditPage.h"
#include "LibraryResults.h"
#include "SessionFile.h"
#include "SessionLines.h"
#include "UserInput.h"
#include "Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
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
#include <functional>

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

    // The next tag dialog: script sees it (its name field), then it is answered with tag.
    void AnswerTag(const QString &tag, std::function<void(QComboBox *)> script = {}) {
        Dialogs.DialogScripts.push_back([tag, script](QDialog &d) {
            auto *name = d.findChild<QComboBox *>("cbLibraryTagName");
            EXPECT_TRUE(name && name->isEditable());
            if (!name)
                return int(QDialog::Rejected);
            if (script)
                script(name);
            name->setEditText(tag);
            return int(QDialog::Accepted);
        });
    }
    // The colour the table shows in the middle of a cell of row (of the tags, empty here), and
    // just below the cell's top edge.
    QColor CellColour(int row, bool top = false) {
        Table()->scrollTo(Table()->model()->index(row, 0));
        const QRect cell = Table()->visualRect(Table()->model()->index(row, TLibraryResults::Tags));
        const QImage shown = Table()->viewport()->grab().toImage();
        const qreal scale = shown.devicePixelRatio();
        const QPoint at = top ? QPoint(cell.center().x(), cell.top() + 1) : cell.center();
        return shown.pixelColor(QPoint(int(at.x() * scale), int(at.y() * scale)));
    }

    std::unique_ptr<QMimeData> Dragged;
};

TEST(LibraryResults, CopiesOfOneContentAreOneGroup) {
    struct TCase {
        std::vector<qint64> keys;
        bool grouped;
        std::vector<int> groups;
    };
    const TCase cases[] = {
        {{}, true, {}},
        {{7}, true, {0}},
        {{7, 7, 3, 3, 3, 7}, true, {0, 0, 1, 1, 1, 2}},
        {{7, 7, 3}, false, {-1, -1, -1}},
    };
    for (const TCase &c : cases) {
        std::vector<TLibraryElement> rows;
        for (qint64 key : c.keys) {
            rows.emplace_back();
            rows.back().ContentKey = key;
        }
        TLibraryResults results;
        results.Show(rows, c.grouped);
        std::vector<int> groups;
        for (int row = 0; row < results.rowCount({}); ++row)
            groups.push_back(
                results.index(row, TLibraryResults::Name).data(TLibraryResults::GroupRole).toInt());
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(results.Grouped(), c.grouped && !c.keys.empty());
    }
}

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
    AnswerTag("Live set");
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

// After a click on Favourite the user still sees what was marked: the mark's new results keep
// the selection, and it keeps its colour while the button has the focus.
TEST_F(LibraryPage, TheSelectionStaysInSightAfterAMark) {
    Start();
    Type("bass");
    ASSERT_EQ(Names(), (QStringList{"Acid Bass", "Walking Bass // live set"}));
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                      Table()->visualRect(Table()->model()->index(1, 1)).center());
    ASSERT_EQ(Table()->selectionModel()->selectedRows().size(), 1);
    const QColor highlight = Table()->palette().color(QPalette::Active, QPalette::Highlight);
    ASSERT_EQ(CellColour(1), highlight);

    auto *favourite = Control<QPushButton>("bLibraryFavourite");
    QTest::mouseClick(favourite, Qt::LeftButton);
    Settle();
    ASSERT_EQ(Page().Results().at(1).Mark, TElementMark::Favourite) << "the results are new";
    EXPECT_FALSE(Table()->hasFocus());
    ASSERT_EQ(Table()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(Table()->selectionModel()->selectedRows().at(0).row(), 1);
    ASSERT_TRUE(Table()->currentIndex().isValid());
    EXPECT_EQ(Table()->currentIndex().row(), 1);
    EXPECT_EQ(CellColour(1), highlight);
    EXPECT_NE(CellColour(0), highlight);

    // A palette that greys out an unfocused selection (as some systems have) does not here.
    const QPalette before = QApplication::palette();
    QPalette grey = before;
    grey.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 120, 60));
    grey.setColor(QPalette::Inactive, QPalette::Highlight, Qt::lightGray);
    grey.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    QApplication::setPalette(grey);
    const bool followed = QTest::qWaitFor([this] {
        return Table()->palette().color(QPalette::Active, QPalette::Highlight) ==
               QColor(0, 120, 60);
    });
    const QPalette shown = Table()->palette();
    QApplication::setPalette(before);
    ASSERT_TRUE(followed) << "the table follows the application's palette";
    EXPECT_EQ(shown.color(QPalette::Inactive, QPalette::Highlight), QColor(0, 120, 60));
    EXPECT_EQ(shown.color(QPalette::Inactive, QPalette::HighlightedText),
              shown.color(QPalette::Active, QPalette::HighlightedText));
}

// Every file starts as the factory session, so the duplicates are mostly its elements: they
// are left out unless asked for, and the groups of copies are told apart.
TEST_F(LibraryPage, DuplicatesLeaveOutTheFactorySessionUnlessAskedAndShowTheirGroups) {
    Start();
    WriteSession("Sessions/Copy.ses", 7, "Bass walk", 5); // Live.ses's bass, renamed
    QSignalSpy scanned(&Page(), &TLibraryPage::ScanFinished);
    Control<QPushButton>("bLibraryScan")->click();
    ASSERT_TRUE(scanned.wait(30000));
    Settle();

    auto *duplicates = Control<QCheckBox>("cbLibraryDuplicates");
    auto *factory = Control<QCheckBox>("cbLibraryFactory");
    EXPECT_FALSE(factory->isEnabled());
    duplicates->setChecked(true);
    Settle();
    EXPECT_TRUE(factory->isEnabled());
    EXPECT_FALSE(factory->isChecked());
    QStringList names = Names();
    names.sort();
    EXPECT_EQ(names, (QStringList{"Bass walk", "Walking Bass // live set"}));
    EXPECT_EQ(Control<QLabel>("lLibraryCount")->text(), "2 found");

    factory->setChecked(true);
    Settle();
    const std::vector<TLibraryElement> &rows = Page().Results();
    ASSERT_GT(rows.size(), 4u * 50u) << "nearly every element of the four files";
    const auto groupOf = [this](int row) {
        return Table()->model()->index(row, 0).data(TLibraryResults::GroupRole).toInt();
    };
    int firstOfSecond = -1;
    for (int row = 1; row < int(rows.size()); ++row) {
        const bool same =
            rows[std::size_t(row)].ContentKey == rows[std::size_t(row - 1)].ContentKey;
        EXPECT_EQ(groupOf(row), groupOf(row - 1) + (same ? 0 : 1)) << row;
        if (!same && firstOfSecond < 0)
            firstOfSecond = row;
    }
    ASSERT_GE(firstOfSecond, 2);
    // Rows of one group look alike, the next group is shaded otherwise and a line is above it.
    const QColor first = CellColour(firstOfSecond - 1);
    EXPECT_EQ(CellColour(firstOfSecond - 2), first);
    EXPECT_NE(CellColour(firstOfSecond), first);
    EXPECT_NE(CellColour(firstOfSecond, true), CellColour(firstOfSecond));
    EXPECT_EQ(CellColour(firstOfSecond - 1, true), first);

    // Unticked, the search is plain again, and so are its rows.
    duplicates->setChecked(false);
    Settle();
    EXPECT_FALSE(factory->isEnabled());
    EXPECT_EQ(groupOf(0), -1);
}

// The tag dialog offers the tags the library has, by any part of them, in any case.
TEST_F(LibraryPage, TheTagDialogOffersTheTagsTheLibraryHas) {
    Start();
    Type("bass");
    SelectRows({0});
    AnswerTag("Live set", [](QComboBox *name) { EXPECT_EQ(name->count(), 0); });
    Control<QPushButton>("bLibraryTag")->click();
    Settle();
    SelectRows({1});
    AnswerTag("Deep", [](QComboBox *name) {
        EXPECT_EQ(name->currentText(), "");
        EXPECT_EQ(name->count(), 1);
        QTest::keyClicks(name->lineEdit(), "SET");
        QCompleter *offered = name->completer();
        ASSERT_TRUE(offered);
        EXPECT_EQ(offered->completionCount(), 1);
        EXPECT_EQ(offered->currentCompletion(), "Live set");
        name->clearEditText();
        QTest::keyClicks(name->lineEdit(), "bass");
        EXPECT_EQ(offered->completionCount(), 0);
        // Nothing typed but blanks: nothing to take.
        name->setEditText("   ");
        auto *ok = name->window()->findChild<QPushButton *>("bbOK");
        ASSERT_TRUE(ok);
        EXPECT_FALSE(ok->isEnabled());
    });
    Control<QPushButton>("bLibraryTag")->click();
    Settle();
    SelectRows({0});
    Dialogs.DialogScripts.push_back([](QDialog &d) {
        auto *name = d.findChild<QComboBox *>("cbLibraryTagName");
        EXPECT_EQ(name->count(), 2);
        name->setEditText("Cancelled");
        return int(QDialog::Rejected);
    });
    Control<QPushButton>("bLibraryTag")->click();
    Settle();
    auto *tags = Control<QComboBox>("cbLibraryTag");
    ASSERT_EQ(tags->count(), 3);
    EXPECT_EQ(tags->itemText(1), "Deep");
    EXPECT_EQ(tags->itemText(2), "Live set");
    EXPECT_TRUE(Dialogs.DialogScripts.empty());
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
