#include "ScreenFit.h"

#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

QRect FitInside(const QSize &wanted, const QRect &available) {
    QRect outer(QPoint(0, 0), wanted.boundedTo(available.size()));
    outer.moveCenter(available.center());
    // An odd difference may leave the centre a pixel off: keep the top-left inside.
    outer.moveTopLeft(
        QPoint(std::max(outer.left(), available.left()), std::max(outer.top(), available.top())));
    return outer;
}

namespace {

QMargins FrameMargins(const QWidget *window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

} // namespace

void PlaceOnScreen(QWidget *window, const QSize &wanted) {
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QMargins frame = FrameMargins(window);
    const QRect outer = FitInside(wanted.grownBy(frame), screen->availableGeometry());
    window->resize(outer.size().shrunkBy(frame).expandedTo(window->minimumSize()));
    window->move(outer.topLeft()); // a window's position is its frame's
}

bool WhollyOnScreen(const QWidget *window) {
    const QScreen *screen = window->screen();
    return screen && screen->availableGeometry().contains(window->frameGeometry());
}

void ScrollContents(QWidget *page) {
    auto *contents = new QWidget;
    contents->setObjectName(page->objectName() + QStringLiteral("Contents"));
    // Every child widget moves, not only those in the layout: a hidden one stays hidden.
    const auto children = page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    if (QLayout *layout = page->layout())
        contents->setLayout(layout); // takes the layout and the widgets it holds
    for (QWidget *child : children) {
        if (child->parentWidget() == contents || child->isWindow())
            continue;
        const bool shown = child->isVisible();
        child->setParent(contents); // keeps a widget hidden on purpose hidden
        if (shown)
            child->show();
    }
    auto *area = new QScrollArea(page);
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(contents);
    // The page shows through as before: what lies behind it (a tab's pane) stays visible.
    area->viewport()->setAutoFillBackground(false);
    contents->setAutoFillBackground(false);
    auto *fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(area);
}
