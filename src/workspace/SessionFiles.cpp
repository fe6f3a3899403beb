/*
 * Carries out the open, save, clear and close-check commands for the working (device) session and
 * the resource session. It uses IDialogs for questions and file names, TSettings for folders and
 * device data, and TWorkspace for the session content and its state. Loads read a file with
 * ReadXMLToMemo and, only on success, update the file name, labels and content notifications.
 * Saves build the session strings, write with CreateXML and read the written file back through
 * SilentFileLoad. Failures are reported through the Problem signal instead of being shown
 * directly.
 */
#include "SessionFiles.h"

#include "Dialogs.h"
#include "Settings.h"
#include "Workspace.h"

#include <QDir>
#include <QFileInfo>

TSessionFiles::TSessionFiles(TWorkspace &workspace, TSettings &settings, IDialogs &dialogs,
                             QObject *parent)
    : QObject(parent), Workspace(workspace), Settings(settings), Dialogs(dialogs) {}

QString TSessionFiles::SessionDirectory() const {
    return Settings.SessionDir();
}

QString TSessionFiles::DefaultSession() const {
    // DataFolder is joined to the relative path without a separator, so it is expected to end with
    // one.
    return Settings.DataFolder() + QStringLiteral("Sessions/Default.ses");
}

QStringList TSessionFiles::FileFilters() {
    return {QStringLiteral("ZYRN sessions (*.ses)"), QStringLiteral("All files (*)")};
}

void TSessionFiles::TellShortLines(const TSessionFileRead &read) {
    if (!read.ShortElements.isEmpty())
        Workspace.WriteInfo(read.ShortText());
}

bool TSessionFiles::SilentFileLoad(const QString &fileName) {
    // The step is opened before the read and named after the file's bare name.
    TEditStep step(Workspace, QStringLiteral("Open ") + QFileInfo(fileName).fileName());
    const TSessionFileRead read = ReadXMLToMemo(fileName, Workspace.DeviceSession());
    // On a failed read the function returns before touching the file name, labels or fetch flag.
    if (!read.Ok()) {
        emit Problem(read.ErrorText());
        return false;
    }
    // The name is set before ZYRNFileLoaded, so that call finds text equal to the session name and
    // shows no note.
    Workspace.SetSessionFileName(fileName);
    // The working session now is what the file holds: no fetch is left unsaved.
    Workspace.SetFetchedUnsaved(false);
    Workspace.FileRead(TSessionRole::Device, read.Info);
    emit FileInformationRead(read.Info);
    Workspace.ContentReplaced(TSessionRole::Device, TContentChange::Loaded);
    ZYRNFileLoaded(fileName);
    Workspace.MarkSaved();
    TellShortLines(read);
    return true;
}

bool TSessionFiles::SilentResourceLoad(const QString &fileName) {
    const TSessionFileRead read = ReadXMLToMemo(fileName, Workspace.ResourceSession());
    if (!read.Ok()) {
        emit Problem(read.ErrorText());
        return false;
    }
    Workspace.SetResourceFileName(fileName);
    Workspace.FileRead(TSessionRole::Resource, read.Info);
    emit FileInformationRead(read.Info);
    Workspace.SetResourceLoaded(true);
    // The configuration records the file as the one to reload at start-up.
    if (!Settings.SetLastResourceFile(fileName))
        Settings.CreateXMLConfig();
    ResourceFileLoaded(fileName);
    Workspace.ContentReplaced(TSessionRole::Resource, TContentChange::Loaded);
    TellShortLines(read);
    return true;
}

void TSessionFiles::ZYRNFileLoaded(const QString &text) {
    // The session's own file name is what the labels show without a note.
    Workspace.ShowSessionFileText(text == Workspace.SessionFileName() ? QString() : text);
    TSession &session = Workspace.DeviceSession();
    // Presets are left out; only patterns, rhythms and chord sequences have their values rebuilt,
    // without the flag that WriteState passes.
    for (const TElementKind kind :
         {TElementKind::Pattern, TElementKind::Rhythm, TElementKind::ChordSeq})
        session.BuildValues(kind, false);
}

void TSessionFiles::ResourceFileLoaded(const QString &text) {
    Workspace.SetResourceFileName(text);
    Workspace.SetResourceLoaded(true);
}

void TSessionFiles::bOpenZYRNSessionClick() {
    const QString file = Dialogs.OpenFile(SessionDirectory(), FileFilters());
    // An empty name means the dialog was cancelled, and nothing is loaded.
    if (!file.isEmpty())
        SilentFileLoad(file);
}

void TSessionFiles::bOpenResourceFileClick() {
    const QString file = Dialogs.OpenFile(SessionDirectory(), FileFilters());
    if (!file.isEmpty())
        SilentResourceLoad(file);
}

bool TSessionFiles::SessionNamed() const {
    // A session counts as named only with a non-empty file name, no unsaved fetch, and a path
    // other than Default.ses. Absolute paths are compared, so a relative path to the default file
    // is still treated as the default.
    const QString file = Workspace.SessionFileName();
    return !file.isEmpty() && !Workspace.FetchedUnsaved() &&
           QFileInfo(file).absoluteFilePath() != QFileInfo(DefaultSession()).absoluteFilePath();
}

void TSessionFiles::SaveSession() {
    if (SessionNamed())
        SaveTo(Workspace.SessionFileName());
    else
        bSaveZYRNSessionClick();
}

void TSessionFiles::bSaveZYRNSessionClick() {
    const QString file = Dialogs.SaveFile(SessionDirectory(), QStringLiteral("Session"),
                                          QStringLiteral(".ses"), FileFilters());
    if (file.isEmpty()) {
        // A cancelled Save As leaves the file name alone and shows this note in the labels, since
        // it differs from the session's name.
        ZYRNFileLoaded(QStringLiteral(" ZYRN Session fetched, file not saved. Auto Save is ON. "));
        return;
    }
    SaveTo(file);
}

void TSessionFiles::SaveTo(const QString &file) {
    // Writing and reading the file back is no step of its own (inside a fetch it belongs to
    // the fetch).
    const TEditStep quiet = TEditStep::Quiet(Workspace);
    TSession &session = Workspace.DeviceSession();
    // The session strings are rebuilt from the current elements before writing, so the file holds
    // the latest edits.
    session.BuildSessionStrings();
    const auto saved =
        CreateXML(file, session, Dialogs, Settings.DeviceVersion(), Settings.DeviceSerial());
    if (!saved.Ok()) {
        emit Problem(saved.ErrorText());
        // A file that could not be written leaves everything as it was; one whose backup could
        // not be kept is still named as the session's file.
        if (saved.Why() == TSaveFailure::Write)
            return;
    } else if (*saved == TSaveResult::Written) {
        emit FileWritten(file);
        Workspace.SetFetchedUnsaved(false);
        Workspace.SetSessionFileName(file);
        // After a successful write the file is read back, so the working session and its saved
        // mark match what is on disk.
        SilentFileLoad(file);
    }
    Workspace.SetSessionFileName(file);
    ZYRNFileLoaded(file);
    Workspace.ContentReplaced(TSessionRole::Device, TContentChange::Refilled);
    ZYRNFileLoaded(file);
}

void TSessionFiles::bEditClearZYRNSessionClick(bool ask) {
    if (ask && !Dialogs.Question(QStringLiteral("Overwriting the ZYRN data"),
                                 QStringLiteral("Warning: Do you want to load the Default file?")))
        return;
    TEditStep step(Workspace, QStringLiteral("Clear Session"));
    const QString dataFolder = Settings.DataFolder();
    // The folders are created only when a session directory is set; mkpath also succeeds when they
    // already exist.
    if (!SessionDirectory().isEmpty()) {
        QDir().mkpath(dataFolder);
        QDir().mkpath(dataFolder + QStringLiteral("Sessions"));
    }
    const QString defaultSession = DefaultSession();
    if (QFileInfo::exists(defaultSession)) {
        SilentFileLoad(defaultSession);
    } else {
        emit Problem(QStringLiteral(
            "Cannot find the \"Default.ses\" file. \nIt should be in the \"Sessions\" directory "
            "where the program is.\nGo to the Settings page and set the directory \nwhere the "
            "Session files are to be kept."));
        // Without a default file, the content is still announced as refilled, so the views redraw
        // what the session holds.
        Workspace.ContentReplaced(TSessionRole::Device, TContentChange::Refilled);
    }
}

bool TSessionFiles::MayClose() {
    if (!Workspace.HasUnsavedChanges())
        return true;
    switch (Dialogs.AskSave(
        QStringLiteral("Unsaved changes"),
        QStringLiteral("The working session has changes that are not saved.\nSave them before "
                       "closing?"))) {
    case TSaveChoice::Save:
        // Save goes through Save As every time, even for a session that already has a name.
        bSaveZYRNSessionClick();
        // A cancelled or failed save keeps the window open.
        return !Workspace.HasUnsavedChanges();
    case TSaveChoice::Discard:
        return true;
    case TSaveChoice::Cancel:
        break;
    }
    return false;
}
