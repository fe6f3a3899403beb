#include "EditPanels.h"

#include "CommandActions.h"
#include "SessionFiles.h"
#include "TextFit.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QColor GREEN_PANEL(170, 230, 170);
const char *const NO_FILE_TEXT = "File";

void SetHintLook(QLabel *label, bool bold, const QColor &text, const QColor &background) {
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, background);
    label->setPalette(p);
}

} // namespace

TEditPanels::TEditPanels(TWorkspace &workspace, TSessionFiles &files,
                         const TCommandActions &actions, IDialogs &dialogs, QWidget *parent)
    : QWidget(parent), Workspace(workspace) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(BuildSessionPanel(actions), 1);
    row->addWidget(BuildResourcePanel(files, dialogs), 1);

    connect(&workspace, &TWorkspace::StatusChanged, this, &TEditPanels::ShowStatus);
}

void TEditPanels::ShowStatus() {
    const QString file = Workspace.SessionFileText();
    SetLabelLength(lEditZYRNFileName, file.isEmpty() ? QLatin1String(NO_FILE_TEXT) : file,
                   lEditZYRNFileName->width());
    // The resource file's name shows from its first load on.
    if (Workspace.ResourceLoaded()) {
        SetLabelLength(lEditResourceFileName, Workspace.ResourceFileName(),
                       lEditResourceFileName->width());
        lEditResourceFileName->setVisible(true);
    }
}

QWidget *TEditPanels::BuildSessionPanel(const TCommandActions &actions) {
    auto *panel = Named(new QGroupBox(QStringLiteral("ZYRN"), this), "pZYRNPanel");
    SetBackground(panel, QColor(170, 200, 255));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    int column = 0;
    const auto button = [panel, grid, &actions, &column](const char *name, const QString &caption,
                                                         TCommand command) {
        auto *b = Named(new QPushButton(caption, panel), name);
        grid->addWidget(b, 0, column++);
        actions.DriveButton(b, command);
    };
    button("bEditSendZYRN", QStringLiteral("Send Session"), TCommand::Send);
    // "Save to File" asks for a name every time.
    button("bEditSaveZYRNSession", QStringLiteral("Save to File"), TCommand::SaveAs);
    button("bEditOpenZYRNFile", QStringLiteral("Open  File"), TCommand::Open);
    button("bEditClearZYRNSession", QStringLiteral("Clear Session"), TCommand::Clear);
    lEditZYRNFileName = MakeLabel(panel, "lEditZYRNFileName", QLatin1String(NO_FILE_TEXT));
    lEditZYRNFileName->setFixedWidth(440);
    grid->addWidget(lEditZYRNFileName, 1, 0, 1, column);
    return panel;
}

QWidget *TEditPanels::BuildResourcePanel(TSessionFiles &files, IDialogs &dialogs) {
    auto *panel = Named(new QGroupBox(QStringLiteral("Resource"), this), "pResoursePanel");
    SetBackground(panel, GREEN_PANEL);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    auto *open =
        Named(new QPushButton(QStringLiteral("Open File"), panel), "bEditOpenResourceFile");
    OnClick(open, dialogs, [&files] { files.bOpenResourceFileClick(); });
    grid->addWidget(open, 0, 0);
    lEditResourceFileName = MakeLabel(panel, "lEditResourceFileName", QStringLiteral("File"));
    lEditResourceFileName->setFixedWidth(340);
    lEditResourceFileName->setVisible(false);
    grid->addWidget(lEditResourceFileName, 0, 1);
    stInfo2 = MakeLabel(panel, "stInfo2", QString());
    stInfo2->setAutoFillBackground(true);
    grid->addWidget(stInfo2, 1, 0, 1, 2);
    return panel;
}

void TEditPanels::SayClickToEdit(const QString &kind) {
    stInfo2->setText(QStringLiteral(" Click any ") + kind + QStringLiteral(" Editbox to display ") +
                     kind + QStringLiteral(" data."));
    SetHintLook(stInfo2, false, Qt::yellow, GREEN_PANEL);
}

void TEditPanels::SayCantEdit(const QString &kind) {
    stInfo2->setText(QStringLiteral(" Cannot Edit a Resource ") + kind +
                     QStringLiteral(". Drag and drop ONLY."));
    SetHintLook(stInfo2, true, QColor(192, 192, 192), Qt::yellow);
}

void TEditPanels::SayEditable() {
    stInfo2->setText(QString());
    QPalette p = stInfo2->palette();
    p.setColor(QPalette::Window, QColor(0, 160, 0));
    stInfo2->setPalette(p);
}

void TEditPanels::ClearHint() {
    stInfo2->clear();
}
