#pragma once

#include <QObject>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <functional>

// Follows the system's serial ports: every interval it lists them on a thread of its own (an
// enumeration can take a while on a busy system, and the window must not wait for it) and tells
// what it found. At most one listing runs at a time.
class TPortWatch : public QObject {
    Q_OBJECT
public:
    explicit TPortWatch(QObject *parent = nullptr);
    ~TPortWatch() override;

    // Lists with lister every intervalMs from now on (the first at once). lister runs on the
    // watch's thread: it must not touch what another thread changes.
    void Start(std::function<QStringList()> lister, int intervalMs);
    void Stop();
    bool Running() const { return Timer.isActive(); }
    // The ports of the last listing; Listed() false before the first.
    QStringList Ports() const { return Last; }
    bool Listed() const { return HasListed; }

signals:
    // A listing ended (also when nothing changed): the ports found, in the lister's order.
    void PortsListed(const QStringList &ports);

private:
    void Look();

    QThread Thread;
    QObject *Worker; // lives in Thread
    QTimer Timer;
    std::function<QStringList()> Lister;
    bool Started = false;
    bool Looking = false;
    bool HasListed = false;
    QStringList Last;
};
