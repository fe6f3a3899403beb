#include "EditPage.h"

#include "ConvertError.h"
#include "DeviceCommands.h"
#include "ElementEditorWidget.h"
#include "ElementSend.h"
#include "ErrorGuard.h"
#include "HistoryControls.h"
#include "NameEdit.h"
#include "RandomiserControls.h"
#include "SessionFiles.h"
#include "Settings.h"
#include "SlotSend.h"
#include "TextFit.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char *const RESOURCE_HINT = "Click text to display data\nClick the checkbox to select item "
                                  "for the drag\nHold down the left mouse button and 'Drag' to\n"
                                  "the starting Editbox on the left.";

struct TKindDef {
    const char *Tab, *Caption, *EditPrefix, *List, *ListEntry, *Store, *HintKind;
    // The "Out" labels: the number label (null for presets) and its caption label.
    const char *OutNum, *OutNum2, *OutCaption, *OutHint, *Send;
};
const TKindDef KINDS[] = {
    {"tsPresets", " Presets ", "lePre", "lbResPresets", "Preset %1", "bStorePresets", "Preset",
     nullptr, "lPreOutNum2", "Out Preset: Only 1 buffer ",
     "The Preset only has one buffer.\nYou can still save to the correct\nPreset in flash memory.",
     nullptr},
    {"tsPatterns", " Patterns ", "lePat", "lbResPatterns", "Pattern %1", "bStorePatterns",
     "Pattern", "lPatOutNum", "lPatOutNum2", "Out Pattern: ", nullptr, "lPatSend"},
    {"tsRhythms", " Rhythms ", "leRhy", "lbResRhythms", "Rhythm %1", "bStoreRhythms", "Rhythm",
     "lRhyOutNum", "lRhyOutNum2", "Out Rhythm:", nullptr, "lRhySend"},
    {"tsChrdSeq", " Chord Sequences ", "leChd", "lbResChord", "Sequence %1", "bStoreSequences",
     "Sequence", "lSeqOutNum", "lSeqOutNum2", "Out Sequence:",
     "The Out number must be the same as the \nLOAD number on the ZYRN to fill the buffer. ",
     nullptr}};
constexpr TElementKind ALL_KINDS[] = {TElementKind::Preset, TElementKind::Pattern,
                                      TElementKind::Rhythm, TElementKind::ChordSeq};

// Sizes that leave the editors the room of their tabs.
constexpr int SLOT_EDIT_WIDTH = 112;
constexpr int SLOT_ROW_HEIGHT = 20;
constexpr int SIDE_WIDTH = 128;

const QColor NAVY(0, 0, 128);
const QColor GREEN_PANEL(170, 230, 170);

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

bool HasHighlight(const QListWidget *list) {
    return list->count() > 0 && list->currentItem() && list->currentItem()->isSelected();
}

std::vector<int> TickedRows(const QListWidget *list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            rows.push_back(i);
    return rows;
}

// Colours a slot's number label: font colour, and the background (invalid: the default).
void ColourLabel(QLabel *label, const QColor &text, const QColor &background) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, text);
    if (background.isValid())
        p.setColor(QPalette::Window, background);
    else
        p.setColor(QPalette::Window, label->parentWidget()->palette().color(QPalette::Window));
    label->setPalette(p);
    label->setAutoFillBackground(background.isValid());
}

bool OnlyShift(Qt::KeyboardModifiers mods) {
    return mods.testFlag(Qt::ShiftModifier) && !mods.testFlag(Qt::ControlModifier) &&
           !mods.testFlag(Qt::AltModifier);
}

bool NoModifier(Qt::KeyboardModifiers mods) {
    return !mods.testFlag(Qt::ShiftModifier) && !mods.testFlag(Qt::ControlModifier) &&
           !mods.testFlag(Qt::AltModifier);
}

} // namespace

TEditPage::TEditPage(const TEditorContext &Context, TSessionFiles &Files, TDeviceCommands &Commands,
                     QWidget *parent)
    : QWidget(parent), Context(Context) {
    setObjectName(QStringLiteral("tsECSession"));
    IDialogs &dialogs = Context.Dialogs;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    // The status line, and at its right end the note that the working session is unsaved.
    auto *statusRow = new QHBoxLayout;
    stInfo = MakeLabel(this, "stInfo", QString());
    stInfo->setFixedHeight(16);
    statusRow->addWidget(stInfo, 1);
    lEditUnsaved = MakeLabel(this, "lEditUnsaved", QStringLiteral("Unsaved changes"));
    lEditUnsaved->setFixedHeight(16);
    lEditUnsaved->setToolTip(
        QStringLiteral("The working session has changes that are not saved to a file."));
    {
        QPalette red = lEditUnsaved->palette();
        red.setColor(QPalette::WindowText, QColor(200, 0, 0));
        lEditUnsaved->setPalette(red);
        QFont bold = lEditUnsaved->font();
        bold.setBold(true);
        lEditUnsaved->setFont(bold);
    }
    lEditUnsaved->setVisible(false);
    statusRow->addWidget(lEditUnsaved);
    layout->addLayout(statusRow);

    auto *panels = new QHBoxLayout;
    auto *zyrn = Named(new QGroupBox(QStringLiteral("ZYRN"), this), "pZYRNPanel");
    SetBackground(zyrn, QColor(170, 200, 255));
    auto *zl = new QGridLayout(zyrn);
    zl->setContentsMargins(6, 2, 6, 4);
    zl->setVerticalSpacing(2);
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
    SetBackground(resource, GREEN_PANEL);
    auto *rl = new QGridLayout(resource);
    rl->setContentsMargins(6, 2, 6, 4);
    rl->setVerticalSpacing(2);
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
    // A drag from the Library page shows the element tab it rests on.
    SwitchTabsOnDrag(pcEdit->tabBar());
    for (TElementKind kind : ALL_KINDS)
        BuildKindTab(kind);
    // Undo and redo beside the element tabs: they serve the whole working session.
    auto *historyButtons = new QWidget(pcEdit);
    auto *hl = new QHBoxLayout(historyButtons);
    hl->setContentsMargins(0, 0, 2, 2);
    hl->setSpacing(4);
    History = new THistoryControls(Context.Workspace.History(), historyButtons, this);
    hl->addWidget(History->UndoButton());
    hl->addWidget(History->RedoButton());
    pcEdit->setCornerWidget(historyButtons, Qt::TopRightCorner);
    layout->addWidget(pcEdit, 1);
    ShowStoreCaptions();
    for (TElementKind kind : ALL_KINDS)
        LastEdits[Index(kind)] = Kinds[Index(kind)].Slots.front();

    DragStarter = [](QWidget *source, std::unique_ptr<QMimeData> data) {
        auto *drag = new QDrag(source); // Qt deletes it once the drag is over
        drag->setMimeData(data.release());
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    };

    OnClick(bEditSendZYRN, dialogs, [&Commands] { Commands.bSendZYRNSessionClick(); });
    OnClick(save, dialogs, [&Files] { Files.bSaveZYRNSessionClick(); });
    OnClick(open, dialogs, [&Files] { Files.bOpenZYRNSessionClick(); });
    OnClick(clear, dialogs, [&Files] { Files.bEditClearZYRNSessionClick(true); });
    OnClick(openResource, dialogs, [&Files] { Files.bOpenResourceFileClick(); });
    connect(History, &THistoryControls::UndoRequested, this,
            [this] { Guard([this] { bUndoClick(); }); });
    connect(History, &THistoryControls::RedoRequested, this,
            [this] { Guard([this] { bRedoClick(); }); });
    OnClick(Kinds[0].Store, dialogs, [&Commands] { Commands.bStorePresetsClick(); });
    for (TElementKind kind : {TElementKind::Pattern, TElementKind::Rhythm, TElementKind::ChordSeq})
        OnClick(Kinds[Index(kind)].Store, dialogs,
                [&Commands, kind] { Commands.bStoreClick(kind); });
    connect(pcEdit, &QTabWidget::currentChanged, this,
            [this] { Guard([this] { pcEditChange(); }); });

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
                Guard([&] { FollowSessionReplaced(role, change); });
            });
    connect(&workspace, &TWorkspace::OutNumberChanged, this, &TEditPage::ShowOutNumber);
    connect(&workspace, &TWorkspace::SendPendingChanged, this, [this](TElementKind kind, bool on) {
        if (QLabel *send = Kinds[Index(kind)].Send)
            send->setVisible(on);
    });
    connect(&workspace, &TWorkspace::KeysChanged, this, &TEditPage::ShowStoreCaptions);
    connect(&workspace, &TWorkspace::UnsavedChanged, lEditUnsaved, &QLabel::setVisible);
    connect(&workspace, &TWorkspace::StepRestored, this,
            [this](TElementKind kind, int slot) { Guard([&] { ShowRestored(kind, slot); }); });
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
    tl->setContentsMargins(4, 4, 4, 4);
    tl->setSpacing(6);

    // The slots of the working session, one column, the device numbers on the left.
    auto *slotGrid = new QGridLayout;
    slotGrid->setVerticalSpacing(1);
    slotGrid->setHorizontalSpacing(3);
    const QString tag = QLatin1String(def.EditPrefix).mid(2);
    for (int i = 0; i < SlotCount(Kind); ++i) {
        const QString suffix = TwoDigits(i + 1);
        auto *label = new QLabel(QString::number(FirstDeviceNumber(Kind) + i), tab);
        label->setObjectName(QLatin1String("l") + tag + suffix);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("400")));
        label->installEventFilter(this);
        auto *edit = new TNameEdit(
            QStringLiteral("Click Select Element - Display and edit that element's data and name"),
            tab);
        edit->setObjectName(QLatin1String(def.EditPrefix) + suffix);
        edit->setFixedSize(SLOT_EDIT_WIDTH, SLOT_ROW_HEIGHT);
        edit->setAcceptDrops(true);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this,
                [this, edit] { Guard([&] { leAllChange(edit); }); });
        slotGrid->addWidget(label, i, 0);
        slotGrid->addWidget(edit, i, 1);
        widgets.Slots.push_back(edit);
        widgets.Labels.push_back(label);
    }
    slotGrid->setRowStretch(SlotCount(Kind), 1);
    tl->addLayout(slotGrid);

    widgets.Editor = MakeElementEditor(Kind, Context, tab);
    if (Kind == TElementKind::Pattern || Kind == TElementKind::Rhythm) {
        // The randomiser under the editor's bars and tools.
        if (!Random)
            Random = std::make_shared<TSeededRandom>();
        const TRandTarget target =
            Kind == TElementKind::Pattern ? TRandTarget::Pattern : TRandTarget::Rhythm;
        auto *column = new QVBoxLayout;
        column->setSpacing(8);
        column->addWidget(widgets.Editor);
        column->addWidget(new TRandomiserControls(target, Context, Random, tab), 0, Qt::AlignLeft);
        column->addStretch(1);
        tl->addLayout(column, 1);
    } else {
        tl->addWidget(widgets.Editor, 1);
    }
    tl->addWidget(BuildSideColumn(Kind, tab));
    pcEdit->addTab(tab, QLatin1String(def.Caption));
}

QWidget *TEditPage::BuildSideColumn(TElementKind Kind, QWidget *Tab) {
    const TKindDef &def = KINDS[Index(Kind)];
    TKindWidgets &widgets = Kinds[Index(Kind)];
    auto *side = new QWidget(Tab);
    side->setFixedWidth(SIDE_WIDTH);
    auto *sl = new QVBoxLayout(side);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(3);

    widgets.List = Named(new QListWidget(side), def.List);
    widgets.List->setSelectionMode(QAbstractItemView::SingleSelection);
    // A long name is cut at the edge; its description shows in the status line.
    widgets.List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < SlotCount(Kind); ++i)
        CheckItem(QString::fromLatin1(def.ListEntry).arg(FirstDeviceNumber(Kind) + i),
                  widgets.List);
    if (Kind != TElementKind::ChordSeq)
        widgets.List->setToolTip(QLatin1String(RESOURCE_HINT));
    widgets.List->viewport()->installEventFilter(this);
    QListWidget *list = widgets.List;
    connect(list, &QListWidget::itemClicked, this,
            [this, list] { Guard([&] { lbResClick(list, false); }); });
    connect(list, &QListWidget::itemSelectionChanged, this,
            [this, list] { Guard([&] { lbResSelectionChange(list); }); });
    sl->addWidget(widgets.List, 1);

    // The "Out" number (the device number under which the element goes to the buffer) under
    // its caption, and the "SEND" marker beside it.
    auto *out = new QGridLayout;
    out->setContentsMargins(0, 0, 0, 0);
    out->setHorizontalSpacing(4);
    out->setVerticalSpacing(0);
    widgets.OutNum2 = MakeLabel(side, def.OutNum2, QLatin1String(def.OutCaption));
    if (def.OutHint)
        widgets.OutNum2->setToolTip(QLatin1String(def.OutHint));
    widgets.OutNum2->setWordWrap(Kind == TElementKind::Preset); // the long one
    out->addWidget(widgets.OutNum2, 0, 0, 1, 2);
    if (def.OutNum) {
        widgets.OutNum = MakeLabel(side, def.OutNum, QStringLiteral("Selected"));
        QFont bold = widgets.OutNum->font();
        bold.setBold(true);
        widgets.OutNum->setFont(bold);
        widgets.OutNum->installEventFilter(this);
        widgets.OutNum2->installEventFilter(this);
        out->addWidget(widgets.OutNum, 1, 0);
    }
    if (def.Send) {
        widgets.Send = MakeLabel(side, def.Send, QStringLiteral("SEND"));
        widgets.Send->setAlignment(Qt::AlignCenter);
        widgets.Send->setToolTip(QStringLiteral("Click to send this element to the ZYRN buffer"));
        QFont bold = widgets.Send->font();
        bold.setBold(true);
        widgets.Send->setFont(bold);
        ColourLabel(widgets.Send, Qt::white, QColor(200, 0, 0));
        widgets.Send->setVisible(false);
        widgets.Send->installEventFilter(this);
        out->addWidget(widgets.Send, 1, 1);
    }
    // The list keeps its height while these come and go.
    for (QLabel *label : {widgets.OutNum, widgets.OutNum2, widgets.Send}) {
        if (!label)
            continue;
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }
    sl->addLayout(out);

    widgets.Store = Named(new QPushButton(side), def.Store);
    widgets.Store->setToolTip(QStringLiteral("Use the SHIFT to send the data just to the buffer."));
    sl->addWidget(widgets.Store);
    return side;
}

void TEditPage::Guard(const std::function<void()> &Action) {
    Guarded(Context.Dialogs, Action);
}

IElementEditor &TEditPage::Editor(TElementKind Kind) {
    const TKindWidgets &widgets = Kinds[Index(Kind)];
    if (widgets.Other)
        return *widgets.Other;
    return *widgets.Editor;
}

void TEditPage::UseEditor(TElementKind Kind, IElementEditor *Editor) {
    Kinds[Index(Kind)].Other = Editor;
}

bool TEditPage::Exchanging() const {
    return History->PageExchanging() || Context.Link.Busy();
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
    History->SetLinkBusy(!Idle);
}

// --- Undo and redo ---

QList<QAction *> TEditPage::HistoryActions() const {
    return History->Actions();
}

void TEditPage::bUndoClick() {
    // An undo while an exchange runs would change what is being sent.
    if (!Exchanging())
        Context.Workspace.Undo();
}

void TEditPage::bRedoClick() {
    if (!Exchanging())
        Context.Workspace.Redo();
}

void TEditPage::ShowRestored(TElementKind Kind, int Slot) {
    const TKindWidgets &widgets = Kinds[Index(Kind)];
    if (Slot < 0 || Slot >= int(widgets.Slots.size()))
        return;
    pcEdit->setCurrentIndex(Index(Kind));
    SelectSlot(widgets.Slots[static_cast<size_t>(Slot)], true);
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

bool TEditPage::IsActivePage() const {
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (const auto *stack = qobject_cast<const QStackedWidget *>(w))
            return stack->currentWidget() == this;
    return true;
}

void TEditPage::pcEditChange() {
    if (!IsActivePage())
        return;
    ReleaseListBox();
    UnfocusListBox();
}

// --- Hint line, editing on and off ---

void TEditPage::SayClickToEdit(const QString &Kind) {
    stInfo2->setText(QStringLiteral(" Click any ") + Kind + QStringLiteral(" Editbox to display ") +
                     Kind + QStringLiteral(" data."));
    QFont f = stInfo2->font();
    f.setBold(false);
    stInfo2->setFont(f);
    QPalette p = stInfo2->palette();
    p.setColor(QPalette::WindowText, Qt::yellow);
    p.setColor(QPalette::Window, GREEN_PANEL);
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
    TKindWidgets &widgets = Kinds[tab];
    if (HasHighlight(widgets.List)) {
        widgets.List->clearSelection();
        widgets.List->setCurrentItem(nullptr);
    }
    const int slot = Context.Workspace.Cur(ALL_KINDS[tab]);
    if (slot < 0 || slot >= int(widgets.Slots.size()))
        return;
    QLineEdit *edit = widgets.Slots[static_cast<size_t>(slot)];
    if (edit->isEnabled() && edit->isVisible())
        edit->setFocus();
    leAllClick(edit);
    LeClickColor(nullptr, edit);
    // Selecting the slot emptied the hint line: it tells again what a click does.
    ReleaseListBox();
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
    for (TElementKind kind : ALL_KINDS)
        Editor(kind).AllowEditing(Allow);
    for (TElementKind kind : {TElementKind::Pattern, TElementKind::Rhythm}) {
        Kinds[Index(kind)].OutNum->setVisible(Allow);
        Kinds[Index(kind)].OutNum2->setVisible(Allow);
    }
}

// --- Slots ---

void TEditPage::FillEditSession() {
    QScopedValueRollback<bool> filling(FillingSlots, true);
    TSession &session = Context.Workspace.DeviceSession();
    FillSlots(Kinds[0].Slots, session.Presets);
    FillSlots(Kinds[1].Slots, session.Patterns);
    FillSlots(Kinds[2].Slots, session.Rhythms);
    FillSlots(Kinds[3].Slots, session.ChordSeqs);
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

void TEditPage::InitEditPages() {
    // The status line keeps what the operation before reported ("Session Received.").
    for (TElementKind kind : ALL_KINDS)
        SelectSlot(Kinds[Index(kind)].Slots.front(), false);
}

void TEditPage::ShowInEditor(TElementKind Kind, int Element, TSessionRole Role) {
    TKindWidgets &widgets = Kinds[Index(Kind)];
    widgets.ShowsResource = Role == TSessionRole::Resource;
    widgets.ShownIndex = Element;
    Editor(Kind).ShowElement(Element, Context.Workspace.Session(Role));
}

void TEditPage::leAllClick(QLineEdit *Edit) {
    SelectSlot(Edit, true);
}

void TEditPage::SelectSlot(QLineEdit *Edit, bool Describe) {
    TElementKind kind;
    int slot;
    if (!Edit || !FindSlot(Edit, kind, slot))
        return;
    TWorkspace &ws = Context.Workspace;
    CanIEdit(true);
    ws.SetShownSession(TSessionRole::Device);
    if (Describe)
        AddDescription(Edit->text());
    stInfo2->clear();
    LeClickColor(LastEdits[Index(kind)], Edit);
    LastEdits[Index(kind)] = Edit;
    ws.SetCur(kind, slot);
    if (kind == TElementKind::Pattern || kind == TElementKind::Rhythm)
        TakeEditCopy(kind == TElementKind::Pattern);
    ShowInEditor(kind, slot, TSessionRole::Device);
}

void TEditPage::TakeEditCopy(bool Pattern) {
    try {
        Context.Workspace.SetOrigPatRhy(Pattern);
    } catch (const EConvertError &) {
        // A line that can not be read was reported when it was read; the copy stays as it was.
    }
}

void TEditPage::LeClickColor(QLineEdit *Old, QLineEdit *New) {
    TElementKind kind;
    int slot;
    if (Old && FindSlot(Old, kind, slot))
        ColourLabel(Kinds[Index(kind)].Labels[static_cast<size_t>(slot)], Qt::red, QColor());
    if (New && FindSlot(New, kind, slot))
        ColourLabel(Kinds[Index(kind)].Labels[static_cast<size_t>(slot)], NAVY, Qt::yellow);
}

void TEditPage::AddDescription(const QString &Text) {
    const int at = Text.indexOf(QLatin1String("//"));
    if (at >= 0)
        stInfo->setText(QLatin1Char(' ') + Text.mid(at + 2));
    else
        Context.Workspace.WriteInfo(QString());
}

void TEditPage::leAllChange(QLineEdit *Edit) {
    // Only the user's typing arrives here (textEdited): the program's refills are no renames
    // and never change whether the shown element may be edited.
    if (FillingSlots)
        return;
    TElementKind kind;
    int slot;
    if (!FindSlot(Edit, kind, slot))
        return;
    const QString name = Edit->text();
    Context.Workspace.RenameElement(kind, slot, name);
    AddDescription(name);
}

void TEditPage::FollowSessionReplaced(TSessionRole Role, TContentChange Change) {
    if (Role == TSessionRole::Resource) {
        FillEditResourceSession();
        // An editor that shows a resource element shows the new file's element.
        for (TElementKind kind : ALL_KINDS) {
            const TKindWidgets &widgets = Kinds[Index(kind)];
            if (widgets.ShowsResource)
                ShowInEditor(kind, widgets.ShownIndex, TSessionRole::Resource);
        }
        return;
    }
    FillEditSession();
    if (Change == TContentChange::Fetched)
        InitEditPages();
    else if (Change != TContentChange::Refilled)
        RenewShownElements();
}

void TEditPage::RenewShownElements() {
    TWorkspace &ws = Context.Workspace;
    TakeEditCopy(true);
    TakeEditCopy(false);
    for (TElementKind kind : ALL_KINDS)
        if (!Kinds[Index(kind)].ShowsResource)
            ShowInEditor(kind, ws.Cur(kind), TSessionRole::Device);
}

// --- Resource lists ---

bool TEditPage::lbResSet(QListWidget *List) {
    TElementKind kind;
    if (!FindList(List, kind) || !HasHighlight(List))
        return false;
    CanIEdit(false);
    Context.Workspace.SetShownSession(TSessionRole::Resource);
    // The slot of this kind is no longer what its editor shows.
    LeClickColor(LastEdits[Index(kind)], nullptr);
    LastEdits[Index(kind)] = nullptr;
    return true;
}

void TEditPage::lbResClick(QListWidget *List, bool ControlDown) {
    if (!lbResSet(List))
        return;
    if (ControlDown) {
        for (int i = 0; i < List->count(); ++i) {
            QListWidgetItem *item = List->item(i);
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        return;
    }
    TElementKind kind;
    FindList(List, kind);
    ShowInEditor(kind, List->currentRow(), TSessionRole::Resource);
}

void TEditPage::lbResSelectionChange(QListWidget *List) {
    if (HasHighlight(List))
        AddDescription(List->currentItem()->text());
}

void TEditPage::LBClear(QListWidget *List) {
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setCheckState(Qt::Unchecked);
}

// --- "Out" and "SEND" labels, number labels ---

void TEditPage::ShowOutNumber(TElementKind Kind, int Number) {
    if (QLabel *label = Kinds[Index(Kind)].OutNum)
        label->setText(Number > 0 ? QString::number(Number) : QStringLiteral("Selected"));
}

void TEditPage::lOutNumClick(QLabel *Label) {
    const QString name = Label->objectName();
    TWorkspace &ws = Context.Workspace;
    if (name.contains(QLatin1String("Pat")))
        ws.SetOutNumber(TElementKind::Pattern, 0);
    else if (name.contains(QLatin1String("Rhy")))
        ws.SetOutNumber(TElementKind::Rhythm, 0);
    else if (name.contains(QLatin1String("Seq")))
        ws.SetOutNumber(TElementKind::ChordSeq, 0);
}

void TEditPage::lSendClick(QLabel *Label) {
    if (Exchanging())
        return;
    const TElementKind kind = Label->objectName().contains(QLatin1String("Pat"))
                                  ? TElementKind::Pattern
                                  : TElementKind::Rhythm;
    const THistoryControls::TExchange sending(*History);
    const TEditorContext context = Context;
    SendCurrentElement(Context, kind, [context, kind](TSendResult result) {
        // The label stays while the device's buffer does not hold the element.
        if (result != TSendResult::Accepted)
            context.Workspace.WriteInfo(NotSentText(result, OutLine(context, kind)));
    });
}

void TEditPage::SubLabelAllMouseDown(QLabel *Label, Qt::MouseButton Button,
                                     Qt::KeyboardModifiers Mods) {
    if (!OnlyShift(Mods) || !Context.Settings.Box(TSetting::EditBoxSend))
        return;
    if (Button != Qt::LeftButton && Button != Qt::RightButton)
        return;
    TElementKind kind;
    int slot;
    if (!FindLabel(Label, kind, slot) || Exchanging())
        return;
    Context.Workspace.WriteInfo(QString());
    const THistoryControls::TExchange sending(*History);
    SendSlotByClick(Context, kind, slot, Button == Qt::RightButton);
}

void TEditPage::SubLabelAllClick(QLabel *Label, Qt::KeyboardModifiers Mods) {
    TElementKind kind;
    int slot;
    if (!NoModifier(Mods) || !FindLabel(Label, kind, slot) || kind == TElementKind::Preset)
        return;
    Context.Workspace.SetOutNumber(kind, FirstDeviceNumber(kind) + slot);
}

// --- Finding the page's widgets ---

bool TEditPage::FindSlot(const QObject *Widget, TElementKind &Kind, int &Slot) const {
    for (TElementKind kind : ALL_KINDS) {
        const auto &edits = Kinds[Index(kind)].Slots;
        for (size_t i = 0; i < edits.size(); ++i)
            if (edits[i] == Widget) {
                Kind = kind;
                Slot = int(i);
                return true;
            }
    }
    return false;
}

bool TEditPage::FindLabel(const QObject *Widget, TElementKind &Kind, int &Slot) const {
    for (TElementKind kind : ALL_KINDS) {
        const auto &labels = Kinds[Index(kind)].Labels;
        for (size_t i = 0; i < labels.size(); ++i)
            if (labels[i] == Widget) {
                Kind = kind;
                Slot = int(i);
                return true;
            }
    }
    return false;
}

bool TEditPage::FindList(const QObject *Widget, TElementKind &Kind) const {
    for (TElementKind kind : ALL_KINDS) {
        const QListWidget *list = Kinds[Index(kind)].List;
        if (list == Widget || list->viewport() == Widget) {
            Kind = kind;
            return true;
        }
    }
    return false;
}

// --- Mouse, drag and drop ---

bool TEditPage::eventFilter(QObject *Watched, QEvent *Event) {
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return FilterMouse(Watched, static_cast<QMouseEvent *>(Event));
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return FilterDrag(Watched, Event);
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // In a slot edit the undo keys undo the session's steps, not the edit's own typing
        // (which would come back as a rename): the window's actions take them.
        TElementKind kind;
        int slot;
        if (FindSlot(Watched, kind, slot) && IsHistoryKey(static_cast<QKeyEvent *>(Event))) {
            Event->ignore();
            return true;
        }
        return QWidget::eventFilter(Watched, Event);
    }
    default:
        return QWidget::eventFilter(Watched, Event);
    }
}

bool TEditPage::FilterMouse(QObject *Watched, QMouseEvent *Event) {
    const QEvent::Type type = Event->type();
    const bool press = type == QEvent::MouseButtonPress;
    const Qt::KeyboardModifiers mods = Event->modifiers();
    TElementKind kind;
    int slot;

    if (FindLabel(Watched, kind, slot)) {
        if (press) {
            auto *label = static_cast<QLabel *>(Watched);
            Guard([&] {
                SubLabelAllMouseDown(label, Event->button(), mods);
                if (Event->button() == Qt::LeftButton)
                    SubLabelAllClick(label, mods);
            });
        }
        return press;
    }
    for (const TKindWidgets &widgets : Kinds) {
        if (Watched == widgets.OutNum || Watched == widgets.OutNum2 || Watched == widgets.Send) {
            if (press && Event->button() == Qt::LeftButton) {
                auto *label = static_cast<QLabel *>(Watched);
                if (Watched == widgets.Send)
                    Guard([&] { lSendClick(label); });
                else
                    Guard([&] { lOutNumClick(label); });
            }
            return press;
        }
    }

    auto *widget = static_cast<QWidget *>(Watched);
    const bool leftHeld = Event->buttons().testFlag(Qt::LeftButton);
    if (FindSlot(Watched, kind, slot)) {
        if (press && Event->button() == Qt::LeftButton) {
            PressedOn = widget;
            PressedAt = Event->position().toPoint();
            Guard([&] { leAllClick(static_cast<QLineEdit *>(Watched)); });
        } else if (type == QEvent::MouseMove && PressedOn == widget && leftHeld &&
                   (Event->position().toPoint() - PressedAt).manhattanLength() >=
                       QApplication::startDragDistance()) {
            PressedOn = nullptr;
            StartDrag(widget, TDragSource{kind, false, slot});
            return true;
        } else if (type == QEvent::MouseButtonRelease) {
            PressedOn = nullptr;
        }
        return false;
    }

    if (FindList(Watched, kind)) {
        QListWidget *list = Kinds[Index(kind)].List;
        if (press && Event->button() == Qt::LeftButton && mods.testFlag(Qt::ControlModifier)) {
            // Control-click: the entry under the mouse is highlighted and every check mark
            // inverted; the list's own Control-click (which would take the highlight away) is
            // not run.
            if (QListWidgetItem *item = list->itemAt(Event->position().toPoint()))
                list->setCurrentItem(item);
            ControlClickTaken = true;
            Guard([&] { lbResClick(list, true); });
            return true;
        }
        if ((type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) &&
            ControlClickTaken) {
            if (type == QEvent::MouseButtonRelease)
                ControlClickTaken = false;
            return true;
        }
        if (press && Event->button() == Qt::LeftButton) {
            PressedOn = widget;
            PressedAt = Event->position().toPoint();
        } else if (type == QEvent::MouseMove && PressedOn == widget && leftHeld &&
                   (Event->position().toPoint() - PressedAt).manhattanLength() >=
                       QApplication::startDragDistance()) {
            PressedOn = nullptr;
            StartDrag(list, TDragSource{kind, true, -1});
            return true;
        } else if (type == QEvent::MouseButtonRelease) {
            PressedOn = nullptr;
        }
    }
    return false;
}

void TEditPage::StartDrag(QWidget *Source, const TDragSource &What) {
    if (DragStarter)
        DragStarter(Source, MakeDragData(What));
}

bool TEditPage::FilterDrag(QObject *Watched, QEvent *Event) {
    TElementKind kind;
    int slot;
    if (!FindSlot(Watched, kind, slot))
        return false;
    auto *edit = static_cast<QLineEdit *>(Watched);
    // Every drag event of a slot edit is handled here: the edit never takes dropped text.
    if (Event->type() == QEvent::Drop)
        Guard([&] { leAllDragDrop(edit, static_cast<QDropEvent *>(Event)); });
    else
        Guard([&] { leAllDragOver(edit, static_cast<QDragMoveEvent *>(Event)); });
    return true;
}

void TEditPage::leAllDragOver(QLineEdit *Target, QDragMoveEvent *Event) {
    TElementKind kind;
    int slot;
    if (const TCarriedElements *carried = CarriedElements(Event->mimeData())) {
        // Elements from the library: taken by a slot of their kind, as from a resource list.
        if (!FindSlot(Target, kind, slot) || Exchanging() || carried->Kind != kind) {
            Event->ignore();
            return;
        }
        Event->setDropAction(Qt::CopyAction);
        Event->accept();
        return;
    }
    const std::optional<TDragSource> source = ReadDragData(Event->mimeData());
    if (!FindSlot(Target, kind, slot) || !source || Exchanging() ||
        !AcceptsDrop(kind, slot, *source)) {
        Event->ignore();
        return;
    }
    const bool copy = source->FromResource || Event->modifiers().testFlag(Qt::ControlModifier);
    Event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    Event->accept();
}

void TEditPage::leAllDragDrop(QLineEdit *Target, QDropEvent *Event) {
    TElementKind kind;
    int slot;
    if (const TCarriedElements *carried = CarriedElements(Event->mimeData())) {
        if (!FindSlot(Target, kind, slot) || Exchanging() || carried->Kind != kind) {
            Event->ignore();
            return;
        }
        const TDropResult result = DropCarried(Context.Workspace, slot, *carried);
        Event->setDropAction(Qt::CopyAction);
        Event->accept();
        leAllClick(Target);
        if (!result.Status.isEmpty())
            Context.Workspace.WriteInfo(result.Status);
        return;
    }
    const std::optional<TDragSource> source = ReadDragData(Event->mimeData());
    // A drop while an exchange runs would change what is being sent.
    if (!FindSlot(Target, kind, slot) || !source || Exchanging() ||
        !AcceptsDrop(kind, slot, *source)) {
        Event->ignore();
        return;
    }
    // Copy or swap is what the drop's own keys say, never a flag a drag may have left.
    const bool copy = Event->modifiers().testFlag(Qt::ControlModifier);
    QListWidget *list = Kinds[Index(kind)].List;
    const std::vector<int> ticked = source->FromResource ? TickedRows(list) : std::vector<int>{};
    const TDropResult result = DropOnSlot(Context.Workspace, kind, slot, *source, ticked, copy);
    Event->setDropAction(source->FromResource || copy ? Qt::CopyAction : Qt::MoveAction);
    Event->accept();
    leAllClick(Target);
    LBClear(list);
    if (!result.Status.isEmpty())
        Context.Workspace.WriteInfo(result.Status);
}
