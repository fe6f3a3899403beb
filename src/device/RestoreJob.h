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
    bool ShiftDown = false;  // the presets step puts only the current preset into the buffer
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
    TLinkNotes Notes;
    // Nothing was sent because the snapshot failed (not because the user cancelled it).
    bool SnapshotFailed() const { return Snapshot && !Snapshot->Saved && !Snapshot->Cancelled; }
};

// The whole-session send of the window and of the command line: a snapshot of the device's
// session first (when it fails nothing is sent: the caller decides whether to send without
// one), then the send, then the verification that reads the session back and compares it with
// what was sent (after a send that ran to its end, also one broken by a refusal). Each step
// tells with Phase when it begins; Progress counts the elements of the step in progress.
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
