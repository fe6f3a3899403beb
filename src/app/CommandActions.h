#pragma once

#include <QList>
#include <QObject>
#include <array>

class IDialogs;
class QAbstractButton;
class QAction;
class QWidget;
class TDeviceCommands;
class TSessionFiles;
class TSettings;
class TWorkspace;

// The window's commands that a menu, a key and page buttons share.
enum class TCommand {
    Open,
    Save,
    SaveAs,
    Clear,
    Quit,
    Fetch,
    Send,
    Compare,
    CompareFile,
    Connect,
    StopBackup, // stops the backup the window makes in the background
    Help
};
constexpr int COMMAND_COUNT = static_cast<int>(TCommand::Help) + 1;

// One QAction per command, with the platform's standard key where it has one (Ctrl+O, Ctrl+S;
// Ctrl+Shift+S and Ctrl+Q where it has none; F5 fetches) shown in its tooltip. Each action is
// enabled by one rule (the commands that talk to the ZYRN while one is there and the link is idle,
// "Connect" while the link is idle, "Send" while a session may be sent), and the page buttons of
// its command are driven by it (DriveButton): a click triggers the action, the button is enabled
// with it and its tooltip says why it is off when no ZYRN is there. Undo and redo are the history's
// own actions (THistoryControls).
class TCommandActions : public QObject {
    Q_OBJECT
public:
    TCommandActions(TSessionFiles &files, TDeviceCommands &commands, TSettings &settings,
                    TWorkspace &workspace, IDialogs &dialogs, QWidget &window);

    QAction *Action(TCommand command) const { return Actions[static_cast<int>(command)]; }
    QList<QAction *> All() const;

    // button runs command's action, is enabled with it and shows its key in its tooltip.
    void DriveButton(QAbstractButton *button, TCommand command) const;

    // Why command's action is off, for its tooltips; empty while nothing stops it but a run.
    QString OffReason(TCommand command) const;

signals:
    // "Connect" without a chosen port: the user is to choose one.
    void PortWanted();
    // "Help": the help is to be shown.
    void HelpWanted();
    // An action's OffReason may read otherwise.
    void OffReasonsChanged();

private:
    void Run(TCommand command);
    void FollowCommands();

    TSessionFiles &Files;
    TDeviceCommands &Commands;
    TSettings &Settings;
    TWorkspace &Workspace;
    IDialogs &Dialogs;
    QWidget &Window;
    std::array<QAction *, COMMAND_COUNT> Actions{};
};

// tip with the keys of action added ("Open a file (Ctrl+O)"); tip itself without keys.
QString WithKeyHint(const QString &tip, const QAction *action);
