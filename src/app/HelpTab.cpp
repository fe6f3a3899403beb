/*
 * Lays out the key-action picture at 809 by 540 above a button that opens the manual from the data
 * folder.
 */
#include "HelpTab.h"

#include "AppConstants.h"
#include "Dialogs.h"
#include "HelpPicture.h"
#include "Settings.h"
#include "Widgets.h"

#include <QFileInfo>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

THelpTab::THelpTab(TSettings &settings, IDialogs &dialogs, QWidget *parent)
    : QWidget(parent), Settings(settings), Dialogs(dialogs) {
    setObjectName(QStringLiteral("tsCmdHelp"));
    auto *layout = new QVBoxLayout(this);
    auto *picture = Named(new TKeyActionsLabel(QSize(809, 540), this), "imgCmdHelp");
    layout->addWidget(picture);
    auto *manual = Named(new QPushButton(QStringLiteral("Read Manual"), this), "bReadManual");
    OnClick(manual, dialogs, [this] { bReadManualClick(); });
    layout->addWidget(manual, 0, Qt::AlignLeft);
}

void THelpTab::bReadManualClick() {
    const QString manual = Settings.DataFolder() + MANUAL_FILE;
    // A missing file and a failed open both end in the same message; the existence check comes
    // first, so OpenUrl is not tried for a file that is not there.
    if (!QFileInfo::exists(manual) || !Dialogs.OpenUrl(QUrl::fromLocalFile(manual)))
        Dialogs.Message(QStringLiteral("Could not open help pdf"));
}
