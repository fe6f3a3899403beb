/*
 * Small widget helpers: naming, background fills, a painted glyph icon, a large icon button,
 * guarded click handlers and a tab bar that follows drags. TDragTabSwitch filters the bar's drag
 * events and, with a single-shot timer, makes the tab under a resting drag current after the
 * style's delay.
 */
#include "Widgets.h"

#include "ErrorGuard.h"

#include <QAbstractButton>
#include <QDragMoveEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text) {
    return Named(new QLabel(text, parent), name);
}

void SetBackground(QWidget *w, const QColor &colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    // The palette colour only shows once the background is auto-filled.
    w->setAutoFillBackground(true);
}

QIcon Glyph(const QString &text, const QColor &colour) {
    // The glyph is painted at 96 pixels, the size BigButton shows it at, on a light grey square so
    // the icon has no transparent parts.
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
    // Word wrap lets a longer text break over lines inside the 84-pixel block.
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
    // The button is the connection's context, so the handler goes with the button; dialogs is held
    // by reference and must outlive it.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [&dialogs, handler = std::move(handler)] { Guarded(dialogs, handler); });
}

namespace {

class TDragTabSwitch : public QObject {
public:
    // The filter is a child of the bar and is deleted with it.
    explicit TDragTabSwitch(QTabBar *bar) : QObject(bar), Bar(bar) {
        Timer.setSingleShot(true);
        connect(&Timer, &QTimer::timeout, this, [this] {
            // Checked again at timeout, since tabs may have been removed or disabled while
            // waiting.
            if (Target >= 0 && Target < this->Bar->count() && this->Bar->isTabEnabled(Target))
                this->Bar->setCurrentIndex(Target);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != Bar)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            const int tab = Bar->tabAt(drag->position().toPoint());
            // The timer restarts only when the pointer crosses to another tab, so small moves over
            // one tab do not postpone the switch; resting on the current tab or on no tab stops
            // it.
            if (tab != Target) {
                Target = tab;
                if (tab >= 0 && tab != Bar->currentIndex())
                    Timer.start(Bar->style()->styleHint(QStyle::SH_TabBar_ChangeCurrentDelay));
                else
                    Timer.stop();
            }
            // The enter is taken so that the moves follow; no place on the bar takes a drop.
            if (event->type() == QEvent::DragEnter)
                drag->accept();
            else
                drag->ignore();
            return true;
        }
        case QEvent::DragLeave:
        // Leaving or dropping cancels a pending switch; the event is consumed and ignored, so the
        // bar never takes the drop.
        case QEvent::Drop:
            Timer.stop();
            Target = -1;
            event->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    QTabBar *Bar;
    QTimer Timer;
    int Target = -1;
};

} // namespace

void SwitchTabsOnDrag(QTabBar *bar) {
    // Without accepting drops the bar would receive no drag events for the filter to see.
    bar->setAcceptDrops(true);
    bar->installEventFilter(new TDragTabSwitch(bar));
}
