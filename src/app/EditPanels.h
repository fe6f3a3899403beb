#pragma once

#include <QWidget>

class IDialogs;
class QLabel;
class TCommandActions;
class TSessionFiles;
class TWorkspace;

// The two panels above the Edit page's element tabs: "ZYRN", the working session (send it,
// save it, open a file into it, clear it, its file's name), and "Resource" (open a resource
// file, its name, and the hint line that tells what a click does).
class TEditPanels : public QWidget {
    Q_OBJECT
public:
    // The working session's buttons run the window's commands (actions).
    TEditPanels(TWorkspace &workspace, TSessionFiles &files, const TCommandActions &actions,
                IDialogs &dialogs, QWidget *parent);

    // The hint line: what a click on a slot of kind's tab does; that the shown kind may not be
    // edited; that it may; nothing.
    void SayClickToEdit(const QString &kind);
    void SayCantEdit(const QString &kind);
    void SayEditable();
    void ClearHint();

private:
    QWidget *BuildSessionPanel(const TCommandActions &actions);
    QWidget *BuildResourcePanel(TSessionFiles &files, IDialogs &dialogs);
    // The file labels show the workspace's status.
    void ShowStatus();

    TWorkspace &Workspace;
    QLabel *lEditZYRNFileName = nullptr;
    QLabel *lEditResourceFileName = nullptr;
    QLabel *stInfo2 = nullptr;
};
