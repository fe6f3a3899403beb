#pragma once

#include "BarInput.h"
#include "ElementEditorWidget.h"
#include "PatternOps.h"

#include <QString>
#include <functional>
#include <vector>

class QFont;
class QLabel;
class QPushButton;
class TClickLabel;
class TValueBar;

// What the pattern and the rhythm editor share: a row of value bars edited by click (left +1,
// right -1), mouse wheel (steps of the mouse-wheel divisor) and Shift-painting, the extra tools
// shown only while editing is allowed and "View and enable extra Pattern or Rhythm editing
// controls," is on, and following the workspace: the editor draws again whenever its element
// of the working session changes or a session's content is replaced.
class TBarEditor : public TElementEditorWidget {
    Q_OBJECT
public:
    TBarEditor(TElementKind kind, const TEditorContext &context, QWidget *parent);

    void ShowElement(int index, TSession &session) override;
    void AllowEditing(bool allow) override;
    // The bars at the places' columns (from 1) are marked.
    void MarkPlaces(const std::vector<TViewPlace> &places) override;

    // The bar handlers (number counts from 1).
    void pbMouseDown(int number, Qt::MouseButton button);
    void pbarMouseWheel(int number, int wheelDelta);
    // The pointer at height y inside bar number.
    void pbMouseMove(int number, int y);

    // Bar height in pixels at the editor's design size; a larger editor has taller bars, and
    // Shift-painting maps each bar's own height onto its range.
    static constexpr int BAR_HEIGHT = 187;

protected:
    // Lays the bars and tools out as designed, with room: how much larger than its minimum
    // (design) size the editor is, which widens the steps and lengthens the bars. A new editor
    // is laid out with no room; its resizes lay it out again.
    virtual void Place(const QSize &room) = 0;
    void resizeEvent(QResizeEvent *event) override;
    // Draws what ShownSession() holds at ShownIndex().
    virtual void Paint() = 0;
    // The bars' Control factor.
    virtual int BarJump() const = 0;
    // Stores position as bar number's value in the element under edit (the element's own
    // conversion); the caller then rebuilds, marks it unsent and renews the edit copy.
    virtual void StoreBar(int number, int position) = 0;
    // The current value of bar number in the element under edit (to see whether painting
    // changes it).
    virtual int StoredValue(int number) const = 0;
    // False while something else holds the bars (the rhythm's note-length edit).
    virtual bool PaintingAllowed() const { return true; }
    // A reason the bars of the element under edit may not be changed (empty: they may).
    virtual QString BarsRefused() const { return {}; }
    // Another element is shown, editing was locked, or the content was replaced.
    virtual void Abandon() {}

    // True while the working session is shown and editing is allowed.
    bool CanEdit() const;
    bool ShowsDevice() const;
    // The resource session is shown while no resource file is loaded: nothing to draw.
    bool ShowsEmptyResource() const;
    TWorkspace &Workspace() const { return Context.Workspace; }
    TSession &Device() const;
    int Cur() const;
    // A new edit copy of the element under edit (also of one whose line does not parse).
    void TakeCopy();
    // After an edit of a bar or label: the element is rebuilt and drawn, marked unsent, and
    // its edit copy renewed.
    void EditDone();
    // After a tool: rebuilt, drawn and sent under the Out number (marked unsent unless the
    // device took it); takeCopy renews the edit copy. Step names the undoable step.
    void ToolDone(bool takeCopy, const QString &stepName);
    // what + the element under edit: "Roll Pattern 23", the name of a step.
    QString StepName(const QString &what) const;
    // A tool that can not apply to the element: the reason in the status line.
    void Refuse(const QString &reason);

    // The tools both editors have, named with the editor's Tag ("Pat": "stPatIncDec", "bPatInc",
    // "bPatDec", "lPatMaxVal", "stPatRoll", "bPatRollLeft", "bPatRollRight", "bPatRetrograde"):
    // "^" and "v" (MoveValues), the note of a limit a move met, "<" and ">" (RollValues) and
    // "Reverse" (ReverseValues). PlaceIncDec, PlaceRoll and ReverseButton place them.
    void AddBarTools(const char *tag);
    // "Inc"/"Dec" beside "^" over "v" from left, top; the limit note maxValWidth wide beside them.
    void PlaceIncDec(int left, int top, int maxValWidth);
    // "Roll" (captionWidth wide) over "<" and ">", which start at left, top.
    void PlaceRoll(int left, int top, int captionWidth);
    QPushButton *ReverseButton() const { return bReverse; }
    // The tools' handlers, each sent at once: every value one up or down (with Control by
    // MoveJump, with Shift expanded or contracted instead), rolled by one place (with Control by
    // four) to the left or the right, reversed.
    void MoveValues(bool up);
    void RollValues(bool left);
    void ReverseValues();
    // What the tools do to the element under edit.
    virtual bool RefusedForMove() = 0; // says why it may not be moved
    virtual int MoveJump() const = 0;
    virtual TLimitHit MoveElement(int by) = 0;
    virtual void ExpandOrContract(bool up) = 0;
    virtual void RollElement(int by) = 0;
    virtual void ReverseElement() = 0;
    // The limit note: shows what a move met (nothing for None), or hides it.
    void ShowLimit(TLimitHit hit);
    void HideLimit();

    TValueBar *AddBar(QWidget *parent, int number, const char *prefix);
    QPushButton *AddToolButton(QWidget *parent, const char *name, const QString &caption,
                               const QString &hint);
    QLabel *AddExtraLabel(QWidget *parent, const char *name, const QString &text);
    // w is shown only with the extra tools.
    void AddExtra(QWidget *w) { Extras.push_back(w); }
    void ShowExtras();
    static QFont SmallFont(int pixelSize);
    // Runs a handler inside the error guard.
    void Guard(const std::function<void()> &handler);

    std::vector<TValueBar *> Bars;

private:
    void BarPointerMoved(const QPoint &global);
    // A press, another element or a lock ends the painting and wheel gestures.
    void EndGestures();
    void ChangeBar(int number, int delta);
    QString BarStepName(int number) const;
    void StoreAndMark(int number, int position);

    std::vector<QWidget *> Extras;
    QLabel *stIncDec = nullptr;
    QPushButton *bInc = nullptr;
    QPushButton *bDec = nullptr;
    QLabel *lMaxVal = nullptr;
    QLabel *stRoll = nullptr;
    QPushButton *bRollLeft = nullptr;
    QPushButton *bRollRight = nullptr;
    QPushButton *bReverse = nullptr;
    TWheelSteps Wheel;
    int WheelBar = 0;
    // The history keys of the gestures in progress: a Shift-paint (until Shift is released)
    // and a run of wheel steps on one bar are one undoable step each.
    QString PaintKey;
    QString WheelKey;
};
