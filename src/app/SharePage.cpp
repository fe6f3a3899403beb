#include "SharePage.h"

#include "Dialogs.h"
#include "SessionFiles.h"
#include "TextFit.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

TSharePage::TSharePage(TWorkspace &Workspace, TSessionFiles &Files, IDialogs &Dialogs,
                       const QString &ForumUrl, QWidget *parent)
    : QWidget(parent), Workspace(Workspace), Dialogs(Dialogs), ForumUrl(ForumUrl) {
    setObjectName(QStringLiteral("tsShareSession"));
    auto *layout = new QGridLayout(this);
    lShareZYRNFileName = MakeLabel(this, "lShareZYRNFileName", QString(65, QLatin1Char('0')));
    lShareZYRNFileName->setFixedWidth(900);
    layout->addWidget(lShareZYRNFileName, 0, 0, 1, 2);
    lShareResourceFileName = MakeLabel(this, "lShareResourceFileName", QStringLiteral("  File  "));
    lShareResourceFileName->setFixedWidth(900);
    layout->addWidget(lShareResourceFileName, 1, 0, 1, 2);
    auto *openSession = Named(new QPushButton(QStringLiteral("Open File - ZYRN Session"), this),
                              "bShareOpenZYRNSession");
    layout->addWidget(openSession, 2, 0);
    auto *openResource =
        Named(new QPushButton(QStringLiteral("Open File - Resource Session"), this),
              "bShareOpenResourceFile");
    layout->addWidget(openResource, 2, 1);

    auto *group = Named(new QGroupBox(QStringLiteral("Use..."), this), "rgFileType");
    group->setToolTip(QStringLiteral("Select which Session to use"));
    auto *gl = new QVBoxLayout(group);
    rgFileTypeSession = Named(
        new QRadioButton(QStringLiteral("Current ZYRN Session------>"), group), "rgFileType0");
    auto *resourceType =
        Named(new QRadioButton(QStringLiteral("Current Resource Session->"), group), "rgFileType1");
    rgFileTypeSession->setChecked(true);
    gl->addWidget(rgFileTypeSession);
    gl->addWidget(resourceType);
    layout->addWidget(group, 3, 0, 2, 1);

    auto *forum = Named(new QToolButton(this), "bbZYRNForum");
    forum->setIcon(Glyph(QStringLiteral("Forum"), QColor(0, 90, 160)));
    forum->setIconSize(QSize(64, 64));
    layout->addWidget(forum, 3, 1);
    auto *forumText = new QVBoxLayout;
    forumText->addWidget(MakeLabel(this, "lForum", QStringLiteral("ZYRN Forum")));
    forumText->addWidget(
        MakeLabel(this, "lForumInfo1", QStringLiteral("It also puts the Filename into the")));
    forumText->addWidget(
        MakeLabel(this, "lForumInfo2", QStringLiteral("clipboard to Paste if you need it. ")));
    layout->addLayout(forumText, 4, 1);

    lFileInClip = MakeLabel(this, "lFileInClip", QStringLiteral("Filename In Clipboard : No"));
    SetBackground(lFileInClip, Qt::yellow);
    lFileInClip->setVisible(false);
    layout->addWidget(lFileInClip, 5, 0, 1, 2);
    layout->setRowStretch(6, 1);

    OnClick(openSession, Dialogs, [&Files] { Files.bOpenZYRNSessionClick(); });
    OnClick(openResource, Dialogs, [&Files] { Files.bOpenResourceFileClick(); });
    OnClick(forum, Dialogs, [this] { bbZYRNForumClick(); });
    connect(&Workspace, &TWorkspace::SessionFileTextShown, this, [this](const QString &text) {
        SetLabelLength(lShareZYRNFileName, text, lShareZYRNFileName->width());
    });
    connect(&Workspace, &TWorkspace::ResourceFileTextShown, this, [this](const QString &text) {
        SetLabelLength(lShareResourceFileName, text, lShareResourceFileName->width());
        lShareResourceFileName->setVisible(true);
    });
}

QString TSharePage::CheckFileType() {
    if (!rgFileTypeSession->isChecked()) {
        if (!Workspace.ResourceFileName().isEmpty())
            return Workspace.ResourceFileName();
        Dialogs.Message(QStringLiteral("ERROR: There is no Resource file loaded."));
    } else {
        if (!Workspace.SessionFileName().isEmpty())
            return Workspace.SessionFileName();
        Dialogs.Message(QStringLiteral("ERROR: There is no ZYRN file loaded."));
    }
    return QStringLiteral("Error");
}

void TSharePage::FileNameToClipboard() {
    const QString file = CheckFileType();
    if (file == QLatin1String("Error"))
        return;
    Dialogs.ClearClipboard();
    Dialogs.SetClipboardText(file);
    SetLabelLength(lFileInClip, file, 960);
    const QString shown = lFileInClip->text();
    lFileInClip->setText(QStringLiteral(" Filename :\n") + shown + QStringLiteral("\n") +
                         QStringLiteral(" is in the clipboard. "));
    lFileInClip->setVisible(true);
}

void TSharePage::bbZYRNForumClick() {
    FileNameToClipboard();
    Dialogs.OpenUrl(QUrl(ForumUrl));
}
