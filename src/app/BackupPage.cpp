#include "BackupPage.h"

#include "CommandActions.h"
#include "DeviceCommands.h"
#include "TextFit.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char *const NOT_LOADED = " ZYRN File : Not Loaded ";
} // namespace

TBackupPage::TBackupPage(TWorkspace &workspace, const TCommandActions &actions,
                         TDeviceCommands &commands, QWidget *parent)
    : QWidget(parent), Workspace(workspace) {
    setObjectName(QStringLiteral("tsBUSession"));
    auto *layout = new QVBoxLayout(this);
    auto *image = MakeLabel(this, "Image1", QString());
    image->setPixmap(
        Glyph(QStringLiteral("ZYRN\nSession\nLibrarian"), QColor(0, 0, 128)).pixmap(96, 96));
    image->setAlignment(Qt::AlignCenter);
    layout->addWidget(image);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *save = BigButton(
        this, "bSaveZYRNSession", QStringLiteral("Save\nto File"), QColor(0, 110, 0),
        QStringLiteral("Save the complete Session from the \r\nZYRN Session area to disk."));
    auto *open =
        BigButton(this, "bOpenZYRNSession", QStringLiteral("Open\nFile"), QColor(0, 90, 160),
                  QStringLiteral("Open a file and load it into the ZYRN  Session"));
    auto *send = BigButton(
        this, "bSendZYRNSession", QStringLiteral("Send\nto ZYRN"), QColor(170, 0, 0),
        QStringLiteral(
            "Send a complete Session and \r\nOVER WRITE all the data currently in the ZYRN "));
    auto *fetch =
        BigButton(this, "bFetchSession", QStringLiteral("Fetch\nfrom ZYRN"), QColor(128, 0, 128),
                  QStringLiteral("Get all the data (a complete Session) \r\nfrom the ZYRN and put "
                                 "it in the ZYRN Session"));
    auto *compare =
        BigButton(this, "bCompareZYRN", QStringLiteral("Compare with ZYRN"), QColor(90, 90, 90),
                  QStringLiteral("Compare the ZYRN Session with the session in the "
                                 "ZYRN, element by element"));
    compare->setText(QStringLiteral("Compare with ZYRN"));
    auto *compareFile =
        BigButton(this, "bCompareFile", QStringLiteral("Compare with File"), QColor(90, 90, 90),
                  QStringLiteral("Compare the ZYRN Session with a session file (a backup, a "
                                 "snapshot), element by element"));
    compareFile->setText(QStringLiteral("Compare with File"));
    for (QToolButton *b : {save, open, send, fetch, compare, compareFile})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *devicePanel = Named(new QGroupBox(this), "pZYRNInfo");
    auto *deviceLayout = new QVBoxLayout(devicePanel);
    lZYRNver = MakeLabel(devicePanel, "lZYRNver", QStringLiteral("ZYRN Version"));
    lZYRNSerial = MakeLabel(devicePanel, "lZYRNSerial", QStringLiteral("ZYRN Serial"));
    deviceLayout->addWidget(lZYRNver);
    deviceLayout->addWidget(lZYRNSerial);
    layout->addWidget(devicePanel);

    auto *filePanel = Named(new QGroupBox(this), "pBackupFile");
    auto *fileLayout = new QVBoxLayout(filePanel);
    lBackupZYRNFileName = MakeLabel(filePanel, "lBackupZYRNFileName", QLatin1String(NOT_LOADED));
    lBackupZYRNFileName->setFixedWidth(900);
    fileLayout->addWidget(lBackupZYRNFileName);
    lInfo2 = MakeLabel(filePanel, "lInfo2", QString());
    fileLayout->addWidget(lInfo2);
    layout->addWidget(filePanel);
    layout->addStretch();

    // "Save to File" asks for a name every time.
    actions.DriveButton(save, TCommand::SaveAs);
    actions.DriveButton(open, TCommand::Open);
    actions.DriveButton(send, TCommand::Send);
    actions.DriveButton(fetch, TCommand::Fetch);
    actions.DriveButton(compare, TCommand::Compare);
    actions.DriveButton(compareFile, TCommand::CompareFile);

    connect(&workspace, &TWorkspace::StatusChanged, this, &TBackupPage::ShowStatus);
    connect(&commands.Link(), &TZyrnLink::IdentityChanged, this, &TBackupPage::ShowIdentity);
    // No device on the link: the labels show no device's identity.
    connect(&commands.Link(), &TZyrnLink::IdentityCleared, this, [this] {
        ShowIdentity(QStringLiteral("ZYRN Version"), QStringLiteral("ZYRN Serial"));
    });
}

void TBackupPage::ShowStatus() {
    const QString file = Workspace.SessionFileText();
    SetLabelLength(lBackupZYRNFileName, file.isEmpty() ? QLatin1String(NOT_LOADED) : file,
                   lBackupZYRNFileName->width());
    lInfo2->setText(Workspace.Info());
}

void TBackupPage::ShowIdentity(const QString &version, const QString &serial) {
    lZYRNver->setText(version);
    lZYRNSerial->setText(serial);
}
