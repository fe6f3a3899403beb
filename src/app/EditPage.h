#pragma once

#include "EditorContext.h"
#include "ElementKind.h"
#include "SlotDrop.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class IElementEditor;
class QAction;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMimeData;
class QMouseEvent;
class QPushButton;
class QTabWidget;
class TDeviceCommands;
class TElementEditorWidget;
class THistoryControls;
class TRandomSource;
class TSessionFiles;
enum class TContentChange;
enum class TSessionRole;

// "Edit / Create Session": the working session's panel, the resource panel, and one tab per
// element kind with the slots of the working session, the kind's editor, the resource list,
// the "Out" and "SEND" labels and the store button. It keeps which slot is selected, switches
// editing on and off, takes drops into the slots and sends a slot's element on a Shift-click
// of its number label.
class TEditPage : public QWidget {
    Q_OBJECT
public:
    // Starts a drag of Data from Source. The page's own starter runs a QDrag; tests put one
    // that keeps the data, since on the offscreen platform a drag ends at once.
    using TDragStarter = std::function<void(QWidget *Source, std::unique_ptr<QMimeData> Data)>;

    TEditPage(const TEditorContext &Context, TSessionFiles &Files, TDeviceCommands &Commands,
              QWidget *parent);

    // Editing on or off for the element shown (also re-applied after a settings change).
    void CanIEdit(bool Allow);
    // The slots show DeviceSession's names again (and bring their headers to their slots).
    void FillEditSession();
    // The resource lists show ResourceSession's names, once a resource file was loaded.
    void FillEditResourceSession();
    // Selects slot 1 of each kind.
    void InitEditPages();
    void ReleaseListBox();
    void UnfocusListBox();
    void SayClickToEdit(const QString &Kind);
    void SayCantEdit(const QString &Kind);
    void pcEditChange();
    // The "Send Session" button is usable once a session file has been read.
    void HideZYRNLoad(bool Enable);

    // A click on a slot edit: selects its slot and shows its element for editing.
    void leAllClick(QLineEdit *Edit);
    // Recolours the number labels of two slot edits (either may be null).
    void LeClickColor(QLineEdit *Old, QLineEdit *New);
    // The description of a name (after its first "//") in the status line.
    void AddDescription(const QString &Text);
    // The user changed the text of a slot edit: the element's new name.
    void leAllChange(QLineEdit *Edit);
    // A click on a resource list, ControlDown: with Control held.
    void lbResClick(QListWidget *List, bool ControlDown);
    // Shows the highlighted resource element read-only; false when nothing is highlighted.
    bool lbResSet(QListWidget *List);
    void lbResSelectionChange(QListWidget *List);
    // Removes every check mark of List.
    void LBClear(QListWidget *List);
    // A click on an "Out" label: the kind's Out number goes back to "Selected".
    void lOutNumClick(QLabel *Label);
    // A click on a "SEND" label: the element under edit goes to the device's buffer.
    void lSendClick(QLabel *Label);
    // Mouse-down on a slot number label: Shift with the left button sends the element to the
    // device's buffer, with the right button also stores it (when the setting allows it).
    void SubLabelAllMouseDown(QLabel *Label, Qt::MouseButton Button, Qt::KeyboardModifiers Mods);
    // A plain click on a slot number label chooses that slot's number as the Out number.
    void SubLabelAllClick(QLabel *Label, Qt::KeyboardModifiers Mods);
    // Dragging over and dropping on a slot edit.
    void leAllDragOver(QLineEdit *Target, QDragMoveEvent *Event);
    void leAllDragDrop(QLineEdit *Target, QDropEvent *Event);

    // Start-up: empty resource lists, the " Presets " tab shown.
    void ClearResourceLists();
    void ShowFirstTab();

    // The editor the page calls for Kind: the one on its tab unless UseEditor put another.
    IElementEditor &Editor(TElementKind Kind);
    // The page calls Editor instead of the tab's own editor of Kind (null: the tab's own again).
    void UseEditor(TElementKind Kind, IElementEditor *Editor);
    void SetDragStarter(TDragStarter Starter) { DragStarter = std::move(Starter); }
    // The slot edit of each kind selected last.
    QLineEdit *LastEdit(TElementKind Kind) const { return LastEdits[Index(Kind)]; }
    // True while the page runs an exchange of its own or the link runs one.
    bool Exchanging() const;

    // Undo and redo of the working session (buttons bUndo, bRedo; the keys Ctrl+Z and
    // Ctrl+Shift+Z through HistoryActions, which the window takes so that they work on every
    // page). Not while an exchange runs.
    void bUndoClick();
    void bRedoClick();
    QList<QAction *> HistoryActions() const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    struct TKindWidgets {
        std::vector<QLineEdit *> Slots;
        std::vector<QLabel *> Labels;
        QListWidget *List = nullptr;
        QPushButton *Store = nullptr;
        TElementEditorWidget *Editor = nullptr;
        IElementEditor *Other = nullptr; // UseEditor
        QLabel *OutNum = nullptr;        // null for presets
        QLabel *OutNum2 = nullptr;
        QLabel *Send = nullptr; // patterns and rhythms only
        // What the editor shows: a slot of DeviceSession or an entry of ResourceSession.
        bool ShowsResource = false;
        int ShownIndex = 0;
    };
    static int Index(TElementKind Kind) { return static_cast<int>(Kind); }
    void BuildKindTab(TElementKind Kind);
    QWidget *BuildSideColumn(TElementKind Kind, QWidget *Tab);
    void ShowStoreCaptions();
    void SetLinkIdle(bool Idle);
    void ShowOutNumber(TElementKind Kind, int Number);
    void ShowInEditor(TElementKind Kind, int Element, TSessionRole Role);
    // leAllClick; Describe: the name's description goes to the status line.
    void SelectSlot(QLineEdit *Edit, bool Describe);
    // The edit copy of the pattern (or rhythm) under edit.
    void TakeEditCopy(bool Pattern);
    void FollowSessionReplaced(TSessionRole Role, TContentChange Change);
    // An undo or redo wrote back slot Slot of Kind: its tab and slot are shown.
    void ShowRestored(TElementKind Kind, int Slot);
    // After the working session's content was replaced: the current slot of each kind shown
    // again, the edit copies renewed.
    void RenewShownElements();
    bool IsActivePage() const;
    // Where a widget of the page belongs.
    bool FindSlot(const QObject *Widget, TElementKind &Kind, int &Slot) const;
    bool FindLabel(const QObject *Widget, TElementKind &Kind, int &Slot) const;
    bool FindList(const QObject *Widget, TElementKind &Kind) const;
    void StartDrag(QWidget *Source, const TDragSource &What);
    bool FilterMouse(QObject *Watched, QMouseEvent *Event);
    bool FilterDrag(QObject *Watched, QEvent *Event);
    void Guard(const std::function<void()> &Action);

    TEditorContext Context;
    QLabel *stInfo = nullptr;
    QLabel *stInfo2 = nullptr;
    QLabel *lEditZYRNFileName = nullptr;
    QLabel *lEditResourceFileName = nullptr;
    QPushButton *bEditSendZYRN = nullptr;
    THistoryControls *History = nullptr;
    QLabel *lEditUnsaved = nullptr;
    QTabWidget *pcEdit = nullptr;
    std::array<TKindWidgets, 4> Kinds;
    std::array<QLineEdit *, 4> LastEdits{};
    bool FillingSlots = false;
    bool SendAllowed = false;
    bool LinkIdle = true;
    TDragStarter DragStarter;
    // The randomisers' one generator, seeded once.
    std::shared_ptr<TRandomSource> Random;
    // The mouse press a drag may start from.
    QWidget *PressedOn = nullptr;
    QPoint PressedAt;
    bool ControlClickTaken = false; // a Control-click on a resource list was handled on press
};
