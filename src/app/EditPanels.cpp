#include "EditPanels.h"

#include "DeviceCommands.h"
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

void SetHintLook(QLabel *Label, bool Bold, const QColor &Text, const QColor &Background) {
    QFont f = Label->font();
    f.setBold(Bold);
    Label->setFont(f);
    QPalette p = Label->palette();
    p.setColor(QPalette::WindowText, Text);
    p.setColor(QPalette::Window, Background);
    Label->setPalette(p);
}

} // namespace

TEditPanels::TEditPanels(TWorkspace &Workspace, TSessionFiles &Files, TDeviceCommands &Commands,
                         IDialogs &Dialogs, QWidget *parent)
    : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(BuildSessionPanel(Files, Commands, Dialogs), 1);
    row->addWidget(BuildResourcePanel(Files, Dialogs), 1);

    connect(&Workspace, &TWorkspace::SessionFileTextShown, this, [this](const QString &text) {
        SetLabelLength(lEditZYRNFileName, text, lEditZYRNFileName->width());
    });
    connect(&Workspace, &TWorkspace::ResourceFileTextShown, this, [this](const QString &text) {
        SetLabelLength(lEditResourceFileName, text, lEditResourceFileName->width());
        lEditResourceFileName->setVisible(true);
    });
    connect(&Files, &TSessionFiles::FileInformationRead, this, [this] {
        SendAllowed = true;
        ShowSendAllowed();
    });
    connect(&Commands, &TDeviceCommands::BusyChanged, this, [this](bool busy) {
        LinkIdle = !busy;
        ShowSendAllowed();
    });
}

QWidget *TEditPanels::BuildSessionPanel(TSessionFiles &Files, TDeviceCommands &Commands,
                                        IDialogs &Dialogs) {
    auto *panel = Named(new QGroupBox(QStringLiteral("ZYRN"), this), "pZYRNPanel");
    SetBackground(panel, QColor(170, 200, 255));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    int column = 0;
    const auto button = [panel, grid, &Dialogs, &column](const char *name, const QString &caption,
                                                         std::function<void()> handler) {
        auto *b = Named(new QPushButton(caption, panel), name);
        grid->addWidget(b, 0, column++);
        OnClick(b, Dialogs, std::move(handler));
        return b;
    };
    bEditSendZYRN = button("bEditSendZYRN", QStringLiteral("Send Session"),
                           [&Commands] { Commands.bSendZYRNSessionClick(); });
    bEditSendZYRN->setEnabled(false);
    button("bEditSaveZYRNSession", QStringLiteral("Save to File"),
           [&Files] { Files.bSaveZYRNSessionClick(); });
    button("bEditOpenZYRNFile", QStringLiteral("Open  File"),
           [&Files] { Files.bOpenZYRNSessionClick(); });
    button("bEditClearZYRNSession", QStringLiteral("Clear Session"),
           [&Files] { Files.bEditClearZYRNSessionClick(true); });
    lEditZYRNFileName = MakeLabel(panel, "lEditZYRNFileName", QStringLiteral("File"));
    lEditZYRNFileName->setFixedWidth(440);
    grid->addWidget(lEditZYRNFileName, 1, 0, 1, column);
    return panel;
}

QWidget *TEditPanels::BuildResourcePanel(TSessionFiles &Files, IDialogs &Dialogs) {
    auto *panel = Named(new QGroupBox(QStringLiteral("Resource"), this), "pResoursePanel");
    SetBackground(panel, GREEN_PANEL);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    auto *open =
        Named(new QPushButton(QStringLiteral("Open File"), panel), "bEditOpenResourceFile");
    OnClick(open, Dialogs, [&Files] { Files.bOpenResourceFileClick(); });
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

void TEditPanels::ShowSendAllowed() {
    bEditSendZYRN->setEnabled(SendAllowed && LinkIdle);
}

void TEditPanels::SayClickToEdit(const QString &Kind) {
    stInfo2->setText(QStringLiteral(" Click any ") + Kind + QStringLiteral(" Editbox to display ") +
                     Kind + QStringLiteral(" data."));
    SetHintLook(stInfo2, false, Qt::yellow, GREEN_PANEL);
}

void TEditPanels::SayCantEdit(const QString &Kind) {
    stInfo2->setText(QStringLiteral(" Cannot Edit a Resource ") + Kind +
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
