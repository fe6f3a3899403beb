// The history of a slot in the window: from a slot of the Edit page (Ctrl+H) or a result of the
// Library page to its versions, two of them side by side, one brought back and undone, by
// keyboard; over a real library in the test's own folder.

#include "AppFixture.h"
#include "ElementCompareView.h"
#include "ElementHistoryWindow.h"
#include "LibraryPage.h"
#include "SessionLines.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

class ElementHistory : public AppFixture {
protected:
    void TearDown() override { Window.reset(); }

    // Pattern 25 of the ZYRN 0001 held Alpha, Beta and Alpha again, on three days.
    void Start() {
        MakeDataFolder();
        WriteFile(ConfigPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                                "  <HideWarning>Yes</HideWarning>\n</ZYRN_Config>\n");
        WriteFileAtomically(
            DataFolder() + "Sessions/Default.ses",
            SessionDocument(TSession(), {}, {}, QDateTime(QDate(2026, 1, 1), QTime(8, 0))));
        Save("Mon.ses", SessionWithPattern(4, "Alpha", 3), 2);
        Save("Tue.ses", SessionWithPattern(4, "Beta", 11), 3);
        Save("Wed.ses", SessionWithPattern(4, "Alpha", 3), 4);
        StartWindow();
        Window->show();
        QApplication::setActiveWindow(Window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), 10000));
    }
    void Save(const QString &name, const TSession &session, int day) {
        WriteFileAtomically(DataFolder() + "Sessions/" + name,
                            SessionDocument(session, QStringLiteral("ZYRN ver 1"),
                                            QStringLiteral("The ZYRN serial# = 0001"),
                                            QDateTime(QDate(2026, 3, day), QTime(20, 0))));
    }
    TfElementHistory *Open() const {
        for (auto *h : Window->findChildren<TfElementHistory *>())
            if (h->isVisible())
                return h;
        return nullptr;
    }
    // Waits until the window lists versions of the library after its scan.
    static void WaitForVersions(TfElementHistory &h, std::size_t count) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !h.Waiting() && h.History().Versions.size() == count; }, 30000))
            << h.History().Versions.size();
    }
    static QStringList Row(const QTreeWidget *tree, int row) {
        QStringList texts;
        for (int c = 0; c < tree->columnCount(); ++c)
            texts << tree->topLevelItem(row)->text(c);
        return texts;
    }
};

TEST_F(ElementHistory, FromASlotToTwoVersionsSideBySideAndBackByKeyboard) {
    Start();
    TSession &working = Window->Workspace().DeviceSession();
    const QString factory = working.Patterns[4].Line.Text;
    Control<QTabWidget>("pcMain")->setCurrentWidget(&Window->EditPage());
    Control<QTabWidget>("pcEdit")->setCurrentIndex(int(TElementKind::Pattern));
    QLineEdit *slot = Control<QLineEdit>("lePat05");
    slot->setFocus(Qt::TabFocusReason);
    QTest::keyClick(slot, Qt::Key_H, Qt::ControlModifier);

    TfElementHistory *h = Open();
    ASSERT_TRUE(h) << "Ctrl+H on a slot opens its history";
    EXPECT_EQ(h->windowTitle(), "History of Pattern 25");
    // No ZYRN connected: every file's, Default.ses with the factory pattern too.
    WaitForVersions(*h, 3);
    QTreeWidget *tree = h->tvHistory;
    EXPECT_TRUE(tree->hasFocus());
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(Row(tree, 0)[0], "Now");
    EXPECT_EQ(Row(tree, 1), (QStringList{"3", "Alpha", "2026-03-02 20:00", "2026-03-04 20:00",
                                         "2 files, newest Wed.ses", ""}));
    EXPECT_EQ(Row(tree, 2).mid(0, 5),
              (QStringList{"2", "Beta", "2026-03-03 20:00", "2026-03-03 20:00", "Tue.ses"}));
    EXPECT_TRUE(h->lHistoryPlaces->text().startsWith("In 2 files: Wed.ses (2026-03-04 20:00, "
                                                     "ZYRN 0001); Mon.ses"))
        << h->lHistoryPlaces->text().toStdString();

    // The newest version against the working session at once; Shift+Down: the two versions.
    TElementCompareView &pair = *h->CompareView;
    ASSERT_TRUE(pair.HasPair());
    EXPECT_EQ(pair.Version(0).Name, "Alpha");
    EXPECT_EQ(pair.Version(1).Origin, TVersionOrigin::WorkingSession);
    QTest::keyClick(tree, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(pair.Version(0).Name, "Alpha");
    EXPECT_EQ(pair.Version(1).Name, "Beta");
    EXPECT_TRUE(pair.DifferenceText().startsWith("Differs in "))
        << pair.DifferenceText().toStdString();
    // Up alone: Alpha against the working session again; Enter: to its buttons.
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(pair.Version(0).Name, "Alpha");
    EXPECT_EQ(pair.Version(1).Origin, TVersionOrigin::WorkingSession);
    QTest::keyClick(tree, Qt::Key_Return);
    QWidget *focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(), "bBringBackA");
    QTest::keyClick(focused, Qt::Key_Space);

    EXPECT_EQ(working.Patterns[4].Name, "Alpha");
    EXPECT_EQ(working.Patterns[4].Line.Text,
              SessionWithPattern(4, "Alpha", 3).Patterns[4].Line.Text);
    EXPECT_EQ(slot->text(), "Alpha");
    EXPECT_EQ(Row(tree, 0)[1], "Alpha") << "the working session's row follows";
    EXPECT_EQ(pair.Comparison().State, TElementState::Equal);
    EXPECT_TRUE(h->lHistoryInfo->text().startsWith("Pattern 25 brought back"));

    // One step: Undo gives the slot back.
    Window->Workspace().Undo();
    EXPECT_EQ(working.Patterns[4].Line.Text, factory);
    EXPECT_NE(slot->text(), "Alpha");
    EXPECT_EQ(pair.Version(1).Lines, QStringList{factory});
}

// "History..." of a library result: the slot on the ZYRN its file came from.
TEST_F(ElementHistory, ALibraryResultOpensTheHistoryOfItsSlotOnItsZyrn) {
    Start();
    TLibraryPage &page = Window->LibraryPage();
    Control<QTabWidget>("pcMain")->setCurrentWidget(&page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.Controller().Idle() && !page.Results().empty(); },
                                30000));
    auto *search = Control<QLineEdit>("leLibrarySearch");
    QTest::keyClicks(search, "Beta");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page.Results().size() == 1 && page.Controller().Idle(); }, 30000));
    auto *table = Control<QTableView>("tvLibrary");
    table->setCurrentIndex(table->model()->index(0, 0));
    Control<QPushButton>("bLibraryHistory")->click();

    TfElementHistory *h = Open();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->windowTitle(), "History of Pattern 25");
    WaitForVersions(*h, 2);
    EXPECT_EQ(h->History().Query.Serial, "0001");
    EXPECT_EQ(h->cbHistorySerial->currentText(), "ZYRN 0001");
    // Every ZYRN: Default.ses holds the factory pattern too.
    h->cbHistorySerial->setCurrentIndex(0);
    emit h->cbHistorySerial->activated(0);
    WaitForVersions(*h, 3);
}

} // namespace
