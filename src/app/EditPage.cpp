#include "EditPage.h"

#include "DeviceCommands.h"
#include "ElementEditorWidget.h"
#include "ErrorGuard.h"
#include "SessionFiles.h"
#include "Settings.h"
#include "TextFit.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char *const RESOURCE_HINT = "Click text to display data\nClick the checkbox to select item "
                                  "for the drag\nHold down the left mouse button and 'Drag' to\n"
                                  "the starting Editbox on the left.";

struct TKindDef {
    const char *Tab, *Caption, *EditPrefix, *List, *ListEntry, *Store, *HintKind;
    int Count, FirstNumber;
};
const TKindDef KINDS[] = {{"tsPresets", " Presets ", "lePre", "lbResPresets", "Preset %1",
                           "bStorePresets", "Preset", 8, 1},
                          {"tsPatterns", " Patterns ", "lePat", "lbResPatterns", "Pattern %1",
                           "bStorePatterns", "Pattern", 20, 21},
                          {"tsRhythms", " Rhythms ", "leRhy", "lbResRhythms", "Rhythm %1",
                           "bStoreRhythms", "Rhythm", 20, 21},
                          {"tsChrdSeq", " Chord Sequences ", "leChd", "lbResChord", "Sequence %1",
                           "bStoreSequences", "Sequence", 5, 1}};
constexpr TElementKind ALL_KINDS[] = {TElementKind::Preset, TElementKind::Pattern,
                                      TElementKind::Rhythm, TElementKind::ChordSeq};

bool ReappliesEditing(TSetting Which) {
    switch (Which) {
    case TSetting::ComPort:
    case TSetting::AutoSave:
    case TSetting::StartLoadResource:
    case TSetting::EditBoxSend:
    case TSetting::ErrNote:
    case TSetting::BreakOnSendError:
    case TSetting::Randomise:
    case TSetting::Extras:
    case TSetting::HideWarning:
    case TSetting::Hints:
        return true;
    default:
        return false;
    }
}

QString TwoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QListWidgetItem *CheckItem(const QString &text, QListWidget *list) {
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

template <class Element>
void FillSlots(const std::vector<QLineEdit *> &edits, std::vector<Element> &elements) {
    for (size_t i = 0; i < elements.size(); ++i) {
        edits[i]->setText(elements[i].Name);
        elements[i].ReHeadString();
    }
}

template <class Element> void FillList(QListWidget *list, const std::vector<Element> &elements) {
    list->clear();
    for (const Element &e : elements)
        CheckItem(e.Name, list);
}

} // namespace

TEditPage::TEditPage(const TEditorContext &Context, TSessionFiles &Files, TDeviceCommands &Commands,
                     QWidget *parent)
    : QWidget(parent), Context(Context) {
    setObjectName(QStringLiteral("tsECSession"));
    IDialogs &dialogs = Context.Dialogs;
    auto *layout = new QVBoxLayout(this);
    stInfo = MakeLabel(this, "stInfo", QString());
    layout->addWidget(stInfo);

    auto *panels = new QHBoxLayout;
    auto *zyrn = Named(new QGroupBox(QStringLiteral("ZYRN"), this), "pZYRNPanel");
    SetBackground(zyrn, QColor(170, 200, 255));
    auto *zl = new QGridLayout(zyrn);
    bEditSendZYRN = Named(new QPushButton(QStringLiteral("Send Session"), zyrn), "bEditSendZYRN");
    bEditSendZYRN->setEnabled(false);
    zl->addWidget(bEditSendZYRN, 0, 0);
    auto *save =
        Named(new QPushButton(QStringLiteral("Save to File"), zyrn), "bEditSaveZYRNSession");
    zl->addWidget(save, 0, 1);
    auto *open = Named(new QPushButton(QStringLiteral("Open  File"), zyrn), "bEditOpenZYRNFile");
    zl->addWidget(open, 0, 2);
    auto *clear =
        Named(new QPushButton(QStringLiteral("Clear Session"), zyrn), "bEditClearZYRNSession");
    zl->addWidget(clear, 0, 3);
    lEditZYRNFileName = MakeLabel(zyrn, "lEditZYRNFileName", QStringLiteral("File"));
    lEditZYRNFileName->setFixedWidth(440);
    zl->addWidget(lEditZYRNFileName, 1, 0, 1, 4);
    panels->addWidget(zyrn, 1);

    auto *resource = Named(new QGroupBox(QStringLiteral("Resource"), this), "pResoursePanel");
    SetBackground(resource, QColor(170, 230, 170));
    auto *rl = new QGridLayout(resource);
    auto *openResource =
        Named(new QPushButton(QStringLiteral("Open File"), resource), "bEditOpenResourceFile");
    rl->addWidget(openResource, 0, 0);
    lEditResourceFileName = MakeLabel(resource, "lEditResourceFileName", QStringLiteral("File"));
    lEditResourceFileName->setFixedWidth(340);
    lEditResourceFileName->setVisible(false);
    rl->addWidget(lEditResourceFileName, 0, 1);
    stInfo2 = MakeLabel(resource, "stInfo2", QString());
    stInfo2->setAutoFillBackground(true);
    rl->addWidget(stInfo2, 1, 0, 1, 2);
    panels->addWidget(resource, 1);
    layout->addLayout(panels);

    pcEdit = Named(new QTabWidget(this), "pcEdit");
    for (TElementKind kind : ALL_KINDS)
        BuildKindTab(kind);
    layout->addWidget(pcEdit, 1);
    ShowStoreCaptions();

    OnClick(bEditSendZYRN, dialogs, [&Commands] { Commands.bSendZYRNSessionClick(); });
    OnClick(save, dialogs, [&Files] { Files.bSaveZYRNSessionClick(); });
    OnClick(open, dialogs, [&Files] { Files.bOpenZYRNSessionClick(); });
    OnClick(clear, dialogs, [&Files] { Files.bEditClearZYRNSessionClick(true); });
    OnClick(openResource, dialogs, [&Files] { Files.bOpenResourceFileClick(); });
    OnClick(Kinds[0].Store, dialogs, [&Commands] { Commands.bStorePresetsClick(); });
    for (TElementKind kind : {TElementKind::Pattern, TElementKind::Rhythm, TElementKind::ChordSeq})
        OnClick(Kinds[Index(kind)].Store, dialogs,
                [&Commands, kind] { Commands.bStoreClick(kind); });
    connect(pcEdit, &QTabWidget::currentChanged, this,
            [this] { Guarded(this->Context.Dialogs, [this] { pcEditChange(); }); });

    TWorkspace &workspace = Context.Workspace;
    connect(&workspace, &TWorkspace::InfoWritten, stInfo, &QLabel::setText);
    connect(&workspace, &TWorkspace::SessionFileTextShown, this, [this](const QString &text) {
        SetLabelLength(lEditZYRNFileName, text, lEditZYRNFileName->width());
    });
    connect(&workspace, &TWorkspace::ResourceFileTextShown, this, [this](const QString &text) {
        SetLabelLength(lEditResourceFileName, text, lEditResourceFileName->width());
        lEditResourceFileName->setVisible(true);
    });
    connect(&workspace, &TWorkspace::SessionReplaced, this,
            [this](TSessionRole role, TContentChange change) {
                if (role == TSessionRole::Resource) {
                    FillEditResourceSession();
                    return;
                }
                FillEditSession();
                if (change == TContentChange::Fetched)
                    InitEditPages();
            });
    connect(&workspace, &TWorkspace::KeysChanged, this, &TEditPage::ShowStoreCaptions);
    connect(&Files, &TSessionFiles::FileInformationRead, this, [this] { HideZYRNLoad(true); });
    connect(&Commands, &TDeviceCommands::BusyChanged, this,
            [this](bool busy) { SetLinkIdle(!busy); });
    // Ticking a box or choosing the port re-applies which editing controls are shown (the
    // random and extra controls follow their boxes at once); reading the file does not.
    connect(&Context.Settings, &TSettings::Changed, this, [this](TSetting which) {
        if (!this->Context.Settings.ReadingConfig() && ReappliesEditing(which))
            CanIEdit(this->Context.Workspace.ShowsDeviceSession());
    });
}

void TEditPage::BuildKindTab(TElementKind Kind) {
    const TKindDef &def = KINDS[Index(Kind)];
    TKindWidgets &widgets = Kinds[Index(Kind)];
    auto *tab = Named(new QWidget(pcEdit), def.Tab);
    auto *tl = new QHBoxLayout(tab);
    auto *slotGrid = new QGridLayout;
    slotGrid->setVerticalSpacing(1);
    for (int i = 0; i < def.Count; ++i) {
        const QString suffix = TwoDigits(i + 1);
        auto *label = new QLabel(QString::number(def.FirstNumber + i), tab);
        label->setObjectName(QLatin1String("l") + QLatin1String(def.EditPrefix).mid(2) + suffix);
        auto *edit = new QLineEdit(tab);
        edit->setObjectName(QLatin1String(def.EditPrefix) + suffix);
        edit->setToolTip(
            QStringLiteral("Click Select Element - Display and edit that element's data and name"));
        edit->setReadOnly(true);
        slotGrid->addWidget(label, i % 10, (i / 10) * 2);
        slotGrid->addWidget(edit, i % 10, (i / 10) * 2 + 1);
        widgets.Slots.push_back(edit);
    }
    tl->addLayout(slotGrid);
    widgets.Editor = MakeElementEditor(Kind, Context, tab);
    tl->addWidget(widgets.Editor, 1);
    auto *side = new QVBoxLayout;
    widgets.List = Named(new QListWidget(tab), def.List);
    for (int i = 0; i < def.Count; ++i)
        CheckItem(QString::fromLatin1(def.ListEntry).arg(def.FirstNumber + i), widgets.List);
    if (Kind != TElementKind::ChordSeq)
        widgets.List->setToolTip(QLatin1String(RESOURCE_HINT));
    side->addWidget(widgets.List);
    widgets.Store = Named(new QPushButton(tab), def.Store);
    widgets.Store->setToolTip(QStringLiteral("Use the SHIFT to send the data just to the buffer."));
    side->addWidget(widgets.Store);
    tl->addLayout(side);
    pcEdit->addTab(tab, QLatin1String(def.Caption));
}

IElementEditor &TEditPage::Editor(TElementKind Kind) {
    return *Kinds[Index(Kind)].Editor;
}

void TEditPage::ShowStoreCaptions() {
    const auto captions = Context.Workspace.Keys().StoreCaptions();
    for (int k = 0; k < 4; ++k)
        Kinds[k].Store->setText(captions[k]);
}

void TEditPage::SetLinkIdle(bool Idle) {
    LinkIdle = Idle;
    bEditSendZYRN->setEnabled(SendAllowed && Idle);
    for (const TKindWidgets &kind : Kinds)
        kind.Store->setEnabled(Idle);
}

void TEditPage::HideZYRNLoad(bool Enable) {
    SendAllowed = Enable;
    bEditSendZYRN->setEnabled(SendAllowed && LinkIdle);
}

void TEditPage::ClearResourceLists() {
    for (const TKindWidgets &kind : Kinds)
        kind.List->clear();
}

void TEditPage::ShowFirstTab() {
    pcEdit->setCurrentIndex(0);
}

void TEditPage::pcEditChange() {
    ReleaseListBox();
    UnfocusListBox();
}

void TEditPage::SayClickToEdit(const QString &Kind) {
    stInfo2->setText(QStringLiteral(" Click any ") + Kind + QStringLiteral(" Editbox to display ") +
                     Kind + QStringLiteral(" data."));
    QFont f = stInfo2->font();
    f.setBold(false);
    stInfo2->setFont(f);
    QPalette p = stInfo2->palette();
    p.setColor(QPalette::WindowText, Qt::yellow);
    p.setColor(QPalette::Window, QColor(170, 230, 170));
    stInfo2->setPalette(p);
}

void TEditPage::SayCantEdit(const QString &Kind) {
    stInfo2->setText(QStringLiteral(" Cannot Edit a Resource ") + Kind +
                     QStringLiteral(". Drag and drop ONLY."));
    QFont f = stInfo2->font();
    f.setBold(true);
    stInfo2->setFont(f);
    QPalette p = stInfo2->palette();
    p.setColor(QPalette::WindowText, QColor(192, 192, 192));
    p.setColor(QPalette::Window, Qt::yellow);
    stInfo2->setPalette(p);
}

void TEditPage::ReleaseListBox() {
    const int tab = pcEdit->currentIndex();
    if (tab >= 0 && tab < 4)
        SayClickToEdit(QLatin1String(KINDS[tab].HintKind));
}

void TEditPage::UnfocusListBox() {
    const int tab = pcEdit->currentIndex();
    if (tab < 0 || tab >= 4)
        return;
    Kinds[tab].List->setCurrentRow(-1);
    const int slot = Context.Workspace.Cur(ALL_KINDS[tab]);
    const std::vector<QLineEdit *> &edits = Kinds[tab].Slots;
    if (slot >= 0 && slot < int(edits.size()))
        edits[slot]->setFocus();
}

void TEditPage::CanIEdit(bool Allow) {
    Context.Workspace.AllowEditing(Allow);
    if (!Allow) {
        SayCantEdit(QStringLiteral("element"));
    } else {
        stInfo2->setText(QString());
        QPalette p = stInfo2->palette();
        p.setColor(QPalette::Window, QColor(0, 160, 0));
        stInfo2->setPalette(p);
    }
    for (const TKindWidgets &kind : Kinds)
        kind.Editor->AllowEditing(Allow);
}

void TEditPage::FillEditSession() {
    FillingSlots = true;
    TSession &session = Context.Workspace.DeviceSession();
    FillSlots(Kinds[0].Slots, session.Presets);
    FillSlots(Kinds[1].Slots, session.Patterns);
    FillSlots(Kinds[2].Slots, session.Rhythms);
    FillSlots(Kinds[3].Slots, session.ChordSeqs);
    FillingSlots = false;
}

void TEditPage::FillEditResourceSession() {
    TWorkspace &workspace = Context.Workspace;
    if (!workspace.ResourceLoaded())
        return;
    TSession &session = workspace.ResourceSession();
    FillList(Kinds[0].List, session.Presets);
    FillList(Kinds[1].List, session.Patterns);
    FillList(Kinds[2].List, session.Rhythms);
    FillList(Kinds[3].List, session.ChordSeqs);
}

void TEditPage::SelectFirstSlots() {
    for (TElementKind kind : ALL_KINDS) {
        Context.Workspace.SetCur(kind, 0);
        LastEdits[Index(kind)] = Kinds[Index(kind)].Slots.front();
    }
}

void TEditPage::InitEditPages() {
    CanIEdit(true);
    Context.Workspace.SetShownSession(TSessionRole::Device);
    SelectFirstSlots();
    for (TElementKind kind : ALL_KINDS)
        Kinds[Index(kind)].Editor->ShowElement(0, Context.Workspace.DeviceSession());
}
