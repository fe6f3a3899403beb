/*
 * Tests of keyboard handling and text display: a modifier tracker that turns held Shift, Control
 * and Alt into window title suffixes and store-button captions, path shortening to a width, and
 * guards that turn exceptions into dialog messages. Unit tests drive these helpers directly, with
 * scripted dialogs that record messages. Fixture tests start the main window over a data folder,
 * send key events to it or to focused controls, and read back the title, the button texts and the
 * recorded messages. The help window tests check that its picture is loaded only on first show and
 * that releasing H hides it.
 */
#include "AppFixture.h"
#include "ErrorGuard.h"
#include "GuardedApplication.h"
#include "HelpWindow.h"
#include "ModifierKeys.h"
#include "TextFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Presses add flags, and the caption always lists them as Shift, Control, Alt, whatever order they
// were pressed in.
TEST(ModifierKeys, TitleSuffixesFollowHeldKeysInFixedOrder) {
    TModifierKeys k;
    k.KeyDown(Qt::ShiftModifier);
    EXPECT_EQ(k.Caption("T"), "T - Shift");
    k.KeyDown(Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(k.Caption("T"), "T - Shift - Control - Alt");
    k.KeyDown(Qt::NoModifier); // a press never clears a flag
    EXPECT_TRUE(k.ShiftDown && k.ControlDown && k.AltDown);
    k.KeyUp(Qt::ShiftModifier); // Control and Alt released, Shift still held
    EXPECT_EQ(k.Caption("T"), "T - Shift");
    EXPECT_EQ(k.StoreCaptions()[1], "Send Pattns to Buf");
    // A release reports the modifiers still held, so an empty set clears Shift as well; the
    // unshifted caption keeps its trailing blank.
    k.KeyUp(Qt::NoModifier);
    EXPECT_EQ(k.StoreCaptions()[2], "Store All Rhythms ");
}

TEST(TextFit, ShortensOnlyWhenTheTextIsNotNarrowerThanTheLimit) {
    // Every character is 10 units wide, so each limit maps to a character count.
    const auto width = [](const QString &t) { return int(t.size()) * 10; };
    const QString text = QStringLiteral("/home/user/Documents/ZYRN_Files/Sessions/Default.ses");
    // One unit above the full width leaves the text unchanged, while exactly the full width (next
    // line) already shortens it.
    EXPECT_EQ(ShortenToWidth(text, text.size() * 10 + 1, width), text) << "below the limit";
    const QString atLimit = ShortenToWidth(text, text.size() * 10, width);
    EXPECT_NE(atLimit, text) << "a text exactly as wide as the limit is shortened";
    EXPECT_TRUE(atLimit.startsWith("/home/..."));
    // The shortened form is at least 5 units narrower than the original, and what follows its
    // 9-character head is a tail of the original.
    EXPECT_LE(atLimit.size() * 10 + 5, text.size() * 10);
    EXPECT_TRUE(text.endsWith(atLimit.mid(9)));

    // At 200 the result is the 9-character head plus 10 tail characters, 190 units, strictly under
    // the limit.
    const QString narrow = ShortenToWidth(text, 200, width); // 20 characters fit
    EXPECT_EQ(narrow, "/home/..." + text.right(10));
    // The head alone is 90 units, wider than 30, yet it is still returned whole.
    EXPECT_EQ(ShortenToWidth(text, 30, width), "/home/...") << "nothing of the tail fits";
}

TEST(ErrorGuard, ConversionAndOtherErrorsAreShownAndSwallowed) {
    TScriptedDialogs d;
    // Guarded returns false when its callable throws and true when it completes; each caught
    // exception adds one message, and a conversion error is worded as an invalid integer.
    EXPECT_FALSE(Guarded(d, [] { throw EConvertError("12a"); }));
    EXPECT_FALSE(Guarded(d, [] { throw std::runtime_error("disk full"); }));
    EXPECT_TRUE(Guarded(d, [] {}));
    EXPECT_EQ(d.Messages, (QStringList{"\"12a\" is not a valid integer", "disk full"}));
}

namespace {
// A key event as the system delivers it: the modifiers held at that moment.
void SendKey(QWidget &w, QEvent::Type type, int key, Qt::KeyboardModifiers mods) {
    // Sending the event directly skips focus routing, and the test alone decides which modifiers
    // the window sees as held.
    QKeyEvent event(type, key, mods);
    QApplication::sendEvent(&w, &event);
}
} // namespace

TEST_F(AppFixture, ShiftChangesTitleAndStoreCaptions) {
    MakeDataFolder();
    TfMain &w = StartWindow();
    // The Shift press comes with no modifiers, as at the moment of pressing, so the window must
    // take Shift from the key itself.
    SendKey(w, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(w.windowTitle(), w.BaseCaption() + " - Shift");
    EXPECT_EQ(Control<QPushButton>("bStorePresets")->text(), "Send this Pre to Buf");
    EXPECT_EQ(Control<QPushButton>("bStoreSequences")->text(), "Send this Seq to Buf");
    SendKey(w, QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier);
    EXPECT_EQ(w.windowTitle(), w.BaseCaption() + " - Shift - Control");
    // At the release both modifiers are still reported held, yet Control must drop from the title.
    SendKey(w, QEvent::KeyRelease, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(w.windowTitle(), w.BaseCaption() + " - Shift");
    EXPECT_EQ(Control<QPushButton>("bStorePatterns")->text(), "Send Pattns to Buf");
    SendKey(w, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(w.windowTitle(), w.BaseCaption());
    EXPECT_EQ(Control<QPushButton>("bStoreRhythms")->text(), "Store All Rhythms ");

    // Startup messages are cleared so that only F2's message is compared.
    Dialogs.Clear();
    QTest::keyPress(&w, Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(Dialogs.Messages, QStringList{"The Help page has been moved to the Settings Page"});
}

// One help box per press of a help key, wherever the focus is: a key no widget takes is handed
// on to every parent, and the window counts it once. In a grid F2 only helps; it opens no cell.
TEST_F(AppFixture, OneHelpBoxPerHelpKeyWhereverTheFocusIs) {
    MakeDataFolder();
    TfMain &w = StartWindow();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    Control<QTabWidget>("pcMain")->setCurrentIndex(1);
    const QStringList once{"The Help page has been moved to the Settings Page"};
    for (const char *name : {"lePre01", "sgPreDrone", "sgPreMod", "lbResPresets"}) {
        QWidget *target = Control<QWidget>(name);
        ASSERT_NE(target, nullptr) << name;
        target->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(target->hasFocus()) << name;
        // Messages are cleared before each key, so a second box raised by a parent would show as a
        // duplicate entry.
        for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2}) {
            Dialogs.Clear();
            QTest::keyClick(target, key);
            EXPECT_EQ(Dialogs.Messages, once) << name << " " << key;
        }
        // For the grids, a combo child left over after the keys would mean F2 opened the current
        // cell.
        if (auto *grid = qobject_cast<QAbstractItemView *>(target)) {
            EXPECT_EQ(grid->findChild<QComboBox *>(), nullptr) << name << ": no cell opened";
        }
    }
    // The modifier keys still count as ever.
    QTest::keyPress(Control<QWidget>("lePre01"), Qt::Key_Shift);
    EXPECT_EQ(w.windowTitle(), w.BaseCaption() + " - Shift");
    QTest::keyRelease(Control<QWidget>("lePre01"), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(w.windowTitle(), w.BaseCaption());
}

TEST_F(AppFixture, LeavingTheEditPageResetsItsHintLine) {
    MakeDataFolder();
    StartWindow();
    Control<QTabWidget>("pcMain")->setCurrentIndex(1);
    Control<QTabWidget>("pcEdit")->setCurrentIndex(1);
    // Overwriting the hint first shows that the reset comes from leaving the page, not from
    // startup.
    Control<QLabel>("stInfo2")->setText("something else");
    Control<QTabWidget>("pcMain")->setCurrentIndex(3);
    EXPECT_EQ(Control<QLabel>("stInfo2")->text(),
              " Click any Pattern Editbox to display Pattern data.");
}

namespace {
// An object whose event handler fails the way a handler without its own guard would.
class TThrowingObject : public QObject {
public:
    // The exception escapes sendEvent and reaches the application's own event dispatch.
    bool event(QEvent *) override { throw EConvertError("7x"); }
};
} // namespace

TEST(GuardedApplication, AnExceptionLeavingAnEventHandlerIsShown) {
    auto *app = qobject_cast<TGuardedApplication *>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    TScriptedDialogs d;
    // The dialogs are attached only for this one send and detached at once, so later tests cannot
    // record into this destroyed local.
    app->SetDialogs(&d);
    TThrowingObject target;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&target, &event);
    app->SetDialogs(nullptr);
    EXPECT_EQ(d.Messages, QStringList{"\"7x\" is not a valid integer"});
}

// The picture takes megabytes and the window is mostly never opened.
TEST(HelpWindow, ThePictureIsDrawnWhenTheWindowIsFirstShown) {
    TfHelp help;
    auto *picture = help.findChild<QLabel *>(QStringLiteral("imgHelp"));
    ASSERT_NE(picture, nullptr);
    // Before show the label has no pixmap; the first show loads it at 809 by 623.
    EXPECT_TRUE(picture->pixmap().isNull());
    help.show();
    EXPECT_EQ(picture->pixmap().size(), QSize(809, 623));
}

TEST(HelpWindow, ReleasingHHidesIt) {
    TfHelp help;
    help.show();
    // Releasing another key leaves the window open; only H hides it.
    QKeyEvent other(QEvent::KeyRelease, Qt::Key_J, Qt::NoModifier);
    QApplication::sendEvent(&help, &other);
    EXPECT_TRUE(help.isVisible());
    QKeyEvent h(QEvent::KeyRelease, Qt::Key_H, Qt::NoModifier);
    QApplication::sendEvent(&help, &h);
    EXPECT_FALSE(help.isVisible());
    EXPECT_EQ(help.windowTitle(), "Mouse + Key Actions");
}
