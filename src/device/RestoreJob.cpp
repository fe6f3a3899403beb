#include "RestoreJob.h"

#include "ZyrnLink.h"

TRestoreJob::TRestoreJob(TZyrnLink &link, TSession &session, TRestoreRequest request,
                         QObject *parent)
    : TLinkJob(link, parent), Session(session), Request(std::move(request)) {
    connect(&link, &TZyrnLink::StatusText, this,
            [this](const QString &text) { LastStatus = text; });
}

TRestoreJob::~TRestoreJob() = default;

void TRestoreJob::RunPart(TLinkJob &part, const QString &step, std::function<void()> then) {
    emit Phase(step);
    connect(&part, &TLinkJob::Progress, this, &TLinkJob::Progress);
    connect(&part, &TLinkJob::Finished, this, std::move(then));
    part.StartWithin(*this);
}

void TRestoreJob::Run() {
    if (Request.Snapshot && !Request.BufferOnly)
        return TakeSnapshot();
    SendIt();
}

TFetchJob &TRestoreJob::ReadBack(const QString &prefix) {
    TFetchOptions options;
    options.ReadBack = true;
    options.StatusPrefix = prefix;
    auto *read = new TFetchJob(Link, TSession(), options);
    Parts.emplace_back(read);
    return *read;
}

void TRestoreJob::TakeSnapshot() {
    TFetchJob *read = &ReadBack(QStringLiteral("Snapshot: "));
    RunPart(*read, QStringLiteral("Snapshot"), [this, read] {
        Outcome.Notes += read->Result().Notes;
        const QDateTime when = QDateTime::currentDateTime();
        Outcome.Snapshot =
            SaveSnapshot(read->ReadBack(), read->Session(), Request.SnapshotFolder, Request.Limits,
                         Link.DeviceVersion(), Link.DeviceSerial(), when, Link.TrafficLog());
        Link.ShowStatus(Outcome.Snapshot->Saved ? QStringLiteral("Snapshot saved")
                                                : QStringLiteral("No snapshot"));
        if (!Outcome.Snapshot->Saved)
            return Finish();
        if (Request.ChangedOnly && Request.Send)
            Outcome.Changed =
                FindChanged(Session, read->Session(), !Request.ShiftDown, Link.TrafficLog());
        SendIt();
    });
}

void TRestoreJob::SendIt() {
    if (!Request.Send)
        return VerifyIt();
    std::unique_ptr<TStoreJob> send =
        Request.BufferOnly ? TStoreJob::SendToBuffer(Link, Session)
        : Outcome.Changed
            ? TStoreJob::SendChanged(Link, Session, Request.ShiftDown, Request.CurPreset,
                                     Outcome.Changed->Differ)
            : TStoreJob::SendSession(Link, Session, Request.ShiftDown, Request.CurPreset);
    TStoreJob *job = send.get();
    Parts.push_back(std::move(send));
    RunPart(*job, QStringLiteral("Sending"), [this, job] {
        Outcome.Sent = true;
        Outcome.Send = job->Result();
        if (Outcome.Changed && Outcome.Send.Ok())
            Link.ShowStatus(Outcome.Summary());
        Outcome.SendStatus = LastStatus;
        Outcome.Notes += Outcome.Send.Notes;
        VerifyIt();
    });
}

void TRestoreJob::VerifyIt() {
    const TRunStatus sent = Outcome.Send.Status;
    const bool finished = sent == TRunStatus::Done || sent == TRunStatus::Broken;
    if (!Request.Verify || Request.BufferOnly || !finished || !Link.Connected())
        return Finish();
    TFetchJob *read = &ReadBack(QStringLiteral("Verifying: "));
    RunPart(*read, QStringLiteral("Verifying"), [this, read] {
        Outcome.Notes += read->Result().Notes;
        Device = read->Session();
        // A send with Shift held stores no preset.
        Outcome.Verify = CompareWithSent(Session, Device, read->ReadBack(),
                                         !(Request.Send && Request.ShiftDown), Link.TrafficLog());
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
    QString text = Changed->Summary();
    if (Verify)
        text += QStringLiteral("; verified %1 of %2").arg(Verify->Verified).arg(Verify->Checked);
    return text;
}
