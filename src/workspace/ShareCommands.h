#pragma once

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

// The "mailto:" link that starts a mail to Address about FileName: the address and the path
// are percent-encoded, so blanks, "#", "&", "%" or "?" in either stay part of it; the subject
// and body are fixed.
QUrl MailLink(const QString &Address, const QString &FileName);

// The "file://" URL of the folder that holds FileName (ending with "/").
QUrl FolderUrl(const QString &FileName);

// The file's text as the clipboard gets it: its lines (ended by LF, CR LF or CR) joined by line
// feeds, without a line feed after the last line; an empty file gives an empty text. False,
// with the system's reason in Error, when the file can not be read.
bool FileClipboardText(const QString &FileName, QString &Text, QString &Error);

// The commands of the Share page: e-mail a session file, put its text or its path on the
// clipboard, show its folder in the file manager. They act on a file, never on the session
// objects. Widget-free: the page shows what they return.
class TShareCommands {
public:
    // The address the e-mail question offers; it can not be a real recipient.
    static const QString EMAIL_PLACEHOLDER;
    // CheckFileType's result when there is no file of the chosen kind.
    static const QString NO_FILE;

    TShareCommands(TWorkspace &Workspace, IDialogs &Dialogs)
        : Workspace(Workspace), Dialogs(Dialogs) {}

    // The path of the chosen file, or NO_FILE ("Error") when there is none (after telling the
    // user).
    QString CheckFileType(TShareFileType Type);

    // Starts a mail about the chosen file in the system's mail program and puts its path on the
    // clipboard for the attachment field. Refused while the working session holds a fetch that
    // has not been saved.
    void bbEmailClick(TShareFileType Type);

    // The copy button, with the modifier keys held when it was pressed: Ctrl+Shift shows the
    // folder, Ctrl puts the path on the clipboard, otherwise the file's text goes there.
    // Afterwards the held keys are forgotten in every case (the other program that may have
    // opened swallows their release).
    TShareOutcome bbCopyFileMouseDown(TShareFileType Type, bool ControlDown, bool ShiftDown);

    // Puts the chosen file's path on the clipboard (also the forum link).
    TShareOutcome FileNameToClipboard(TShareFileType Type);
    // Shows the chosen file's folder in the file manager.
    void ShellFileName(TShareFileType Type);
    // Puts the chosen file's text on the clipboard.
    TShareOutcome FileTextToClipboard(TShareFileType Type);
    // Puts the text of FileName on the clipboard; false (after telling the user) when it can
    // not be read.
    bool CopyFilesToClipboard(const QString &FileName);

private:
    // CheckFileType, then that the file is there (telling the user when not); empty when the
    // command is to stop.
    QString ExistingFile(TShareFileType Type);

    TWorkspace &Workspace;
    IDialogs &Dialogs;
};
