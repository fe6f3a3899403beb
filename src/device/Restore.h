#pragma once

#include "FetchJob.h"
#include "LinkResults.h"
#include "SessionCompare.h"
#include "Snapshots.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class TSession;
class TTrafficLog;

// The steps around a whole-session send that make sure a restore can not lose a session: a
// snapshot of the device's session before the send overwrites it, and a verification after it
// that reads the session back and compares it with what was sent. TRestoreJob runs them.

struct TSnapshotResult {
    bool Saved = false;
    QString File;           // the snapshot written
    QString Reason;         // why there is none (the fetch or the write failed)
    bool Cancelled = false; // the user stopped the fetch
    QStringList Removed;    // older snapshots removed to stay within the limits
};

// Saves device, read back as read says, as a new snapshot in folder, named with the time when
// and the device's serial number, then removes the oldest snapshots beyond limits. A session
// that did not arrive whole is not saved. The traffic log records the outcome.
TSnapshotResult SaveSnapshot(const TReadBack &read, const TSession &device, const QString &folder,
                             const TSnapshotLimits &limits, const QString &version,
                             const QString &serial, const QDateTime &when, TTrafficLog &log);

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

// The elements of a session that differ from the device's and are therefore sent by a restore
// that sends only what differs.
struct TChangedElements {
    int Compared = 0;   // elements compared: those a whole-session send would store
    QStringList Differ; // of them, those that differ, in send order ("Pattern 23")
    int AlreadyEqual() const { return Compared - static_cast<int>(Differ.size()); }
    // "3 of 53 sent; 50 already in the ZYRN".
    QString Summary() const;
};

// Compares session, its lines rebuilt from its values as a send rebuilds them, with device (the
// snapshot read just before) by the comparison verification and diff use. presetsStored false
// leaves the presets out (a send with Shift held stores none). The traffic log records it.
TChangedElements FindChanged(TSession &session, const TSession &device, bool presetsStored,
                             TTrafficLog &log);

// Compares sent, the session as the send left it (its line texts are what was sent), with
// device, read back as read says, in the kinds given (those read back). The traffic log records
// the summary and the details.
TVerifyResult CompareWithSent(const TSession &sent, const TSession &device, const TReadBack &read,
                              const std::vector<TElementKind> &kinds, TTrafficLog &log);
