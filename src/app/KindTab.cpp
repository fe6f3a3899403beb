#include "KindTab.h"

#include "ClickLabel.h"
#include "ElementEditorWidget.h"
#include "HistoryControls.h"
#include "NameEdit.h"
#include "RandomiserControls.h"
#include "Widgets.h"

#include <QApplication>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

// The names and texts of one kind's tab.
struct TKindNames {
    const char *Tab, *Caption, *EditPrefix, *NumberPrefix, *List, *ListEntry, *Store, *HintWord;
    // The "Out" labels: the number (null for presets), its caption, the caption's hint.
    const char *OutNumber, *OutCaptionName, *OutCaption, *OutHint;
    // The "SEND" marker (null where there is none). The kinds with one show their "Out" labels
    // only while editing is allowed and have a randomiser under their editor.
    const char *Send;
};

namespace {

const TKindNames KIND_NAMES[] = {
    {"tsPresets", " Presets ", "lePre", "lPre", "lbResPresets", "Preset %1", "bStorePresets",
     "Preset", nullptr, "lPreOutNum2", "Out Preset: Only 1 buffer ",
     "The Preset only has one buffer.\nYou can still save to the correct\nPreset in flash memory.",
     nullptr},
    {"tsPatterns", " Patterns ", "lePat", "lPat", "lbResPatterns", "Pattern %1", "bStorePatterns",
     "Pattern", "lPatOutNum", "lPatOutNum2", "Out Pattern: ", nullptr, "lPatSend"},
    {"tsRhythms", " Rhythms ", "leRhy", "lRhy", "lbResRhythms", "Rhythm %1", "bStoreRhythms",
     "Rhythm", "lRhyOutNum", "lRhyOutNum2", "Out Rhythm:", nullptr, "lRhySend"},
    {"tsChrdSeq", " Chord Sequences ", "leChd", "lChd", "lbResChord", "Sequence %1",
     "bStoreSequences", "Sequence", "lSeqOutNum", "lSeqOutNum2", "Out Sequence:",
     "The Out number must be the same as the \nLOAD number on the ZYRN to fill the buffer. ",
     nullptr}};

const char *const RESOURCE_HINT = "Click text to display data\nClick the checkbox to select item "
                                  "for the drag\nHold down the left mouse button and 'Drag' to\n"
                                  "the starting Editbox on the left.";
const char *const SLOT_HINT =
    "Click Select Element - Display and edit that element's data and name";

// Sizes that leave the editors the room of their tabs.
constexpr int SLOT_EDIT_WIDTH = 112;
constexpr int SLOT_ROW_HEIGHT = 20;
constexpr int SIDE_WIDTH = 128;

// How a wider tab shares its room: the slots, the editor, the room right of the editor and the
// resource list grow in these proportions. Each part takes its share only once the share exceeds
// the part's own width, so at the window's design size every part keeps that width and the
// editor's leftover lies right of it.
constexpr int SLOTS_STRETCH = 1;
constexpr int EDITOR_STRETCH = 4;
constexpr int GAP_STRETCH = 2;
constexpr int SIDE_STRETCH = 1;

const QColor NAVY(0, 0, 128);

// A slot's name edit, which knows its slot.
class TSlotEdit : public TNameEdit {
public:
    TSlotEdit(int slot, QWidget *parent) : TNameEdit(QLatin1String(SLOT_HINT), parent), Slot(slot) {
        setMinimumWidth(SLOT_EDIT_WIDTH);
        setFixedHeight(SLOT_ROW_HEIGHT);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // Its design width, from which it grows with the tab.
    QSize sizeHint() const override { return {SLOT_EDIT_WIDTH, SLOT_ROW_HEIGHT}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    const int Slot;
};

void AddCheckItem(const QString &text, QListWidget *list) {
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

// Colours a label: font colour, and the background (invalid: the default).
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

void MakeBold(QWidget *w) {
    QFont bold = w->font();
    bold.setBold(true);
    w->setFont(bold);
}

} // namespace

TKindTab::TKindTab(TElementKind kind, const TEditorContext &context,
                   std::shared_ptr<TRandomSource> random, TBusyTest busy, QWidget *parent)
    : QWidget(parent), Def(KIND_NAMES[static_cast<int>(kind)]), ElementKind(kind), Context(context),
      Busy(std::move(busy)) {
    setObjectName(QLatin1String(Def.Tab));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(6);
    BuildSlots(row);
    BuildEditor(row, std::move(random));
    row->addStretch(GAP_STRETCH);
    row->addWidget(BuildSideColumn(), SIDE_STRETCH);
}

QString TKindTab::Caption() const {
    return QLatin1String(Def.Caption);
}

QString TKindTab::HintWord() const {
    return QLatin1String(Def.HintWord);
}

// The slots of the working session, one column, the device numbers on the left.
void TKindTab::BuildSlots(QBoxLayout *row) {
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(3);
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("400"));
    for (int i = 0; i < SlotCount(ElementKind); ++i) {
        const QString suffix = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        auto *number = new TClickLabel(QString::number(FirstDeviceNumber(ElementKind) + i), this);
        number->setObjectName(QLatin1String(Def.NumberPrefix) + suffix);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setMinimumWidth(numberWidth);
        number->SetDoubleClickPresses(false);
        connect(number, &TClickLabel::Pressed, this,
                [this, i](Qt::MouseButton button, Qt::KeyboardModifiers mods) {
                    emit NumberPressed(i, button, mods);
                });
        auto *edit = new TSlotEdit(i, this);
        edit->setObjectName(QLatin1String(Def.EditPrefix) + suffix);
        edit->setAcceptDrops(true);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString &name) {
            // Only the user's typing arrives here: the program's refills are no renames.
            if (!FillingSlots)
                emit SlotRenamed(i, name);
        });
        grid->addWidget(number, i, 0);
        grid->addWidget(edit, i, 1);
        Edits.push_back(edit);
        Numbers.push_back(number);
    }
    grid->setRowStretch(SlotCount(ElementKind), 1);
    grid->setColumnStretch(1, 1);
    row->addLayout(grid, SLOTS_STRETCH);
}

void TKindTab::BuildEditor(QBoxLayout *row, std::shared_ptr<TRandomSource> random) {
    OwnEditor = MakeElementEditor(ElementKind, Context, this);
    if (!Def.Send) {
        row->addWidget(OwnEditor, EDITOR_STRETCH);
        return;
    }
    // The randomiser under the editor's bars and tools.
    const TRandTarget target =
        ElementKind == TElementKind::Pattern ? TRandTarget::Pattern : TRandTarget::Rhythm;
    // The editor keeps its design height until half the column's room exceeds it; then its
    // bars take half of what is left.
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(OwnEditor, 1);
    column->addWidget(new TRandomiserControls(target, Context, std::move(random), this), 0,
                      Qt::AlignLeft);
    column->addStretch(1);
    row->addLayout(column, EDITOR_STRETCH);
}

QWidget *TKindTab::BuildSideColumn() {
    auto *side = new QWidget(this);
    // Its design width whatever the list would like; it grows with the tab.
    side->setMinimumWidth(SIDE_WIDTH);
    side->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    List = Named(new QListWidget(side), Def.List);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    // A long name is cut at the edge; its description shows in the status line.
    List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < SlotCount(ElementKind); ++i)
        AddCheckItem(QString::fromLatin1(Def.ListEntry).arg(FirstDeviceNumber(ElementKind) + i),
                     List);
    if (ElementKind != TElementKind::ChordSeq)
        List->setToolTip(QLatin1String(RESOURCE_HINT));
    List->viewport()->installEventFilter(this);
    connect(List, &QListWidget::itemClicked, this, [this] { emit ResourceClicked(false); });
    connect(List, &QListWidget::itemSelectionChanged, this, &TKindTab::ResourceHighlightChanged);
    column->addWidget(List, 1);

    BuildOutLabels(side, column);

    Store = Named(new QPushButton(side), Def.Store);
    Store->setToolTip(QStringLiteral("Use the SHIFT to send the data just to the buffer."));
    column->addWidget(Store);
    return side;
}

// The "Out" number (the device number under which the element goes to the buffer) under its
// caption, and the "SEND" marker beside it.
void TKindTab::BuildOutLabels(QWidget *side, QBoxLayout *column) {
    auto *out = new QGridLayout;
    out->setContentsMargins(0, 0, 0, 0);
    out->setHorizontalSpacing(4);
    out->setVerticalSpacing(0);
    const auto clickable = [this, side](const char *name, const QString &text,
                                        void (TKindTab::*signal)()) {
        auto *label = Named(new TClickLabel(text, side), name);
        label->SetDoubleClickPresses(false);
        connect(label, &TClickLabel::Pressed, this, [this, signal](Qt::MouseButton button) {
            if (button == Qt::LeftButton)
                emit(this->*signal)();
        });
        return label;
    };
    const QString caption = QLatin1String(Def.OutCaption);
    if (Def.OutNumber) {
        OutCaption = clickable(Def.OutCaptionName, caption, &TKindTab::OutNumberReset);
        OutNumber = clickable(Def.OutNumber, QStringLiteral("Selected"), &TKindTab::OutNumberReset);
        MakeBold(OutNumber);
        out->addWidget(OutNumber, 1, 0);
    } else {
        OutCaption = MakeLabel(side, Def.OutCaptionName, caption);
        OutCaption->setWordWrap(true); // the long one
    }
    if (Def.OutHint)
        OutCaption->setToolTip(QLatin1String(Def.OutHint));
    out->addWidget(OutCaption, 0, 0, 1, 2);
    if (Def.Send) {
        Send = clickable(Def.Send, QStringLiteral("SEND"), &TKindTab::SendPressed);
        Send->setAlignment(Qt::AlignCenter);
        Send->setToolTip(QStringLiteral("Click to send this element to the ZYRN buffer"));
        MakeBold(Send);
        ColourLabel(Send, Qt::white, QColor(200, 0, 0));
        Send->setVisible(false);
        out->addWidget(Send, 1, 1);
    }
    // The list keeps its height while these come and go.
    for (QLabel *label : {OutNumber, OutCaption, static_cast<QLabel *>(Send)}) {
        if (!label)
            continue;
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }
    column->addLayout(out);
}

// --- What the page shows ---

QLineEdit *TKindTab::SlotEdit(int slot) const {
    return slot >= 0 && slot < Slots() ? Edits[std::size_t(slot)] : nullptr;
}

void TKindTab::ShowName(int slot, const QString &name) {
    const QScopedValueRollback<bool> filling(FillingSlots, true);
    // Every slot edit is a name edit: a name put in shows its start, also in the focused slot
    // after a drop or an undo.
    static_cast<TNameEdit *>(Edits.at(std::size_t(slot)))->ShowText(name);
}

void TKindTab::Mark(int slot) {
    if (MarkedSlot >= 0 && MarkedSlot < Slots())
        ColourLabel(Numbers[std::size_t(MarkedSlot)], Qt::red, QColor());
    if (slot >= 0 && slot < Slots())
        ColourLabel(Numbers[std::size_t(slot)], NAVY, Qt::yellow);
    MarkedSlot = slot;
}

void TKindTab::ShowResourceNames(const QStringList &names) {
    List->clear();
    for (const QString &name : names)
        AddCheckItem(name, List);
}

void TKindTab::ClearResourceList() {
    List->clear();
}

int TKindTab::HighlightedRow() const {
    const bool highlighted =
        List->count() > 0 && List->currentItem() && List->currentItem()->isSelected();
    return highlighted ? List->currentRow() : -1;
}

QString TKindTab::HighlightedText() const {
    return HighlightedRow() >= 0 ? List->currentItem()->text() : QString();
}

void TKindTab::DropHighlight() {
    List->clearSelection();
    List->setCurrentItem(nullptr);
}

std::vector<int> TKindTab::TickedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->checkState() == Qt::Checked)
            rows.push_back(i);
    return rows;
}

void TKindTab::ClearTicks() {
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setCheckState(Qt::Unchecked);
}

void TKindTab::InvertTicks() {
    for (int i = 0; i < List->count(); ++i) {
        QListWidgetItem *item = List->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TKindTab::ShowOutNumber(int number) {
    if (OutNumber)
        OutNumber->setText(number > 0 ? QString::number(number) : QStringLiteral("Selected"));
}

void TKindTab::ShowSendMarker(bool shown) {
    if (Send)
        Send->setVisible(shown);
}

IElementEditor &TKindTab::Editor() {
    if (Other)
        return *Other;
    return *OwnEditor;
}

void TKindTab::ShowInEditor(int element, TSession &session, bool resource) {
    ResourceShown = resource;
    ShownIndex = element;
    Editor().ShowElement(element, session);
}

void TKindTab::AllowEditing(bool allow) {
    Editor().AllowEditing(allow);
    if (Send) {
        OutNumber->setVisible(allow);
        OutCaption->setVisible(allow);
    }
}

// --- Mouse, keys, drag and drop ---

bool TKindTab::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (watched == List->viewport())
        return mouse && FilterListMouse(static_cast<QMouseEvent *>(event));
    const auto *edit = dynamic_cast<const TSlotEdit *>(watched);
    if (!edit)
        return QWidget::eventFilter(watched, event);
    if (mouse)
        return FilterSlotMouse(edit->Slot, static_cast<QMouseEvent *>(event));
    switch (type) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Every drag event of a slot edit is handled here: the edit never takes dropped text.
        FilterDrag(edit->Slot, event);
        return true;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        // In a slot edit the undo keys undo the session's steps, not the edit's own typing
        // (which would come back as a rename): the window's actions take them.
        if (IsHistoryKey(static_cast<QKeyEvent *>(event))) {
            event->ignore();
            return true;
        }
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

bool TKindTab::DragBegins(QWidget *source, const QMouseEvent *event) const {
    return event->type() == QEvent::MouseMove && PressedOn == source &&
           event->buttons().testFlag(Qt::LeftButton) &&
           (event->position().toPoint() - PressedAt).manhattanLength() >=
               QApplication::startDragDistance();
}

bool TKindTab::FilterSlotMouse(int slot, QMouseEvent *event) {
    QLineEdit *edit = Edits[std::size_t(slot)];
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
        PressedOn = edit;
        PressedAt = event->position().toPoint();
        emit SlotPressed(slot);
    } else if (DragBegins(edit, event)) {
        PressedOn = nullptr;
        emit DragStarted(edit, TDragSource{ElementKind, false, slot});
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        PressedOn = nullptr;
    }
    return false;
}

bool TKindTab::FilterListMouse(QMouseEvent *event) {
    const QEvent::Type type = event->type();
    const bool leftPress = type == QEvent::MouseButtonPress && event->button() == Qt::LeftButton;
    if (leftPress && event->modifiers().testFlag(Qt::ControlModifier)) {
        // Control-click: the entry under the mouse is highlighted and every check mark inverted;
        // the list's own Control-click (which would take the highlight away) is not run.
        if (QListWidgetItem *item = List->itemAt(event->position().toPoint()))
            List->setCurrentItem(item);
        ControlClickTaken = true;
        emit ResourceClicked(true);
        return true;
    }
    if ((type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) &&
        ControlClickTaken) {
        if (type == QEvent::MouseButtonRelease)
            ControlClickTaken = false;
        return true;
    }
    if (leftPress) {
        PressedOn = List;
        PressedAt = event->position().toPoint();
    } else if (DragBegins(List, event)) {
        PressedOn = nullptr;
        emit DragStarted(List, TDragSource{ElementKind, true, -1});
        return true;
    } else if (type == QEvent::MouseButtonRelease) {
        PressedOn = nullptr;
    }
    return false;
}

std::optional<TKindTab::TSlotDrag> TKindTab::Taken(int slot, const QMimeData *data) const {
    // A drop while an exchange runs would change what is being sent.
    if (Busy())
        return std::nullopt;
    // Elements from the library: taken by a slot of their kind, as from a resource list.
    if (const TCarriedElements *carried = CarriedElements(data))
        return carried->Kind == ElementKind ? std::optional(TSlotDrag{carried, std::nullopt})
                                            : std::nullopt;
    const std::optional<TDragSource> source = ReadDragData(data);
    if (!source || !AcceptsDrop(ElementKind, slot, *source))
        return std::nullopt;
    return TSlotDrag{nullptr, source};
}

void TKindTab::FilterDrag(int slot, QEvent *event) {
    auto *drag = static_cast<QDropEvent *>(event); // entering, moving or dropping
    const std::optional<TSlotDrag> taken = Taken(slot, drag->mimeData());
    if (!taken) {
        event->ignore();
        return;
    }
    // Copy or swap is what the drop's own keys say, never a flag a drag may have left.
    const bool control = drag->modifiers().testFlag(Qt::ControlModifier);
    if (event->type() == QEvent::Drop) {
        if (taken->Carried)
            emit ElementsDropped(slot, *taken->Carried);
        else
            emit SlotDropped(slot, *taken->Source, control);
    }
    const bool copy = taken->Carried || taken->Source->FromResource || control;
    drag->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    drag->accept();
}
