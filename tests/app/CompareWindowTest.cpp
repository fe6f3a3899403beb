// The whole-session comparisons of the window against the simulator on a pseudo-terminal:
// "Compare with File" and "Compare with ZYRN" in a window beside the main window, a pair opened
// from the map, a version sent to the ZYRN, brought back and dragged onto a slot.

#include "AtomicWrite.h"
#include "CompareDialog.h"
#include "CompareMap.h"
#include "EditPage.h"
#include "ElementCompareView.h"
#include "SimWindowFixture.h"
#include "ZyrnLink.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class CompareWindow : public SimWindowFixture {
protected:
    // The whole-session comparison open beside the window.
    TfCompare *Open() const {
        for (TfCompare *c : Window->findChildren<TfCompare *>())
            if (c->isVisible() && c->CompareView)
                return c;
        return nullptr;
    }
    QPushButton *PairButton(const char *name) const {
        return Open()->findChild<QPushButton *>(QLatin1String(name));
    }
    QString PairInfo() const {
        return Open()->findChild<QLabel *>(QStringLiteral("lCompareInfo"))->text();
    }
    QStringList Commands() const {
        return QString::fromUtf8(ReadFile(CommandLog())).split('\n', Qt::SkipEmptyParts);
    }
    QString CommandLog() const { return Documents.path() + "/commands.log"; }

    // A backup whose pattern 23 and preset 2 differ from the factory session's.
    QString WriteBackup() {
        Backup.Patterns[2].PatType = 2;
        Backup.Patterns[2].Steps = {3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33};
        Backup.Patterns[2].Name = QStringLiteral("Old bass");
        Backup.Presets[1].Pad.Velocity = 33;
        Backup.BuildSessionStrings();
        return WriteSessionFile(Backup, QStringLiteral("Backup 2026-12-12 1403.ses"));
    }

    TSession Backup;
};

} // namespace

// A version of a backup goes to the ZYRN's slot as a Shift-right-click sends a slot's element:
// exactly that element and its store command, and the working session is left alone.
TEST_F(CompareWindow, CompareWithFileSendsOneVersionToItsSlotOfTheZyrn) {
    StartSim({"--command-log", CommandLog()});
    TfMain &w = StartWith(SimPort());
    ASSERT_TRUE(w.Link().Connected());
    const QString backup = WriteBackup();
    const TSession working = w.Workspace().DeviceSession();

    Dialogs.AnswerText(backup);
    Button("bCompareFile")->click();
    TfCompare *compare = Open();
    ASSERT_TRUE(compare);
    EXPECT_EQ(compare->windowTitle(), "Compare with File");
    EXPECT_FALSE(compare->isModal()) << "the main window stays usable beside it";
    TCompareMapModel &map = compare->CompareView->Map().Model();
    EXPECT_TRUE(map.IndexOf(TElementKind::Pattern, 2)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .startsWith("Pattern 23: different: Type, Step "));
    EXPECT_EQ(map.IndexOf(TElementKind::Preset, 1).data(Qt::AccessibleTextRole).toString(),
              "Preset 2: different: PAD Velocity");
    EXPECT_TRUE(compare->mCompareText->toPlainText().contains("Preset 2: different\n"
                                                              "  columns: PAD Velocity\n"));

    compare->CompareView->Map().SelectElement(TElementKind::Pattern, 2, true);
    ASSERT_TRUE(PairButton("bSendVersionB")->isEnabled());
    PairButton("bSendVersionB")->click();
    Settle();

    EXPECT_EQ(PairInfo(), "Saved to flash: <STRPatt23>");
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
    const QStringList sent = Commands().filter("<STR");
    EXPECT_EQ(sent, QStringList{"<STRPatt23>"});
    EXPECT_TRUE(Commands().contains(Backup.Patterns[2].Line.Text));
    EXPECT_EQ(Flash().Patterns[2].Steps, Backup.Patterns[2].Steps);
    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[2].Line.Text, working.Patterns[2].Line.Text);
}

// A version dragged from the comparison onto a slot of the Edit page lands there as a library
// result does: one step, which Undo takes back.
TEST_F(CompareWindow, AVersionDraggedOntoASlotOfTheEditPageIsOneStep) {
    TfMain &w = StartWith(QString());
    const QString backup = WriteBackup();
    const QString before = w.Workspace().DeviceSession().Patterns[4].Line.Text;
    Dialogs.AnswerText(backup);
    Button("bCompareFile")->click();
    ASSERT_TRUE(Open());
    Open()->CompareView->Map().SelectElement(TElementKind::Pattern, 2, true);
    std::unique_ptr<QMimeData> dragged;
    Open()->CompareView->Pair().SetDragStarter(
        [&dragged](QWidget *, std::unique_ptr<QMimeData> data) { dragged = std::move(data); });
    Open()->CompareView->Pair().StartDrag(1);
    ASSERT_TRUE(dragged);

    QLineEdit *target = Control<QLineEdit>("lePat05");
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    ASSERT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    ASSERT_TRUE(drop.isAccepted());

    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[4].Steps, Backup.Patterns[2].Steps);
    EXPECT_EQ(target->text(), "Old bass");
    w.Workspace().Undo();
    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[4].Line.Text, before);
}

// The ZYRN's version of a pattern comes back into the working session under the slot's own name
// (the ZYRN keeps none); the open comparison then finds the two alike, and again different after
// Undo.
TEST_F(CompareWindow, CompareWithZyrnBringsTheZyrnsVersionBack) {
    TSession device;
    device.Patterns[2].Steps[0] = 11;
    device.BuildSessionStrings();
    const QString deviceFile = Documents.path() + "/device.ses";
    WriteFileAtomically(deviceFile, SessionDocument(device, {}, {}, QDateTime::currentDateTime()));
    StartSim({"--session", deviceFile});
    TfMain &w = StartWith(SimPort());
    w.Workspace().RenameElement(TElementKind::Pattern, 2, "Mine");

    Button("bCompareZYRN")->click();
    Settle();
    ASSERT_TRUE(Open());
    TSessionCompareView &view = *Open()->CompareView;
    const QModelIndex cell = view.Map().Model().IndexOf(TElementKind::Pattern, 2);
    EXPECT_EQ(cell.data(Qt::AccessibleTextRole).toString(), "Pattern 23: different: Step 1");

    view.Map().SelectElement(TElementKind::Pattern, 2, true);
    EXPECT_FALSE(PairButton("bSendVersionB")->isVisibleTo(Open())) << "it is the ZYRN's own";
    PairButton("bBringBackB")->click();

    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[2].Steps[0], 11);
    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[2].Name, "Mine");
    EXPECT_EQ(Control<QLineEdit>("lePat03")->text(), "Mine");
    EXPECT_TRUE(view.Comparison().Equal());
    EXPECT_TRUE(Open()->lCompareSummary->text().startsWith("53 elements: 53 equal ("))
        << "the summary follows too";
    w.Workspace().Undo();
    EXPECT_EQ(w.Workspace().DeviceSession().Patterns[2].Steps[0], 1);
    EXPECT_EQ(view.Comparison().Count(TElementState::Different), 1);
}
