/*
 * Builds the help picture as its own top-level window at the picture's design size, centres it on
 * its screen's free area and hides it when H is released.
 */
#include "HelpWindow.h"

#include "HelpPicture.h"

#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

TfHelp::TfHelp(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("fHelp"));
    setWindowTitle(QStringLiteral("Mouse + Key Actions"));
    resize(809, 623);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *picture = new TKeyActionsLabel(QSize(809, 623), this);
    picture->setObjectName(QStringLiteral("imgHelp"));
    layout->addWidget(picture);
    // Without a screen the window keeps its default position.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfHelp::keyReleaseEvent(QKeyEvent *event) {
    if (event->key() == 72) // H
        hide();
    // The release still goes on to the base class, hidden or not.
    QWidget::keyReleaseEvent(event);
}
