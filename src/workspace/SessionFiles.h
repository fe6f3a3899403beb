#pragma once

#include "SessionFile.h"

#include <QObject>
#include <QString>

class IDialogs;
class TSettings;
class TWorkspace;

// The file commands of the working session and the resource session: open, save, "Clear
// Session" and the loads without a dialog that start-up shares. Widget-free: what the pages
// show follows from the workspace's signals and from FileInformationRead.
class TSessionFiles : public QObject {
    Q_OBJECT
public:
    TSessionFiles(TWorkspace &Workspace, TSettings &Settings, IDialogs &Dialogs,
                  QObject *parent = nullptr);

    // Loads FileName into DeviceSession; a file that is not a session file changes nothing, and
    // neither does one that could not be read (the reader's message is shown): the session and
    // its file name stay as they were.
    void SilentFileLoad(const QString &FileName);
    // Loads FileName into ResourceSession and records it as the last resource file; a file
    // that fails leaves everything as it was, as above.
    void SilentResourceLoad(const QString &FileName);
    // Shows Text as the working session's file name and derives the values of its patterns,
    // rhythms and chord sequences.
    void ZYRNFileLoaded(const QString &Text);
    // Shows Text as the resource file's name.
    void ResourceFileLoaded(const QString &Text);

    void bOpenZYRNSessionClick();
    void bSaveZYRNSessionClick();
    // "Clear Session": reloads "Default.ses"; Ask: the button's confirmation question first
    // (start-up asks nothing).
    void bEditClearZYRNSessionClick(bool Ask);
    void bOpenResourceFileClick();

    // Whether the window may close: with unsaved changes the user is asked to save (a save that
    // does not happen keeps the window), discard them or cancel.
    bool MayClose();

    // The folder the open and save dialogs start in.
    QString SessionDirectory() const;

signals:
    // A session file's information block was read: the Settings page shows it and the "Send
    // Session" buttons become usable.
    void FileInformationRead(const TSessionFileInfo &Info);

private:
    void ShowFileInformation(const TSessionFileInfo &Info);

    TWorkspace &Workspace;
    TSettings &Settings;
    IDialogs &Dialogs;
};
