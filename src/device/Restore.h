#pragma once

#include "LinkResults.h"
#include "SessionCompare.h"
#include "Snapshots.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class TSession;
class TZyrnLink;

// The steps around a whole-session send that make sure a restore can not lose a session: a
// snapshot of the device's session before the send overwrites it, and a verification after it
// that reads the session back and compares it with what was sent. Both use the link's public
// requests and leave the send itself alone.

// What the steps tell while they run. Either may be empty.
struct TRestoreObserver {
    std::function<void(const QString &)> Status; // the status line
    // One kind was read: done of total elements. False cancels.
    std::function<bool(const QString &element, int done, int total)> Progress;
};

// Reading the device's whole session back.
struct TReadBack {
    TRunStatus Status = TRunStatus::Done; // Done, NotConnected, Busy, Cancelled or NoAnswer
    QString Reason;                       // why the session is not whole; empty when it is
    QStringList Missing;                  // elements the device did not send ("Pattern 27")
    bool Whole() const { return Status == TRunStatus::Done && Reason.isEmpty(); }
};

// Fetches the device's session into Session. Every line text is emptied first, so that an
// element the device does not send can not pass for its content (it stays empty and is named
// in Missing). Stops at the first kind the device does not answer. Never throws: a dump that
// can not be read is a failure with its reason. Only line texts, dump headers and line numbers
// change; the caller derives values if it needs them.
TReadBack ReadDeviceSession(TZyrnLink &Link, TSession &Session, const QString &StatusPrefix,
                            const TRestoreObserver &Observer = {});

struct TSnapshotResult {
    bool Saved = false;
    QString File;           // the snapshot written
    QString Reason;         // why there is none (the fetch or the write failed)
    bool Cancelled = false; // the user stopped the fetch
    QStringList Removed;    // older snapshots removed to stay within the limits
};

// Fetches the device's whole session and saves it as a new snapshot in Folder, named with the
// time When and the device's serial number, then removes the oldest snapshots beyond Limits.
// A session that did not arrive whole is not saved. The traffic log records the outcome.
TSnapshotResult TakeSnapshot(TZyrnLink &Link, const QString &Folder, const TSnapshotLimits &Limits,
                             const TRestoreObserver &Observer = {},
                             const QDateTime &When = QDateTime::currentDateTime());

struct TVerifyResult {
    int Checked = 0;  // elements compared
    int Verified = 0; // of them, the device holds as sent
    // Why the session could not be read back whole; empty when it was.
    QString Reason;
    // The sent session (A) against the device's (B), names not compared; only the elements
    // that were stored.
    TSessionComparison Comparison;
    bool Ok() const { return Checked > 0 && Verified == Checked && Reason.isEmpty(); }
    // "Verified: 53 of 53".
    QString Summary() const;
    // One line per element that is not verified: "Pattern 27: the ZYRN holds something else",
    // "Sequence 3: the ZYRN did not send it back".
    QStringList Problems() const;
    // Problems, each followed by its differing values ("  step 5: sent 7, ZYRN 9").
    QStringList Details() const;
    // Everything for the user: the summary, the reason when there is one, the details.
    QString Report() const;
};

// Reads the device's session back and compares it with Sent, the session as the send left it
// (its line texts are what was sent). PresetsStored false leaves the presets out (a send with
// Shift held stores none). The status line shows the summary; the traffic log records the
// summary and the details.
TVerifyResult VerifySession(TZyrnLink &Link, const TSession &Sent, bool PresetsStored = true,
                            const TRestoreObserver &Observer = {});
