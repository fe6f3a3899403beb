#pragma once

#include "LinkJob.h"
#include "LinkResults.h"
#include "ZyrnLink.h"

#include <functional>

// What the identity check found: who answered "a", and for a ZYRN its version line and serial
// number (set on the link).
struct TIdentityCheck {
    TIdentity Identity = TIdentity::Zyrn;
    bool Replied = false; // anything answered "a"
    bool Zyrn = false;    // a ZYRN answered
    bool Lost = false;    // the port went away during the check
    TLinkNotes Notes;
};

// The identity check (GetVersion): "a", and when a ZYRN answers, its serial number
// (GetZYRNSerial). The port stays open whoever answers. Runs on the link's exchanges; the
// caller holds the link or makes sure nothing else runs.
void CheckIdentity(TZyrnLink &link, std::function<void(const TIdentityCheck &)> done);

struct TIdentifyResult {
    bool Busy = false;    // refused: another run held the link
    bool Opened = false;  // the port opened
    TIdentityCheck Check; // what answered there
    TLinkNotes Notes;     // opening the port and the check, in order
    // A ZYRN answered and the port stays open.
    bool Found() const { return Opened && Check.Zyrn && !Check.Lost; }
};

// Reconnecting to the chosen port and checking that a ZYRN answers there (TryNewComPort).
// Whatever was identified belongs to the port being left. A port where no ZYRN answers
// (another device, or nothing at all) is closed again; one that went away is reported as lost.
// On success the status line says "You are connected to" the port (unless Announce is off, as
// for the connection at start-up) and the link tells DeviceFound.
class TIdentifyJob : public TLinkJob {
    Q_OBJECT
public:
    explicit TIdentifyJob(TZyrnLink &link, bool announce = true, QObject *parent = nullptr)
        : TLinkJob(link, parent), Announce(announce) {}
    const TIdentifyResult &Result() const { return Outcome; }
    // Off: a port where no ZYRN answers leaves the status line as it was (a try nobody asked
    // for, made again and again).
    void SetTellFailure(bool on) { TellFailure = on; }

protected:
    void Run() override;
    void Refuse() override { Outcome.Busy = true; }

private:
    void Checked(const TIdentityCheck &check);

    bool Announce;
    bool TellFailure = true;
    TIdentifyResult Outcome;
};
