#pragma once

#include "EditorContext.h"
#include "ElementKind.h"
#include "SlotDrop.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class IElementEditor;
class QAction;
class QLabel;
class QLayout;
class QLineEdit;
class QMimeData;
class QTabWidget;
class TCommandActions;
class TDeviceCommands;
class TEditPanels;
class THistoryControls;
class TKindTab;
class TSessionFiles;
enum class TContentChange;
enum class TSessionRole;

// "Edit / Create Session": the working session's panel, the resource panel and one tab per
// element kind (TKindTab). The page keeps which slot of each kind is selected and what each
// editor shows, switches editing on and off, and carries out what the tabs report: slot and
// resource clicks, renames, drops, sends by a Shift-click on a number label or by "SEND".
class TEditPage : public QWidget {
    Q_OBJECT
public:
    // Starts a drag of data from source. The page's own starter runs a QDrag; tests put one
    // that keeps the data, since on the offscreen platform a drag ends at once.
    using TDragStarter = std::function<void(QWidget *source, std::unique_ptr<QMimeData> data)>;

    // The working session's buttons run the window's commands (actions).
    TEditPage(const TEditorContext &context, TSessionFiles &files, TDeviceCommands &commands,
              const TCommandActions &actions, QWidget *parent);

    // Editing on or off for the element shown (also re-applied after a settings change).
    void CanIEdit(bool allow);
    // Selects slot 1 of each kind.
    void InitEditPages();
    // The hint line tells what a click on the shown tab's slots does.
    void ReleaseListBox();
    // The shown tab's resource entry loses its highlight and its kind's slot is selected again.
    void UnfocusListBox();
    // Start-up: empty resource lists, the " Presets " tab shown.
    void ClearResourceLists();
    void ShowFirstTab();

    // The editor the page calls for kind: the one on its tab unless UseEditor put another.
    IElementEditor &Editor(TElementKind kind);
    // The page calls editor instead of the tab's own editor of Kind (null: the tab's own again).
    void UseEditor(TElementKind kind, IElementEditor *editor);
    void SetDragStarter(TDragStarter starter) { DragStarter = std::move(starter); }
    // The slot edit of each kind selected last (null while a resource element is shown).
    QLineEdit *LastEdit(TElementKind kind) const;
    // Undo and redo of the working session (buttons bUndo, bRedo; the keys Ctrl+Z and
    // Ctrl+Shift+Z through these actions, which the window takes so that they work on every
    // page). Not while an exchange runs.
    QList<QAction *> HistoryActions() const;
    // "History..." of the slot of the shown tab (Ctrl+H): HistoryWanted follows.
    QAction *ElementHistoryAction() const { return aElementHistory; }

signals:
    // The user asked for the history of the working session's slot of kind.
    void HistoryWanted(TElementKind kind, int slot);

private:
    QLayout *BuildStatusRow();
    void BuildKindTabs();
    void ConnectTab(TKindTab *kindTab);
    void OfferHistory(TKindTab *kindTab);
    // The store, undo and redo buttons.
    void ConnectButtons(TDeviceCommands &commands);
    // The workspace's and the link's news.
    void FollowWorkspace(TDeviceCommands &commands);
    TKindTab &Tab(TElementKind kind) const { return *Tabs[static_cast<int>(kind)]; }
    // True while the page runs an exchange of its own or the link runs one.
    bool Exchanging() const;
    void Guard(const std::function<void()> &action);

    // What the tabs report.
    void SelectSlot(TElementKind kind, int slot, bool describe);
    void RenameSlot(TElementKind kind, int slot, const QString &name);
    void ResourceClick(TElementKind kind, bool controlHeld);
    void NumberPress(TElementKind kind, int slot, Qt::MouseButton button,
                     Qt::KeyboardModifiers mods);
    void SendShownElement(TElementKind kind);
    void TakeDrop(TElementKind kind, int slot, const TDragSource &source, bool copy);
    void TakeElements(TElementKind kind, int slot, const TCarriedElements &elements);

    // What the workspace reports.
    void FollowSessionReplaced(TSessionRole role, TContentChange change);
    void FillEditSession();
    void FillEditResourceSession();
    // After the working session's content was replaced: the current slot of each kind shown
    // again, the edit copies renewed.
    void RenewShownElements();
    // An undo or redo wrote back the slot of kind: its tab and slot are shown.
    void ShowRestored(TElementKind kind, int slot);
    void ShowStoreCaptions();
    void SetLinkIdle(bool idle);

    void ShowInEditor(TElementKind kind, int element, TSessionRole role);
    // The edit copy of the pattern (or rhythm) under edit.
    void TakeEditCopy(bool pattern);
    // The description of a name (after its first "//") in the status line.
    void AddDescription(const QString &text);
    void TabChanged();
    bool IsActivePage() const;

    TEditorContext Context;
    QLabel *stInfo = nullptr;
    TEditPanels *Panels = nullptr;
    QLabel *lEditUnsaved = nullptr;
    QTabWidget *pcEdit = nullptr;
    THistoryControls *History = nullptr;
    QAction *aElementHistory = nullptr;
    std::array<TKindTab *, 4> Tabs{};
    TDragStarter DragStarter;
};
