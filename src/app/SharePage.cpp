/*
 * Builds the Share page, where the user picks the ZYRN session file or the resource file and then
 * emails it, copies it or its name to the clipboard, or opens the forum. Each command passes
 * FileType() to TShareCommands and hands the result to Show. Show reports errors in a message and
 * otherwise describes, in the yellow bottom label, what went on the clipboard. The copy button
 * acts on mouse-down through eventFilter, combining the event's modifier keys with the workspace's
 * tracked keys; keyboard clicks use the modifiers held at that moment. The file-name fields
 * refresh whenever the workspace status changes.
 */
#include "SharePage.h"

#include "CommandActions.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "SessionFiles.h"
#include "TextFit.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Tooltip text for the Email button.
const char *const EMAIL_HINT = "This opens you email client program\r\nand fills in some details "
                               "about the Session.\r\nClick on your email clients attachment "
                               "area\r\nand CTRL+ V to paste in the Session file";
// The width the clipboard note shortens a path to.
constexpr int CLIP_NOTE_WIDTH = 960;
// Fixed width, in pixels, of both file-name fields. ShowFileNames shortens names to the fields'
// width.
constexpr int FILE_LABEL_WIDTH = 520;

// One command of the page: its picture button and, beside it, its caption and notes.
QHBoxLayout *CommandRow(QToolButton *button, QLabel *caption, const QList<QLabel *> &notes) {
    // The caption is bolded and scaled by 1.3, so 9 pt becomes 11.7 pt. Equal stretches above and
    // below centre the texts beside the button, and the trailing stretch keeps the row at the
    // left.
    auto *row = new QHBoxLayout;
    row->addWidget(button);
    auto *texts = new QVBoxLayout;
    QFont f = caption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    caption->setFont(f);
    texts->addStretch(1);
    texts->addWidget(caption);
    for (QLabel *note : notes)
        texts->addWidget(note);
    texts->addStretch(1);
    row->addLayout(texts);
    row->addStretch(1);
    return row;
}
} // namespace

// Commands is built from the same workspace and dialogs and performs the share commands. This page
// only picks the file type and shows the outcomes.
TSharePage::TSharePage(TWorkspace &workspace, TSessionFiles &files, const TCommandActions &actions,
                       IDialogs &dialogs, const QString &forumUrl, QWidget *parent)
    : QWidget(parent), Workspace(workspace), Dialogs(dialogs), Commands(workspace, dialogs),
      ForumUrl(forumUrl) {
    setObjectName(QStringLiteral("tsShareSession"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    // Which file: each item points at the name of its file and the command that opens one.
    auto *group = Named(new QGroupBox(QStringLiteral("Use..."), this), "rgFileType");
    group->setToolTip(QStringLiteral("Select which Session to use"));
    auto *gl = new QGridLayout(group);
    // Session is checked at start, so FileType() returns Session until the user picks the resource
    // radio. The two radios share the group, so only one can be checked.
    rgFileTypeSession = Named(
        new QRadioButton(QStringLiteral("Current ZYRN Session------>"), group), "rgFileType0");
    auto *resourceType =
        Named(new QRadioButton(QStringLiteral("Current Resource Session->"), group), "rgFileType1");
    rgFileTypeSession->setChecked(true);
    lShareZYRNFileName = MakeLabel(group, "lShareZYRNFileName", QString(65, QLatin1Char('0')));
    lShareResourceFileName = MakeLabel(group, "lShareResourceFileName", QStringLiteral("  File  "));
    // Both name fields are sunken fixed-width panels whose text can be selected with the mouse.
    for (QLabel *name : {lShareZYRNFileName, lShareResourceFileName}) {
        name->setFixedWidth(FILE_LABEL_WIDTH);
        name->setFrameShape(QFrame::Panel);
        name->setFrameShadow(QFrame::Sunken);
        name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    auto *openSession = Named(new QPushButton(QStringLiteral("Open File - ZYRN Session"), group),
                              "bShareOpenZYRNSession");
    auto *openResource =
        Named(new QPushButton(QStringLiteral("Open File - Resource Session"), group),
              "bShareOpenResourceFile");
    gl->addWidget(rgFileTypeSession, 0, 0);
    gl->addWidget(lShareZYRNFileName, 0, 1);
    gl->addWidget(openSession, 0, 2);
    gl->addWidget(resourceType, 1, 0);
    gl->addWidget(lShareResourceFileName, 1, 1);
    gl->addWidget(openResource, 1, 2);
    layout->addWidget(group);
    layout->addSpacing(12);

    auto *bbEmail = BigButton(this, "bbEmail", QStringLiteral("Email"), QColor(0, 110, 0),
                              QLatin1String(EMAIL_HINT));
    layout->addLayout(
        CommandRow(bbEmail, MakeLabel(this, "lEmail", QStringLiteral("Email ZYRN File")), {}));
    // Kept as a member because eventFilter checks events against it.
    bbCopyFile =
        BigButton(this, "bbCopyFile", QStringLiteral("Copy"), QColor(128, 0, 128), QString());
    layout->addLayout(CommandRow(
        bbCopyFile, MakeLabel(this, "lClipboard", QStringLiteral("Copy ZYRN File to clipboard")),
        {MakeLabel(this, "lClipboardInfo1", QStringLiteral("Ctrl+Click Put filename in clipboard")),
         MakeLabel(this, "lClipboardInfo2",
                   QStringLiteral("Shift+Ctrl+Click Open file manager"))}));
    auto *bbZYRNForum =
        BigButton(this, "bbZYRNForum", QStringLiteral("Forum"), QColor(0, 90, 160), QString());
    layout->addLayout(CommandRow(
        bbZYRNForum, MakeLabel(this, "lForum", QStringLiteral("ZYRN Forum")),
        {MakeLabel(this, "lForumInfo1", QStringLiteral("It also puts the Filename into the")),
         MakeLabel(this, "lForumInfo2", QStringLiteral("clipboard to Paste if you need it. "))}));
    layout->addStretch(1);

    // The bottom panel: what the last command put on the clipboard.
    auto *bottom = Named(new QFrame(this), "pShareBottom");
    bottom->setFrameShape(QFrame::StyledPanel);
    bottom->setFixedHeight(66);
    auto *bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(2, 2, 2, 2);
    lFileInClip = MakeLabel(bottom, "lFileInClip", QStringLiteral("Filename In Clipboard : No"));
    SetBackground(lFileInClip, Qt::yellow);
    // Hidden until Show gets a result that carries a clipboard note.
    lFileInClip->setVisible(false);
    bl->addWidget(lFileInClip);
    layout->addWidget(bottom);

    // The session open button is driven by the shared Open command, while the resource button
    // calls the session files directly.
    actions.DriveButton(openSession, TCommand::Open);
    OnClick(openResource, dialogs, [&files] { files.bOpenResourceFileClick(); });
    OnClick(bbEmail, dialogs, [this] { bbEmailClick(); });
    OnClick(bbZYRNForum, dialogs, [this] { bbZYRNForumClick(); });
    // The copy command acts on mouse-down (eventFilter); a click from the keyboard acts alike.
    bbCopyFile->installEventFilter(this);
    OnClick(bbCopyFile, dialogs,
            [this] { bbCopyFileMouseDown(QGuiApplication::queryKeyboardModifiers()); });
    connect(&workspace, &TWorkspace::StatusChanged, this, &TSharePage::ShowFileNames);
}

// Refreshes the two name fields, shortened to fit their width. An empty session name leaves the
// previous text, and the resource field changes only while a resource is loaded.
void TSharePage::ShowFileNames() {
    // The field names the file the commands use, never a message about the session.
    if (!Workspace.SessionFileName().isEmpty())
        SetLabelLength(lShareZYRNFileName, Workspace.SessionFileName(),
                       lShareZYRNFileName->width());
    if (Workspace.ResourceLoaded()) {
        SetLabelLength(lShareResourceFileName, Workspace.ResourceFileName(),
                       lShareResourceFileName->width());
        lShareResourceFileName->setVisible(true);
    }
}

bool TSharePage::eventFilter(QObject *watched, QEvent *event) {
    // Only left presses or double-clicks on the enabled copy button are taken, and the
    // double-click case lets both presses of a double click act. Returning true keeps the press
    // from the button, so it never completes a click and the command does not also run through
    // clicked.
    if (watched == bbCopyFile && bbCopyFile->isEnabled() &&
        (event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonDblClick)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const Qt::KeyboardModifiers held = mouse->modifiers();
            Guarded(Dialogs, [&] { bbCopyFileMouseDown(held); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Only the session radio is checked; anything else means Resource.
TShareFileType TSharePage::FileType() const {
    return rgFileTypeSession->isChecked() ? TShareFileType::Session : TShareFileType::Resource;
}

// Returns the file for the chosen type, or shows the error and returns TShareCommands::NO_FILE.
QString TSharePage::CheckFileType() {
    const auto file = Commands.CheckFileType(FileType());
    if (file.Ok())
        return *file;
    Dialogs.Message(file.ErrorText());
    return TShareCommands::NO_FILE;
}

void TSharePage::bbEmailClick() {
    Show(Commands.bbEmailClick(FileType()));
}

// Ctrl or Shift counts as held if either the workspace's tracked keys or the event's modifiers say
// so. TShareCommands chooses what to do with the two flags.
void TSharePage::bbCopyFileMouseDown(Qt::KeyboardModifiers held) {
    const TModifierKeys &keys = Workspace.Keys();
    const bool control = keys.ControlDown || held.testFlag(Qt::ControlModifier);
    const bool shift = keys.ShiftDown || held.testFlag(Qt::ShiftModifier);
    Show(Commands.bbCopyFileMouseDown(FileType(), control, shift));
}

void TSharePage::FileNameToClipboard() {
    Show(Commands.FileNameToClipboard(FileType()));
}

// The file name goes to the clipboard and into the note before the forum opens, so it stays there
// even if opening the page fails.
void TSharePage::bbZYRNForumClick() {
    FileNameToClipboard();
    if (!Dialogs.OpenUrl(QUrl(ForumUrl)))
        Dialogs.Message(QStringLiteral("Could not open the ZYRN Forum page."));
}

// A failed result shows its error text and leaves the note as it was. A result with no clipboard
// note also leaves it unchanged.
void TSharePage::Show(const TShareResult &result) {
    if (!result.Ok()) {
        Dialogs.Message(result.ErrorText());
        return;
    }
    const TShareOutcome &Outcome = *result;
    if (Outcome.Note == TClipboardNote::None)
        return;
    // SetLabelLength shortens the name into the label to fit 960 pixels. The shortened text is
    // then read back and wrapped with a header line and " is in the clipboard. ".
    SetLabelLength(lFileInClip, Outcome.FileName, CLIP_NOTE_WIDTH);
    const QString shown = lFileInClip->text();
    // FileText notes get the "File:" header; every other note gets "Filename :".
    const QString head = Outcome.Note == TClipboardNote::FileText ? QStringLiteral(" File:\n")
                                                                  : QStringLiteral(" Filename :\n");
    lFileInClip->setText(head + shown + QStringLiteral("\n") +
                         QStringLiteral(" is in the clipboard. "));
    lFileInClip->setVisible(true);
}
