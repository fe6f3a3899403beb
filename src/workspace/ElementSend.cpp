#include "ElementSend.h"

#include "StoreJob.h"
#include "Workspace.h"
#include "ZyrnLink.h"

QString LineForOut(TElementKind Kind, const QString &Text, int OutNumber) {
    if (OutNumber <= 0 || Kind == TElementKind::Preset)
        return Text;
    const TKindTraits &traits = KindTraits(Kind);
    const auto head = qsizetype(qstrlen(traits.LineHead));
    return Text.left(head) + NumberText(Kind, OutNumber) + Text.mid(head + traits.NumberDigits);
}

QString OutLine(const TEditorContext &Context, TElementKind Kind) {
    if (Kind == TElementKind::Preset)
        return {};
    TWorkspace &ws = Context.Workspace;
    return LineForOut(Kind, ws.DeviceSession().LineText(Kind, ws.Cur(Kind)), ws.OutNumber(Kind));
}

void SendCurrentElement(const TEditorContext &Context, TElementKind Kind,
                        std::function<void(TSendResult)> Done) {
    TZyrnLink &link = Context.Link;
    if (!link.Connected()) {
        if (Done)
            Done(TSendResult::NotConnected);
        return;
    }
    TWorkspace &ws = Context.Workspace;
    // The element as it is now goes out, whenever its turn comes.
    const QString line = OutLine(Context, Kind);
    const int slot = ws.Cur(Kind);
    link.WhenIdle([&ws, &link, Kind, slot, line, Done] {
        if (!link.Connected()) {
            if (Done)
                Done(TSendResult::NotConnected);
            return;
        }
        TStoreJob *job =
            TStoreJob::SendElement(link, ws.DeviceSession(), Kind, slot, line, QString(), 0)
                .release();
        job->setParent(&link);
        QObject::connect(job, &TLinkJob::Finished, &link, [job, &ws, Kind, Done] {
            const TSendResult result = job->Loaded();
            if (result == TSendResult::Accepted)
                ws.SetSendPending(Kind, false);
            if (Done)
                Done(result);
            job->deleteLater();
        });
        job->Start();
    });
}

void UpdateElement(const TEditorContext &Context, TElementKind Kind, bool Send) {
    Context.Workspace.ElementEdited(Kind);
    if (!Send)
        return;
    TWorkspace &ws = Context.Workspace;
    SendCurrentElement(Context, Kind, [&ws, Kind](TSendResult result) {
        // The buffer now differs from the working element unless the device took it.
        if (result != TSendResult::Accepted)
            ws.SetSendPending(Kind, true);
    });
}
