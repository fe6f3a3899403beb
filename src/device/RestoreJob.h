#pragma once

#include "FetchJob.h"
#include "LinkJob.h"
#include "Restore.h"
#include "StoreJob.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <vector>

// What a restore does around the send, and how it sends.
struct TRestoreRequest {
    bool Snapshot = true;    // save the device's session before the send overwrites it
    bool Send = true;        // send the session (off: only the steps around it)
    bool Verify = true;      // read the session back after the send and compare
    bool BufferOnly = false; // every element into the buffer, nothing stored (no snapshot, no
                             // verification)
    // Send and store only the elements that differ from the snapshot; the others are already
    // in the ZYRN. Needs the snapshot: without one the whole session is sent.
    bool ChangedOnly = false;
    bool ShiftDown = false; // the presets step puts only the current preset into the buffer
    int CurPreset = 0;
    QString SnapshotFolder;
    TSnapshotLimits Limits;
};

struct TRestoreResult {
    bool Busy = false;                       // refused: the link was busy
    std::optional<TSnapshotResult> Snapshot; // when one was to be taken
    bool Sent = false;                       // the send ran
    TStoreResult Send;
    QString SendStatus; // the status line the send ended with
    std::optional<TVerifyResult> Verify;
    // When only what differs was to be sent: what differed (and was sent).
    std::optional<TChangedElements> Changed;
    TLinkNotes Notes;
    // Nothing was sent because the snapshot failed (not because the user cancelled it).
    bool SnapshotFailed() const { return Snapshot && !Snapshot->Saved && !Snapshot->Cancelled; }
    // The elements the send was to store, in send order.
    QStringList ToStore() const;
    // The status line at the end: "Verified: 53 of 53" after a whole session, "3 of 53 sent; 50
    // already in the ZYRN; verified 53 of 53" after what differed.
    QString Summary() const;
};

// The whole-session send of the window and of the command line: a snapshot of the device's
// session first (when it fails nothing is sent: the caller decides whether to send without
// one), then the send (of every element, or of those that differ from the snapshot), then the
// verification that reads the whole session back and compares it with what was sent (after a
// send that ran to its end, also one broken by a refusal). Each step tells with Phase when it
// begins; Progress counts the elements of the step in progress.
class TRestoreJob : public TLinkJob {
    Q_OBJECT
public:
    TRestoreJob(TZyrnLink &link, TSession &session, TRestoreRequest request,
                QObject *parent = nullptr);
    ~TRestoreJob() override;
    const TRestoreResult &Result() const { return Outcome; }
    // The session read back for the snapshot or the verification.
    const TSession &DeviceSession() const { return Device; }

signals:
    // A step begins: "Snapshot", "Sending", "Verifying".
    void Phase(const QString &step);

protected:
    void Run() override;
    void Refuse() override { Outcome.Busy = true; }

private:
    void TakeSnapshot();
    void SendIt();
    void VerifyIt();
    void RunPart(TLinkJob &part, const QString &step, std::function<void()> then);
    // A read-back of the device's session as a step, its status lines after prefix.
    TFetchJob &ReadBack(const QString &prefix);

    TSession &Session;
    TRestoreRequest Request;
    TRestoreResult Outcome;
    TSession Device;
    QString LastStatus;
    // The steps run so far; kept until the restore ends.
    std::vector<std::unique_ptr<TLinkJob>> Parts;
};
