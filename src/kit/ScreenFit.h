#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Keeping a window wholly on its screen and its pages usable on a small one.

// The frame rectangle for a window that wants the outer size wanted: that size where it fits in
// available, else cut down to available; centred in available.
QRect FitInside(const QSize &wanted, const QRect &available);

// Sizes and places a top-level window so that its frame lies wholly inside its screen's available
// geometry, giving it the client size wanted where that fits. The frame's margins count once the
// window system has told them (after the first show); before that they are taken as none.
void PlaceOnScreen(QWidget *window, const QSize &wanted);

// Whether the window's frame lies wholly inside its screen's available geometry.
bool WhollyOnScreen(const QWidget *window);

// Puts page's layout and child widgets into a scroll area that fills page: where page is given
// less room than its contents need, they scroll instead of being squeezed or cut. page keeps its
// identity and every control its object name.
void ScrollContents(QWidget *page);
