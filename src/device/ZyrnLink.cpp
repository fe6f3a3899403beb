/*
 * Owns the serial transport, plus the exchange and command layers built on it, and decides who may
 * use the port. A TLinkJob takes the link with Claim and gives it back with Release. Work asked
 * for through WhenIdle while the link is busy waits in Waiting, and starts in order from the event
 * loop once the link is idle. UpdateBusy emits BusyChanged only when the combined busy state
 * flips. The asynchronous requests answer a link that is not Free by passing a Busy outcome to
 * exchange.Later instead of running.
 */
#include "ZyrnLink.h"

#include "ElementKind.h"
#include "Identity.h"
#include "LinkJob.h"

#include <QDir>
#include <QTimer>

TZyrnLink::TZyrnLink(std::unique_ptr<ISerialTransport> transport, QObject *parent)
    : QObject(parent), Port(std::move(transport)), Exchanges(*Port, Config, Log),
      Commands(Exchanges, Log, Config, [this] { return IsConnected; }) {
    connect(&Exchanges, &TExchange::PortLost, this, &TZyrnLink::OnPortLost);
    connect(&Exchanges, &TExchange::BusyChanged, this, &TZyrnLink::UpdateBusy);
}

TZyrnLink::~TZyrnLink() {
    // Runs left to the link (an editor's send) go before the link's parts they use.
    qDeleteAll(findChildren<TLinkJob *>(QString(), Qt::FindDirectChildrenOnly));
    // The exchange's signals are cut before the port closes, so none of them reach this link
    // during teardown.
    Exchanges.disconnect(this);
    Port->Close();
}

QString TZyrnLink::ErrorLogPath() const {
    return QDir(Config.DataFolder).filePath(QStringLiteral("ERROR.LOG"));
}

bool TZyrnLink::Busy() const {
    // The link counts as busy while it is not idle or while starts are still queued.
    return !Idle() || !Waiting.isEmpty();
}

void TZyrnLink::UpdateBusy() {
    const bool busy = Busy();
    if (busy != BusyShown) {
        BusyShown = busy;
        emit BusyChanged(busy);
    }
    // Waiting starts are deferred to the event loop, so they do not run inside the call that freed
    // the link.
    if (Idle() && !Waiting.isEmpty())
        QTimer::singleShot(0, this, &TZyrnLink::StartWaiting);
}

void TZyrnLink::StartWaiting() {
    // A start that takes the link ends the loop, and the rest wait for the next idle moment.
    while (Idle() && !Waiting.isEmpty()) {
        const auto start = Waiting.takeFirst();
        start();
    }
    UpdateBusy();
}

void TZyrnLink::WhenIdle(std::function<void()> start) {
    // The start runs at once only when nothing is queued, so earlier waiters keep their turn.
    if (Idle() && Waiting.isEmpty())
        return start();
    Waiting.append(std::move(start));
    UpdateBusy();
}

bool TZyrnLink::Claim(TLinkJob &job) {
    if (!Idle())
        return false;
    Holder = &job;
    UpdateBusy();
    return true;
}

void TZyrnLink::Release(TLinkJob &job) {
    // A job that is not the holder cannot release the link.
    if (Holder != &job)
        return;
    Holder = nullptr;
    UpdateBusy();
}

void TZyrnLink::SetConnected(bool on) {
    if (IsConnected == on)
        return;
    IsConnected = on;
    // gone is worked out before ZyrnThere is cleared. ZyrnGone follows ConnectedChanged, and only
    // for a device that had been identified.
    const bool gone = !on && ZyrnThere;
    if (!on) {
        ZyrnThere = false;
        ClearIdentity();
    }
    emit ConnectedChanged(on);
    if (gone)
        emit ZyrnGone();
}

void TZyrnLink::MarkIdentified() {
    // Identification counts only while connected.
    if (!IsConnected)
        return;
    ZyrnThere = true;
    emit ZyrnIdentified(Version, Serial);
}

void TZyrnLink::SetIdentity(const QString &version, const QString &serial) {
    Version = version;
    Serial = serial;
    emit IdentityChanged(version, serial);
}

void TZyrnLink::ClearIdentity() {
    Version.clear();
    Serial.clear();
    emit IdentityCleared();
}

void TZyrnLink::OnPortLost() {
    if (!IsConnected)
        return;
    // quiet is taken before SetConnected. The status line is written only when the link was not
    // busy.
    const bool quiet = !Busy();
    // The device went away (unplugged); every further exchange is refused at once.
    Log.Append(QStringLiteral("The serial port closed: %1").arg(Port->ErrorText()));
    SetConnected(false);
    if (quiet)
        ShowStatus(QStringLiteral("The connection to the ZYRN was lost"));
}

namespace {

template <class Outcome>
void Refused(TExchange &exchange, std::function<void(const Outcome &)> done, Outcome outcome) {
    // outcome is captured by value, so done receives its own copy when exchange.Later runs it.
    exchange.Later([done = std::move(done), outcome] { done(outcome); });
}

} // namespace

void TZyrnLink::SendZYRN(const QString &command, std::function<void(const TSendOutcome &)> done) {
    if (!Free()) {
        TSendOutcome busy;
        busy.Result = TSendResult::Busy;
        return Refused(Exchanges, std::move(done), busy);
    }
    Commands.SendZYRN(command, std::move(done));
}

void TZyrnLink::SendZYRNData(const QString &command,
                             std::function<void(const TAttemptOutcome &)> done) {
    if (!Free()) {
        TAttemptOutcome busy;
        busy.Result = TAttemptResult::Busy;
        return Refused(Exchanges, std::move(done), busy);
    }
    Commands.SendZYRNData(command, std::move(done));
}

void TZyrnLink::GetStdData(const QString &command, const QString &what,
                           std::function<void(const TRequestOutcome &)> done) {
    if (!Free()) {
        TRequestOutcome busy;
        busy.Result = TRequestResult::Busy;
        return Refused(Exchanges, std::move(done), busy);
    }
    Commands.GetStdData(command, what, std::move(done));
}

void TZyrnLink::GetVersion(std::function<void(const TIdentityCheck &)> done) {
    if (!Free()) {
        TIdentityCheck busy;
        busy.Identity = TIdentity::Busy;
        return Refused(Exchanges, std::move(done), busy);
    }
    CheckIdentity(*this, std::move(done));
}

void TZyrnLink::MonitorRequest(int item, std::function<void(const TLinkNotes &)> done) {
    // Items 0 to 5 are accepted: 0 is the version, 1 the boot status, and 2 to 5 are
    // ALL_ELEMENT_KINDS[0] to [3]; for example, item 3 asks for ALL_ELEMENT_KINDS[1]. Any other
    // item, or a closed link, gets empty notes.
    if (!IsConnected || item < 0 || item > 5)
        return Refused(Exchanges, std::move(done), TLinkNotes());
    if (item == 0)
        return GetVersion(
            [done = std::move(done)](const TIdentityCheck &check) { done(check.Notes); });
    // Item 1 the boot status, then the dump of each kind.
    QString command = QStringLiteral("b");
    QString what = QStringLiteral(" ZYRN Boot status");
    if (item >= 2) {
        const TKindTraits &kind = KindTraits(ALL_ELEMENT_KINDS[item - 2]);
        command = QLatin1String(kind.Request);
        what = QStringLiteral(" ZYRN ") + QLatin1String(kind.Plural);
    }
    GetStdData(command, what,
               [done = std::move(done)](const TRequestOutcome &got) { done(got.Notes); });
}

void TZyrnLink::ClearDisplay() {
    // Not while an exchange runs: it still needs its reply.
    if (Busy())
        return;
    // Clears the log and the received data together, so the display and the buffer start empty.
    Log.Clear();
    Exchanges.ClearReceived();
}
