// The Edit page against the simulator, from the window: the real serial port, the user's
// mouse and keys.

#include "AtomicWrite.h"
#include "EditPage.h"
#include "SessionFile.h"
#include "SimWindowFixture.h"
#include "UserInput.h"
#include "ZyrnLink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>

namespace {

using EditPageSim = SimWindowFixture;

} // namespace

// Rename a slot, drop three patterns from a resource file, Shift-right-click one pattern label:
// the simulator's flash then holds that pattern under its number.
TEST_F(EditPageSim, DroppedPatternIsStoredByAShiftRightClick) {
    StartSim();
    // The EditBoxSend setting lets a Shift-right-click on a number label send and store; with it
    // off that click writes nothing.
    TfMain &w = StartWith(SimPort(), "  <EditBoxSend>Yes</EditBoxSend>\n");
    w.show();
    ASSERT_TRUE(w.Link().Connected());

    TSession resource;
    for (int i = 0; i < PATTERN_NUM; ++i) {
        // The modulo keeps every step in 0..29 (pattern 7, step 25: 32 % 30 = 2), and each pattern
        // gets its own run, so a pattern landing in the wrong slot fails the comparisons at the
        // end.
        resource.Patterns[i].PatType = 2;
        for (int k = 0; k < NUM_OF_STEPS; ++k)
            resource.Patterns[i].Steps[k] = (i + k) % 30;
        resource.Patterns[i].Name = QStringLiteral("Scale run %1").arg(i + 21);
    }
    // This builds the line strings from the fields; the flash check compares Line.Values, so it
    // must run before the file is written.
    resource.BuildSessionStrings();
    const QString resourceFile = DataFolder() + "Sessions/Runs.ses";
    WriteFileAtomically(resourceFile,
                        SessionDocument(resource, {}, {}, QDateTime::currentDateTime()));
    // The path answer is queued before the click because the button asks for the file when
    // clicked.
    Dialogs.AnswerText(resourceFile);
    Control<QAbstractButton>("bEditOpenResourceFile")->click();

    Control<QTabWidget>("pcMain")->setCurrentWidget(&w.EditPage());
    Control<QTabWidget>("pcEdit")->setCurrentIndex(1);
    // Processing events lays out the tab's list and labels; without it visualItemRect would be
    // empty.
    QApplication::processEvents();

    // The user names slot 22.
    QLineEdit *edit = Control<QLineEdit>("lePat02");
    Mouse(edit, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {},
          edit->rect().center());
    edit->selectAll();
    QTest::keyClicks(edit, "Mine//kept");
    // Slot edit lePat02 is index 1, numbered 22, since pattern numbers start at 21.
    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[1].Name, "Mine//kept");

    // Ticks three patterns and drags them onto slot 30.
    QListWidget *list = Control<QListWidget>("lbResPatterns");
    // The dropped rows fill slots in tick order from the target, so indexes 9, 10 and 11 get rows
    // 4, 7 and 8.
    for (int row : {4, 7, 8})
        list->item(row)->setCheckState(Qt::Checked);
    std::unique_ptr<QMimeData> dragged;
    // The starter keeps the drag data instead of running a real drag loop, which would block the
    // test.
    w.EditPage().SetDragStarter(
        [&dragged](QWidget *, std::unique_ptr<QMimeData> data) { dragged = std::move(data); });
    const QRect item = list->visualItemRect(list->item(0));
    ASSERT_FALSE(item.isEmpty());
    // Any row can start the drag, because the ticks choose what is dragged; the move is four times
    // the drag distance, so it is safely past the threshold.
    Mouse(list->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {},
          item.center());
    Mouse(list->viewport(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {},
          item.center() + QPoint(0, 4 * QApplication::startDragDistance()));
    ASSERT_TRUE(dragged);
    QLineEdit *target = Control<QLineEdit>("lePat10");
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, dragged.get(), Qt::LeftButton,
                    {});
    QApplication::sendEvent(target, &drop);
    ASSERT_TRUE(drop.isAccepted());
    EXPECT_EQ(Control<QLineEdit>("lePat11")->text(), "Scale run 28");
    EXPECT_EQ(Control<QLineEdit>("lePat02")->text(), "Mine//kept");

    // Shift-right-click on number label 31 loads the pattern and stores it.
    QLabel *label = Control<QLabel>("lPat11");
    Mouse(label, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier,
          label->rect().center());
    // Settle lets the serial exchange finish before the status is read.
    Settle();
    EXPECT_EQ(Control<QLabel>("stInfo")->text(), "Saved to flash: <STRPatt31>");
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();

    const TSession flash = Flash();
    // Label lPat11 is index 10, number 31, which holds row 7 after the drop.
    EXPECT_EQ(flash.Patterns[10].Line.Values, resource.Patterns[7].Line.Values);
    EXPECT_EQ(flash.Patterns[10].Steps, resource.Patterns[7].Steps);
    EXPECT_NE(flash.Patterns[9].Steps, resource.Patterns[4].Steps)
        << "pattern 30 was only dropped, never sent";
}
