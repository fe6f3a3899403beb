#pragma once

#include "EditorContext.h"
#include "ElementKind.h"

#include <QWidget>
#include <array>
#include <vector>

class IElementEditor;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TDeviceCommands;
class TElementEditorWidget;
class TSessionFiles;

// "Edit / Create Session": the working session's panel, the resource panel, and one tab per
// element kind with the slots of the working session, the kind's editor, the resource list and
// the store button. It keeps which slot is selected and switches editing on and off.
class TEditPage : public QWidget {
    Q_OBJECT
public:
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

    // Start-up: empty resource lists, the " Presets " tab shown.
    void ClearResourceLists();
    void ShowFirstTab();

    IElementEditor &Editor(TElementKind Kind);
    // The slot edit of each kind selected last.
    QLineEdit *LastEdit(TElementKind Kind) const { return LastEdits[Index(Kind)]; }

private:
    struct TKindWidgets {
        std::vector<QLineEdit *> Slots;
        QListWidget *List = nullptr;
        QPushButton *Store = nullptr;
        TElementEditorWidget *Editor = nullptr;
    };
    static int Index(TElementKind Kind) { return static_cast<int>(Kind); }
    void BuildKindTab(TElementKind Kind);
    void ShowStoreCaptions();
    void SetLinkIdle(bool Idle);
    void SelectFirstSlots();

    TEditorContext Context;
    QLabel *stInfo = nullptr;
    QLabel *stInfo2 = nullptr;
    QLabel *lEditZYRNFileName = nullptr;
    QLabel *lEditResourceFileName = nullptr;
    QPushButton *bEditSendZYRN = nullptr;
    QTabWidget *pcEdit = nullptr;
    std::array<TKindWidgets, 4> Kinds;
    std::array<QLineEdit *, 4> LastEdits{};
    bool FillingSlots = false;
    bool SendAllowed = false;
    bool LinkIdle = true;
};
