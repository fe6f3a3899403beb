#pragma once

#include <QWidget>

class IDialogs;
class QLabel;
class QPushButton;
class TDeviceCommands;
class TSessionFiles;
class TWorkspace;

// The two panels above the Edit page's element tabs: "ZYRN", the working session (send it,
// save it, open a file into it, clear it, its file's name), and "Resource" (open a resource
// file, its name, and the hint line that tells what a click does).
class TEditPanels : public QWidget {
    Q_OBJECT
public:
    TEditPanels(TWorkspace &workspace, TSessionFiles &files, TDeviceCommands &commands,
                IDialogs &dialogs, QWidget *parent);

    // The hint line: what a click on a slot of kind's tab does; that the shown kind may not be
    // edited; that it may; nothing.
    void SayClickToEdit(const QString &kind);
    void SayCantEdit(const QString &kind);
    void SayEditable();
    void ClearHint();

private:
    QWidget *BuildSessionPanel(TSessionFiles &files, TDeviceCommands &commands, IDialogs &dialogs);
    QWidget *BuildResourcePanel(TSessionFiles &files, IDialogs &dialogs);

    QLabel *lEditZYRNFileName = nullptr;
    QLabel *lEditResourceFileName = nullptr;
    QLabel *stInfo2 = nullptr;
    QPushButton *bEditSendZYRN = nullptr;
};
