#include "SessionFiles.h"

#include "Dialogs.h"
#include "Settings.h"
#include "Workspace.h"

#include <QDir>
#include <QFileInfo>

TSessionFiles::TSessionFiles(TWorkspace &Workspace, TSettings &Settings, IDialogs &Dialogs,
                             QObject *parent)
    : QObject(parent), Workspace(Workspace), Settings(Settings), Dialogs(Dialogs) {}

QString TSessionFiles::SessionDirectory() const {
    return Settings.SessionDir();
}

void TSessionFiles::ShowFileInformation(const TSessionFileInfo &Info) {
    if (Info.InfoRead)
        emit FileInformationRead(Info);
}

void TSessionFiles::SilentFileLoad(const QString &FileName) {
    if (CheckXMLFile(FileName) != 0)
        return;
    TEditStep step(Workspace, QStringLiteral("Open ") + QFileInfo(FileName).fileName());
    TSession &session = Workspace.DeviceSession();
    const TSessionFileInfo info = ReadXMLToMemo(FileName, session, Dialogs);
    // A file that could not be read (its message is shown) changed nothing: the working session
    // and its file name stay as they were.
    if (!info.InfoRead)
        return;
    Workspace.SetSessionFileName(FileName);
    // The working session now is what the file holds: no fetch is left unsaved.
    Workspace.SetFetchedUnsaved(false);
    ShowFileInformation(info);
    session.BuildSessionValues(true);
    Workspace.ContentReplaced(TSessionRole::Device, TContentChange::Loaded);
    ZYRNFileLoaded(FileName);
    Workspace.MarkSaved();
}

void TSessionFiles::SilentResourceLoad(const QString &FileName) {
    if (CheckXMLFile(FileName) != 0)
        return;
    TSession &session = Workspace.ResourceSession();
    const TSessionFileInfo info = ReadXMLToMemo(FileName, session, Dialogs);
    if (!info.InfoRead)
        return; // as for the working session: nothing changed
    Workspace.SetResourceFileName(FileName);
    ShowFileInformation(info);
    Workspace.SetResourceLoaded(true);
    // The configuration records the file as the one to reload at start-up.
    if (!Settings.SetLastResourceFile(FileName))
        Settings.CreateXMLConfig();
    ResourceFileLoaded(FileName);
    session.BuildSessionValues(true);
    Workspace.ContentReplaced(TSessionRole::Resource, TContentChange::Loaded);
}

void TSessionFiles::ZYRNFileLoaded(const QString &Text) {
    Workspace.ShowSessionFileText(Text);
    TSession &session = Workspace.DeviceSession();
    session.BuildPatternsValues(false);
    session.BuildRhythmsValues(false);
    session.BuildChordsValues(false);
}

void TSessionFiles::ResourceFileLoaded(const QString &Text) {
    Workspace.ShowResourceFileText(Text);
    Workspace.SetResourceLoaded(true);
}

void TSessionFiles::bOpenZYRNSessionClick() {
    const QString file = Dialogs.OpenFile(SessionDirectory());
    if (!file.isEmpty())
        SilentFileLoad(file);
}

void TSessionFiles::bOpenResourceFileClick() {
    const QString file = Dialogs.OpenFile(SessionDirectory());
    if (file.isEmpty() || CheckXMLFile(file) != 0)
        return;
    SilentResourceLoad(file);
}

void TSessionFiles::bSaveZYRNSessionClick() {
    const QString file =
        Dialogs.SaveFile(SessionDirectory(), QStringLiteral("Session"), QStringLiteral(".ses"));
    if (file.isEmpty()) {
        ZYRNFileLoaded(QStringLiteral(" ZYRN Session fetched, file not saved. Auto Save is ON. "));
        return;
    }
    // Writing and reading the file back is no step of its own (inside a fetch it belongs to
    // the fetch).
    const TEditStep quiet = TEditStep::Quiet(Workspace);
    TSession &session = Workspace.DeviceSession();
    session.BuildSessionStrings(true);
    if (CreateXML(file, session, Dialogs, Settings.DeviceVersion(), Settings.DeviceSerial()) ==
        TSaveResult::Written) {
        Workspace.SetFetchedUnsaved(false);
        Workspace.SetSessionFileName(file);
        SilentFileLoad(file);
    }
    Workspace.SetSessionFileName(file);
    ZYRNFileLoaded(file);
    Workspace.ContentReplaced(TSessionRole::Device, TContentChange::Refilled);
    ZYRNFileLoaded(file);
}

void TSessionFiles::bEditClearZYRNSessionClick(bool Ask) {
    if (Ask && !Dialogs.Question(QStringLiteral("Overwriting the ZYRN data"),
                                 QStringLiteral("Warning: Do you want to load the Default file?")))
        return;
    TEditStep step(Workspace, QStringLiteral("Clear Session"));
    const QString dataFolder = Settings.DataFolder();
    if (!SessionDirectory().isEmpty()) {
        QDir().mkpath(dataFolder);
        QDir().mkpath(dataFolder + QStringLiteral("Sessions"));
    }
    const QString defaultSession = dataFolder + QStringLiteral("Sessions/Default.ses");
    if (QFileInfo::exists(defaultSession)) {
        SilentFileLoad(defaultSession);
    } else {
        Dialogs.Message(QStringLiteral(
            "Cannot find the \"Default.ses\" file. \nIt should be in the \"Sessions\" directory "
            "where the program is.\nGo to the Settings page and set the directory \nwhere the "
            "Session files are to be kept."));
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
