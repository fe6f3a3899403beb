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

    TKindTab(TElementKind kind, const TEditorContext &context,
             std::shared_ptr<TRandomSource> random, TBusyTest busy, QWidget *parent);

    TElementKind Kind() const { return ElementKind; }
    QString Caption() const;
    // The kind's word in the hint line ("Pattern").
    QString HintWord() const;

    // The slots.
    int Slots() const { return int(Edits.size()); }
    QLineEdit *SlotEdit(int slot) const;
    // Shows name in the slot's edit (no rename).
    void ShowName(int slot, const QString &name);
    // Marks slot's number label as the one selected (-1: none); the one marked before turns red.
    void Mark(int slot);
    int Marked() const { return MarkedSlot; }

    // The resource list.
    void ShowResourceNames(const QStringList &names);
    void ClearResourceList();
    // A highlighted entry (its row), or -1.
    int HighlightedRow() const;
    QString HighlightedText() const;
    void DropHighlight();
    std::vector<int> TickedRows() const;
    void ClearTicks();
    void InvertTicks();

    // The "Out" number (0: "Selected"), the "SEND" marker, the store button.
    void ShowOutNumber(int number);
    void ShowSendMarker(bool shown);
    QPushButton *StoreButton() const { return Store; }

    // The editor the page calls: the tab's own unless UseEditor put another (null: its own).
    IElementEditor &Editor();
    void UseEditor(IElementEditor *editor) { Other = editor; }
    // Shows element element of session in the editor; resource: session is the resource session.
    void ShowInEditor(int element, TSession &session, bool resource);
    bool ShowsResource() const { return ResourceShown; }
    int ShownElement() const { return ShownIndex; }
    // Editing on or off: the editor, and for patterns and rhythms the "Out" labels.
    void AllowEditing(bool allow);

signals:
    // A left press on a slot's edit.
    void SlotPressed(int slot);
    // The user typed in a slot's edit.
    void SlotRenamed(int slot, const QString &name);
    // A press on a slot's number label.
    void NumberPressed(int slot, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // A click on the "Out" number or its caption.
    void OutNumberReset();
    void SendPressed();
    // A click on an entry of the resource list (with Control: its check marks are to invert).
    void ResourceClicked(bool controlHeld);
    void ResourceHighlightChanged();
    // The mouse dragged what out of Source (a slot edit or the resource list).
    void DragStarted(QWidget *source, const TDragSource &what);
    // A drop on slot from the resource list or another slot (copy: Control held at the drop).
    void SlotDropped(int slot, const TDragSource &source, bool copy);
    // A drop on slot of elements from the library.
    void ElementsDropped(int slot, const TCarriedElements &elements);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildSlots(QBoxLayout *row);
    void BuildEditor(QBoxLayout *row, std::shared_ptr<TRandomSource> random);
    QWidget *BuildSideColumn();
    void BuildOutLabels(QWidget *side, QBoxLayout *column);
    bool FilterSlotMouse(int slot, QMouseEvent *event);
    bool FilterListMouse(QMouseEvent *event);
    // What a drag over Slot carries when the slot takes it: elements from the library, or a
    // resource list or slot of this kind.
    struct TSlotDrag {
        const TCarriedElements *Carried = nullptr;
        std::optional<TDragSource> Source;
    };
    std::optional<TSlotDrag> Taken(int slot, const QMimeData *data) const;
    // A drag entering, moving over or dropped on slot.
    void FilterDrag(int slot, QEvent *event);
    // Whether a drag from source may begin at the mouse move event.
    bool DragBegins(QWidget *source, const QMouseEvent *event) const;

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
