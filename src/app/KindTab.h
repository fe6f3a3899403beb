#pragma once

#include "EditorContext.h"
#include "ElementKind.h"
#include "SlotDrop.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IElementEditor;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMimeData;
class QMouseEvent;
class QPushButton;
class TClickLabel;
class TElementEditorWidget;
class TRandomSource;
class TSession;
struct TKindNames;

// One element tab of the Edit page ("tsPatterns" and so on): the slots of the working session
// with their device numbers, the kind's editor (with the randomiser for patterns and rhythms),
// the resource list, the "Out" number with its caption, the "SEND" marker and the store button.
// It shows what the page tells it and reports what the user does as signals that carry the
// slot; what follows from them is the page's business.
class TKindTab : public QWidget {
    Q_OBJECT
public:
    // True while a drop would change what is being sent: the slots then take none.
    using TBusyTest = std::function<bool()>;

    TKindTab(TElementKind Kind, const TEditorContext &Context,
             std::shared_ptr<TRandomSource> Random, TBusyTest Busy, QWidget *parent);

    TElementKind Kind() const { return ElementKind; }
    QString Caption() const;
    // The kind's word in the hint line ("Pattern").
    QString HintWord() const;

    // The slots.
    int Slots() const { return int(Edits.size()); }
    QLineEdit *SlotEdit(int Slot) const;
    // Shows Name in the slot's edit (no rename).
    void ShowName(int Slot, const QString &Name);
    // Marks Slot's number label as the one selected (-1: none); the one marked before turns red.
    void Mark(int Slot);
    int Marked() const { return MarkedSlot; }

    // The resource list.
    void ShowResourceNames(const QStringList &Names);
    void ClearResourceList();
    // A highlighted entry (its row), or -1.
    int HighlightedRow() const;
    QString HighlightedText() const;
    void DropHighlight();
    std::vector<int> TickedRows() const;
    void ClearTicks();
    void InvertTicks();

    // The "Out" number (0: "Selected"), the "SEND" marker, the store button.
    void ShowOutNumber(int Number);
    void ShowSendMarker(bool Shown);
    QPushButton *StoreButton() const { return Store; }

    // The editor the page calls: the tab's own unless UseEditor put another (null: its own).
    IElementEditor &Editor();
    void UseEditor(IElementEditor *Editor) { Other = Editor; }
    // Shows element Element of Session in the editor; Resource: Session is the resource session.
    void ShowInEditor(int Element, TSession &Session, bool Resource);
    bool ShowsResource() const { return ResourceShown; }
    int ShownElement() const { return ShownIndex; }
    // Editing on or off: the editor, and for patterns and rhythms the "Out" labels.
    void AllowEditing(bool Allow);

signals:
    // A left press on a slot's edit.
    void SlotPressed(int Slot);
    // The user typed in a slot's edit.
    void SlotRenamed(int Slot, const QString &Name);
    // A press on a slot's number label.
    void NumberPressed(int Slot, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);
    // A click on the "Out" number or its caption.
    void OutNumberReset();
    void SendPressed();
    // A click on an entry of the resource list (with Control: its check marks are to invert).
    void ResourceClicked(bool ControlHeld);
    void ResourceHighlightChanged();
    // The mouse dragged What out of Source (a slot edit or the resource list).
    void DragStarted(QWidget *Source, const TDragSource &What);
    // A drop on Slot from the resource list or another slot (Copy: Control held at the drop).
    void SlotDropped(int Slot, const TDragSource &Source, bool Copy);
    // A drop on Slot of elements from the library.
    void ElementsDropped(int Slot, const TCarriedElements &Elements);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildSlots(QBoxLayout *Row);
    void BuildEditor(QBoxLayout *Row, std::shared_ptr<TRandomSource> Random);
    QWidget *BuildSideColumn();
    void BuildOutLabels(QWidget *Side, QBoxLayout *Column);
    bool FilterSlotMouse(int Slot, QMouseEvent *Event);
    bool FilterListMouse(QMouseEvent *Event);
    // What a drag over Slot carries when the slot takes it: elements from the library, or a
    // resource list or slot of this kind.
    struct TSlotDrag {
        const TCarriedElements *Carried = nullptr;
        std::optional<TDragSource> Source;
    };
    std::optional<TSlotDrag> Taken(int Slot, const QMimeData *Data) const;
    // A drag entering, moving over or dropped on Slot.
    void FilterDrag(int Slot, QEvent *Event);
    // Whether a drag from Source may begin at the mouse move Event.
    bool DragBegins(QWidget *Source, const QMouseEvent *Event) const;

    const TKindNames &Def; // the kind's names and texts
    TElementKind ElementKind;
    TEditorContext Context;
    TBusyTest Busy;
    std::vector<QLineEdit *> Edits;
    std::vector<TClickLabel *> Numbers;
    int MarkedSlot = 0;
    bool FillingSlots = false;
    QListWidget *List = nullptr;
    QPushButton *Store = nullptr;
    TElementEditorWidget *OwnEditor = nullptr;
    IElementEditor *Other = nullptr;
    QLabel *OutNumber = nullptr;  // null for presets
    QLabel *OutCaption = nullptr; // clickable but for presets
    TClickLabel *Send = nullptr;  // patterns and rhythms only
    // What the editor shows: a slot of DeviceSession or an entry of ResourceSession.
    bool ResourceShown = false;
    int ShownIndex = 0;
    // The mouse press a drag may start from.
    QWidget *PressedOn = nullptr;
    QPoint PressedAt;
    bool ControlClickTaken = false; // a Control-click on the resource list was handled on press
};
