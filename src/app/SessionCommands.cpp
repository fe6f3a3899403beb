/*
 * Implements the main window's session and resource file commands: opening, saving and clearing a
 * session, and loading a resource file. Buttons are found by object name and wired to handlers
 * that run inside Guard. A load checks the file, records its name, reads it into the device or
 * resource session, shows its details on the file labels, rebuilds the session values and refills
 * the Edit controls. The file-name labels on each page are then set to fit their width.
 */
#include "MainWindow.h"

#include "Dialogs.h"
#include "SessionFile.h"
#include "TextFit.h"
#include "ZyrnLink.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace {
// Object names of the labels on the Edit, Share and Backup pages that show the working session's
// file name; ZYRNFileLoaded writes to each of them.
const char *const WORKING_FILE_LABELS[] = {"lEditZYRNFileName", "lShareZYRNFileName",
                                           "lBackupZYRNFileName"};
// Object names of the Edit and Share labels for the resource file name; ResourceFileLoaded writes
// to them and makes them visible.
const char *const RESOURCE_FILE_LABELS[] = {"lEditResourceFileName", "lShareResourceFileName"};
} // namespace

void TfMain::ConnectFileCommands() {
    // bind connects a named button to a member handler, which runs inside Guard so that a failure
    // goes through Guard instead of out of the Qt slot.
    const auto bind = [this](const char *name, void (TfMain::*handler)()) {
        auto *button = Control<QAbstractButton>(QLatin1String(name));
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { Guard([&] { (this->*handler)(); }); });
    };
    for (const char *open : {"bOpenZYRNSession", "bEditOpenZYRNFile", "bShareOpenZYRNSession"})
        bind(open, &TfMain::bOpenZYRNSessionClick);
    for (const char *save : {"bSaveZYRNSession", "bEditSaveZYRNSession"})
        bind(save, &TfMain::bSaveZYRNSessionClick);
    for (const char *open : {"bEditOpenResourceFile", "bShareOpenResourceFile"})
        bind(open, &TfMain::bOpenResourceFileClick);
    // Clear is wired on its own because its handler takes the sender: a click passes the button
    // itself, which makes the handler ask before overwriting.
    auto *clear = Control<QAbstractButton>(QStringLiteral("bEditClearZYRNSession"));
    connect(clear, &QAbstractButton::clicked, this,
            [this, clear] { Guard([&] { bEditClearZYRNSessionClick(clear); }); });
}

QString TfMain::SessionDirectory() const {
    return lSessionDir->text();
}

void TfMain::ShowFileInformation(const TSessionFileInfo &Info) {
    // When the file's information was not read, the labels keep what they showed before.
    if (!Info.InfoRead)
        return;
    Control<QLabel>(QStringLiteral("lFileName"))->setText(Info.Name);
    Control<QLabel>(QStringLiteral("lFileType"))->setText(Info.Type);
    Control<QLabel>(QStringLiteral("lFileZYRNver"))->setText(Info.Version);
    Control<QLabel>(QStringLiteral("lFileZYRNSerial"))->setText(Info.Serial);
    Control<QLabel>(QStringLiteral("lFileDate"))->setText(Info.Date);
    HideZYRNLoad(true);
    for (const char *name :
         {"lFile", "lFileName", "lFileType", "lFileDate", "lFileZYRNSerial", "lFileZYRNver"})
        Control<QLabel>(QLatin1String(name))->setVisible(true);
}

void TfMain::SilentFileLoad(const QString &FileName) {
    // Any non-zero result from CheckXMLFile stops the load before the file name or the session is
    // changed.
    if (CheckXMLFile(FileName) != 0)
        return;
    SessionFileName = FileName;
    ShowFileInformation(ReadXMLToMemo(SessionFileName, *DeviceSession, Dialogs));
    // The session values are rebuilt from what was read before the Edit controls are refilled from
    // them.
    DeviceSession->BuildSessionValues(true);
    FillEditSession();
    ZYRNFileLoaded(SessionFileName);
}

void TfMain::SilentResourceLoad(const QString &FileName) {
    if (CheckXMLFile(FileName) != 0)
        return;
    ResourceFileName = FileName;
    LastResourceFile = FileName;
    ShowFileInformation(ReadXMLToMemo(ResourceFileName, *ResourceSession, Dialogs));
    ResourceLoaded = true;
    CreateXMLConfig();
    ResourceFileLoaded(ResourceFileName);
    ResourceSession->BuildSessionValues(true);
    FillEditResourceSession();
}

void TfMain::ZYRNFileLoaded(const QString &Text) {
    for (const char *name : WORKING_FILE_LABELS) {
        auto *label = Control<QLabel>(QLatin1String(name));
        // SetLabelLength fits the text to each label's current width, so the three labels can show
        // the name shortened differently.
        SetLabelLength(label, Text, label->width());
    }
    // Patterns, rhythms and chords are rebuilt with false here, unlike the full rebuild with true
    // during a load.
    DeviceSession->BuildPatternsValues(false);
    DeviceSession->BuildRhythmsValues(false);
    DeviceSession->BuildChordsValues(false);
}

void TfMain::ResourceFileLoaded(const QString &Text) {
    for (const char *name : RESOURCE_FILE_LABELS) {
        auto *label = Control<QLabel>(QLatin1String(name));
        SetLabelLength(label, Text, label->width());
        label->setVisible(true);
    }
    ResourceLoaded = true;
}

void TfMain::bOpenZYRNSessionClick() {
    // An empty name from the file dialog means it was cancelled, and nothing is loaded.
    const QString file = Dialogs.OpenFile(SessionDirectory());
    if (!file.isEmpty())
        SilentFileLoad(file);
}

void TfMain::bOpenResourceFileClick() {
    const QString file = Dialogs.OpenFile(SessionDirectory());
    if (file.isEmpty() || CheckXMLFile(file) != 0)
        return;
    ResourceFileName = file;
    SilentResourceLoad(ResourceFileName);
}

void TfMain::bSaveZYRNSessionClick() {
    const QString file =
        Dialogs.SaveFile(SessionDirectory(), QStringLiteral("Session"), QStringLiteral(".ses"));
    if (file.isEmpty()) {
        // With no file chosen, the file-name labels show this notice in place of a name.
        ZYRNFileLoaded(QStringLiteral(" ZYRN Session fetched, file not saved. Auto Save is ON. "));
        return;
    }
    DeviceSession->BuildSessionStrings(true);
    // The session strings are built first, then CreateXML writes them with the connected device's
    // version and serial. Only a written file is reloaded to show its details.
    if (CreateXML(file, *DeviceSession, Dialogs, Link->DeviceVersion, Link->DeviceSerial) ==
        TSaveResult::Written) {
        SessionFileName = file;
        SilentFileLoad(SessionFileName);
    }
    SessionFileName = file;
    ZYRNFileLoaded(SessionFileName);
    FillEditSession();
    ZYRNFileLoaded(SessionFileName);
}

void TfMain::bEditClearZYRNSessionClick(QObject *Sender) {
    // Only a click on the clear button asks first; any other sender, a null one included, loads
    // the default without asking.
    if (Sender == Control<QObject>(QStringLiteral("bEditClearZYRNSession")) &&
        !Dialogs.Question(QStringLiteral("Overwriting the ZYRN data"),
                          QStringLiteral("Warning: Do you want to load the Default file?")))
        return;
    // The folders are created only when a session directory is shown; mkpath also succeeds when
    // they already exist.
    if (!SessionDirectory().isEmpty()) {
        QDir().mkpath(DataFolder);
        QDir().mkpath(DataFolder + QStringLiteral("Sessions"));
    }
    // The path is built by plain concatenation, so DataFolder has to end with a separator for
    // Sessions to land inside it.
    const QString defaultSession = DataFolder + QStringLiteral("Sessions/Default.ses");
    if (QFileInfo::exists(defaultSession)) {
        SilentFileLoad(defaultSession);
    } else {
        Dialogs.Message(QStringLiteral(
            "Cannot find the \"Default.ses\" file. \nIt should be in the \"Sessions\" directory "
            "where the program is.\nGo to the Settings page and set the directory \nwhere the "
            "Session files are to be kept."));
        // Without the default file, the Edit controls are still refilled from the session as it
        // stands.
        FillEditSession();
    }
}
