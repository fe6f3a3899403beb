// The backup a ZYRN gets when it is identified and has changed, and the library that takes in
// every file the window writes; against the simulator through the real serial port and a real
// library in the test's folder.

#include "BackupOnConnect.h"
#include "CommandActions.h"
#include "DeviceBackup.h"
#include "LibraryDatabase.h"
#include "LibraryIndex.h"
#include "SimWindowFixture.h"
#include "Snapshots.h"
#include "ZyrnLink.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>

namespace {

const QString SERIAL_A = QStringLiteral("ZYRN-00000001");
const QString SERIAL_B = QStringLiteral("ZYRN-00000002");

class BackupOnConnect : public SimWindowFixture {
protected:
    void SetUp() override {
        SimWindowFixture::SetUp();
        BackupWhenChanged = true;
    }

    QString Backups() const { return DataFolder() + QStringLiteral("Backups"); }
    QStringList BackupFiles() const {
        return QDir(Backups()).entryList({QStringLiteral("*.ses")}, QDir::Files, QDir::Name);
    }
    QString Status() { return Window->Workspace().Info(); }

    // A simulator (the last one gone first) with the serial number and the factory session with
    // changed patterns changed.
    void StartZyrn(const QString &serial, int changed, QStringList args = {}) {
        Sim.reset();
        TSession session;
        for (int slot = 0; slot < changed; ++slot) {
            session.Patterns[static_cast<std::size_t>(slot)].Steps[0] ^= 1;
            session.BuildElementString(TElementKind::Pattern, slot);
        }
        const QString file = Documents.filePath(QStringLiteral("device-%1.ses").arg(changed));
        WriteFileAtomically(file, SessionDocument(session, {}, {}, QDateTime::currentDateTime()));
        StartSim(args << "--serial" << serial << "--session" << file);
    }
    // Until nothing runs and no backup waits.
    void SettleBackup() {
        ASSERT_TRUE(WaitUntil(
            [this] { return !Window->Commands().Busy() && !Window->Commands().Backup().Due(); }));
    }
    // The ZYRN identified again, as choosing its port does.
    void Reconnect() {
        Window->Commands().ChoosePort(SimPort());
        SettleBackup();
    }
    // A window started without backups, which then turns them on and identifies the ZYRN again:
    // its backup begins (StartWith would wait for its end).
    TfMain &StartBackingUp() {
        if (!Window) {
            BackupWhenChanged = false;
            StartWith(SimPort());
            Window->Settings().SetBackupWhenChanged(true);
        }
        Window->Commands().ChoosePort(SimPort());
        EXPECT_TRUE(WaitUntil([this] { return Window->Commands().BackingUp(); }, 30000));
        return *Window;
    }
    // How the message names a backup's time.
    QString TimeOf(const QString &backup) const {
        for (const TDatedSessionFile &f : DatedSessionFiles(Backups()))
            if (QFileInfo(f.Path).fileName() == backup)
                return BackupTimeText(f.When);
        return {};
    }
    // The elements a search of the whole library finds in file, read by a connection of the
    // test's own once the window's library has taken it in.
    int IndexedElements(const QString &file) {
        int found = 0;
        WaitUntil(
            [&] {
                TLibraryDatabase db(LibraryFolder(), TLibraryOptions{60000, true});
                TLibraryQuery everything;
                everything.Limit = -1;
                found = 0;
                for (const TLibraryElement &e : db.Index().Search(everything).Elements)
                    found += QFileInfo(e.File) == QFileInfo(file) ? 1 : 0;
                return found > 0;
            },
            20000);
        return found;
    }
    // The working session's values against the factory session's: how many differ.
    int WorkingSessionChanges() { return ChangedElements(Window->Workspace().DeviceSession(), {}); }
};

} // namespace

TEST_F(BackupOnConnect, AChangedZyrnIsBackedUpOnceAndAnUnchangedOneWritesNothing) {
    StartZyrn(SERIAL_A, 3);
    StartWith(SimPort());
    SettleBackup();
    ASSERT_EQ(BackupFiles().size(), 1) << Status().toStdString();
    const QString first = BackupFiles().first();
    EXPECT_TRUE(first.endsWith("_" + SERIAL_A + ".ses")) << first.toStdString();
    EXPECT_EQ(Status(), "Backed up the ZYRN: first backup of " + SERIAL_A);
    EXPECT_EQ(IndexedElements(Backups() + "/" + first), 53);
    // In the background: the working session is still the default one, and nothing claims a
    // fetch of it.
    EXPECT_EQ(WorkingSessionChanges(), 0);
    EXPECT_FALSE(Control<QLabel>("lBackupZYRNFileName")->text().contains("fetched"));
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();

    Reconnect();
    EXPECT_EQ(BackupFiles(), QStringList{first});
    EXPECT_EQ(Status(), "The ZYRN has not changed since its backup of " + TimeOf(first));

    // One more element changed on the device: exactly one new backup, in the library at once.
    StartZyrn(SERIAL_A, 4);
    Reconnect();
    ASSERT_EQ(BackupFiles().size(), 2);
    const QString second =
        BackupFiles().last() == first ? BackupFiles().first() : BackupFiles().last();
    EXPECT_EQ(Status(), "Backed up the ZYRN: 1 element changed since " + TimeOf(first));
    EXPECT_EQ(IndexedElements(Backups() + "/" + second), 53);
    EXPECT_EQ(WorkingSessionChanges(), 0);
}

TEST_F(BackupOnConnect, TwoZyrnsAreComparedWithTheirOwnBackups) {
    StartZyrn(SERIAL_A, 0);
    StartWith(SimPort());
    SettleBackup();
    StartZyrn(SERIAL_B, 2);
    Reconnect();
    EXPECT_EQ(Status(), "Backed up the ZYRN: first backup of " + SERIAL_B);
    // The first ZYRN again, as it was: its own backup is compared, not the newer one of the
    // other ZYRN.
    StartZyrn(SERIAL_A, 0);
    Reconnect();
    EXPECT_TRUE(Status().startsWith("The ZYRN has not changed since its backup of "))
        << Status().toStdString();
    const QStringList files = BackupFiles();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files.filter(SERIAL_A).size(), 1);
    EXPECT_EQ(files.filter(SERIAL_B).size(), 1);
}

// Stopped by the user or by the ZYRN going away: nothing is written, one line says so, no box.
TEST_F(BackupOnConnect, ABackupCutShortWritesNothing) {
    const struct {
        const char *Name;
        const char *Says;
    } cases[] = {{"stopped", "The ZYRN was not backed up: the backup was stopped; nothing was "
                             "written"},
                 {"unplugged", "nothing was written"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        StartZyrn(SERIAL_A, 1, {"--latency", "150"});
        StartBackingUp();
        ASSERT_FALSE(HasFailure());
        EXPECT_TRUE(Status().startsWith("Backing up the ZYRN: ")) << Status().toStdString();
        if (QLatin1String(c.Name) == QLatin1String("stopped")) {
            QAction *stop = Window->Actions().Action(TCommand::StopBackup);
            ASSERT_TRUE(stop->isEnabled());
            stop->trigger();
        } else {
            ASSERT_TRUE(Sim->Unplug());
        }
        SettleBackup();
        EXPECT_FALSE(Window->Actions().Action(TCommand::StopBackup)->isEnabled());
        EXPECT_TRUE(BackupFiles().isEmpty());
        EXPECT_TRUE(Status().contains(QLatin1String(c.Says))) << Status().toStdString();
        EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join("|").toStdString();
        EXPECT_EQ(WorkingSessionChanges(), 0);
    }
}

TEST_F(BackupOnConnect, TheWindowPaintsAndTakesClicksWhileTheBackupRuns) {
    StartZyrn(SERIAL_A, 1, {"--latency", "100"});
    TfMain &w = StartBackingUp();
    ASSERT_FALSE(HasFailure());
    w.show();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        w.update();
    });
    timer.start(10);
    struct TPaints : QObject {
        int Count = 0;
        bool eventFilter(QObject *, QEvent *e) override {
            Count += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } paints;
    w.installEventFilter(&paints);
    auto *extras = Control<QCheckBox>("cbExtras");
    const bool before = extras->isChecked();
    QTest::mouseClick(extras, Qt::LeftButton, {}, QPoint(8, extras->height() / 2));
    EXPECT_NE(extras->isChecked(), before) << "the click was taken";
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 5 && paints.Count >= 2; }, 20000));
    EXPECT_TRUE(w.Commands().BackingUp()) << "all that while the backup ran";
    SettleBackup();
    w.removeEventFilter(&paints);
    EXPECT_EQ(Status(), "Backed up the ZYRN: first backup of " + SERIAL_A);
}

TEST_F(BackupOnConnect, TheSettingIsOnByDefaultAndOffWritesNothing) {
    EXPECT_TRUE(TSettings().BackupWhenChanged());
    BackupWhenChanged = false;
    StartZyrn(SERIAL_A, 1);
    TfMain &w = StartWith(SimPort());
    ASSERT_TRUE(w.Link().Connected());
    EXPECT_FALSE(Control<QCheckBox>("cbBackupWhenChanged")->isChecked());
    SettleBackup();
    EXPECT_TRUE(BackupFiles().isEmpty());
    // Ticked: the next ZYRN identified is backed up.
    Control<QCheckBox>("cbBackupWhenChanged")->click();
    Reconnect();
    EXPECT_EQ(BackupFiles().size(), 1);
}

// What the window writes is searchable at once, without a scan: a saved session and the snapshot
// before a send.
TEST_F(BackupOnConnect, SavedSessionsAndSnapshotsAreInTheLibraryAtOnce) {
    BackupWhenChanged = false;
    StartZyrn(SERIAL_A, 0);
    TfMain &w = StartWith(SimPort());
    const QString saved = DataFolder() + "Sessions/Saved.ses";
    Dialogs.AnswerText(saved);
    w.Files().bSaveZYRNSessionClick();
    EXPECT_EQ(IndexedElements(saved), 53);

    TRestoreSettings restore;
    restore.Verify = false;
    w.Settings().SetRestore(restore);
    Button("bSendZYRNSession")->click();
    Settle();
    const QStringList snapshots = ListSnapshots(DataFolder() + "Snapshots");
    ASSERT_EQ(snapshots.size(), 1) << Dialogs.Messages.join("|").toStdString();
    EXPECT_EQ(IndexedElements(snapshots.first()), 53);
}
