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
    bool Cancelled = false;                  // stopped by the user between snapshot and send
    bool Sent = false;                       // the send ran
    TStoreResult Send;
    // The kinds the send stored something of, read back by the verification.
    std::vector<TElementKind> Written;
    QString SendStatus; // the status line the send ended with
    std::optional<TVerifyResult> Verify;
    // When only what differs was to be sent: what differed (and was sent).
    std::optional<TChangedElements> Changed;
    TLinkNotes Notes;
    // The ZYRN went away during one of the steps.
    bool DeviceLost = false;
    // Nothing was sent because the snapshot failed (not because the user cancelled it).
    bool SnapshotFailed() const { return Snapshot && !Snapshot->Saved && !Snapshot->Cancelled; }
    // Only what differed was to be stored, and nothing did: nothing was written or read back.
    bool AlreadyHeld() const { return Sent && Changed && Changed->Differ.isEmpty(); }
    // The elements the send was to store, in send order.
    QStringList ToStore() const;
    // The status line at the end: "Verified: 53 of 53" after a whole session, "3 of 53 sent; 50
    // already in the ZYRN; verified 40 of 40 read back" after what differed (the kinds written
    // were read back; the others were found equal in the snapshot just before), "0 of 53 sent:
    // the ZYRN already held the file" when nothing differed.
    QString Summary() const;
};

// The whole-session send of the window and of the command line, as a plan: a snapshot of the
// device's session first (when it fails nothing is sent: the caller decides whether to send
// without one), then the send (of every element, or of those that differ from the snapshot: the
// plan filtered), then the verification that reads back the kinds the send wrote to and
// compares them with what was sent (after a send that ran to its end, also one broken by a
// refusal; a send that wrote nothing reads nothing). Cancelled after the snapshot, nothing is
// sent. Each step tells with Phase when it begins; Progress counts the elements of the step in
// progress.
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
    void VerifyIt(const std::vector<TElementKind> &kinds);
    void RunPart(TLinkJob &part, const QString &step, std::function<void()> then);
    // A read-back of kinds of the device's session (all when empty) as a step, its status lines
    // after prefix.
    TFetchJob &ReadBack(const QString &prefix, const std::vector<TElementKind> &kinds = {});
    void ReadBackEnded(const TFetchJob &read);

    TSession &Session;
    TRestoreRequest Request;
    TRestoreResult Outcome;
    TSession Device;
    QString LastStatus;
    // The steps run so far; kept until the restore ends.
    std::vector<std::unique_ptr<TLinkJob>> Parts;
};
