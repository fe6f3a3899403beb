/*
 * Turns a table with one row per command into one QAction each, owned by the window, and runs a
 * triggered command inside Guarded with the dialogs. Enabling follows the device commands: each of
 * their busy, send-allowed and device-state signals reruns FollowCommands, which sets the enabled
 * rules, rebuilds every action's tooltip and emits OffReasonsChanged. Buttons given to DriveButton
 * listen to that signal and to their action's enabledChanged. The constructor fills Actions before
 * its first FollowCommands, which dereferences every entry.
 */
#include "CommandActions.h"

#include "DeviceCommands.h"
#include "ErrorGuard.h"
#include "SessionFiles.h"
#include "Settings.h"
#include "Workspace.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace {

// One row of COMMANDS: the command, the action's object name, its menu text with & marking the
// mnemonic, and its keys.
struct TCommandDef {
    TCommand Command;
    const char *Name;
    const char *Text;
    QKeySequence::StandardKey Key; // the platform's key for it, if it has one
    QKeyCombination OwnKey;        // where the platform has none: the usual one (none: {})
};

// Save As and Quit have no standard key on some platforms (Windows, X11 without a desktop's
// theme); Ctrl+Shift+S and Ctrl+Q (Cmd on macOS) are what users press there.
const TCommandDef COMMANDS[] = {
    {TCommand::Open, "aOpen", "&Open...", QKeySequence::Open, {}},
    {TCommand::Save, "aSave", "&Save", QKeySequence::Save, {}},
    {TCommand::SaveAs, "aSaveAs", "Save &As...", QKeySequence::SaveAs,
     Qt::CTRL | Qt::SHIFT | Qt::Key_S},
    {TCommand::Clear, "aClearSession", "&Clear Session...", QKeySequence::UnknownKey, {}},
    {TCommand::Quit, "aQuit", "&Quit", QKeySequence::Quit, Qt::CTRL | Qt::Key_Q},
    {TCommand::Fetch, "aFetch", "&Fetch from ZYRN", QKeySequence::UnknownKey,
     QKeyCombination(Qt::Key_F5)},
    {TCommand::Send, "aSend", "&Send to ZYRN...", QKeySequence::UnknownKey, {}},
    {TCommand::Compare, "aCompare", "Co&mpare with ZYRN", QKeySequence::UnknownKey, {}},
    {TCommand::CompareFile, "aCompareFile", "Compare with &File...", QKeySequence::UnknownKey, {}},
    {TCommand::Connect, "aConnect", "C&onnect", QKeySequence::UnknownKey, {}},
    {TCommand::StopBackup, "aStopBackup", "S&top the Backup", QKeySequence::UnknownKey, {}},
    {TCommand::Help, "aHelp", "&Help", QKeySequence::UnknownKey, {}},
};
// Only the number of rows is checked; each command must still appear exactly once, since Actions
// is indexed by it.
static_assert(std::size(COMMANDS) == COMMAND_COUNT, "one row per command");

// The platform's bindings come first; OwnKey is used only when they are empty. For example, Save
// As on a platform with no binding gets Ctrl+Shift+S, Fetch always gets F5, and Clear gets no key
// at all.
QList<QKeySequence> CommandKeys(const TCommandDef &def) {
    QList<QKeySequence> keys;
    if (def.Key != QKeySequence::UnknownKey)
        keys = QKeySequence::keyBindings(def.Key);
    // An empty OwnKey ({}) has key 0, which means "no key of its own".
    if (keys.isEmpty() && def.OwnKey.key() != Qt::Key(0))
        keys << QKeySequence(def.OwnKey);
    return keys;
}

// Commands that talk to the ZYRN: one at a time, and only while a ZYRN is there.
bool NeedsZyrn(TCommand command) {
    return command == TCommand::Fetch || command == TCommand::Compare || command == TCommand::Send;
}

// tip, and below it why the command is off.
QString WithReason(const QString &tip, const QString &why) {
    // An empty why leaves tip untouched; an empty tip gives why alone; otherwise a blank line
    // separates them.
    if (why.isEmpty())
        return tip;
    return tip.isEmpty() ? why : tip + QStringLiteral("\n\n") + why;
}

} // namespace

// shortcut() is only the first of the action's keys, so just one is named even where the platform
// binds several.
QString WithKeyHint(const QString &tip, const QAction *action) {
    const QKeySequence key = action->shortcut();
    if (key.isEmpty())
        return tip;
    return tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

TCommandActions::TCommandActions(TSessionFiles &files, TDeviceCommands &commands,
                                 TSettings &settings, TWorkspace &workspace, IDialogs &dialogs,
                                 QWidget &window)
    : QObject(&window), Files(files), Commands(commands), Settings(settings), Workspace(workspace),
      Dialogs(dialogs), Window(window) {
    for (const TCommandDef &def : COMMANDS) {
        auto *action = new QAction(QString::fromLatin1(def.Text), &window);
        action->setObjectName(QLatin1String(def.Name));
        action->setShortcuts(CommandKeys(def));
        action->setShortcutContext(Qt::WindowShortcut);
        // The shortcuts are set first so WithKeyHint can name them; FollowCommands at the end of
        // the constructor replaces this tooltip anyway.
        action->setToolTip(WithKeyHint(action->iconText(), action));
        const TCommand command = def.Command;
        // command is captured by value because def is only the loop's reference into the table.
        connect(action, &QAction::triggered, this, [this, command] { Run(command); });
        // Actions is indexed by the enum's value, so All() returns the actions in enum order.
        Actions[static_cast<int>(command)] = action;
    }
    connect(&commands, &TDeviceCommands::BusyChanged, this, &TCommandActions::FollowCommands);
    connect(&commands, &TDeviceCommands::SessionSendAllowedChanged, this,
            &TCommandActions::FollowCommands);
    connect(&commands, &TDeviceCommands::DeviceStateChanged, this,
            &TCommandActions::FollowCommands);
    // Sets the first state, before any signal from the commands has arrived.
    FollowCommands();
}

QList<QAction *> TCommandActions::All() const {
    return QList<QAction *>(Actions.begin(), Actions.end());
}

// Only five actions are switched here; Open, Save, Save As, Clear, Quit, Compare with File and
// Help stay enabled. Send follows SessionSendAllowed alone, not Busy or DeviceReady.
void TCommandActions::FollowCommands() {
    const bool idle = !Commands.Busy();
    const bool ready = Commands.DeviceReady();
    Action(TCommand::Fetch)->setEnabled(idle && ready);
    Action(TCommand::Compare)->setEnabled(idle && ready);
    Action(TCommand::Connect)->setEnabled(idle);
    Action(TCommand::StopBackup)->setEnabled(Commands.BackingUp());
    Action(TCommand::Send)->setEnabled(Commands.SessionSendAllowed());
    // Every tooltip is rebuilt, so a reason disappears as soon as the device is ready.
    for (const TCommandDef &def : COMMANDS) {
        QAction *action = Action(def.Command);
        action->setToolTip(
            WithReason(WithKeyHint(action->iconText(), action), OffReason(def.Command)));
    }
    emit OffReasonsChanged();
}

// A busy link gives no reason: with the device ready the text is empty even while Fetch is off.
QString TCommandActions::OffReason(TCommand command) const {
    if (!NeedsZyrn(command) || Commands.DeviceReady())
        return QString();
    return Commands.DeviceAbsence();
}

// The button takes its action's state now and follows each later change; a click triggers the
// action, which runs Run.
void TCommandActions::DriveButton(QAbstractButton *button, TCommand command) const {
    QAction *action = Action(command);
    button->setEnabled(action->isEnabled());
    connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    // The base tip is fixed once, from the button's own tooltip or else the action's icon text, so
    // DriveButton should be called only once per button, or the key would be named twice.
    const QString tip =
        WithKeyHint(button->toolTip().isEmpty() ? action->iconText() : button->toolTip(), action);
    const auto follow = [this, button, command, tip] {
        button->setToolTip(WithReason(tip, OffReason(command)));
    };
    // The button is the connection's context, so the update stops when the button is destroyed.
    connect(this, &TCommandActions::OffReasonsChanged, button, follow);
    follow();
}

void TCommandActions::Run(TCommand command) {
    Guarded(Dialogs, [&] {
        switch (command) {
        case TCommand::Open:
            Files.bOpenZYRNSessionClick();
            break;
        case TCommand::Save:
            Files.SaveSession();
            break;
        case TCommand::SaveAs:
            Files.bSaveZYRNSessionClick();
            break;
        case TCommand::Clear:
            Files.bEditClearZYRNSessionClick(true);
            break;
        case TCommand::Quit:
            Window.close();
            break;
        case TCommand::Fetch:
            Commands.bFetchSessionClick();
            break;
        case TCommand::Send:
            Commands.bSendZYRNSessionClick();
            break;
        case TCommand::Compare:
            Commands.bCompareZYRNClick();
            break;
        case TCommand::CompareFile:
            Commands.bCompareFileClick();
            break;
        // With no port saved, the user is asked to choose one; otherwise the saved port is
        // connected again.
        case TCommand::Connect:
            if (Settings.ComPort().isEmpty())
                emit PortWanted();
            else
                Commands.ChoosePort(Settings.ComPort());
            break;
        // Stop and Help return early and skip ClearKeys below.
        case TCommand::StopBackup:
            Commands.CancelBackup();
            return;
        case TCommand::Help:
            emit HelpWanted();
            return;
        }
        // A dialog or progress window took the releases of the keys held to get here.
        Workspace.ClearKeys();
    });
}
