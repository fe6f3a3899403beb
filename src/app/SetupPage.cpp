#include "SetupPage.h"

#include "AppEnvironment.h"
#include "DeviceCommands.h"
#include "HelpTab.h"
#include "SerialMonitorTab.h"
#include "SettingsTab.h"
#include "TheoryPage.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QTabWidget>
#include <QVBoxLayout>

TSetupPage::TSetupPage(TSettings &Settings, TWorkspace &Workspace, TSessionFiles &Files,
                       TDeviceCommands &Commands, IDialogs &Dialogs,
                       const TAppEnvironment &Environment, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tsSetup"));
    auto *layout = new QVBoxLayout(this);
    pgSetupPlus = Named(new QTabWidget(this), "pgSetupPlus");
    pgSetupPlus->setTabPosition(QTabWidget::West);
    layout->addWidget(pgSetupPlus);

    this->Settings = new TSettingsTab(Settings, Workspace, Files, Commands, Dialogs,
                                      Environment.DonationUrl, pgSetupPlus);
    pgSetupPlus->addTab(this->Settings, QStringLiteral("   Settings   "));
    Monitor = new TSerialMonitorTab(Commands.Link(), Dialogs, pgSetupPlus);
    pgSetupPlus->addTab(Monitor, QStringLiteral("    Data Received   "));
    Theory = new TTheoryPage(pgSetupPlus);
    pgSetupPlus->addTab(Theory, QStringLiteral("  Scales "));
    Help = new THelpTab(Settings, Dialogs, pgSetupPlus);
    pgSetupPlus->addTab(Help, QStringLiteral("Help"));

    // Shown with the extra controls: while editing is allowed and "extra controls" is on.
    const auto follow = [this, &Settings, &Workspace] {
        ShowExtraTabs(!Workspace.EditLocked() && Settings.Box(TSetting::Extras));
    };
    connect(&Workspace, &TWorkspace::EditLockChanged, this, follow);
    connect(&Settings, &TSettings::Changed, this, [follow, &Settings](TSetting which) {
        if (which == TSetting::Extras && !Settings.ReadingConfig())
            follow();
    });
}

void TSetupPage::ShowFirstTab() {
    pgSetupPlus->setCurrentIndex(0);
}

void TSetupPage::ShowExtraTabs(bool Show) {
    pgSetupPlus->setTabVisible(pgSetupPlus->indexOf(Monitor), Show);
    pgSetupPlus->setTabVisible(pgSetupPlus->indexOf(Theory), Show);
}
