/*
 * Checks who answers on the open port and, for a ZYRN, records its version line and serial number
 * on the link. CheckIdentity sends "a" and sorts the reply lines into HXRT, foreign or ZYRN. For a
 * ZYRN it passes its check to GetZYRNSerial, which sends "<n>". Both hand the one done callback
 * along, so every path calls it exactly once. TIdentifyJob::Run clears the old identity and
 * reopens the port before it checks, and Checked decides from the result whether the port stays
 * open. The lambdas hold the link by reference, so the link must outlive the requests.
 */
#include "Identity.h"

namespace {

const QString SERIAL_MARK = QStringLiteral("<SN");

// "<n>": the serial number, read into the link's identity.
void GetZYRNSerial(TZyrnLink &link, TIdentityCheck check,
                   std::function<void(const TIdentityCheck &)> done) {
    // The notes of "<n>" are added after those of "a", so the caller sees them in the order they
    // arose.
    link.Protocol().Request(QStringLiteral("<n>"), [&link, check, done = std::move(done)](
                                                       const TRequestOutcome &got) mutable {
        check.Notes += got.Notes;
        // Lost now reflects only this second request, which replaces what the "a" request
        // reported.
        check.Lost = got.Lost;
        if (got.Lost) {
            done(check);
            return;
        }
        if (got.Result != TRequestResult::Done) {
            check.Notes << TLinkNote{
                QStringLiteral("There has been an error trying to get the Serial Number"), false};
            // The link counts as identified even without a serial, keeping the version set
            // earlier.
            link.MarkIdentified(); // a ZYRN, that did not say its serial number
            done(check);
            return;
        }
        // If no line holds the mark, the link's current serial is kept. If several do, the last
        // one wins.
        QString serial = link.DeviceSerial();
        for (const QString &line : got.Reply.Lines)
            if (line.contains(SERIAL_MARK))
                serial = QStringLiteral("The ZYRN serial# = ") + line.mid(12, 13);
        link.SetIdentity(link.DeviceVersion(), serial);
        link.MarkIdentified();
        done(check);
    });
}

// The caller supplies its own leading separator in who. For example, " to the HXRT" and port P
// give "connected to the HXRT on serial port P".
QString WrongDevice(const QString &who, const QString &port) {
    return QStringLiteral("SERIAL PORT ERROR:\nLooks like you are connected") + who +
           QStringLiteral(" on serial port ") + port +
           QStringLiteral("\nTry selecting another serial port.");
}

} // namespace

void CheckIdentity(TZyrnLink &link, std::function<void(const TIdentityCheck &)> done) {
    link.Protocol().Request(
        QStringLiteral("a"), [&link, done = std::move(done)](const TRequestOutcome &got) mutable {
            TIdentityCheck check;
            check.Notes = got.Notes;
            check.Lost = got.Lost;
            const QStringList &lines = got.Reply.Lines;
            // Busy is tested first, so a refused request reports Busy whatever its Lost value.
            if (got.Result == TRequestResult::Busy) {
                check.Identity = TIdentity::Busy;
                return done(check);
            }
            if (got.Lost) {
                // Who answered does not count: the device is gone.
                check.Replied = !lines.isEmpty();
                return done(check);
            }
            // An empty reply keeps Identity at its default Zyrn but leaves Zyrn false. The note is
            // added only while the port is still connected.
            if (lines.isEmpty()) {
                if (link.Connected())
                    check.Notes << TLinkNote{QStringLiteral("SERIAL PORT ERROR: There has been an "
                                                            "error trying to get the Version Info"),
                                             false};
                return done(check);
            }
            check.Replied = true;
            bool zyrn = false;
            bool hxrt = false;
            for (const QString &line : lines) {
                zyrn = zyrn || line.contains(QLatin1String("ZYRN"));
                hxrt = hxrt || line.contains(QLatin1String("HXRT"));
            }
            const QString port = link.Settings().ComPort;
            // HXRT is tested before ZYRN, so a reply naming both counts as the HXRT.
            if (hxrt) {
                check.Identity = TIdentity::Hxrt;
                check.Notes << TLinkNote{WrongDevice(QStringLiteral(" to the HXRT"), port), false};
                return done(check);
            }
            if (!zyrn) {
                check.Identity = TIdentity::Foreign;
                check.Notes << TLinkNote{WrongDevice(QStringLiteral(", but NOT to the ZYRN"), port),
                                         false};
                link.TrafficLog().SetLines(lines);
                return done(check);
            }
            check.Zyrn = true;
            // The last line containing "ZYRN ver" becomes the version. Without one, the link's
            // previous version stays.
            QString version = link.DeviceVersion();
            for (const QString &line : lines)
                if (line.contains(QLatin1String("ZYRN ver")))
                    version = line;
            link.SetIdentity(version, link.DeviceSerial());
            link.TrafficLog().SetLines(lines);
            // check is copied into the serial request, so its Replied and Zyrn values survive into
            // the final result.
            GetZYRNSerial(link, check, std::move(done));
        });
}

// this is captured by the CheckIdentity callback, so the job must live until Checked runs.
void TIdentifyJob::Run() {
    // Whatever was identified belongs to the port being left.
    Link.ClearIdentity();
    // An open port is closed first, so MAKE_ZYRN always opens the chosen port anew.
    if (Link.Connected())
        Link.Connect(BREAK_ZYRN);
    const TConnectResult opened = Link.Connect(MAKE_ZYRN);
    Outcome.Notes = opened.Notes;
    Outcome.Opened = opened.Connected;
    // A failed open finishes with a default Check (Zyrn false), so Found() is false.
    if (!Outcome.Opened)
        return Finish();
    CheckIdentity(Link, [this](const TIdentityCheck &check) { Checked(check); });
}

void TIdentifyJob::Checked(const TIdentityCheck &check) {
    Outcome.Check = check;
    Outcome.Notes += check.Notes;
    const QString port = Link.Settings().ComPort;
    // A link that disconnected during the check counts as lost even if the check itself did not
    // say so.
    if (check.Lost || !Link.Connected()) {
        Outcome.Check.Lost = true;
        if (TellFailure)
            Link.ShowStatus(QStringLiteral("The connection to the ZYRN was lost"));
    } else if (!check.Zyrn) {
        // Another device or nothing answered; a port that is not a ZYRN's is not kept open.
        Link.Connect(BREAK_ZYRN);
        if (TellFailure)
            Link.ShowStatus(QStringLiteral("No ZYRN on ") + port +
                            QStringLiteral(": the port was closed"));
    } else {
        if (Announce)
            Link.ShowStatus(QStringLiteral("You are connected to ") + port);
        Link.Found(port);
    }
    // Every path ends here, and Finish ignores a second call.
    Finish();
}
