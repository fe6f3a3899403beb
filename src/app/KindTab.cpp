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

const QColor NAVY(0, 0, 128);

// A slot's name edit, which knows its slot.
class TSlotEdit : public TNameEdit {
public:
    TSlotEdit(int Slot, QWidget *parent)
        : TNameEdit(QLatin1String(SLOT_HINT), parent), Slot(Slot) {}
    const int Slot;
};

void AddCheckItem(const QString &Text, QListWidget *List) {
    auto *item = new QListWidgetItem(Text, List);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

// Colours a label: font colour, and the background (invalid: the default).
void ColourLabel(QLabel *Label, const QColor &Text, const QColor &Background) {
    QPalette p = Label->palette();
    p.setColor(QPalette::WindowText, Text);
    if (Background.isValid())
        p.setColor(QPalette::Window, Background);
    else
        p.setColor(QPalette::Window, Label->parentWidget()->palette().color(QPalette::Window));
    Label->setPalette(p);
    Label->setAutoFillBackground(Background.isValid());
}

void MakeBold(QWidget *W) {
    QFont bold = W->font();
    bold.setBold(true);
    W->setFont(bold);
}

} // namespace

TKindTab::TKindTab(TElementKind Kind, const TEditorContext &Context,
                   std::shared_ptr<TRandomSource> Random, TBusyTest Busy, QWidget *parent)
    : QWidget(parent), Def(KIND_NAMES[static_cast<int>(Kind)]), ElementKind(Kind), Context(Context),
      Busy(std::move(Busy)) {
    setObjectName(QLatin1String(Def.Tab));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(6);
    BuildSlots(row);
    BuildEditor(row, std::move(Random));
    row->addWidget(BuildSideColumn());
}

QString TKindTab::Caption() const {
    return QLatin1String(Def.Caption);
}

QString TKindTab::HintWord() const {
    return QLatin1String(Def.HintWord);
}

// The slots of the working session, one column, the device numbers on the left.
void TKindTab::BuildSlots(QBoxLayout *Row) {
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
        edit->setFixedSize(SLOT_EDIT_WIDTH, SLOT_ROW_HEIGHT);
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
    Row->addLayout(grid);
}

void TKindTab::BuildEditor(QBoxLayout *Row, std::shared_ptr<TRandomSource> Random) {
    OwnEditor = MakeElementEditor(ElementKind, Context, this);
    if (!Def.Send) {
        Row->addWidget(OwnEditor, 1);
        return;
    }
    // The randomiser under the editor's bars and tools.
    const TRandTarget target =
        ElementKind == TElementKind::Pattern ? TRandTarget::Pattern : TRandTarget::Rhythm;
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(OwnEditor);
    column->addWidget(new TRandomiserControls(target, Context, std::move(Random), this), 0,
                      Qt::AlignLeft);
    column->addStretch(1);
    Row->addLayout(column, 1);
}

QWidget *TKindTab::BuildSideColumn() {
    auto *side = new QWidget(this);
    side->setFixedWidth(SIDE_WIDTH);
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
void TKindTab::BuildOutLabels(QWidget *Side, QBoxLayout *Column) {
    auto *out = new QGridLayout;
    out->setContentsMargins(0, 0, 0, 0);
    out->setHorizontalSpacing(4);
    out->setVerticalSpacing(0);
    const auto clickable = [this, Side](const char *name, const QString &text,
                                        void (TKindTab::*signal)()) {
        auto *label = Named(new TClickLabel(text, Side), name);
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
        OutCaption = MakeLabel(Side, Def.OutCaptionName, caption);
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
    Column->addLayout(out);
}

// --- What the page shows ---

QLineEdit *TKindTab::SlotEdit(int Slot) const {
    return Slot >= 0 && Slot < Slots() ? Edits[std::size_t(Slot)] : nullptr;
}

void TKindTab::ShowName(int Slot, const QString &Name) {
    const QScopedValueRollback<bool> filling(FillingSlots, true);
    Edits.at(std::size_t(Slot))->setText(Name);
}

void TKindTab::Mark(int Slot) {
    if (MarkedSlot >= 0 && MarkedSlot < Slots())
        ColourLabel(Numbers[std::size_t(MarkedSlot)], Qt::red, QColor());
    if (Slot >= 0 && Slot < Slots())
        ColourLabel(Numbers[std::size_t(Slot)], NAVY, Qt::yellow);
    MarkedSlot = Slot;
}

void TKindTab::ShowResourceNames(const QStringList &Names) {
    List->clear();
    for (const QString &name : Names)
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

void TKindTab::ShowOutNumber(int Number) {
    if (OutNumber)
        OutNumber->setText(Number > 0 ? QString::number(Number) : QStringLiteral("Selected"));
}

void TKindTab::ShowSendMarker(bool Shown) {
    if (Send)
        Send->setVisible(Shown);
}

IElementEditor &TKindTab::Editor() {
    if (Other)
        return *Other;
    return *OwnEditor;
}

void TKindTab::ShowInEditor(int Element, TSession &Session, bool Resource) {
    ResourceShown = Resource;
    ShownIndex = Element;
    Editor().ShowElement(Element, Session);
}

void TKindTab::AllowEditing(bool Allow) {
    Editor().AllowEditing(Allow);
    if (Send) {
        OutNumber->setVisible(Allow);
        OutCaption->setVisible(Allow);
    }
}

// --- Mouse, keys, drag and drop ---

bool TKindTab::eventFilter(QObject *Watched, QEvent *Event) {
    const QEvent::Type type = Event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (Watched == List->viewport())
        return mouse && FilterListMouse(static_cast<QMouseEvent *>(Event));
    const auto *edit = dynamic_cast<const TSlotEdit *>(Watched);
    if (!edit)
        return QWidget::eventFilter(Watched, Event);
    if (mouse)
        return FilterSlotMouse(edit->Slot, static_cast<QMouseEvent *>(Event));
    switch (type) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Every drag event of a slot edit is handled here: the edit never takes dropped text.
        FilterDrag(edit->Slot, Event);
        return true;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        // In a slot edit the undo keys undo the session's steps, not the edit's own typing
        // (which would come back as a rename): the window's actions take them.
        if (IsHistoryKey(static_cast<QKeyEvent *>(Event))) {
            Event->ignore();
            return true;
        }
        return false;
    default:
        return QWidget::eventFilter(Watched, Event);
    }
}

bool TKindTab::DragBegins(QWidget *Source, const QMouseEvent *Event) const {
    return Event->type() == QEvent::MouseMove && PressedOn == Source &&
           Event->buttons().testFlag(Qt::LeftButton) &&
           (Event->position().toPoint() - PressedAt).manhattanLength() >=
               QApplication::startDragDistance();
}

bool TKindTab::FilterSlotMouse(int Slot, QMouseEvent *Event) {
    QLineEdit *edit = Edits[std::size_t(Slot)];
    if (Event->type() == QEvent::MouseButtonPress && Event->button() == Qt::LeftButton) {
        PressedOn = edit;
        PressedAt = Event->position().toPoint();
        emit SlotPressed(Slot);
    } else if (DragBegins(edit, Event)) {
        PressedOn = nullptr;
        emit DragStarted(edit, TDragSource{ElementKind, false, Slot});
        return true;
    } else if (Event->type() == QEvent::MouseButtonRelease) {
        PressedOn = nullptr;
    }
    return false;
}

bool TKindTab::FilterListMouse(QMouseEvent *Event) {
    const QEvent::Type type = Event->type();
    const bool leftPress = type == QEvent::MouseButtonPress && Event->button() == Qt::LeftButton;
    if (leftPress && Event->modifiers().testFlag(Qt::ControlModifier)) {
        // Control-click: the entry under the mouse is highlighted and every check mark inverted;
        // the list's own Control-click (which would take the highlight away) is not run.
        if (QListWidgetItem *item = List->itemAt(Event->position().toPoint()))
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
        PressedAt = Event->position().toPoint();
    } else if (DragBegins(List, Event)) {
        PressedOn = nullptr;
        emit DragStarted(List, TDragSource{ElementKind, true, -1});
        return true;
    } else if (type == QEvent::MouseButtonRelease) {
        PressedOn = nullptr;
    }
    return false;
}

std::optional<TKindTab::TSlotDrag> TKindTab::Taken(int Slot, const QMimeData *Data) const {
    // A drop while an exchange runs would change what is being sent.
    if (Busy())
        return std::nullopt;
    // Elements from the library: taken by a slot of their kind, as from a resource list.
    if (const TCarriedElements *carried = CarriedElements(Data))
        return carried->Kind == ElementKind ? std::optional(TSlotDrag{carried, std::nullopt})
                                            : std::nullopt;
    const std::optional<TDragSource> source = ReadDragData(Data);
    if (!source || !AcceptsDrop(ElementKind, Slot, *source))
        return std::nullopt;
    return TSlotDrag{nullptr, source};
}

void TKindTab::FilterDrag(int Slot, QEvent *Event) {
    auto *drag = static_cast<QDropEvent *>(Event); // entering, moving or dropping
    const std::optional<TSlotDrag> taken = Taken(Slot, drag->mimeData());
    if (!taken) {
        Event->ignore();
        return;
    }
    // Copy or swap is what the drop's own keys say, never a flag a drag may have left.
    const bool control = drag->modifiers().testFlag(Qt::ControlModifier);
    if (Event->type() == QEvent::Drop) {
        if (taken->Carried)
            emit ElementsDropped(Slot, *taken->Carried);
        else
            emit SlotDropped(Slot, *taken->Source, control);
    }
    const bool copy = taken->Carried || taken->Source->FromResource || control;
    drag->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    drag->accept();
}
