/*
 * Follows the port listings from the watch and, while the link is free and no ZYRN is connected,
 * runs one identify job at a time on a port that is due. Listed keeps a TPortState for each listed
 * port, and a new port is due at once. TryNext picks the chosen port first, then any due port when
 * FindOnAnyPort is set, and otherwise arms Next for the soonest retry. Try lends the port to the
 * link as its chosen port for the job; Done records the outcome, emits Found or puts the earlier
 * choice back, and asks for the next try.
 */
#include "DevicePresence.h"

#include "Identity.h"
#include "ZyrnLink.h"

#include <algorithm>

// DueMs values are times on this clock, counted from construction.
TDevicePresence::TDevicePresence(TZyrnLink &link, QObject *parent) : QObject(parent), Link(link) {
    Clock.start();
    Next.setSingleShot(true);
    connect(&Next, &QTimer::timeout, this, &TDevicePresence::TryNext);
    connect(&Watch, &TPortWatch::PortsListed, this, &TDevicePresence::Listed);
    connect(&Link, &TZyrnLink::BusyChanged, this, [this](bool busy) {
        if (!busy)
            Later();
    });
    connect(&Link, &TZyrnLink::ConnectedChanged, this, [this](bool connected) {
        // Gone while its port is still listed (a device that hung up, or a listing not yet
        // made): that port is tried again in a moment.
        const QString port = Link.Settings().ComPort;
        // The backoff starts over, and the port becomes due one second from now.
        if (!connected && Ports.contains(port)) {
            Ports[port].DueMs = Clock.elapsed() + 1000;
            Ports[port].RetryMs = FIRST_RETRY_MS;
        }
        emit StateChanged();
        Later();
    });
}

TDevicePresence::~TDevicePresence() {
    delete Trying;
}

void TDevicePresence::Start(int intervalMs) {
    Watch.Start(Link.PortLister(), intervalMs);
}

QStringList TDevicePresence::Present() const {
    return Watch.Listed() ? Watch.Ports() : Link.PortList();
}

void TDevicePresence::Listed(const QStringList &ports) {
    // A port that is no longer listed loses its state, so when it comes back it counts as new and
    // is due at once, even after it was marked never again.
    for (auto it = Ports.begin(); it != Ports.end();)
        it = ports.contains(it.key()) ? std::next(it) : Ports.erase(it);
    bool appeared = false;
    for (const QString &port : ports)
        if (!Ports.contains(port)) {
            Ports.insert(port, TPortState{Clock.elapsed()});
            appeared = true;
        }
    // Compared before the link takes the list, so that the change can still be seen.
    const bool changed = ports != Link.PortList();
    Link.TakePortList(ports);
    if (changed || appeared)
        emit StateChanged();
    TryNext();
}

void TDevicePresence::Reconsider() {
    emit StateChanged();
    Later();
}

void TDevicePresence::Later() {
    // Restarts Next at zero unless a zero-length shot is already pending; a longer retry wait is
    // replaced, and TryNext arms it again if nothing is due.
    if (!Next.isActive() || Next.remainingTime() > 0)
        Next.start(0);
}

bool TDevicePresence::Due(const QString &port) const {
    const auto it = Ports.constFind(port);
    // A port with no state, or one marked -1, is never due.
    return it != Ports.constEnd() && it->DueMs >= 0 && it->DueMs <= Clock.elapsed();
}

void TDevicePresence::TryNext() {
    if (Trying || !Watch.Listed() || Link.Busy() || Link.Connected())
        return;
    const QString chosen = Link.Settings().ComPort;
    // The chosen port goes before all others, even when FindOnAnyPort is set.
    if (!chosen.isEmpty() && Due(chosen))
        return Try(chosen);
    if (Link.Settings().FindOnAnyPort)
        for (const QString &port : Watch.Ports())
            if (Due(port))
                return Try(port);
    // Nothing due now: the next retry of a silent port, if any.
    qint64 soonest = -1;
    // Ports marked -1 are skipped. Example: soonest DueMs 5000 with the clock at 3200 arms Next
    // for 1800 ms.
    for (auto it = Ports.cbegin(); it != Ports.cend(); ++it)
        if (it->DueMs >= 0 && (it.key() == chosen || Link.Settings().FindOnAnyPort) &&
            (soonest < 0 || it->DueMs < soonest))
            soonest = it->DueMs;
    if (soonest >= 0)
        Next.start(static_cast<int>(std::max<qint64>(0, soonest - Clock.elapsed())));
}

void TDevicePresence::Try(const QString &port) {
    // The link's chosen port is switched for the try; Done restores ChosenBefore unless a ZYRN
    // answered.
    ChosenBefore = Link.Settings().ComPort;
    Link.Settings().ComPort = port;
    TryingPort = port;
    Trying = new TIdentifyJob(Link, true, this);
    TPortState &state = Ports[port];
    // A failure is told only for the chosen port, and only on its first try since it appeared,
    // because Told lives in state that Listed recreates.
    Trying->SetTellFailure(port == ChosenBefore && !state.Told);
    state.Told = true;
    connect(Trying, &TLinkJob::Finished, this, &TDevicePresence::Done);
    emit StateChanged();
    Trying->Start();
}

void TDevicePresence::Done() {
    TIdentifyJob *job = Trying;
    // Cleared first so that TryNext, reached through Later, can start another try; deleteLater
    // keeps the job alive while its Result is read below.
    Trying = nullptr;
    job->deleteLater();
    const TIdentifyResult &result = job->Result();
    const QString port = std::exchange(TryingPort, QString());
    // A busy result changes nothing, so the port stays due and is tried again.
    if (!result.Busy)
        Record(port, result);
    if (result.Found())
        emit Found(port);
    else
        Link.Settings().ComPort = ChosenBefore; // another port than the chosen one stays unchosen
    emit StateChanged();
    Later();
}

void TDevicePresence::Tried(const QString &port, const TIdentifyResult &result) {
    if (!result.Busy)
        Record(port, result);
    emit StateChanged();
}

void TDevicePresence::Record(const QString &port, const TIdentifyResult &result) {
    const auto it = Ports.find(port);
    if (it == Ports.end())
        return;
    if (result.Found() || !result.Opened || (result.Check.Replied && !result.Check.Lost)) {
        // A ZYRN (tried again once it is gone), or a port that does not open or where another
        // device answers: not again while it stays.
        it->DueMs = -1;
        return;
    }
    // Nothing answered, or the device went away while it was asked: it may be starting.
    it->DueMs = Clock.elapsed() + it->RetryMs;
    it->RetryMs = std::min(2 * it->RetryMs, LAST_RETRY_MS);
}

QString TDevicePresence::Absence() const {
    if (Link.Connected())
        return {};
    if (Trying)
        return QStringLiteral("Looking for the ZYRN on %1 ...").arg(TryingPort);
    const QString chosen = Link.Settings().ComPort;
    const bool anyPort = Link.Settings().FindOnAnyPort;
    if (chosen.isEmpty() && !anyPort)
        return QStringLiteral("No port is chosen for the ZYRN: choose its port on the Setup page, "
                              "or tick \"Find the ZYRN on any port\" there.");
    // The chosen port is listed but nothing answered there; this is checked before the any-port
    // message.
    if (!chosen.isEmpty() && Present().contains(chosen))
        return QStringLiteral("No ZYRN answers on %1: is it switched on? If that is not the "
                              "ZYRN's port, choose its port on the Setup page.")
            .arg(chosen);
    if (anyPort)
        return QStringLiteral("No ZYRN is plugged in: it is connected as soon as it answers on "
                              "one of the serial ports.");
    return QStringLiteral("The ZYRN is not plugged in (%1 is not there): it is connected as soon "
                          "as it is.")
        .arg(chosen);
}
