// The Share page's commands without a window: the mail link, the folder URL, what goes onto the
// clipboard, and what stops a command.

#include "ShareCommands.h"
#include "FileContent.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "Workspace.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// A path holding a blank, "#", "&" and "%": each would cut or change an unencoded link.
const QString AWKWARD_PATH = QStringLiteral("/home/u/My Sessions/#2 & more/100% Live.ses");

// Each test gets a fresh temporary folder whose own name holds a blank, "#", "&" and "%", with a
// session file and a resource file inside. Only the session file is made the workspace's, so
// Resource commands fail until a test sets one. The clipboard is seeded with "before" so a test
// can see whether a command wrote to it.
class ShareCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Folder = Dir.path() + QStringLiteral("/Shared #1 & 100%/");
        QDir().mkpath(Folder);
        SessionPath = Folder + QStringLiteral("My Session.ses");
        ResourcePath = Folder + QStringLiteral("Resource.ses");
        // The session file's lines end in line feeds and the resource file's in CR LF, so the copy
        // tests can show that both come out joined by plain line feeds.
        WriteAll(SessionPath,
                 "<?xml version=\"1.0\"?>\n<ZYRN_Session_v1.0>\n</ZYRN_Session_v1.0>\n");
        WriteAll(ResourcePath, "resource\r\nlines\r\n");
        Workspace.SetSessionFileName(SessionPath);
        Dialogs.Clipboard = QStringLiteral("before");
    }

    QTemporaryDir Dir;
    QString Folder;
    QString SessionPath;
    QString ResourcePath;
    TSettings Settings;
    TScriptedDialogs Dialogs;
    // Members are built in declaration order, so Settings and Dialogs must stay above Workspace,
    // and Workspace above Share, since each is constructed from those before it.
    TWorkspace Workspace{Settings, MessageBoxes(Dialogs)};
    TShareCommands Share{Workspace, Dialogs};
    // The texts of the failures the commands returned, in order.
    QStringList Failures;

    // Keeps the text of a command's failure.
    template <class Result> const Result &Run(const Result &got) {
        // Returns its argument unchanged, so a test can record the failure text and inspect the
        // result in one expression. Failures follows the order of the calls.
        if (!got.Ok())
            Failures << got.ErrorText();
        return got;
    }
    // Presses the copy button with the given modifier flags. On failure the outcome is
    // default-constructed, so tests judge a failed copy by Failures and the clipboard rather than
    // by the outcome.
    TShareOutcome Copy(TShareFileType type, bool control, bool shift) {
        const TShareResult got = Run(Share.bbCopyFileMouseDown(type, control, shift));
        return got.Ok() ? *got : TShareOutcome{};
    }
    // Always shares the session file, never the resource file.
    void Email() { Run(Share.bbEmailClick(TShareFileType::Session)); }
};

// Fully decoded, the attach value comes back as the plain path: "%232%20%26%20more" returns to "#2
// & more". That lets it be compared with the path that went in.
QString Attachment(const QUrl &url) {
    return QUrlQuery(url).queryItemValue(QStringLiteral("attach"), QUrl::FullyDecoded);
}

} // namespace

// In the path, blanks, "#", "&" and "%" become %20, %23, %26 and %25 while "/" stays. The address
// gets its own "?", "=", "&" and "#" encoded. Subject and body are the same fixed texts for every
// address.
TEST(MailLink, EncodesTheAddressAndThePathAndKeepsSubjectAndBody) {
    struct {
        QString Address;
        const char *Link;
    } const cases[] = {
        {QString(), "mailto:?subject=ZYRN%20Session%20File&body=Here%20is%20the%20ZYRN%20file."
                    "&attach=/home/u/My%20Sessions/%232%20%26%20more/100%25%20Live.ses"},
        {QStringLiteral("ann@example.com"),
         "mailto:ann@example.com?subject=ZYRN%20Session%20File&body=Here%20is%20the%20ZYRN%20file."
         "&attach=/home/u/My%20Sessions/%232%20%26%20more/100%25%20Live.ses"},
        // "?" and "&" in the address add no parameters; "#" starts no fragment.
        {QStringLiteral("a?cc=eve@x.org&bcc=b#c@example.com"),
         "mailto:a%3Fcc%3Deve@x.org%26bcc%3Db%23c@example.com?subject=ZYRN%20Session%20File"
         "&body=Here%20is%20the%20ZYRN%20file."
         "&attach=/home/u/My%20Sessions/%232%20%26%20more/100%25%20Live.ses"},
    };
    for (const auto &c : cases) {
        const QUrl url = MailLink(c.Address, AWKWARD_PATH);
        ASSERT_TRUE(url.isValid()) << c.Link;
        // A byte-for-byte comparison, so encoding any character differently fails here, even one
        // that would still decode the same.
        EXPECT_EQ(url.toEncoded(), QByteArray(c.Link));
        EXPECT_EQ(url.scheme(), "mailto");
        // The mailto path is the address, so the empty address gives an empty path and a link
        // starting "mailto:?".
        EXPECT_EQ(url.path(QUrl::FullyDecoded), c.Address);
        EXPECT_FALSE(url.hasFragment());
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 3) << c.Link;
        EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "ZYRN Session File");
        EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "Here is the ZYRN file.");
        EXPECT_EQ(Attachment(url), AWKWARD_PATH);
    }
}

// The URL points at the file's folder with a trailing slash, and the file name "100% Live.ses" is
// dropped. Unlike in the mail link, "&" stays unencoded here, while blanks and "#" are encoded.
TEST(FolderUrl, IsTheEncodedFolderOfTheFile) {
    const QUrl url = FolderUrl(AWKWARD_PATH);
    EXPECT_EQ(url.toEncoded(), QByteArray("file:///home/u/My%20Sessions/%232%20&%20more/"));
    EXPECT_EQ(url.toLocalFile(), "/home/u/My Sessions/#2 & more/");
    EXPECT_FALSE(url.hasFragment());
    // A file at the root gives the root folder itself.
    EXPECT_EQ(FolderUrl("/top.ses").toLocalFile(), "/");
}

// Lines joined by line feeds, whatever ended them, and nothing after the last one.
TEST(FileClipboardText, JoinsTheLinesOfTheFile) {
    // The test has a temporary folder of its own, and its one file is overwritten for each case.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/f.txt");
    // An empty file and a file holding only a line feed both give empty text. A lone CR ends a
    // line just as CR LF and LF do. "one\n\n" holds the lines "one" and "", which join to "one\n".
    // The last case shows the bytes are read as UTF-8.
    struct {
        QByteArray File;
        QString Text;
    } const cases[] = {
        {"", ""},
        {"\n", ""},
        {"one", "one"},
        {"one\ntwo\n", "one\ntwo"},
        {"one\r\ntwo\r\n", "one\ntwo"},
        {"one\rtwo", "one\ntwo"},
        {"one\n\n", "one\n"},
        {"\xc3\xa9t\xc3\xa9\n", QStringLiteral("\u00e9t\u00e9")},
    };
    for (const auto &c : cases) {
        WriteAll(path, c.File);
        // Seeded with "stale" so the empty-text cases prove the output is replaced, not left as it
        // was.
        QString text = QStringLiteral("stale");
        QString error;
        ASSERT_TRUE(FileClipboardText(path, text, error)) << c.File.toStdString();
        EXPECT_EQ(text, c.Text) << c.File.toStdString();
    }
    QString text;
    QString error;
    // A file that does not exist makes the call return false and leaves a non-empty error.
    EXPECT_FALSE(FileClipboardText(dir.path() + QStringLiteral("/none"), text, error));
    EXPECT_FALSE(error.isEmpty());
}

// Failures are kept in call order, so the resource message from the second call comes before the
// session message from the fourth.
TEST_F(ShareCommandsTest, CheckFileTypeNamesTheChosenFileOrSaysThereIsNone) {
    EXPECT_EQ(Run(Share.CheckFileType(TShareFileType::Session)), SessionPath);
    EXPECT_EQ(Run(Share.CheckFileType(TShareFileType::Resource)).Why(), TShareFailure::NoFile);
    Workspace.SetSessionFileName(QString());
    EXPECT_EQ(Run(Share.CheckFileType(TShareFileType::Session)).Why(), TShareFailure::NoFile);
    Workspace.SetResourceFileName(ResourcePath);
    EXPECT_EQ(Run(Share.CheckFileType(TShareFileType::Resource)), ResourcePath);
    EXPECT_EQ(Failures, (QStringList{"ERROR: There is no Resource file loaded.",
                                     "ERROR: There is no ZYRN file loaded."}));
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << "the page presents them";
}

TEST_F(ShareCommandsTest, EmailOpensTheEncodedLinkAndPutsThePathOnTheClipboard) {
    // An empty answer is accepted as a blank address, which gives the "mailto:?" link.
    Dialogs.AnswerText(QString(""));
    Email();
    EXPECT_TRUE(Failures.isEmpty());
    // Only entries 0 and 2 of the four log entries are pinned down; the other two are left free.
    ASSERT_EQ(Dialogs.Log.size(), 4);
    EXPECT_EQ(Dialogs.Log[0], "Input: Who is the email for?|Please type in the email address -> ");
    EXPECT_EQ(Dialogs.Log[2], "ClipboardClear") << "after the mail program was started";
    ASSERT_EQ(Dialogs.OpenedUrls.size(), 1u);
    const QUrl url = Dialogs.OpenedUrls[0];
    // The attach value is the session path percent-encoded with only "/" kept, the same encoding
    // MailLink gave AWKWARD_PATH.
    EXPECT_EQ(url.toEncoded(), "mailto:?subject=ZYRN%20Session%20File&body=Here%20is%20the%20ZYRN%"
                               "20file.&attach=" +
                                   QUrl::toPercentEncoding(SessionPath, "/"));
    // The fixture's folder "Shared #1 & 100%" must show up with its blank, "#", "&" and "%" all
    // encoded.
    EXPECT_TRUE(url.toEncoded().contains("/Shared%20%231%20%26%20100%25/My%20Session.ses"));
    EXPECT_EQ(Attachment(url), SessionPath);
    // The clipboard ends up holding the plain, unencoded path.
    EXPECT_EQ(Dialogs.Clipboard, SessionPath);
}

// The offered address left in (also by cancelling) stops the command before anything opens.
TEST_F(ShareCommandsTest, EmailWantsANewAddress) {
    const QString kept = TShareCommands::EMAIL_PLACEHOLDER;
    // Three rounds: a cancelled dialog, the placeholder returned unchanged, and the placeholder
    // with text in front of it. So any answer still containing the placeholder is refused, not
    // only an exact match.
    for (const QString &answer : {QString(), kept, QStringLiteral("x ") + kept}) {
        Dialogs.Clear();
        if (answer.isNull())
            Dialogs.Cancel();
        else
            Dialogs.AnswerText(answer);
        // Cleared each round, so the check below sees only this round's single message.
        Failures.clear();
        Email();
        EXPECT_EQ(Failures, QStringList{"You must enter a new email address or blank"});
        EXPECT_TRUE(Dialogs.OpenedUrls.empty());
        EXPECT_EQ(Dialogs.Clipboard, "before");
    }
}

TEST_F(ShareCommandsTest, EmailIsRefusedWhileAFetchIsUnsaved) {
    Workspace.SetFetchedUnsaved(true);
    // Called directly rather than through Email(), so the result is inspected here and Failures
    // stays untouched.
    const TShareResult refused = Share.bbEmailClick(TShareFileType::Session);
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Why(), TShareFailure::FetchUnsaved);
    EXPECT_EQ(refused.ErrorText(), "Data has been fetched from the ZYRN but NOT saved to a "
                                   "file.\nSave the file and try again");
    EXPECT_TRUE(Dialogs.Log.isEmpty()) << "nothing asked, nothing opened";
    // With the flag cleared, the same command goes through, showing that the unsaved fetch alone
    // had blocked it.
    Workspace.SetFetchedUnsaved(false);
    Dialogs.Clear();
    Dialogs.AnswerText("ann@example.com");
    Email();
    EXPECT_EQ(Dialogs.OpenedUrls.size(), 1u);
    EXPECT_TRUE(Failures.isEmpty());
}

// A missing file is not attached, copied or shown; a mail program or file manager that does
// not open is reported.
TEST_F(ShareCommandsTest, MissingFilesAndFailedOpeningsAreReported) {
    const QString gone = Folder + QStringLiteral("Gone.ses");
    Workspace.SetSessionFileName(gone);
    const QString missing = "ERROR: The file cannot be found:\n" + gone;
    Dialogs.AnswerText("ann@example.com");
    Email();
    // Copy is tried plainly, with Control, and with Control and Shift; together with the email,
    // that gives the four identical messages below.
    Copy(TShareFileType::Session, false, false);
    Copy(TShareFileType::Session, true, false);
    Copy(TShareFileType::Session, true, true);
    EXPECT_EQ(Failures, (QStringList{missing, missing, missing, missing}));
    EXPECT_TRUE(Dialogs.OpenedUrls.empty());
    EXPECT_EQ(Dialogs.Clipboard, "before");

    Workspace.SetSessionFileName(SessionPath);
    Dialogs.Clear();
    Failures.clear();
    // The opener now fails, so both commands that open something, the email and the Control+Shift
    // copy, report it.
    Dialogs.UrlOpenSucceeds = false;
    Dialogs.AnswerText("ann@example.com");
    Email();
    Copy(TShareFileType::Session, true, true);
    EXPECT_EQ(Failures, (QStringList{"Could not open the email program.",
                                     "Could not open the file manager."}));
    // Both attempts are recorded in OpenedUrls even though neither opened.
    EXPECT_EQ(Dialogs.OpenedUrls.size(), 2u);
}

TEST_F(ShareCommandsTest, PlainCopyPutsTheFileTextOnTheClipboard) {
    // The session file's line-feed endings are joined, with no line feed after the last line.
    TShareOutcome got = Copy(TShareFileType::Session, false, false);
    EXPECT_EQ(got.Note, TClipboardNote::FileText);
    EXPECT_EQ(got.FileName, SessionPath);
    EXPECT_EQ(Dialogs.Clipboard,
              "<?xml version=\"1.0\"?>\n<ZYRN_Session_v1.0>\n</ZYRN_Session_v1.0>");

    Workspace.SetResourceFileName(ResourcePath);
    got = Copy(TShareFileType::Resource, false, false);
    EXPECT_EQ(got.FileName, ResourcePath);
    // The resource file's CR LF endings come out as plain line feeds.
    EXPECT_EQ(Dialogs.Clipboard, "resource\nlines");

    // An empty file is still copied as file text, not reported as a failure.
    WriteAll(SessionPath, "");
    got = Copy(TShareFileType::Session, false, false);
    EXPECT_EQ(got.Note, TClipboardNote::FileText);
    EXPECT_EQ(Dialogs.Clipboard, "") << "an empty file gives an empty clipboard";
    EXPECT_TRUE(Failures.isEmpty());
    EXPECT_TRUE(Dialogs.OpenedUrls.empty());
}

// Each modifier combination does its own thing and nothing else, and the held keys are
// forgotten afterwards, also when the command stopped.
TEST_F(ShareCommandsTest, TheCopyButtonFollowsTheModifiers) {
    const QString text = "<?xml version=\"1.0\"?>\n<ZYRN_Session_v1.0>\n</ZYRN_Session_v1.0>";
    struct {
        bool Control;
        bool Shift;
        TClipboardNote Note;
        QString Clipboard;
        bool OpensFolder;
    } const cases[] = {
        {false, false, TClipboardNote::FileText, text, false},
        {false, true, TClipboardNote::FileText, text, false},
        {true, false, TClipboardNote::FileName, SessionPath, false},
        {true, true, TClipboardNote::None, "before", true},
    };
    for (const auto &c : cases) {
        Dialogs.Clear();
        Dialogs.Clipboard = "before";
        // All three modifiers, Alt included, are held in the workspace before each run, apart from
        // the flags passed to Copy. The check below then shows the command clears every one.
        Workspace.KeyDown(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const TShareOutcome got = Copy(TShareFileType::Session, c.Control, c.Shift);
        // Labels each case by its two flags, "00" to "11", in the failure output.
        const std::string which = std::to_string(c.Control) + std::to_string(c.Shift);
        EXPECT_EQ(got.Note, c.Note) << which;
        EXPECT_EQ(Dialogs.Clipboard, c.Clipboard) << which;
        ASSERT_EQ(Dialogs.OpenedUrls.size(), c.OpensFolder ? 1u : 0u) << which;
        if (c.OpensFolder) {
            EXPECT_EQ(Dialogs.OpenedUrls[0], FolderUrl(SessionPath));
        }
        EXPECT_TRUE(Failures.isEmpty()) << which;
        const TModifierKeys &keys = Workspace.Keys();
        EXPECT_FALSE(keys.ShiftDown || keys.ControlDown || keys.AltDown) << which;
    }

    // No resource file: one message, the clipboard as it was, the keys forgotten all the same.
    Dialogs.Clear();
    Dialogs.Clipboard = "before";
    // Only Control is held this time. The command fails because no resource file is set, and the
    // key must still be released.
    Workspace.KeyDown(Qt::ControlModifier);
    Copy(TShareFileType::Resource, true, false);
    EXPECT_EQ(Failures, QStringList{"ERROR: There is no Resource file loaded."});
    EXPECT_EQ(Dialogs.Clipboard, "before");
    EXPECT_FALSE(Workspace.Keys().ControlDown);
}
