// The value bar and the clickable label of the widget kit.

#include "ValueBar.h"
#include "ClickLabel.h"
#include "UserInput.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

TEST(ValueBar, KeepsItsValueInRangeAndTakesNoFocus) {
    TValueBar bar;
    EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
    bar.SetRange(0, 20);
    bar.SetValue(25);
    EXPECT_EQ(bar.Value(), 20);
    bar.SetValue(-3);
    EXPECT_EQ(bar.Value(), 0);
    bar.SetValue(12);
    bar.SetRange(0, 10);
    EXPECT_EQ(bar.Value(), 10);
    bar.SetRange(5, 2); // an empty range is the minimum alone
    EXPECT_EQ(bar.Maximum(), 5);
    EXPECT_EQ(bar.Value(), 5);
}

// The column rises from the bottom in the bar's colour, as high as the value is in the range.
TEST(ValueBar, DrawsAColumnOfItsColour) {
    TValueBar bar;
    bar.resize(16, 100);
    bar.SetRange(0, 20);
    bar.SetValue(10);
    bar.SetColor(QColor(255, 0, 0));
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(8, 95), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(8, 55), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(8, 45), QColor(255, 0, 0));
    bar.SetValue(0);
    EXPECT_NE(bar.grab().toImage().pixelColor(8, 95), QColor(255, 0, 0));
}

// The bar only reports the mouse; pressing or wheeling it leaves its value to its owner.
TEST(ValueBar, ReportsTheMouseAndChangesNothingItself) {
    TValueBar bar;
    bar.resize(16, 187);
    bar.SetRange(0, 20);
    bar.SetValue(7);
    QSignalSpy pressed(&bar, &TValueBar::Pressed);
    QSignalSpy wheeled(&bar, &TValueBar::Wheeled);
    QSignalSpy moved(&bar, &TValueBar::PointerMoved);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 10), bar.mapToGlobal(QPointF(4, 10)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    QWheelEvent wheel(QPointF(4, 4), bar.mapToGlobal(QPointF(4, 4)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&bar, &wheel);
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 30), bar.mapToGlobal(QPointF(4, 30)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    ASSERT_EQ(wheeled.size(), 1);
    EXPECT_EQ(wheeled[0][0].toInt(), -120);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0][0].toPoint(), bar.mapToGlobal(QPoint(4, 30)));
    EXPECT_EQ(bar.Value(), 7);
}

TEST(ClickLabel, AClickIsAPressAndAReleaseOverTheLabel) {
    TClickLabel label(QStringLiteral("Tie"));
    label.resize(20, 14);
    QSignalSpy pressed(&label, &TClickLabel::Pressed);
    QSignalSpy released(&label, &TClickLabel::Released);
    QSignalSpy clicked(&label, &TClickLabel::Clicked);
    auto send = [&](QEvent::Type type, QPointF at) {
        QMouseEvent e(type, at, label.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&label, &e);
    };
    send(QEvent::MouseButtonPress, {5, 5});
    send(QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(pressed.size(), 1);
    EXPECT_EQ(clicked.size(), 1);
    // Released elsewhere: no click.
    send(QEvent::MouseButtonPress, {5, 5});
    send(QEvent::MouseButtonRelease, {60, 5});
    EXPECT_EQ(clicked.size(), 1);
    ASSERT_EQ(released.size(), 2);
    EXPECT_FALSE(released[1][1].toBool());
}

// A press reports the keys held; the second press of a double click counts as a press unless
// the label is told otherwise (a number label of the Edit page sends once per double click).
TEST(ClickLabel, PressesCarryTheirKeysAndADoubleClickPressesOnceWhenAsked) {
    for (const bool doublePresses : {true, false}) {
        TClickLabel label(QStringLiteral("21"));
        label.resize(20, 14);
        label.SetDoubleClickPresses(doublePresses);
        QSignalSpy pressed(&label, &TClickLabel::Pressed);
        MousePress(&label, Qt::RightButton, Qt::ShiftModifier, {5, 5});
        ASSERT_EQ(pressed.size(), 1);
        EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
        EXPECT_EQ(pressed[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
        pressed.clear();
        DoubleClick(&label, {5, 5});
        EXPECT_EQ(pressed.size(), doublePresses ? 2 : 1) << doublePresses;
    }
}

} // namespace
