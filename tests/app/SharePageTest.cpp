// The Share page in the window: its controls, the copy button pressed with modifier keys, the
// clipboard note, and e-mail after a fetch against the simulator.

#include "SimWindowFixture.h"
#include "ZyrnLink.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace {

class SharePage : public SimWindowFixture {
protected:
    QString SessionText() const {
        return "<?xml version=\"1.0\"?>\n<ZYRN_Session_v1.0>\n</ZYRN_Session_v1.0>";
    }
    // The window started, its working session named by a file of SessionText() whose folder
    // holds a blank, "#" and "&".
    TfMain &StartWithFile() {
        StartWith(QString());
        QDir().mkpath(DocsPath + "/Shared #1 & co");
        File = DocsPath + "/Shared #1 & co/Live Set.ses";
        WriteFile(File, SessionText().toUtf8() + "\n");
        Window->Workspace().SetSessionFileName(File);
        Dialogs.Clear();
        Dialogs.Clipboard = "before";
        return *Window;
    }
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods) {
        QKeyEvent e(type, key, mods);
        QApplication::sendEvent(Window.get(), &e);
    }
    QLabel *Note() { return Control<QLabel>("lFileInClip"); }
    QToolButton *CopyButton() { return Control<QToolButton>("bbCopyFile"); }

    QString File;
};

} // namespace

TEST_F(SharePage, ThePageHoldsItsControls) {
    MakeWindow();
    auto *group = Control<QGroupBox>("rgFileType");
    EXPECT_EQ(group->title(), "Use...");
    EXPECT_EQ(group->toolTip(), "Select which Session to use");
    EXPECT_EQ(Control<QRadioButton>("rgFileType0")->text(), "Current ZYRN Session------>");
    EXPECT_TRUE(Control<QRadioButton>("rgFileType0")->isChecked());
    EXPECT_EQ(Control<QRadioButton>("rgFileType1")->text(), "Current Resource Session->");
    EXPECT_EQ(Control<QToolButton>("bbEmail")->toolTip(),
              "This opens you email client program\r\nand fills in some details about the "
              "Session.\r\nClick on your email clients attachment area\r\nand CTRL+ V to paste "
              "in the Session file");
    const std::pair<const char *, const char *> labels[] = {
        {"lEmail", "Email ZYRN File"},
        {"lClipboard", "Copy ZYRN File to clipboard"},
        {"lClipboardInfo1", "Ctrl+Click Put filename in clipboard"},
        {"lClipboardInfo2", "Shift+Ctrl+Click Open file manager"},
        {"lForum", "ZYRN Forum"},
        {"lForumInfo1", "It also puts the Filename into the"},
        {"lForumInfo2", "clipboard to Paste if you need it. "},
        {"lFileInClip", "Filename In Clipboard : No"}};
    for (const auto &[name, text] : labels)
        EXPECT_EQ(Control<QLabel>(name)->text(), text) << name;
    EXPECT_TRUE(Note()->isHidden());
    EXPECT_NE(CopyButton(), nullptr);
    EXPECT_NE(Control<QToolButton>("bbZYRNForum"), nullptr);
}

// The copy button acts when pressed, on the modifiers held then: the window's keys or the
// mouse event's.
TEST_F(SharePage, TheCopyButtonActsOnMouseDownByModifier) {
    TfMain &w = StartWithFile();
    QTest::mousePress(CopyButton(), Qt::LeftButton);
    EXPECT_EQ(Dialogs.Clipboard, SessionText());
    EXPECT_FALSE(Note()->isHidden());
    EXPECT_EQ(Note()->text(), " File:\n" + File + "\n is in the clipboard. ");
    QTest::mouseRelease(CopyButton(), Qt::LeftButton);
    EXPECT_EQ(Dialogs.Log.filter("Clipboard: ").size(), 1) << "the release does nothing more";

    Dialogs.Clear();
    Key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(w.Workspace().Keys().ControlDown);
    QTest::mousePress(CopyButton(), Qt::LeftButton);
    EXPECT_EQ(Dialogs.Log, (QStringList{"ClipboardClear", "Clipboard: " + File}));
    EXPECT_EQ(Note()->text(), " Filename :\n" + File + "\n is in the clipboard. ");
    EXPECT_FALSE(w.Workspace().Keys().ControlDown) << "the held keys are forgotten";
    EXPECT_EQ(w.windowTitle(), w.BaseCaption());

    Dialogs.Clear();
    const QString note = Note()->text();
    QTest::mousePress(CopyButton(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(Dialogs.Log.size(), 1) << Dialogs.Log.join('|').toStdString();
    ASSERT_EQ(Dialogs.OpenedUrls.size(), 1u);
    EXPECT_EQ(Dialogs.OpenedUrls[0].toEncoded(),
              QUrl::fromLocalFile(DocsPath + "/Shared #1 & co/").toEncoded());
    EXPECT_TRUE(Dialogs.OpenedUrls[0].toEncoded().endsWith("/Shared%20%231%20&%20co/"));
    EXPECT_EQ(Note()->text(), note) << "the file manager puts nothing on the clipboard";
}

// A long path is shortened in the middle to fit the note.
TEST_F(SharePage, TheNoteShortensALongPath) {
    StartWithFile();
    const QString deep = DocsPath + "/" + QString(60, 'd') + "/" + QString(60, 'e') + "/" +
                         QString(60, 'f') + "/" + QString(60, 'g');
    QDir().mkpath(deep);
    const QString file = deep + "/Long.ses";
    WriteFile(file, "x");
    Window->Workspace().SetSessionFileName(file);
    QTest::mousePress(CopyButton(), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Dialogs.Clipboard, file) << "the whole path";
    const QStringList lines = Note()->text().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], " Filename :");
    EXPECT_TRUE(lines[1].startsWith(file.left(6) + "...")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith("/Long.ses"));
    EXPECT_LE(QFontMetrics(Note()->font()).horizontalAdvance(lines[1]), 960);
    EXPECT_EQ(lines[2], " is in the clipboard. ");
}

TEST_F(SharePage, TheEmailButtonUsesTheChosenFile) {
    TfMain &w = StartWithFile();
    const QString resource = DocsPath + "/Res #2.ses";
    WriteFile(resource, "r");
    w.Workspace().SetResourceFileName(resource);
    Control<QRadioButton>("rgFileType1")->click();
    Dialogs.AnswerText("ann@example.com");
    Control<QToolButton>("bbEmail")->click();
    ASSERT_EQ(Dialogs.OpenedUrls.size(), 1u);
    EXPECT_EQ(QUrlQuery(Dialogs.OpenedUrls[0]).queryItemValue("attach", QUrl::FullyDecoded),
              resource);
    EXPECT_TRUE(Dialogs.OpenedUrls[0].toEncoded().startsWith("mailto:ann@example.com?subject="));
    EXPECT_EQ(Dialogs.Clipboard, resource);
}

// The device's session fetched and its automatic save cancelled: the file named is not what
// the working session holds, so it is not mailed until a save has written it.
TEST_F(SharePage, EmailIsRefusedAfterAFetchUntilItIsSaved) {
    StartSim();
    TfMain &w = StartWith(SimPort(), "  <AutoSave>Yes</AutoSave>\n");
    ASSERT_TRUE(w.Link().Connected());
    const QString refused = "Data has been fetched from the ZYRN but NOT saved to a file.\nSave "
                            "the file and try again";
    Dialogs.Cancel(); // the automatic save's dialog
    Button("bFetchSession")->click();
    Settle();
    ASSERT_EQ(Dialogs.Log.filter("SaveFile:").size(), 1);
    Dialogs.Clear();
    Control<QToolButton>("bbEmail")->click();
    EXPECT_EQ(Dialogs.Log, QStringList{"Message: " + refused});

    // A save that declines the backup of an existing file writes nothing either.
    const QString file = DataFolder() + "Sessions/Fetched.ses";
    WriteFile(file, "old");
    Dialogs.Clear();
    Dialogs.AnswerText(file);
    Dialogs.AnswerQuestion(false);
    Button("bSaveZYRNSession")->click();
    EXPECT_EQ(w.Workspace().SessionFileName(), file);
    Dialogs.Clear();
    Control<QToolButton>("bbEmail")->click();
    EXPECT_EQ(Dialogs.Messages, QStringList{refused});

    Dialogs.Clear();
    Dialogs.AnswerText(file);
    Dialogs.AnswerQuestion(true);
    Button("bSaveZYRNSession")->click();
    Dialogs.Clear();
    Dialogs.AnswerText("");
    Control<QToolButton>("bbEmail")->click();
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
    ASSERT_EQ(Dialogs.OpenedUrls.size(), 1u);
    EXPECT_EQ(QUrlQuery(Dialogs.OpenedUrls[0]).queryItemValue("attach", QUrl::FullyDecoded), file);
}
