#pragma once

#include <QString>
#include <QWidget>

class IDialogs;
class QLabel;
class QRadioButton;
class TSessionFiles;
class TWorkspace;

// "Share Session": which session file to pass on, the two file names, the open commands and the
// forum link.
class TSharePage : public QWidget {
    Q_OBJECT
public:
    TSharePage(TWorkspace &Workspace, TSessionFiles &Files, IDialogs &Dialogs,
               const QString &ForumUrl, QWidget *parent);

    // The path of the chosen file, or "Error" when there is none (after telling the user).
    QString CheckFileType();
    // Puts the chosen file's path on the clipboard and says so.
    void FileNameToClipboard();
    void bbZYRNForumClick();

private:
    TWorkspace &Workspace;
    IDialogs &Dialogs;
    QString ForumUrl;
    QLabel *lShareZYRNFileName = nullptr;
    QLabel *lShareResourceFileName = nullptr;
    QRadioButton *rgFileTypeSession = nullptr;
    QLabel *lFileInClip = nullptr;
};
