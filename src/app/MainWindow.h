#pragma once

#include "AppEnvironment.h"
#include "DeviceCommands.h"
#include "KeyDelivery.h"
#include "SessionFiles.h"
#include "Settings.h"
#include "Workspace.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class IDialogs;
class QMenuBar;
class QTabWidget;
class TBackupPage;
class TCommandActions;
class TEditPage;
class TfElementHistory;
class TLibraryController;
class TLibraryPage;
class TSharePage;
class TSetupPage;

// The main window: owns the settings, the workspace, the file and device commands for the whole
// run, assembles the pages and handles what belongs to the window as a whole: the
// start-up, the menu bar and the keys, the title, page changes and the hints.
class TfMain : public QWidget {
    Q_OBJECT
public:
    TfMain(IDialogs &dialogs, const TAppEnvironment &environment, QWidget *parent = nullptr);
    ~TfMain() override;

    TSettings &Settings() { return AppSettings; }
    TWorkspace &Workspace() { return AppWorkspace; }
    TSessionFiles &Files() { return FileCommands; }
    TDeviceCommands &Commands() { return DeviceCommands; }
    TZyrnLink &Link() { return DeviceCommands.Link(); }
    TBackupPage &BackupPage() { return *Backup; }
    TEditPage &EditPage() { return *Edit; }
    TSharePage &SharePage() { return *Share; }
    TSetupPage &SetupPage() { return *Setup; }
    TLibraryPage &LibraryPage() { return *Library; }
    // The library every page and command of the window writes to and reads from; it opens its
    // database on first use, on a thread of its own.
    TLibraryController &LibraryStore() { return *Store; }
    TCommandActions &Actions() { return *CommandActions; }
    // Opens (or turns) the history window to slot of kind: of the ZYRN file came from, else of
    // the ZYRN connected.
    TfElementHistory *ShowElementHistory(TElementKind kind, int slot, const QString &file = {});

    // The start-up sequence; runs once, at the first activation.
    void FormActivate();
    static QString GetDocumentsDirectory();
    bool TerminationRequested() const { return Terminating; }
    // The title without the key hints.
    QString BaseCaption() const { return Caption; }
    bool HintsShown() const { return ShowHints; }

    void FormKeyDown(int key, Qt::KeyboardModifiers mods);
    void FormKeyUp(int key, Qt::KeyboardModifiers mods);
    void SetKeysInCaption();
    void pcMainChanging(int leavingIndex);
    void pcMainChange();

signals:
    // The start-up found no data folder: the application should end.
    void TerminateRequested();

protected:
    bool event(QEvent *e) override;
    // Closing with unsaved changes asks whether to save them first.
    void closeEvent(QCloseEvent *e) override;
    // Sees every key of the window before the focused control does.
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void Guard(const std::function<void()> &action);
    void RequestTermination();
    // File, Edit, ZYRN and Help, over the commands' actions and the history's.
    QMenuBar *BuildMenuBar();

    IDialogs &Dialogs;
    TAppEnvironment Environment;
    std::unique_ptr<TLibraryController> Store;
    TSettings AppSettings;
    TWorkspace AppWorkspace;
    TSessionFiles FileCommands;
    TDeviceCommands DeviceCommands;
    TCommandActions *CommandActions = nullptr;
    QTabWidget *pcMain = nullptr;
    TBackupPage *Backup = nullptr;
    TEditPage *Edit = nullptr;
    TSharePage *Share = nullptr;
    TSetupPage *Setup = nullptr;
    TLibraryPage *Library = nullptr;
    QPointer<TfElementHistory> HistoryWindow;
    TKeyDeliveries KeyDeliveries;
    QString Caption;
    bool Activated = false;
    int FitChecks = 2;
    bool Terminating = false;
    bool ShowHints = true;
    int CurrentMainPage = 0;
};
