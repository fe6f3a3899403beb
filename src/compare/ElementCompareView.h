#pragma once

#include "EditorContext.h"
#include "ElementVersion.h"
#include "Session.h"
#include "SessionCompare.h"

#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QMimeData;
class QPushButton;
class TElementEditorWidget;
struct TClickSend;

// Two versions of one element side by side, each in its kind's own editor, read-only: the bar
// graphs of a pattern or rhythm, the grids of a preset or chord sequence. The values that differ
// are marked in colour on both sides and named as text in lDiffColumns (and in the editors'
// accessible descriptions), for screen readers too. Under each version, as its origin allows:
// "Bring back" puts it into the working session's slot as one undoable step, "Send to ZYRN"
// stores it in the ZYRN's slot as a Shift-right-click on that slot's number label does; the
// version's handle above its editor can be dragged onto a slot of the Edit page.
class TElementCompareView : public QWidget {
    Q_OBJECT
public:
    // Starts a drag of data from source. The view's own starter runs a QDrag; tests put one that
    // keeps the data, since on the offscreen platform a drag ends at once.
    using TDragStarter = std::function<void(QWidget *source, std::unique_ptr<QMimeData> data)>;

    TElementCompareView(const TEditorContext &context, QWidget *parent);

    // Shows a and b (of one kind) as versions of the working session's element in slot (a's
    // slot when -1): bringing back and sending go there.
    void ShowPair(const TElementVersion &a, const TElementVersion &b, int slot = -1);
    bool HasPair() const { return Shown; }
    const TElementVersion &Version(int side) const { return Versions[std::size_t(side)]; }
    const TElementComparison &Comparison() const { return Compared; }
    int Slot() const { return TargetSlot; }
    // The editor that shows side (0 for A, 1 for B); null before the first pair.
    TElementEditorWidget *Editor(int side) const { return Editors[std::size_t(side)]; }
    // The columns that differ as the view lists them: "Differs in 2 values: Step 5, Step 9".
    QString DifferenceText() const;

    // The buttons of side (0 or 1).
    void BringBack(int side);
    void SendToDevice(int side);
    // A drag of side's version begins (its handle was dragged).
    void StartDrag(int side);
    void SetDragStarter(TDragStarter starter) { DragStarter = std::move(starter); }
    // The focus goes to the first button of the pair that can be pressed.
    void FocusFirstAction();

protected:
    // The version handles start drags.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The sides go side by side again, or one above the other, as the window's width allows.
    void resizeEvent(QResizeEvent *event) override;

signals:
    // A version went into the working session (its step is on the undo stack).
    void BroughtBack(int side);

private:
    void BuildSide(int side);
    void MakeEditors(TElementKind kind);
    void ArrangeSides();
    void ShowSide(int side);
    void UpdateActions();
    void ShowInfo(const QString &text);

    TEditorContext Context;
    TDragStarter DragStarter;
    bool Shown = false;
    std::array<TElementVersion, 2> Versions;
    std::array<TSession, 2> Holders; // each version in its slot, for the editors to show
    TElementComparison Compared;
    int TargetSlot = 0;
    std::optional<TElementKind> EditorKind;
    std::optional<QPoint> PressedAt; // on a version handle, for a drag

    QLabel *lPairTitle = nullptr;
    QLabel *lDiffColumns = nullptr;
    QLabel *lCompareInfo = nullptr;
    QBoxLayout *SidesLayout = nullptr;
    std::array<QGroupBox *, 2> Boxes{};
    std::array<QLabel *, 2> Handles{};
    std::array<QWidget *, 2> EditorHolders{};
    std::array<TElementEditorWidget *, 2> Editors{};
    std::array<QPushButton *, 2> BringBackButtons{};
    std::array<QPushButton *, 2> SendButtons{};
};
