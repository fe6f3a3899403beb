/*
 * Builds the whole-session page: a picture, a centred row of five large buttons, a panel with the
 * device's version and serial, and a panel with the session file's name and the status line. Save
 * and Open go to the session files, Send, Fetch and Compare to the device commands, each click
 * through OnClick with the dialogs. The three device buttons follow the device through
 * FollowDevice. The labels are filled only by signals: the workspace's for the file name and the
 * status line, the link's for the identity.
 */
#include "BackupPage.h"

#include "DeviceCommands.h"
#include "SessionFiles.h"
#include "TextFit.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TBackupPage::TBackupPage(TWorkspace &workspace, TSessionFiles &files, TDeviceCommands &commands,
                         IDialogs &dialogs, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tsBUSession"));
    auto *layout = new QVBoxLayout(this);
    // The label has no text, only a 96 by 96 pixmap drawn from a glyph.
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
    bSendZYRNSession = BigButton(
        this, "bSendZYRNSession", QStringLiteral("Send\nto ZYRN"), QColor(170, 0, 0),
        QStringLiteral(
            "Send a complete Session and \r\nOVER WRITE all the data currently in the ZYRN "));
    bFetchSession =
        BigButton(this, "bFetchSession", QStringLiteral("Fetch\nfrom ZYRN"), QColor(128, 0, 128),
                  QStringLiteral("Get all the data (a complete Session) \r\nfrom the ZYRN and put "
                                 "it in the ZYRN Session"));
    bCompareZYRN =
        BigButton(this, "bCompareZYRN", QStringLiteral("Compare with ZYRN"), QColor(90, 90, 90),
                  QStringLiteral("Compare the ZYRN Session with the session in the "
                                 "ZYRN, element by element"));
    bCompareZYRN->setText(QStringLiteral("Compare with ZYRN"));
    // Left to right: Save, Open, Send, Fetch, Compare; the stretches on both sides keep the row
    // centred.
    for (QToolButton *b : {save, open, bSendZYRNSession, bFetchSession, bCompareZYRN})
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
    lBackupZYRNFileName =
        MakeLabel(filePanel, "lBackupZYRNFileName", QStringLiteral(" ZYRN File : Not Loaded "));
    // A fixed width gives SetLabelLength the same room every time, so the shortened file name does
    // not depend on how the window is laid out.
    lBackupZYRNFileName->setFixedWidth(900);
    fileLayout->addWidget(lBackupZYRNFileName);
    lInfo2 = MakeLabel(filePanel, "lInfo2", QString());
    fileLayout->addWidget(lInfo2);
    layout->addWidget(filePanel);
    layout->addStretch();

    // The lambdas hold files and commands by reference, so both must outlive the page and its
    // buttons.
    OnClick(save, dialogs, [&files] { files.bSaveZYRNSessionClick(); });
    OnClick(open, dialogs, [&files] { files.bOpenZYRNSessionClick(); });
    OnClick(bSendZYRNSession, dialogs, [&commands] { commands.bSendZYRNSessionClick(); });
    OnClick(bFetchSession, dialogs, [&commands] { commands.bFetchSessionClick(); });
    OnClick(bCompareZYRN, dialogs, [&commands] { commands.bCompareZYRNClick(); });

    // The status line shows each text the workspace writes as it is, with no shortening.
    connect(&workspace, &TWorkspace::InfoWritten, lInfo2, &QLabel::setText);
    // The file name is cut to fit the label's fixed width, not wrapped.
    connect(&workspace, &TWorkspace::SessionFileTextShown, this, [this](const QString &text) {
        SetLabelLength(lBackupZYRNFileName, text, lBackupZYRNFileName->width());
    });
    // Send has a further condition, the commands' SessionSendAllowed; Fetch and Compare follow the
    // device with none.
    FollowDevice(*bSendZYRNSession, commands,
                 [&commands] { return commands.SessionSendAllowed(); });
    FollowDevice(*bFetchSession, commands);
    FollowDevice(*bCompareZYRN, commands);
    // IdentityChanged's version and serial go straight to the two labels.
    connect(&commands.Link(), &TZyrnLink::IdentityChanged, this, &TBackupPage::ShowIdentity);
    // No device on the link: the labels show no device's identity.
    connect(&commands.Link(), &TZyrnLink::IdentityCleared, this, [this] {
        // These are the same placeholders the labels start with.
        ShowIdentity(QStringLiteral("ZYRN Version"), QStringLiteral("ZYRN Serial"));
    });
}

// Sets both labels as given; nothing is formatted or checked.
void TBackupPage::ShowIdentity(const QString &version, const QString &serial) {
    lZYRNver->setText(version);
    lZYRNSerial->setText(serial);
}
