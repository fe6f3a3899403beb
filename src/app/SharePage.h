#pragma once

#include "ShareCommands.h"

#include <QString>
#include <QWidget>

class IDialogs;
class QLabel;
class QRadioButton;
class QToolButton;
class TCommandActions;
class TSessionFiles;
class TWorkspace;

// "Share Session": which session file to pass on, the two file names, the open commands, the
// e-mail and copy commands and the forum link. The commands themselves are TShareCommands; the
// page reads its controls, calls them and shows what went onto the clipboard.
class TSharePage : public QWidget {
    Q_OBJECT
public:
    // "Open File - ZYRN Session" runs the window's open command (actions).
    TSharePage(TWorkspace &workspace, TSessionFiles &files, const TCommandActions &actions,
               IDialogs &dialogs, const QString &forumUrl, QWidget *parent);

    // The file the radio group "Use..." chooses.
    TShareFileType FileType() const;
    // The path of the chosen file, or "Error" when there is none (after telling the user).
    QString CheckFileType();
    void bbEmailClick();
    // The copy button, pressed with the given modifier keys held (besides those the window
    // has seen).
    void bbCopyFileMouseDown(Qt::KeyboardModifiers held);
    // Puts the chosen file's path on the clipboard and says so.
    void FileNameToClipboard();
    void bbZYRNForumClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A failure in a message box; what went onto the clipboard in lFileInClip.
    void Show(const TShareResult &result);
    // The two file names as the workspace has them.
    void ShowFileNames();

    TWorkspace &Workspace;
    IDialogs &Dialogs;
    TShareCommands Commands;
    QString ForumUrl;
    QLabel *lShareZYRNFileName = nullptr;
    QLabel *lShareResourceFileName = nullptr;
    QRadioButton *rgFileTypeSession = nullptr;
    QToolButton *bbCopyFile = nullptr;
    QLabel *lFileInClip = nullptr;
};
