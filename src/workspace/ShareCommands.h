#pragma once

#include "Result.h"

#include <QString>
#include <QUrl>

class IDialogs;
class TWorkspace;

// Which file the share commands pass on ("Use..." on the Share page).
enum class TShareFileType {
    Session = 0, // the working session's file
    Resource = 1 // the resource file
};

// What a share command put on the clipboard, for the page's note.
enum class TClipboardNote {
    None,     // nothing (the command stopped, or it was not a clipboard command)
    FileText, // the file's text
    FileName  // the file's path
};

struct TShareOutcome {
    TClipboardNote Note = TClipboardNote::None;
    QString FileName; // the file concerned, when Note is not None
};

// Why a share command stopped; the failure's text is what the window shows.
enum class TShareFailure {
    NoFile,       // "ERROR: There is no ZYRN file loaded." (or "Resource file")
    FileMissing,  // "ERROR: The file cannot be found:\n" + the path
    Unreadable,   // "ERROR: The file cannot be read:\n" + the path + "\n" + the reason
    FetchUnsaved, // a fetch is not saved yet: no mail
    NoAddress,    // the offered address was left in
    NotOpened     // the mail program or the file manager did not open
};

using TShareResult = TResult<TShareOutcome, TShareFailure>;

// The "mailto:" link that starts a mail to address about fileName: the address and the path
// are percent-encoded, so blanks, "#", "&", "%" or "?" in either stay part of it; the subject
// and body are fixed.
QUrl MailLink(const QString &address, const QString &fileName);

// The "file://" URL of the folder that holds FileName (ending with "/").
QUrl FolderUrl(const QString &fileName);

// The file's text as the clipboard gets it: its lines (ended by LF, CR LF or CR) joined by line
// feeds, without a line feed after the last line; an empty file gives an empty text. False,
// with the system's reason in error, when the file can not be read.
bool FileClipboardText(const QString &fileName, QString &text, QString &error);

// The commands of the Share page: e-mail a session file, put its text or its path on the
// clipboard, show its folder in the file manager. They act on a file, never on the session
// objects. Widget-free: Dialogs is used for the address question, the clipboard and opening
// URLs; the page shows what they return, a failure in a message box.
class TShareCommands {
public:
    // The address the e-mail question offers; it can not be a real recipient.
    static const QString EMAIL_PLACEHOLDER;
    // The page's CheckFileType when there is no file of the chosen kind.
    static const QString NO_FILE;

    TShareCommands(TWorkspace &workspace, IDialogs &dialogs)
        : Workspace(workspace), Dialogs(dialogs) {}

    // The path of the chosen file, or NoFile when there is none.
    TResult<QString, TShareFailure> CheckFileType(TShareFileType type);

    // Starts a mail about the chosen file in the system's mail program and puts its path on the
    // clipboard for the attachment field. Refused while the working session holds a fetch that
    // has not been saved.
    TShareResult bbEmailClick(TShareFileType type);

    // The copy button, with the modifier keys held when it was pressed: Ctrl+Shift shows the
    // folder, Ctrl puts the path on the clipboard, otherwise the file's text goes there.
    // Afterwards the held keys are forgotten in every case (the other program that may have
    // opened swallows their release).
    TShareResult bbCopyFileMouseDown(TShareFileType type, bool controlDown, bool shiftDown);

    // Puts the chosen file's path on the clipboard (also the forum link).
    TShareResult FileNameToClipboard(TShareFileType type);
    // Shows the chosen file's folder in the file manager.
    TShareResult ShellFileName(TShareFileType type);
    // Puts the chosen file's text on the clipboard.
    TShareResult FileTextToClipboard(TShareFileType type);
    // Puts the text of fileName on the clipboard; Unreadable when it can not be read.
    TResult<TDone, TShareFailure> CopyFilesToClipboard(const QString &fileName);

private:
    // CheckFileType, then that the file is there.
    TResult<QString, TShareFailure> ExistingFile(TShareFileType type);

    TWorkspace &Workspace;
    IDialogs &Dialogs;
};
