// A drag resting on a tab of the widget kit's tab bars shows that tab after the platform's
// usual delay; leaving the bar, or moving on to another tab, before then does not.

#include "Widgets.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TabDrag : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *title : {"Backup", "Edit", "Share", "Setup"})
            Tabs.addTab(new QLabel(QLatin1String(title)), QLatin1String(title));
        SwitchTabsOnDrag(Tabs.tabBar());
        Tabs.resize(600, 200);
        Tabs.show();
        Data.setText(QStringLiteral("dragged"));
    }
    QTabBar *Bar() { return Tabs.tabBar(); }
    int Delay() { return Bar()->style()->styleHint(QStyle::SH_TabBar_ChangeCurrentDelay); }
    // The drag enters the bar over tab and moves on it; false when the bar refused the enter.
    bool Hover(int tab) {
        const QPoint p = Bar()->tabRect(tab).center();
        QDragEnterEvent enter(p, Qt::CopyAction, &Data, Qt::LeftButton, {});
        QApplication::sendEvent(Bar(), &enter);
        Move(tab);
        return enter.isAccepted();
    }
    void Move(int tab) {
        QDragMoveEvent move(Bar()->tabRect(tab).center(), Qt::CopyAction, &Data, Qt::LeftButton,
                            {});
        QApplication::sendEvent(Bar(), &move);
        EXPECT_FALSE(move.isAccepted()) << "nothing is dropped on the bar";
    }
    void Leave() {
        QDragLeaveEvent leave;
        QApplication::sendEvent(Bar(), &leave);
    }

    QTabWidget Tabs;
    QMimeData Data;
};

TEST_F(TabDrag, ARestingDragShowsTheTabAfterThePlatformsDelay) {
    QSignalSpy changed(&Tabs, &QTabWidget::currentChanged);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Hover(1));
    EXPECT_EQ(Tabs.currentIndex(), 0) << "not at once: a drag passing over the bar";
    // The pointer moves a little on the tab meanwhile.
    QTest::qWait(Delay() / 2);
    Move(1);
    ASSERT_TRUE(changed.wait(10 * Delay()));
    EXPECT_EQ(Tabs.currentIndex(), 1);
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), Delay() * 9 / 10);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(TabDrag, LeavingOrMovingOnBeforeTheDelayShowsNothingElse) {
    // Left before the delay: nothing changes.
    Hover(2);
    Leave();
    QTest::qWait(2 * Delay());
    EXPECT_EQ(Tabs.currentIndex(), 0);

    // Moved on to another tab: that one is shown, once.
    QSignalSpy changed(&Tabs, &QTabWidget::currentChanged);
    Hover(2);
    Move(3);
    ASSERT_TRUE(changed.wait(10 * Delay()));
    QTest::qWait(2 * Delay());
    EXPECT_EQ(Tabs.currentIndex(), 3);
    EXPECT_EQ(changed.count(), 1);

    // A disabled tab is never shown.
    Tabs.setTabEnabled(1, false);
    Hover(1);
    QTest::qWait(2 * Delay());
    EXPECT_EQ(Tabs.currentIndex(), 3);
}

} // namespace
