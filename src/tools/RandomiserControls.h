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
    explicit TRandLabel(const QString &text, QWidget *parent);

signals:
    void Entered();
    void Left();
    void Pressed(Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void Clicked(Qt::MouseButton button);
    void Wheeled(int delta);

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
    TRandomiserControls(TRandTarget target, const TEditorContext &context,
                        std::shared_ptr<TRandomSource> random, QWidget *parent);

    const TRandomLimits &Limits() const { return Values; }

    // The handlers (Lower: the lower limit label, or "Min").
    void stRandMouseEnter(QLabel *label);
    void stRandMouseLeave(QLabel *label);
    void stRandMouseDown(bool lower, Qt::MouseButton button, bool shift);
    void lRandMouseWheel(bool lower, int wheelDelta);
    void lRandChange(bool lower, int delta);
    void stMaxMinClick(bool lower);
    void Randomise();

private:
    bool ForPattern() const { return Values.Target() == TRandTarget::Pattern; }
    // The type of the selected pattern (the limits' ceiling).
    int PatType() const;
    void ShowLimits();
    void ShowIfAllowed();
    void Guard(const std::function<void()> &handler);
    TRandLabel *AddLabel(const char *name, const QString &text, int x, int width);

    TEditorContext Context;
    std::shared_ptr<TRandomSource> Random;
    TRandomLimits Values;
    QLabel *Lower = nullptr;
    QLabel *Upper = nullptr;
    std::array<TWheelSteps, 2> Wheel;
};
