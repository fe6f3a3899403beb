/*
 * Builds a row of two equal-width group boxes, a blue session panel and a green resource panel,
 * and keeps their file-name labels in step with the workspace. The constructor builds both panels
 * first, because the signal handlers and FollowDevice use the button and label pointers that the
 * builders assign. The session panel's buttons pass clicks on to the session files and device
 * commands through OnClick. The resource panel holds the hint line stInfo2, which the Say and
 * Clear methods rewrite and recolour.
 */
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

// Used for both the resource panel's background and the click-to-edit hint, so that hint's
// background matches its panel.
const QColor GREEN_PANEL(170, 230, 170);

// Sets the font weight and the WindowText and Window colours; the Window colour only shows on a
// label that fills its background, as stInfo2 does.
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

TEditPanels::TEditPanels(TWorkspace &workspace, TSessionFiles &files, TDeviceCommands &commands,
                         IDialogs &dialogs, QWidget *parent)
    : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // A stretch of 1 on both panels gives each one half of the spare width.
    row->addWidget(BuildSessionPanel(files, commands, dialogs), 1);
    row->addWidget(BuildResourcePanel(files, dialogs), 1);

    connect(&workspace, &TWorkspace::SessionFileTextShown, this, [this](const QString &text) {
        // The text is fitted to the label's current width, which is the fixed 440 set in
        // BuildSessionPanel.
        SetLabelLength(lEditZYRNFileName, text, lEditZYRNFileName->width());
    });
    connect(&workspace, &TWorkspace::ResourceFileTextShown, this, [this](const QString &text) {
        SetLabelLength(lEditResourceFileName, text, lEditResourceFileName->width());
        // The resource label starts hidden and becomes visible once the workspace first shows a
        // resource file's text.
        lEditResourceFileName->setVisible(true);
    });
    // The send button is tied to the device through FollowDevice, with SessionSendAllowed as its
    // test; commands is captured by reference, so it must outlive this panel.
    FollowDevice(*bEditSendZYRN, commands, [&commands] { return commands.SessionSendAllowed(); });
}

QWidget *TEditPanels::BuildSessionPanel(TSessionFiles &files, TDeviceCommands &commands,
                                        IDialogs &dialogs) {
    auto *panel = Named(new QGroupBox(QStringLiteral("ZYRN"), this), "pZYRNPanel");
    SetBackground(panel, QColor(170, 200, 255));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    int column = 0;
    // Each call puts a new button in row 0 at the next column and wires its handler through
    // OnClick; column counts the buttons, so the file label below can span all of them.
    const auto button = [panel, grid, &dialogs, &column](const char *name, const QString &caption,
                                                         std::function<void()> handler) {
        auto *b = Named(new QPushButton(caption, panel), name);
        grid->addWidget(b, 0, column++);
        OnClick(b, dialogs, std::move(handler));
        return b;
    };
    bEditSendZYRN = button("bEditSendZYRN", QStringLiteral("Send Session"),
                           [&commands] { commands.bSendZYRNSessionClick(); });
    button("bEditSaveZYRNSession", QStringLiteral("Save to File"),
           [&files] { files.bSaveZYRNSessionClick(); });
    button("bEditOpenZYRNFile", QStringLiteral("Open  File"),
           [&files] { files.bOpenZYRNSessionClick(); });
    button("bEditClearZYRNSession", QStringLiteral("Clear Session"),
           [&files] { files.bEditClearZYRNSessionClick(true); });
    lEditZYRNFileName = MakeLabel(panel, "lEditZYRNFileName", QStringLiteral("File"));
    lEditZYRNFileName->setFixedWidth(440);
    // Spans row 1 across the four columns the buttons took.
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
    // Hidden until the workspace first shows a resource file's text.
    lEditResourceFileName->setVisible(false);
    grid->addWidget(lEditResourceFileName, 0, 1);
    stInfo2 = MakeLabel(panel, "stInfo2", QString());
    stInfo2->setAutoFillBackground(true);
    // The hint spans both columns below the open button and the file name; autoFill lets its
    // Window colour show.
    grid->addWidget(stInfo2, 1, 0, 1, 2);
    return panel;
}

void TEditPanels::SayClickToEdit(const QString &kind) {
    stInfo2->setText(QStringLiteral(" Click any ") + kind + QStringLiteral(" Editbox to display ") +
                     kind + QStringLiteral(" data."));
    // Yellow text on the panel's own green.
    SetHintLook(stInfo2, false, Qt::yellow, GREEN_PANEL);
}

void TEditPanels::SayCantEdit(const QString &kind) {
    stInfo2->setText(QStringLiteral(" Cannot Edit a Resource ") + kind +
                     QStringLiteral(". Drag and drop ONLY."));
    // Bold grey text on yellow, so it stands out from the click-to-edit hint.
    SetHintLook(stInfo2, true, QColor(192, 192, 192), Qt::yellow);
}

void TEditPanels::SayEditable() {
    // Empty text but a darker green background, so the line still shows as a coloured bar; the
    // font weight stays as the previous hint set it.
    stInfo2->setText(QString());
    QPalette p = stInfo2->palette();
    p.setColor(QPalette::Window, QColor(0, 160, 0));
    stInfo2->setPalette(p);
}

void TEditPanels::ClearHint() {
    // clear() removes only the text; the palette and font stay as last set.
    stInfo2->clear();
}
