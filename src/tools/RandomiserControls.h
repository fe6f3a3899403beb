#pragma once

#include "BarInput.h"
#include "EditorContext.h"
#include "Randomiser.h"

#include <QLabel>
#include <array>
#include <functional>
#include <memory>

// A label of the randomiser: reports the pointer entering and leaving it, presses with their
// modifiers, clicks and wheel turns. It takes no focus.
class TRandLabel : public QLabel {
    Q_OBJECT
public:
    explicit TRandLabel(const QString &Text, QWidget *parent);

signals:
    void Entered();
    void Left();
    void Pressed(Qt::MouseButton Button, Qt::KeyboardModifiers Mods);
    void Clicked(Qt::MouseButton Button);
    void Wheeled(int Delta);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

// The randomiser of the pattern editor (Target Pattern) or of the rhythm editor: "Randomise",
// the lower and upper limit labels and their "Min" and "Max" resets. "Randomise" fills every
// step (beat) of the working session's selected pattern (rhythm) between the limits and sends
// it to the device's buffer, through the same path the editors' tools take. Shown only while
// editing is allowed and "Enable SHIFT + drag (paint) values, randomising values" is on.
class TRandomiserControls : public QWidget {
    Q_OBJECT
public:
    TRandomiserControls(TRandTarget Target, const TEditorContext &Context,
                        std::shared_ptr<TRandomSource> Random, QWidget *parent);

    const TRandomLimits &Limits() const { return Values; }

    // The handlers (Lower: the lower limit label, or "Min").
    void stRandMouseEnter(QLabel *Label);
    void stRandMouseLeave(QLabel *Label);
    void stRandMouseDown(bool Lower, Qt::MouseButton Button, bool Shift);
    void lRandMouseWheel(bool Lower, int WheelDelta);
    void lRandChange(bool Lower, int Delta);
    void stMaxMinClick(bool Lower);
    void Randomise();

private:
    bool ForPattern() const { return Values.Target() == TRandTarget::Pattern; }
    // The type of the selected pattern (the limits' ceiling).
    int PatType() const;
    void ShowLimits();
    void ShowIfAllowed();
    void Guard(const std::function<void()> &Handler);
    TRandLabel *AddLabel(const char *Name, const QString &Text, int X, int Width);

    TEditorContext Context;
    std::shared_ptr<TRandomSource> Random;
    TRandomLimits Values;
    QLabel *Lower = nullptr;
    QLabel *Upper = nullptr;
    std::array<TWheelSteps, 2> Wheel;
};
