#pragma once

#include "SessionFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

class IDialogs;
class TSettings;
class TWorkspace;

// The file commands of the working session and the resource session: open, save, "Clear
// Session" and the loads without a dialog that start-up shares. Widget-free: what the pages
// show follows from the workspace's signals and from FileInformationRead.
class TSessionFiles : public QObject {
    Q_OBJECT
public:
    TSessionFiles(TWorkspace &workspace, TSettings &settings, IDialogs &dialogs,
                  QObject *parent = nullptr);

    // Loads fileName into DeviceSession, all or nothing: only a whole, successful read replaces
    // the session, its file name, its label and the undo history's step. A file that is not
    // read changes nothing and is named, with the reason, in Problem. A line of too few values
    // is completed with the factory values, and the status line names those elements. True
    // when the file was loaded.
    bool SilentFileLoad(const QString &fileName);
    // Loads fileName into ResourceSession, as above, and records it as the last resource file;
    // a file that is not read records nothing.
    bool SilentResourceLoad(const QString &fileName);
    // Shows text in the working session's file labels (the session's file name: the name
    // itself) and derives the values of its patterns, rhythms and chord sequences.
    void ZYRNFileLoaded(const QString &text);
    // Names text as the resource file: its labels show it.
    void ResourceFileLoaded(const QString &text);

    void bOpenZYRNSessionClick();
    // Save As: asks for a name, then saves (the writer may ask about keeping a backup).
    void bSaveZYRNSessionClick();
    // Save: a session named by its file is saved there, with the writer's backup question;
    // one that no file names (the default session, a fetch not saved) asks for a name.
    void SaveSession();
    // The filters of the open and save dialogs: session files first.
    static QStringList FileFilters();
    // "Clear Session": reloads "Default.ses"; ask: the button's confirmation question first
    // (start-up asks nothing).
    void bEditClearZYRNSessionClick(bool ask);
    void bOpenResourceFileClick();

    // Whether the window may close: with unsaved changes the user is asked to save (a save that
    // does not happen keeps the window), discard them or cancel.
    bool MayClose();

    // The folder the open and save dialogs start in.
    QString SessionDirectory() const;

signals:
    // A session file's information block was read: the Settings page shows it and the "Send
    // Session" buttons become usable.
    void FileInformationRead(const TSessionFileInfo &info);
    // A command could not do what was asked (a file that can not be read, a missing default
    // session); nothing has changed. The window shows text in a message box.
    void Problem(const QString &text);
    // The working session was written to the session file path (a save, an automatic save).
    void FileWritten(const QString &path);

private:
    // What the status line says after a successful read: the elements completed with factory
    // values, if any.
    void TellShortLines(const TSessionFileRead &read);
    void SaveTo(const QString &file);
    // Whether the working session has a file of its own to be saved into.
    bool SessionNamed() const;
    QString DefaultSession() const;

    TWorkspace &Workspace;
    TSettings &Settings;
    IDialogs &Dialogs;
};
