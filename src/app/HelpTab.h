#pragma once

#include <QWidget>

class IDialogs;
class TSettings;

// The "Help" tab of the Setup page: the picture of the mouse and key actions and the manual.
class THelpTab : public QWidget {
    Q_OBJECT
public:
    THelpTab(TSettings &settings, IDialogs &dialogs, QWidget *parent);

    // Opens the manual in the data folder.
    void bReadManualClick();

private:
    TSettings &Settings;
    IDialogs &Dialogs;
};
