/*
 * Builds the Setup page as a tab widget with its tabs on the left, holding the settings, serial
 * monitor, theory and help tabs. The monitor and theory tabs are shown only while editing is
 * unlocked and the Extras box is ticked. That condition is checked again on every edit-lock change
 * and every Extras change.
 */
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

TSetupPage::TSetupPage(TSettings &settings, TWorkspace &workspace, TDeviceCommands &commands,
                       IDialogs &dialogs, const TAppEnvironment &environment, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tsSetup"));
    auto *layout = new QVBoxLayout(this);
    pgSetupPlus = Named(new QTabWidget(this), "pgSetupPlus");
    pgSetupPlus->setTabPosition(QTabWidget::West);
    layout->addWidget(pgSetupPlus);

    this->Settings = new TSettingsTab(settings, workspace, commands, dialogs,
                                      environment.DonationUrl, pgSetupPlus);
    pgSetupPlus->addTab(this->Settings, QStringLiteral("   Settings   "));
    Monitor = new TSerialMonitorTab(commands.Link(), dialogs, pgSetupPlus);
    pgSetupPlus->addTab(Monitor, QStringLiteral("    Data Received   "));
    Theory = new TTheoryPage(pgSetupPlus);
    pgSetupPlus->addTab(Theory, QStringLiteral("  Scales "));
    Help = new THelpTab(settings, dialogs, pgSetupPlus);
    pgSetupPlus->addTab(Help, QStringLiteral("Help"));

    // Shown with the extra controls: while editing is allowed and "extra controls" is on.
    const auto follow = [this, &settings, &workspace] {
        ShowExtraTabs(!workspace.EditLocked() && settings.Box(TSetting::Extras));
    };
    connect(&workspace, &TWorkspace::EditLockChanged, this, follow);
    // Extras changes that arrive while the configuration is being read are ignored, and no other
    // setting runs follow.
    connect(&settings, &TSettings::Changed, this, [follow, &settings](TSetting which) {
        if (which == TSetting::Extras && !settings.ReadingConfig())
            follow();
    });
}

void TSetupPage::ShowFirstTab() {
    pgSetupPlus->setCurrentIndex(0);
}

void TSetupPage::ShowHelpTab() {
    pgSetupPlus->setCurrentWidget(Help);
}

void TSetupPage::ShowExtraTabs(bool show) {
    // indexOf finds each tab's current index. setTabVisible hides a tab without removing it, so
    // its widget and state remain.
    pgSetupPlus->setTabVisible(pgSetupPlus->indexOf(Monitor), show);
    pgSetupPlus->setTabVisible(pgSetupPlus->indexOf(Theory), show);
}
