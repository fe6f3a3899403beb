/*
 * Sends the element under edit to the device's buffer and renumbers its header line for the Out
 * number. SendCurrentElement builds the line at once but runs the send through the link's WhenIdle
 * queue. That queue starts a TStoreJob, and the job's Finished signal reports the result and
 * clears the workspace's send-pending flag only on Accepted. UpdateElement puts ElementEdited
 * before the send and sets the flag again when the send fails.
 */
#include "ElementSend.h"

#include "StoreJob.h"
#include "Workspace.h"
#include "ZyrnLink.h"

QString LineForOut(TElementKind kind, const QString &text, int outNumber) {
    // A non-positive number or a preset returns text as it is. Otherwise the header's head is
    // kept, the next NumberDigits characters are replaced by NumberText, and the rest follows:
    // with a 5-character head and 2 digits, text.mid(7) is appended after the new number.
    if (outNumber <= 0 || kind == TElementKind::Preset)
        return text;
    const TKindTraits &traits = KindTraits(kind);
    const auto head = qsizetype(qstrlen(traits.LineHead));
    return text.left(head) + NumberText(kind, outNumber) + text.mid(head + traits.NumberDigits);
}

QString OutLine(const TEditorContext &context, TElementKind kind) {
    if (kind == TElementKind::Preset)
        return {};
    TWorkspace &ws = context.Workspace;
    // The line is taken from the selected slot's stored text, renumbered with the workspace's Out
    // number for this kind.
    return LineForOut(kind, ws.DeviceSession().LineText(kind, ws.Cur(kind)), ws.OutNumber(kind));
}

void SendCurrentElement(const TEditorContext &context, TElementKind kind,
                        std::function<void(TSendResult)> done) {
    TZyrnLink &link = context.Link;
    // Without a connection the request is not queued at all, and done is called before returning.
    if (!link.Connected()) {
        if (done)
            done(TSendResult::NotConnected);
        return;
    }
    TWorkspace &ws = context.Workspace;
    // The element as it is now goes out, whenever its turn comes.
    const QString line = OutLine(context, kind);
    const int slot = ws.Cur(kind);
    // ws and link are captured by reference, so both must outlive the queued call and the job.
    link.WhenIdle([&ws, &link, kind, slot, line, done] {
        // The port can close while the request waits its turn, so the connection is checked again
        // when it runs.
        if (!link.Connected()) {
            if (done)
                done(TSendResult::NotConnected);
            return;
        }
        TStoreJob *job =
            TStoreJob::SendElement(link, ws.DeviceSession(), kind, slot, line, QString(), 0)
                .release();
        // The job is released from its owner and given link as its Qt parent, so the link holds it
        // until deleteLater below.
        job->setParent(&link);
        QObject::connect(job, &TLinkJob::Finished, &link, [job, &ws, kind, done] {
            const TSendResult result = job->Loaded();
            if (result == TSendResult::Accepted)
                ws.SetSendPending(kind, false);
            if (done)
                done(result);
            job->deleteLater();
        });
        job->Start();
    });
}

// ElementEdited always runs first, whether or not a send follows.
void UpdateElement(const TEditorContext &context, TElementKind kind, bool send) {
    context.Workspace.ElementEdited(kind);
    if (!send)
        return;
    TWorkspace &ws = context.Workspace;
    SendCurrentElement(context, kind, [&ws, kind](TSendResult result) {
        // The buffer now differs from the working element unless the device took it.
        if (result != TSendResult::Accepted)
            ws.SetSendPending(kind, true);
    });
}
