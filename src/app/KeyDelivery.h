#pragma once

#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

// Tells a key press (or release) from its own further deliveries. Qt hands a key event that the
// focused widget does not take to its parent, then to the parent's parent, and so on, and a
// filter on the whole application sees every one of these deliveries. A delivery continues the
// last one when it is the same event, unchanged, arriving at the parent of the widget that one
// reached; anything else is a new key press or release.
class TKeyDeliveries {
public:
    // True for the first delivery of Event (to receiver); false for its further deliveries.
    bool IsNew(const QWidget *receiver, const QKeyEvent *event) {
        const bool further = event == Last && event->type() == LastType &&
                             event->key() == LastKey && event->timestamp() == LastTime &&
                             LastReceiver && receiver == LastReceiver->parentWidget();
        Last = event;
        LastType = event->type();
        LastKey = event->key();
        LastTime = event->timestamp();
        LastReceiver = const_cast<QWidget *>(receiver);
        return !further;
    }

private:
    const QKeyEvent *Last = nullptr;
    QEvent::Type LastType = QEvent::None;
    int LastKey = 0;
    quint64 LastTime = 0;
    QPointer<QWidget> LastReceiver;
};
