/*
 * Runs the port lister on a low-priority thread of its own whenever the timer fires, and passes
 * each result back to this object's thread through queued calls, where it is stored and announced.
 * Looking keeps a second listing from being queued while one is still running.
 */
#include "PortWatch.h"

TPortWatch::TPortWatch(QObject *parent) : QObject(parent), Worker(new QObject) {
    Thread.setObjectName(QStringLiteral("PortWatch"));
    Worker->moveToThread(&Thread);
    connect(&Thread, &QThread::finished, Worker, &QObject::deleteLater);
    connect(&Timer, &QTimer::timeout, this, &TPortWatch::Look);
}

TPortWatch::~TPortWatch() {
    Timer.stop();
    // A listing in progress ends first; what it would report goes with this object.
    Thread.quit();
    Thread.wait();
    // Before Start the thread never ran, so its finished signal never deletes Worker; it is
    // deleted here instead.
    if (!Started)
        delete Worker;
}

void TPortWatch::Start(std::function<QStringList()> lister, int intervalMs) {
    Lister = std::move(lister);
    if (!Started) {
        Started = true;
        Thread.start(QThread::LowPriority);
    }
    Timer.start(intervalMs);
    Look();
}

void TPortWatch::Stop() {
    Timer.stop();
}

void TPortWatch::Look() {
    if (Looking || !Lister)
        return;
    Looking = true;
    QMetaObject::invokeMethod(
        Worker,
        [this, lister = Lister] {
            const QStringList ports = lister();
            QMetaObject::invokeMethod(
                this,
                [this, ports] {
                    Looking = false;
                    HasListed = true;
                    Last = ports;
                    emit PortsListed(ports);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
