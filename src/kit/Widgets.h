#pragma once

#include <QColor>
#include <QIcon>
#include <QLatin1String>
#include <QString>
#include <functional>

class IDialogs;
class QAbstractButton;
class QLabel;
class QTabBar;
class QToolButton;
class QWidget;

// Small helpers the pages share to build their widgets.

// Gives widget its object name (the name tests and handlers know it by) and returns it.
template <class W> W *Named(W *widget, const char *name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text);

// Fills w's background with colour.
void SetBackground(QWidget *w, const QColor &colour);

// An opaque square glyph: text in white on a rounded block of colour.
QIcon Glyph(const QString &text, const QColor &colour);

// A large picture button without caption, showing a Glyph of 96 pixels.
QToolButton *BigButton(QWidget *parent, const char *name, const QString &glyph,
                       const QColor &colour, const QString &hint);

// Runs handler on every click of button inside the error guard: an exception is shown through
// dialogs and the window carries on.
void OnClick(QAbstractButton *button, IDialogs &dialogs, std::function<void()> handler);

// A drag that rests on a tab of bar for a moment shows that tab, so that a drag can reach a
// drop target on another page. Nothing is ever dropped on the bar itself.
void SwitchTabsOnDrag(QTabBar *bar);
