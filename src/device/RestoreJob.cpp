/*
 * Runs a restore as a chain of sub-jobs, each started by RunPart and continued from its Finished
 * signal: an optional snapshot read and save, the send, then an optional read-back to verify.
 * Sub-jobs are kept in Parts so they live as long as the restore, and Outcome gathers what each
 * step reports. Each branch ends in Finish, either directly or from the last sub-job's Finished.
 */
#include "RestoreJob.h"

#include "StoreTexts.h"
#include "ZyrnLink.h"

TRestoreJob::TRestoreJob(TZyrnLink &link, TSession &session, TRestoreRequest request,
                         QObject *parent)
    : TLinkJob(link, parent), Session(session), Request(std::move(request)) {
    // The link's latest status text is kept so the send step can store what the link last showed
    // in SendStatus.
    connect(&link, &TZyrnLink::StatusText, this,
            [this](const QString &text) { LastStatus = text; });
}

TRestoreJob::~TRestoreJob() = default;

void TRestoreJob::RunPart(TLinkJob &part, const QString &step, std::function<void()> then) {
    emit Phase(step);
    connect(&part, &TLinkJob::Progress, this, &TLinkJob::Progress);
    // The sub-job's progress is forwarded as the restore's own; then continues the chain when the
    // sub-job finishes.
    connect(&part, &TLinkJob::Finished, this, std::move(then));
    part.StartWithin(*this);
}

void TRestoreJob::Run() {
    // A buffer-only restore never takes a snapshot, even when one is requested.
    if (Request.Snapshot && !Request.BufferOnly)
        return TakeSnapshot();
    SendIt();
}

TFetchJob &TRestoreJob::ReadBack(const QString &prefix, const std::vector<TElementKind> &kinds) {
    TFetchOptions options;
    options.ReadBack = true;
    options.StatusPrefix = prefix;
    options.Kinds = kinds;
    auto *read = new TFetchJob(Link, TSession(), options);
    Parts.emplace_back(read);
    return *read;
}

void TRestoreJob::ReadBackEnded(const TFetchJob &read) {
    Outcome.Notes += read.Result().Notes;
    // A read that ended NotConnected marks the device lost; the step that called it decides
    // whether to go on.
    if (read.ReadBack().Status == TRunStatus::NotConnected)
        Outcome.DeviceLost = true;
}

void TRestoreJob::TakeSnapshot() {
    TFetchJob *read = &ReadBack(QStringLiteral("Snapshot: "));
    RunPart(*read, QStringLiteral("Snapshot"), [this, read] {
        ReadBackEnded(*read);
        const QDateTime when = QDateTime::currentDateTime();
        Outcome.Snapshot =
            SaveSnapshot(read->ReadBack(), read->Session(), Request.SnapshotFolder, Request.Limits,
                         Link.DeviceVersion(), Link.DeviceSerial(), when, Link.TrafficLog());
        Link.ShowStatus(SnapshotStatus(Outcome.Snapshot->Saved));
        // Without a saved snapshot nothing is sent, so a session that could not be backed up is
        // never overwritten.
        if (!Outcome.Snapshot->Saved)
            return Finish();
        if (CancelRequested()) {
            // Asked for while the snapshot was read: nothing is sent.
            Outcome.Cancelled = true;
            const QString text = CancelledAfterSnapshotText();
            Link.TrafficLog().Append(text);
            Link.ShowStatus(text);
            return Finish();
        }
        // The read snapshot is the device session compared against; ShiftDown leaves the presets
        // out of it.
        if (Request.ChangedOnly && Request.Send)
            Outcome.Changed =
                FindChanged(Session, read->Session(), !Request.ShiftDown, Link.TrafficLog());
        SendIt();
    });
}

void TRestoreJob::SendIt() {
    if (!Request.Send)
        return VerifyIt({}); // only the steps around a send: the whole session is read back
    TStorePlan plan =
        Request.BufferOnly ? BufferPlan() : SessionPlan(Request.ShiftDown, Request.CurPreset);
    // If narrowing to the differing names leaves no kinds to store, Written is empty and the send
    // ends without a read-back.
    if (Outcome.Changed)
        plan = plan.Only(Outcome.Changed->Differ);
    Outcome.Written = plan.StoredKinds();
    auto send = std::make_unique<TStoreJob>(Link, Session, std::move(plan));
    TStoreJob *job = send.get();
    Parts.push_back(std::move(send));
    RunPart(*job, QStringLiteral("Sending"), [this, job] {
        Outcome.Sent = true;
        Outcome.Send = job->Result();
        if (Outcome.Send.Status == TRunStatus::NotConnected)
            Outcome.DeviceLost = true;
        if (Outcome.Changed && Outcome.Send.Ok())
            Link.ShowStatus(Outcome.Summary());
        Outcome.SendStatus = LastStatus;
        Outcome.Notes += Outcome.Send.Notes;
        if (Outcome.Written.empty())
            return Finish(); // nothing was written, so nothing is read back
        VerifyIt(Outcome.Written);
    });
}

void TRestoreJob::VerifyIt(const std::vector<TElementKind> &kinds) {
    const TRunStatus sent = Outcome.Send.Status;
    // Broken counts as finished as well as Done, so a send that partly failed is still verified;
    // any other status, or a lost link, ends without a read-back.
    const bool finished = sent == TRunStatus::Done || sent == TRunStatus::Broken;
    if (!Request.Verify || Request.BufferOnly || !finished || !Link.Connected())
        return Finish();
    TFetchJob *read = &ReadBack(QStringLiteral("Verifying: "), kinds);
    RunPart(*read, QStringLiteral("Verifying"), [this, read, kinds] {
        ReadBackEnded(*read);
        Device = read->Session();
        std::vector<TElementKind> compared = kinds;
        // An empty list means the whole session was read back, so every kind is compared.
        if (compared.empty())
            compared.assign(std::begin(ALL_ELEMENT_KINDS), std::end(ALL_ELEMENT_KINDS));
        Outcome.Verify =
            CompareWithSent(Session, Device, read->ReadBack(), compared, Link.TrafficLog());
        // The read-back replaced the traffic log: the device's own words for what it refused
        // stay readable after it.
        for (const QString &line : RefusalLines(Outcome.Send))
            Link.TrafficLog().Append(line);
        Link.ShowStatus(Outcome.Summary());
        Finish();
    });
}

QStringList TRestoreResult::ToStore() const {
    return Changed ? Changed->Differ : SendOrder();
}

QString TRestoreResult::Summary() const {
    if (!Changed)
        return Verify ? Verify->Summary() : QString();
    if (AlreadyHeld())
        return QStringLiteral("0 of %1 sent: the ZYRN already held the file")
            .arg(Changed->Compared);
    QString text = Changed->Summary();
    if (Verify) {
        text += QStringLiteral("; verified %1 of %2").arg(Verify->Verified).arg(Verify->Checked);
        // The others were compared a moment before, in the snapshot.
        if (Verify->Checked < Changed->Compared)
            text += QStringLiteral(" read back");
    }
    return text;
}
