#include "Widgets.h"

#include "ErrorGuard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text) {
    return Named(new QLabel(text, parent), name);
}

void SetBackground(QWidget *w, const QColor &colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QIcon Glyph(const QString &text, const QColor &colour) {
    QPixmap pm(96, 96);
    pm.fill(QColor(235, 235, 235));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    p.drawRoundedRect(6, 6, 84, 84, 12, 12);
    QFont f = p.font();
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(6, 6, 84, 84), Qt::AlignCenter | Qt::TextWordWrap, text);
    return QIcon(pm);
}

QToolButton *BigButton(QWidget *parent, const char *name, const QString &glyph,
                       const QColor &colour, const QString &hint) {
    auto *b = Named(new QToolButton(parent), name);
    b->setIcon(Glyph(glyph, colour));
    b->setIconSize(QSize(96, 96));
    b->setToolTip(hint);
    b->setAutoRaise(false);
    return b;
}

void OnClick(QAbstractButton *button, IDialogs &dialogs, std::function<void()> handler) {
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [&dialogs, handler = std::move(handler)] { Guarded(dialogs, handler); });
}
