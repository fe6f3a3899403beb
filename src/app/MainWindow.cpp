#include "MainWindow.h"

#include "AppConstants.h"
#include "BackupPage.h"
#include "CommandActions.h"
#include "Dialogs.h"
#include "EditPage.h"
#include "ElementHistoryWindow.h"
#include "ErrorGuard.h"
#include "LibraryController.h"
#include "LibraryPage.h"
#include "LibraryPaths.h"
#include "ScreenFit.h"
#include "SetupPage.h"
#include "SharePage.h"
#include "Snapshots.h"
#include "WarnDialog.h"
#include "Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const char *const PCMAIN_HINT = "Click text to display data\nClick the checkbox to select item for "
                                "the drag\nHold down the left mouse button and 'Drag' to\nthe "
                                "starting Editbox on the left.";
// The client size the pages are laid out for; a smaller screen gets a smaller window whose pages
// scroll, a larger window gives its lists, slots, grids and bars the room.
constexpr QSize DESIGN_SIZE(990, 665);
} // namespace

TfMain::TfMain(IDialogs &dialogs, const TAppEnvironment &environment, QWidget *parent)
    : QWidget(parent), Dialogs(dialogs), Environment(environment),
      Store(std::make_unique<TLibraryController>(environment.LibraryFolder.isEmpty()
                                                     ? DefaultLibraryFolder()
                                                     : environment.LibraryFolder)),
      AppWorkspace(AppSettings, MessageBoxes(dialogs)),
      FileCommands(AppWorkspace, AppSettings, dialogs),
      DeviceCommands(*this, AppWorkspace, AppSettings, FileCommands, dialogs, environment) {
    setObjectName(QStringLiteral("fMain"));
    AppSettings.UseQtSettings(
        environment.QtSettingsFile.isEmpty()
            ? std::make_unique<QSettings>(QString::fromLatin1(SETTINGS_ORGANISATION),
                                          QString::fromLatin1(SETTINGS_APPLICATION))
            : std::make_unique<QSettings>(environment.QtSettingsFile, QSettings::IniFormat));
    setWindowTitle(MAIN_TITLE);
    SetBackground(this, QColor(192, 192, 192));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcMain = Named(new QTabWidget(this), "pcMain");
    pcMain->setToolTip(QLatin1String(PCMAIN_HINT));
    layout->addWidget(pcMain);

    CommandActions = new TCommandActions(FileCommands, DeviceCommands, AppSettings, AppWorkspace,
                                         dialogs, *this);
    const TEditorContext context{AppWorkspace, AppSettings, Link(), dialogs};
    Backup = new TBackupPage(AppWorkspace, *CommandActions, DeviceCommands, pcMain);
    Edit = new TEditPage(context, FileCommands, DeviceCommands, *CommandActions, pcMain);
    Share = new TSharePage(AppWorkspace, FileCommands, *CommandActions, dialogs,
                           environment.ForumUrl, pcMain);
    Setup = new TSetupPage(AppSettings, AppWorkspace, DeviceCommands, dialogs, environment, pcMain);
    pcMain->addTab(Backup, QStringLiteral("Backup Session"));
    pcMain->addTab(Edit, QStringLiteral("Edit / Create Session"));
    pcMain->addTab(Share, QStringLiteral("Share Session"));
    pcMain->addTab(Setup, QStringLiteral("Setup"));
    Library = new TLibraryPage(AppSettings, FileCommands, dialogs, *Store, pcMain);
    pcMain->addTab(Library, QStringLiteral("Library"));
    for (int i = 0; i < pcMain->count(); ++i)
        ScrollContents(pcMain->widget(i));
    // A drag of library results shows the Edit page when it rests on its tab.
    SwitchTabsOnDrag(pcMain->tabBar());
    // The commands' keys, undo and redo work on every page.
    layout->setMenuBar(BuildMenuBar());
    addActions(CommandActions->All());
    addActions(Edit->HistoryActions());
    connect(CommandActions, &TCommandActions::HelpWanted, this, [this] {
        pcMain->setCurrentWidget(Setup);
        Setup->ShowHelpTab();
    });
    // Connecting wants a port: the Settings tab lists them.
    connect(CommandActions, &TCommandActions::PortWanted, this, [this] {
        pcMain->setCurrentWidget(Setup);
        Setup->ShowFirstTab();
    });

    connect(pcMain, &QTabWidget::currentChanged, this, [this](int index) {
        Guard([&] {
            pcMainChanging(CurrentMainPage);
            CurrentMainPage = index;
            pcMainChange();
        });
    });
    connect(&AppWorkspace, &TWorkspace::KeysChanged, this, &TfMain::SetKeysInCaption);
    connect(Edit, &TEditPage::HistoryWanted, this,
            [this](TElementKind kind, int slot) { ShowElementHistory(kind, slot); });
    connect(Library, &TLibraryPage::HistoryWanted, this, &TfMain::ShowElementHistory);
    connect(&FileCommands, &TSessionFiles::Problem, this,
            [this](const QString &text) { this->Dialogs.Message(text); });
    // What the program writes is in the library at once, without a scan.
    connect(&FileCommands, &TSessionFiles::FileWritten, Store.get(),
            &TLibraryController::IndexFile);
    connect(&DeviceCommands, &TDeviceCommands::FileWritten, Store.get(),
            &TLibraryController::IndexFile);
    connect(&AppSettings, &TSettings::Changed, this, [this](TSetting which) {
        if (which == TSetting::HintsOff)
            ShowHints = !AppSettings.Box(TSetting::HintsOff);
    });
    setFocusPolicy(Qt::StrongFocus);
    PlaceOnScreen(this, DESIGN_SIZE);
}

TfMain::~TfMain() {
    // The pages use the library and the commands: they go first, without telling the window.
    pcMain->disconnect(this);
    delete HistoryWindow;
    delete pcMain;
}

TfElementHistory *TfMain::ShowElementHistory(TElementKind kind, int slot, const QString &file) {
    // The history reads the library: the first use opens it and scans, as the Library page does.
    if (!Store->IsOpen())
        Library->OpenLibrary();
    if (!HistoryWindow) {
        HistoryWindow = new TfElementHistory(
            TEditorContext{AppWorkspace, AppSettings, Link(), Dialogs}, *Store, this);
        HistoryWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    // From a slot: the history of the ZYRN connected, if any.
    QString serial;
    if (file.isEmpty() && Link().Connected()) {
        serial = SnapshotSerialText(Link().DeviceSerial());
        if (serial == QLatin1String("unknown"))
            serial.clear();
    }
    HistoryWindow->ShowSlot(kind, slot, serial, file);
    HistoryWindow->show();
    HistoryWindow->raise();
    HistoryWindow->activateWindow();
    HistoryWindow->tvHistory->setFocus(Qt::ActiveWindowFocusReason);
    return HistoryWindow;
}

QMenuBar *TfMain::BuildMenuBar() {
    auto *bar = Named(new QMenuBar(this), "mbMain");
    const auto action = [this](TCommand command) { return CommandActions->Action(command); };
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->addActions({action(TCommand::Open), action(TCommand::Save), action(TCommand::SaveAs)});
    file->addSeparator();
    file->addAction(action(TCommand::Clear));
    file->addSeparator();
    file->addAction(action(TCommand::Quit));
    bar->addMenu(QStringLiteral("&Edit"))->addActions(Edit->HistoryActions());
    QMenu *zyrn = bar->addMenu(QStringLiteral("&ZYRN"));
    zyrn->addActions({action(TCommand::Fetch), action(TCommand::Send), action(TCommand::Compare),
                      action(TCommand::CompareFile)});
    zyrn->addAction(action(TCommand::StopBackup));
    zyrn->addSeparator();
    zyrn->addAction(action(TCommand::Connect));
    bar->addMenu(QStringLiteral("&Help"))->addAction(action(TCommand::Help));
    for (QMenu *menu : bar->findChildren<QMenu *>())
        menu->setToolTipsVisible(true);
    return bar;
}

void TfMain::Guard(const std::function<void()> &action) {
    Guarded(Dialogs, action);
}

QString TfMain::GetDocumentsDirectory() {
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

bool TfMain::event(QEvent *e) {
    // The window system tells the frame's size only once the window is shown: a frame that
    // then reaches off the screen is fitted again, at the first show and the first activation.
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && FitChecks > 0) {
        --FitChecks;
        QTimer::singleShot(0, this, [this] {
            if (!WhollyOnScreen(this))
                PlaceOnScreen(this, DESIGN_SIZE);
        });
    }
    // The first activation runs the start-up; a first show counts too, because without a
    // window manager the window may never be activated.
    if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && !Activated) {
        // Run the start-up after the activation has been delivered: it may open modal windows.
        QTimer::singleShot(0, this, [this] { Guard([&] { FormActivate(); }); });
    }
    return QWidget::event(e);
}

void TfMain::RequestTermination() {
    Terminating = true;
    emit TerminateRequested();
}

void TfMain::FormActivate() {
    if (Activated)
        return;
    Activated = true;
    qApp->installEventFilter(this);

    const QString documents = Environment.DocumentsFolder.isEmpty() ? GetDocumentsDirectory()
                                                                    : Environment.DocumentsFolder;
    AppSettings.SetDataFolder(documents + DATA_FOLDER_NAME);
    if (!QFileInfo(AppSettings.DataFolder()).isDir()) {
        Dialogs.Message(QStringLiteral(
            "Error: Please create folder \"/ZYRN_Files\" in your home directory's \"Documents\" "
            "folder\nAdd the \"Config.xml\" file and the \"Sessions\" folder with the "
            "\"Default.ses\" file to that directory.\n\n             Closing application now."));
        RequestTermination();
        return;
    }
    DeviceCommands.SetStartupConnect();
    Caption = MAIN_TITLE + QStringLiteral(" - ") + PROG_VERSION;
    setWindowTitle(Caption);
    Edit->ClearResourceLists();
    pcMain->setCurrentIndex(0);
    Edit->ShowFirstTab();
    Setup->ShowFirstTab();

    // A step that fails on a damaged file shows its error; the start-up goes on with the rest.
    // The default session is loaded before the configuration, so its range-check setting does
    // not apply to it yet.
    Guard([&] { FileCommands.bEditClearZYRNSessionClick(false); });
    Guard([&] {
        if (!QFileInfo::exists(AppSettings.FileName()))
            AppSettings.CreateXMLConfig();
        // The stored port is tried as soon as it is read; an empty one was never chosen.
        const QString notice = AppSettings.ReadXMLConfig([this] {
            if (!AppSettings.ComPort().isEmpty())
                DeviceCommands.TryNewComPort();
        });
        if (!notice.isEmpty())
            Dialogs.Message(notice);
    });

    if (!AppSettings.Box(TSetting::HideWarning)) {
        TfWarn warning(this);
        Dialogs.ExecModal(warning);
    }
    const QString lastResource = AppSettings.LastResourceFile();
    if (AppSettings.Box(TSetting::StartLoadResource) && !lastResource.isEmpty() &&
        lastResource != QLatin1String(NO_FILE))
        Guard([&] { FileCommands.SilentResourceLoad(lastResource); });

    AppWorkspace.SetShownSession(TSessionRole::Device);
    Edit->CanIEdit(false);
    Edit->CanIEdit(true);
    Edit->InitEditPages();
    AppWorkspace.ClearKeys();
    // What the start-up loaded is no step to undo.
    AppWorkspace.ResetHistory();
}

void TfMain::closeEvent(QCloseEvent *e) {
    // A failure while asking or saving keeps the window open.
    bool close = !Activated || Terminating;
    if (!close)
        Guard([&] { close = FileCommands.MayClose(); });
    if (close)
        e->accept();
    else
        e->ignore();
}

bool TfMain::eventFilter(QObject *watched, QEvent *e) {
    const auto type = e->type();
    if (type == QEvent::ToolTip && !ShowHints)
        return true;
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(e);
        // One key press is one key-down, however many widgets it is handed to.
        if (KeyDeliveries.IsNew(static_cast<QWidget *>(watched), key) && !key->isAutoRepeat()) {
            // A modifier's own press or release may not yet show in the reported state.
            Qt::KeyboardModifiers mods = key->modifiers();
            const std::pair<int, Qt::KeyboardModifier> own[] = {
                {Qt::Key_Shift, Qt::ShiftModifier},
                {Qt::Key_Control, Qt::ControlModifier},
                {Qt::Key_Alt, Qt::AltModifier}};
            for (const auto &[k, m] : own)
                if (key->key() == k)
                    mods.setFlag(m, type == QEvent::KeyPress);
            Guard([&] {
                if (type == QEvent::KeyPress)
                    FormKeyDown(key->key(), mods);
                else
                    FormKeyUp(key->key(), mods);
            });
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TfMain::FormKeyDown(int key, Qt::KeyboardModifiers mods) {
    AppWorkspace.KeyDown(mods); // the title and the store captions follow
    if (key == Qt::Key_F1 || key == Qt::Key_F2)
        Dialogs.Message(QStringLiteral("The Help page has been moved to the Settings Page"));
}

void TfMain::FormKeyUp(int, Qt::KeyboardModifiers mods) {
    AppWorkspace.KeyUp(mods);
}

void TfMain::SetKeysInCaption() {
    setWindowTitle(AppWorkspace.Keys().Caption(Caption));
}

void TfMain::pcMainChanging(int leavingIndex) {
    if (pcMain->widget(leavingIndex) == Edit) {
        Edit->ReleaseListBox();
        Edit->UnfocusListBox();
    }
}

void TfMain::pcMainChange() {
    DeviceCommands.bListSerialPortClick();
}
