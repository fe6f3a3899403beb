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
    TBarEditor(TElementKind Kind, const TEditorContext &Context, QWidget *parent);

    void ShowElement(int Index, TSession &Session) override;
    void AllowEditing(bool Allow) override;

    // The bar handlers (Number counts from 1).
    void pbMouseDown(int Number, Qt::MouseButton Button);
    void pbarMouseWheel(int Number, int WheelDelta);
    // The pointer at height Y inside bar Number.
    void pbMouseMove(int Number, int Y);

    // Bar height in pixels: the height Shift-painting maps onto the bar's range.
    static constexpr int BAR_HEIGHT = 187;

protected:
    // Draws what ShownSession() holds at ShownIndex().
    virtual void Paint() = 0;
    // The bars' Control factor.
    virtual int BarJump() const = 0;
    // Stores Position as bar Number's value in the element under edit (the element's own
    // conversion); the caller then rebuilds, marks it unsent and renews the edit copy.
    virtual void StoreBar(int Number, int Position) = 0;
    // The current value of bar Number in the element under edit (to see whether painting
    // changes it).
    virtual int StoredValue(int Number) const = 0;
    // False while something else holds the bars (the rhythm's note-length edit).
    virtual bool PaintingAllowed() const { return true; }
    // A reason the bars of the element under edit may not be changed (empty: they may).
    virtual QString BarsRefused() const { return {}; }
    // Another element is shown, editing was locked, or the content was replaced.
    virtual void Abandon() {}

    // True while the working session is shown and editing is allowed.
    bool CanEdit() const;
    bool ShowsDevice() const;
    TWorkspace &Workspace() const { return Context.Workspace; }
    TSession &Device() const;
    int Cur() const;
    // A new edit copy of the element under edit (also of one whose line does not parse).
    void TakeCopy();
    // After an edit of a bar or label: the element is rebuilt and drawn, marked unsent, and
    // its edit copy renewed.
    void EditDone();
    // After a tool: rebuilt, drawn and sent under the Out number (marked unsent unless the
    // device took it); TakeCopy renews the edit copy. Step names the undoable step.
    void ToolDone(bool TakeCopy, const QString &Step);
    // What + the element under edit: "Roll Pattern 23", the name of a step.
    QString StepName(const QString &What) const;
    // A tool that can not apply to the element: the reason in the status line.
    void Refuse(const QString &Reason);

    // The tools both editors have, named with the editor's Tag ("Pat": "stPatIncDec", "bPatInc",
    // "bPatDec", "lPatMaxVal", "stPatRoll", "bPatRollLeft", "bPatRollRight", "bPatRetrograde"):
    // "^" and "v" (MoveValues), the note of a limit a move met, "<" and ">" (RollValues) and
    // "Reverse" (ReverseValues). PlaceIncDec, PlaceRoll and ReverseButton place them.
    void AddBarTools(const char *Tag);
    // "Inc"/"Dec" beside "^" over "v" from Left, Top; the limit note MaxValWidth wide beside them.
    void PlaceIncDec(int Left, int Top, int MaxValWidth);
    // "Roll" (CaptionWidth wide) over "<" and ">", which start at Left, Top.
    void PlaceRoll(int Left, int Top, int CaptionWidth);
    QPushButton *ReverseButton() const { return bReverse; }
    // The tools' handlers, each sent at once: every value one up or down (with Control by
    // MoveJump, with Shift expanded or contracted instead), rolled by one place (with Control by
    // four) to the left or the right, reversed.
    void MoveValues(bool Up);
    void RollValues(bool Left);
    void ReverseValues();
    // What the tools do to the element under edit.
    virtual bool RefusedForMove() = 0; // says why it may not be moved
    virtual int MoveJump() const = 0;
    virtual TLimitHit MoveElement(int By) = 0;
    virtual void ExpandOrContract(bool Up) = 0;
    virtual void RollElement(int By) = 0;
    virtual void ReverseElement() = 0;
    // The limit note: shows what a move met (nothing for None), or hides it.
    void ShowLimit(TLimitHit Hit);
    void HideLimit();

    TValueBar *AddBar(QWidget *parent, int Number, const char *Prefix);
    QPushButton *AddToolButton(QWidget *parent, const char *Name, const QString &Caption,
                               const QString &Hint);
    QLabel *AddExtraLabel(QWidget *parent, const char *Name, const QString &Text);
    // w is shown only with the extra tools.
    void AddExtra(QWidget *w) { Extras.push_back(w); }
    void ShowExtras();
    static QFont SmallFont(int PixelSize);
    // Runs a handler inside the error guard.
    void Guard(const std::function<void()> &Handler);

    std::vector<TValueBar *> Bars;

private:
    void BarPointerMoved(const QPoint &Global);
    // A press, another element or a lock ends the painting and wheel gestures.
    void EndGestures();
    void ChangeBar(int Number, int Delta);
    QString BarStepName(int Number) const;
    void StoreAndMark(int Number, int Position);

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
