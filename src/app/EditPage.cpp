/*
 * Builds the "Edit / Create Session" page: a status row, the session panels, and one TKindTab per
 * element kind in a tab widget with undo and redo buttons in its corner. Each tab's signals are
 * bound to page handlers, and these run inside Guard. Selecting a slot turns editing on, shows the
 * working session, marks the slot, sets it as the workspace's current slot and shows it in the
 * tab's editor. Clicking a resource entry does the opposite: it shows the entry read-only.
 * Workspace signals keep the tabs, the status line and the unsaved note in step. Exchanging()
 * blocks undo, redo and sends while the page or the link runs an exchange.
 */
#include "EditPage.h"

#include "ConvertError.h"
#include "DeviceCommands.h"
#include "EditPanels.h"
#include "ElementEditor.h"
#include "ElementSend.h"
#include "ErrorGuard.h"
#include "HistoryControls.h"
#include "KindTab.h"
#include "Randomiser.h"
#include "SessionFiles.h"
#include "Settings.h"
#include "SlotSend.h"
#include "Widgets.h"
#include "Workspace.h"

#include <QAction>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The loops below run in this order, which also makes it the tab order.
constexpr TElementKind ALL_KINDS[] = {TElementKind::Preset, TElementKind::Pattern,
                                      TElementKind::Rhythm, TElementKind::ChordSeq};

// Only these settings make the page re-run CanIEdit when they change. Every other setting leaves
// the editing controls as they are.
bool ReappliesEditing(TSetting which) {
    switch (which) {
    case TSetting::ComPort:
    case TSetting::AutoSave:
    case TSetting::StartLoadResource:
    case TSetting::EditBoxSend:
    case TSetting::ErrNote:
    case TSetting::BreakOnSendError:
    case TSetting::Randomise:
    case TSetting::Extras:
    case TSetting::HideWarning:
    case TSetting::HintsOff:
        return true;
    default:
        return false;
    }
}

// Calls Visit(kind, elements) with the elements of each kind of session, in tab order.
template <class F> void ForEachKind(TSession &session, F &&visit) {
    visit(TElementKind::Preset, session.Presets);
    visit(TElementKind::Pattern, session.Patterns);
    visit(TElementKind::Rhythm, session.Rhythms);
    visit(TElementKind::ChordSeq, session.ChordSeqs);
}

// Only Shift, Control and Alt are checked, so a held Meta key does not change either result.
bool OnlyShift(Qt::KeyboardModifiers mods) {
    return mods.testFlag(Qt::ShiftModifier) && !mods.testFlag(Qt::ControlModifier) &&
           !mods.testFlag(Qt::AltModifier);
}

bool NoModifier(Qt::KeyboardModifiers mods) {
    return !mods.testFlag(Qt::ShiftModifier) && !mods.testFlag(Qt::ControlModifier) &&
           !mods.testFlag(Qt::AltModifier);
}

// Only patterns and rhythms keep an edit copy, which is taken when their slot is selected.
bool HasEditCopy(TElementKind kind) {
    return kind == TElementKind::Pattern || kind == TElementKind::Rhythm;
}

} // namespace

TEditPage::TEditPage(const TEditorContext &context, TSessionFiles &files, TDeviceCommands &commands,
                     const TCommandActions &actions, QWidget *parent)
    : QWidget(parent), Context(context) {
    setObjectName(QStringLiteral("tsECSession"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    layout->addLayout(BuildStatusRow());

    // The panels are built before the tabs so the layout puts them above the tab widget.
    Panels = new TEditPanels(context.Workspace, files, actions, context.Dialogs, this);
    layout->addWidget(Panels);
    BuildKindTabs();
    layout->addWidget(pcEdit, 1);
    // Must follow BuildKindTabs, since it writes to every tab's store button.
    ShowStoreCaptions();

    // exec blocks until the drop ends and offers copy or move, with move as the default.
    // SetDragStarter can replace this starter.
    DragStarter = [](QWidget *source, std::unique_ptr<QMimeData> data) {
        auto *drag = new QDrag(source); // Qt deletes it once the drag is over
        drag->setMimeData(data.release());
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    };
    // ConnectButtons uses History, which BuildKindTabs creates, so the calls must stay in this
    // order.
    ConnectButtons(commands);
    FollowWorkspace(commands);
}

// The status line, and at its right end the note that the working session is unsaved.
QLayout *TEditPage::BuildStatusRow() {
    auto *row = new QHBoxLayout;
    stInfo = MakeLabel(this, "stInfo", QString());
    stInfo->setFixedHeight(16);
    row->addWidget(stInfo, 1);
    lEditUnsaved = MakeLabel(this, "lEditUnsaved", QStringLiteral("Unsaved changes"));
    lEditUnsaved->setFixedHeight(16);
    lEditUnsaved->setToolTip(
        QStringLiteral("The working session has changes that are not saved to a file."));
    QPalette red = lEditUnsaved->palette();
    red.setColor(QPalette::WindowText, QColor(200, 0, 0));
    lEditUnsaved->setPalette(red);
    QFont bold = lEditUnsaved->font();
    bold.setBold(true);
    lEditUnsaved->setFont(bold);
    lEditUnsaved->setVisible(false);
    row->addWidget(lEditUnsaved);
    return row;
}

void TEditPage::BuildKindTabs() {
    pcEdit = Named(new QTabWidget(this), "pcEdit");
    // A drag from the Library page shows the element tab it rests on.
    SwitchTabsOnDrag(pcEdit->tabBar());
    // The randomisers' one generator, seeded once.
    const auto random = std::make_shared<TSeededRandom>();
    for (TElementKind kind : ALL_KINDS) {
        auto *tab = new TKindTab(
            kind, Context, random, [this] { return Exchanging(); }, pcEdit);
        // Tabs is indexed by the enum's value, and Tab(kind) relies on that.
        Tabs[static_cast<int>(kind)] = tab;
        pcEdit->addTab(tab, tab->Caption());
        ConnectTab(tab);
        // The menus read aElementHistory's shortcut only when they open, so creating that action
        // after this loop is enough.
        OfferHistory(tab);
    }
    // The key for the history of the slot of the shown tab (the focused slot, else the selected).
    aElementHistory = Named(new QAction(QStringLiteral("&History..."), this), "aElementHistory");
#ifdef Q_OS_MACOS
    // Command+H hides the application there: the Control key itself.
    aElementHistory->setShortcut(QKeySequence(Qt::META | Qt::Key_H));
#else
    aElementHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
#endif
    // The key works only while the focus is inside this page.
    aElementHistory->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(aElementHistory);
    connect(aElementHistory, &QAction::triggered, this, [this] {
        const auto *tab = qobject_cast<const TKindTab *>(pcEdit->currentWidget());
        if (!tab)
            return;
        // Starts from the workspace's current slot; a slot edit that has the focus wins. For
        // example, current slot 0 with slot 3 focused asks for slot 3.
        int slot = Context.Workspace.Cur(tab->Kind());
        for (int i = 0; i < SlotCount(tab->Kind()); ++i)
            if (tab->SlotEdit(i) && tab->SlotEdit(i)->hasFocus())
                slot = i;
        emit HistoryWanted(tab->Kind(), slot);
    });
    // Undo and redo beside the element tabs: they serve the whole working session.
    auto *historyButtons = new QWidget(pcEdit);
    auto *row = new QHBoxLayout(historyButtons);
    row->setContentsMargins(0, 0, 2, 2);
    row->setSpacing(4);
    History = new THistoryControls(Context.Workspace.History(), historyButtons, this);
    row->addWidget(History->UndoButton());
    row->addWidget(History->RedoButton());
    pcEdit->setCornerWidget(historyButtons, Qt::TopRightCorner);
    // Tab switches run through Guard like the tabs' own signals.
    connect(pcEdit, &QTabWidget::currentChanged, this, [this] { Guard([this] { TabChanged(); }); });
}

// Each slot's context menu: the edit's own entries and "History..." of that slot.
void TEditPage::OfferHistory(TKindTab *kindTab) {
    const TElementKind kind = kindTab->Kind();
    for (int slot = 0; slot < SlotCount(kind); ++slot) {
        QLineEdit *edit = kindTab->SlotEdit(slot);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit, kind, slot](const QPoint &at) {
                    // The menu is deleted when the handler returns; exec blocks until an entry is
                    // chosen or the menu closes.
                    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
                    menu->addSeparator();
                    QAction *history = menu->addAction(QStringLiteral("History..."));
                    history->setObjectName(QStringLiteral("aSlotHistory"));
                    history->setShortcut(aElementHistory->shortcut());
                    if (menu->exec(edit->mapToGlobal(at)) == history)
                        emit HistoryWanted(kind, slot);
                });
    }
}

void TEditPage::ConnectTab(TKindTab *kindTab) {
    const TElementKind kind = kindTab->Kind();
    connect(kindTab, &TKindTab::SlotPressed, this,
            [this, kind](int slot) { Guard([&] { SelectSlot(kind, slot, true); }); });
    connect(kindTab, &TKindTab::SlotRenamed, this, [this, kind](int slot, const QString &name) {
        Guard([&] { RenameSlot(kind, slot, name); });
    });
    connect(kindTab, &TKindTab::NumberPressed, this,
            [this, kind](int slot, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
                Guard([&] { NumberPress(kind, slot, button, mods); });
            });
    connect(kindTab, &TKindTab::OutNumberReset, this,
            [this, kind] { Guard([&] { Context.Workspace.SetOutNumber(kind, 0); }); });
    connect(kindTab, &TKindTab::SendPressed, this,
            [this, kind] { Guard([&] { SendShownElement(kind); }); });
    connect(kindTab, &TKindTab::ResourceClicked, this,
            [this, kind](bool control) { Guard([&] { ResourceClick(kind, control); }); });
    // The description is shown only while a row is highlighted; losing the highlight leaves the
    // status line alone.
    connect(kindTab, &TKindTab::ResourceHighlightChanged, this, [this, kindTab] {
        Guard([&] {
            if (kindTab->HighlightedRow() >= 0)
                AddDescription(kindTab->HighlightedText());
        });
    });
    connect(kindTab, &TKindTab::DragStarted, this,
            [this](QWidget *source, const TDragSource &what) {
                // Without a starter, a drag from a tab does nothing.
                if (DragStarter)
                    DragStarter(source, MakeDragData(what));
            });
    connect(kindTab, &TKindTab::SlotDropped, this,
            [this, kind](int slot, const TDragSource &source, bool copy) {
                Guard([&] { TakeDrop(kind, slot, source, copy); });
            });
    connect(kindTab, &TKindTab::ElementsDropped, this,
            [this, kind](int slot, const TCarriedElements &elements) {
                Guard([&] { TakeElements(kind, slot, elements); });
            });
}

void TEditPage::ConnectButtons(TDeviceCommands &commands) {
    for (TKindTab *tab : Tabs)
        FollowDevice(*tab->StoreButton(), commands);
    // Presets have their own store command. The other three kinds pass their kind, captured by
    // value for each button.
    OnClick(Tab(TElementKind::Preset).StoreButton(), Context.Dialogs,
            [&commands] { commands.bStorePresetsClick(); });
    for (TElementKind kind : {TElementKind::Pattern, TElementKind::Rhythm, TElementKind::ChordSeq})
        OnClick(Tab(kind).StoreButton(), Context.Dialogs,
                [&commands, kind] { commands.bStoreClick(kind); });
    connect(History, &THistoryControls::UndoRequested, this, [this] {
        // An undo while an exchange runs would change what is being sent.
        Guard([this] {
            if (!Exchanging())
                Context.Workspace.Undo();
        });
    });
    connect(History, &THistoryControls::RedoRequested, this, [this] {
        Guard([this] {
            if (!Exchanging())
                Context.Workspace.Redo();
        });
    });
}

void TEditPage::FollowWorkspace(TDeviceCommands &commands) {
    TWorkspace &workspace = Context.Workspace;
    // stInfo is the receiver, so the text always comes from Workspace.Info().
    connect(&workspace, &TWorkspace::StatusChanged, stInfo,
            [this] { stInfo->setText(Context.Workspace.Info()); });
    connect(&workspace, &TWorkspace::SessionReplaced, this,
            [this](TSessionRole role, TContentChange change) {
                Guard([&] { FollowSessionReplaced(role, change); });
            });
    connect(&workspace, &TWorkspace::OutNumberChanged, this,
            [this](TElementKind kind, int number) { Tab(kind).ShowOutNumber(number); });
    connect(&workspace, &TWorkspace::SendPendingChanged, this,
            [this](TElementKind kind, bool on) { Tab(kind).ShowSendMarker(on); });
    connect(&workspace, &TWorkspace::KeysChanged, this, &TEditPage::ShowStoreCaptions);
    // The unsaved note follows the workspace's flag directly.
    connect(&workspace, &TWorkspace::UnsavedChanged, lEditUnsaved, &QLabel::setVisible);
    connect(&workspace, &TWorkspace::StepRestored, this,
            [this](TElementKind kind, int slot) { Guard([&] { ShowRestored(kind, slot); }); });
    // The link's busy state reaches the history controls, which is where Exchanging() also looks.
    connect(&commands, &TDeviceCommands::BusyChanged, this,
            [this](bool busy) { SetLinkIdle(!busy); });
    // Ticking a box or choosing the port re-applies which editing controls are shown (the
    // random and extra controls follow their boxes at once); reading the file does not.
    connect(&Context.Settings, &TSettings::Changed, this, [this](TSetting which) {
        // Whether editing is allowed again depends on whether the working session, not a resource,
        // is shown.
        if (!Context.Settings.ReadingConfig() && ReappliesEditing(which))
            CanIEdit(Context.Workspace.ShowsDeviceSession());
    });
}

void TEditPage::Guard(const std::function<void()> &action) {
    Guarded(Context.Dialogs, action);
}

IElementEditor &TEditPage::Editor(TElementKind kind) {
    return Tab(kind).Editor();
}

void TEditPage::UseEditor(TElementKind kind, IElementEditor *editor) {
    Tab(kind).UseEditor(editor);
}

QLineEdit *TEditPage::LastEdit(TElementKind kind) const {
    return Tab(kind).SlotEdit(Tab(kind).Marked());
}

QList<QAction *> TEditPage::HistoryActions() const {
    return History->Actions();
}

bool TEditPage::Exchanging() const {
    return History->PageExchanging() || Context.Link.Busy();
}

// --- Slots ---

void TEditPage::SelectSlot(TElementKind kind, int slot, bool describe) {
    TKindTab &tab = Tab(kind);
    // A slot with no edit, for example an out-of-range index, is ignored.
    if (!tab.SlotEdit(slot))
        return;
    TWorkspace &ws = Context.Workspace;
    CanIEdit(true);
    // Selecting a slot always returns from a shown resource to the working session.
    ws.SetShownSession(TSessionRole::Device);
    if (describe)
        AddDescription(tab.SlotEdit(slot)->text());
    Panels->ClearHint();
    tab.Mark(slot);
    ws.SetCur(kind, slot);
    // The copy is taken after SetCur, so it belongs to the slot just made current.
    if (HasEditCopy(kind))
        TakeEditCopy(kind == TElementKind::Pattern);
    ShowInEditor(kind, slot, TSessionRole::Device);
}

void TEditPage::RenameSlot(TElementKind kind, int slot, const QString &name) {
    // A rename never changes whether the shown element may be edited.
    Context.Workspace.RenameElement(kind, slot, name);
    AddDescription(name);
}

void TEditPage::InitEditPages() {
    // The status line keeps what the operation before reported ("Session Received.").
    for (TElementKind kind : ALL_KINDS)
        SelectSlot(kind, 0, false);
}

void TEditPage::ShowInEditor(TElementKind kind, int element, TSessionRole role) {
    // Resource elements are passed to the tab flagged as such, and it shows them read-only.
    Tab(kind).ShowInEditor(element, Context.Workspace.Session(role),
                           role == TSessionRole::Resource);
}

void TEditPage::TakeEditCopy(bool pattern) {
    try {
        // A true argument takes the pattern copy, false the rhythm copy.
        Context.Workspace.SetOrigPatRhy(pattern);
    } catch (const EConvertError &) {
        // A line that can not be read was reported when it was read; the copy stays as it was.
    }
}

void TEditPage::AddDescription(const QString &text) {
    // For "Bass line // slow", the status line becomes " slow". A name without "//" instead passes
    // an empty text to the workspace.
    const int at = text.indexOf(QLatin1String("//"));
    if (at >= 0)
        stInfo->setText(QLatin1Char(' ') + text.mid(at + 2));
    else
        Context.Workspace.WriteInfo(QString());
}

// --- The resource lists ---

void TEditPage::ResourceClick(TElementKind kind, bool controlHeld) {
    TKindTab &tab = Tab(kind);
    const int row = tab.HighlightedRow();
    // A click with no highlighted row changes nothing.
    if (row < 0)
        return;
    // The entry is shown read-only: the slot of this kind is no longer what its editor shows.
    CanIEdit(false);
    Context.Workspace.SetShownSession(TSessionRole::Resource);
    // Unmarking the slot is why LastEdit gives null while a resource element is shown.
    tab.Mark(-1);
    // Control held toggles the ticks instead of showing the entry, but the switch to read-only has
    // already happened.
    if (controlHeld)
        tab.InvertTicks();
    else
        ShowInEditor(kind, row, TSessionRole::Resource);
}

void TEditPage::ClearResourceLists() {
    for (TKindTab *tab : Tabs)
        tab->ClearResourceList();
}

// --- Number labels, "SEND" ---

void TEditPage::NumberPress(TElementKind kind, int slot, Qt::MouseButton button,
                            Qt::KeyboardModifiers mods) {
    // Shift with the left button sends the element to the device's buffer, with the right
    // button also stores it (when the setting allows it).
    if (OnlyShift(mods) && Context.Settings.Box(TSetting::EditBoxSend) &&
        (button == Qt::LeftButton || button == Qt::RightButton) && !Exchanging()) {
        // The status line is emptied before the send, so only this send's news appears.
        Context.Workspace.WriteInfo(QString());
        // The send runs inside the scope of this exchange object over History.
        const THistoryControls::TExchange sending(*History);
        SendSlotByClick(Context, kind, slot, button == Qt::RightButton);
    }
    // A plain click chooses the slot's number as the Out number.
    if (button == Qt::LeftButton && NoModifier(mods) && kind != TElementKind::Preset)
        Context.Workspace.SetOutNumber(kind, FirstDeviceNumber(kind) + slot);
}

void TEditPage::SendShownElement(TElementKind kind) {
    if (Exchanging())
        return;
    const THistoryControls::TExchange sending(*History);
    // The callback keeps its own copy of the context rather than reaching through the page.
    const TEditorContext context = Context;
    SendCurrentElement(Context, kind, [context, kind](TSendResult result) {
        // The marker stays while the device's buffer does not hold the element.
        if (result != TSendResult::Accepted)
            context.Workspace.WriteInfo(NotSentText(result, OutLine(context, kind)));
    });
}

// --- Drops ---

void TEditPage::TakeDrop(TElementKind kind, int slot, const TDragSource &source, bool copy) {
    TKindTab &tab = Tab(kind);
    // Ticked rows matter only when the drag came from the resource list.
    const std::vector<int> ticked = source.FromResource ? tab.TickedRows() : std::vector<int>{};
    const TDropResult result = DropOnSlot(Context.Workspace, kind, slot, source, ticked, copy);
    // The slot that took the drop is selected and described, and the ticks are cleared whatever
    // the result.
    SelectSlot(kind, slot, true);
    tab.ClearTicks();
    if (!result.Status.isEmpty())
        Context.Workspace.WriteInfo(result.Status);
}

void TEditPage::TakeElements(TElementKind kind, int slot, const TCarriedElements &elements) {
    const TDropResult result = DropCarried(Context.Workspace, slot, elements);
    SelectSlot(kind, slot, true);
    if (!result.Status.isEmpty())
        Context.Workspace.WriteInfo(result.Status);
}

// --- Following the workspace ---

void TEditPage::FollowSessionReplaced(TSessionRole role, TContentChange change) {
    // A new resource file refreshes only the resource lists and the editors that show a resource
    // element. The working session's slots stay as they are.
    if (role == TSessionRole::Resource) {
        FillEditResourceSession();
        // An editor that shows a resource element shows the new file's element.
        for (TKindTab *tab : Tabs)
            if (tab->ShowsResource())
                ShowInEditor(tab->Kind(), tab->ShownElement(), TSessionRole::Resource);
        return;
    }
    FillEditSession();
    // A fetch selects slot 0 of every kind. A refill only renames the slots, and any other change
    // shows the current elements again.
    if (change == TContentChange::Fetched)
        InitEditPages();
    else if (change != TContentChange::Refilled)
        RenewShownElements();
}

void TEditPage::FillEditSession() {
    ForEachKind(Context.Workspace.DeviceSession(), [this](TElementKind kind, auto &elements) {
        // The slots show the names, and the headers are brought to their slots.
        for (size_t i = 0; i < elements.size(); ++i) {
            Tab(kind).ShowName(int(i), elements[i].Name);
            // The elements are changed in place, which is why this lambda takes them by non-const
            // reference.
            elements[i].ReHeadString();
        }
    });
}

void TEditPage::FillEditResourceSession() {
    TWorkspace &workspace = Context.Workspace;
    // Without a loaded resource, the lists keep their current entries.
    if (!workspace.ResourceLoaded())
        return;
    ForEachKind(workspace.ResourceSession(), [this](TElementKind kind, const auto &elements) {
        QStringList names;
        for (const auto &e : elements)
            names << e.Name;
        Tab(kind).ShowResourceNames(names);
    });
}

void TEditPage::RenewShownElements() {
    // Both the pattern and the rhythm copy are renewed, whatever kind changed.
    TakeEditCopy(true);
    TakeEditCopy(false);
    for (TKindTab *tab : Tabs)
        if (!tab->ShowsResource())
            ShowInEditor(tab->Kind(), Context.Workspace.Cur(tab->Kind()), TSessionRole::Device);
}

void TEditPage::ShowRestored(TElementKind kind, int slot) {
    if (!Tab(kind).SlotEdit(slot))
        return;
    // The restored kind's tab is brought to the front before its slot is selected.
    pcEdit->setCurrentWidget(&Tab(kind));
    // The status line tells about the content undone or redone to, not about the selection.
    SelectSlot(kind, slot, false);
}

void TEditPage::ShowStoreCaptions() {
    const auto captions = Context.Workspace.Keys().StoreCaptions();
    for (TKindTab *tab : Tabs)
        tab->StoreButton()->setText(captions[static_cast<int>(tab->Kind())]);
}

void TEditPage::SetLinkIdle(bool idle) {
    History->SetLinkBusy(!idle);
}

// --- Tabs, hint line, editing on and off ---

void TEditPage::ShowFirstTab() {
    pcEdit->setCurrentIndex(0);
}

bool TEditPage::IsActivePage() const {
    // Walks up to the nearest QStackedWidget and asks whether this page is its current widget.
    // With no stack above, the page counts as active.
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (const auto *stack = qobject_cast<const QStackedWidget *>(w))
            return stack->currentWidget() == this;
    return true;
}

void TEditPage::TabChanged() {
    // Tab switches on a hidden page leave the hint line and the selection alone.
    if (!IsActivePage())
        return;
    ReleaseListBox();
    UnfocusListBox();
}

void TEditPage::ReleaseListBox() {
    if (const auto *tab = qobject_cast<const TKindTab *>(pcEdit->currentWidget()))
        Panels->SayClickToEdit(tab->HintWord());
}

void TEditPage::UnfocusListBox() {
    auto *tab = qobject_cast<TKindTab *>(pcEdit->currentWidget());
    if (!tab)
        return;
    if (tab->HighlightedRow() >= 0)
        tab->DropHighlight();
    const int slot = Context.Workspace.Cur(tab->Kind());
    QLineEdit *edit = tab->SlotEdit(slot);
    if (!edit)
        return;
    // The edit gets the focus only when it can take it, but the slot is selected again either way.
    if (edit->isEnabled() && edit->isVisible())
        edit->setFocus();
    SelectSlot(tab->Kind(), slot, true);
    // Selecting the slot emptied the hint line: it tells again what a click does.
    ReleaseListBox();
}

void TEditPage::CanIEdit(bool allow) {
    // The workspace, the panels' hint line and every tab get the same flag, so they cannot
    // disagree.
    Context.Workspace.AllowEditing(allow);
    if (allow)
        Panels->SayEditable();
    else
        Panels->SayCantEdit(QStringLiteral("element"));
    for (TKindTab *tab : Tabs)
        tab->AllowEditing(allow);
}
