#pragma once

#include <QWidget>

class IDialogs;
class QTabWidget;
class TDeviceCommands;
class TSettings;
class TSettingsTab;
class TSerialMonitorTab;
class TTheoryPage;
class THelpTab;
class TWorkspace;
struct TAppEnvironment;

// "Setup": the tabs Settings, the serial monitor, the theory page and Help. The serial monitor
// and theory tabs are shown only while editing is allowed and the extra controls are asked for.
class TSetupPage : public QWidget {
    Q_OBJECT
public:
    TSetupPage(TSettings &settings, TWorkspace &workspace, TDeviceCommands &commands,
               IDialogs &dialogs, const TAppEnvironment &environment, QWidget *parent);

    TSettingsTab &SettingsTab() { return *Settings; }
    THelpTab &HelpTab() { return *Help; }
    // Start-up: the "   Settings   " tab shown.
    void ShowFirstTab();
    // The "Help" tab shown: the mouse and key actions and the manual.
    void ShowHelpTab();

private:
    void ShowExtraTabs(bool show);

    QTabWidget *pgSetupPlus = nullptr;
    TSettingsTab *Settings = nullptr;
    TSerialMonitorTab *Monitor = nullptr;
    TTheoryPage *Theory = nullptr;
    THelpTab *Help = nullptr;
};
