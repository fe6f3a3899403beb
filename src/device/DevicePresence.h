#pragma once

#include "PortWatch.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class TIdentifyJob;
class TZyrnLink;
struct TIdentifyResult;

// Keeps the link with the ZYRN while it comes and goes, without a click. It follows the
// system's serial ports (TPortWatch) and, while no ZYRN is connected and the link is free,
// identifies the chosen port as soon as it is there; with the link's FindOnAnyPort also every
// other port, and the first that answers as a ZYRN is the one Found. A port is tried once when
// it appears; one where nothing answered (a device still starting) is tried again after a
// while, one where another device answered or that can not be opened is not, until it comes
// back. Only ports on the port list are ever opened. Nothing is shown from here: the status line
// says when a ZYRN was found, and when the chosen port, just plugged in, has none (retries and
// the other ports are tried without a word); Absence() says why no ZYRN is there.
class TDevicePresence : public QObject {
    Q_OBJECT
public:
    explicit TDevicePresence(TZyrnLink &link, QObject *parent = nullptr);
    ~TDevicePresence() override;

    // Looks at the ports every intervalMs from now on.
    void Start(int intervalMs);
    // Why no device command can run for want of a ZYRN, in a sentence; empty while one is
    // connected.
    QString Absence() const;
    // An identity check of port that someone else ran counts as this port's try.
    void Tried(const QString &port, const TIdentifyResult &result);
    // The chosen port or FindOnAnyPort changed: the ports are considered anew.
    void Reconsider();

signals:
    // Absence() may read otherwise.
    void StateChanged();
    // A ZYRN was found on port without a click: it is the port to keep.
    void Found(const QString &port);

private:
    struct TPortState {
        qint64 DueMs = 0;                // may be tried from this moment on (Clock); < 0: not again
        qint64 RetryMs = FIRST_RETRY_MS; // the wait after the next try where nothing answers
        bool Told = false; // a try of it that found no ZYRN was told on the status line
    };
    static constexpr qint64 FIRST_RETRY_MS = 2000;
    static constexpr qint64 LAST_RETRY_MS = 30000;

    void Listed(const QStringList &ports);
    // Tries the next port that is due, from the event loop (after whoever released the link
    // has heard of it).
    void Later();
    void TryNext();
    void Try(const QString &port);
    void Done();
    void Record(const QString &port, const TIdentifyResult &result);
    bool Due(const QString &port) const;
    QStringList Present() const;

    TZyrnLink &Link;
    TPortWatch Watch;
    QElapsedTimer Clock;
    QTimer Next;                      // the next try
    QHash<QString, TPortState> Ports; // the ports present
    TIdentifyJob *Trying = nullptr;
    QString TryingPort;
    QString ChosenBefore; // the chosen port, while another one is tried
};
