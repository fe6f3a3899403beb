#include "SlotSend.h"

#include "ElementSend.h"
#include "StoreJob.h"
#include "Workspace.h"
#include "ZyrnLink.h"

namespace {

// The status texts quote at most this much of a line.
constexpr int STATUS_CUT = 150;

QString Quoted(const QString &prefix, const QString &data) {
    return (prefix + data).left(STATUS_CUT) + QStringLiteral("...");
}

// The line text of the element, rebuilt from its values, under the Out number.
QString ClickLine(TSession &session, TElementKind kind, int slot, int outNumber) {
    if (kind == TElementKind::Preset)
        return {};
    session.BuildElementString(kind, slot);
    return LineForOut(kind, session.LineText(kind, slot), outNumber);
}

} // namespace

QString NotSentText(TSendResult result, const QString &what) {
    switch (result) {
    case TSendResult::GaveUp:
        return Quoted(QStringLiteral("Not taken by the ZYRN: "), what);
    case TSendResult::Busy:
        return QStringLiteral("Not sent: the ZYRN is busy with another exchange.");
    case TSendResult::NotConnected:
    case TSendResult::Accepted:
        break;
    }
    return QStringLiteral("Not sent: the serial port is not connected.");
}

QString ClickStoreCommand(TElementKind kind, int slot, int outNumber) {
    if (kind == TElementKind::Preset) // its own number, in two digits
        return StoreCommand(kind, DeviceNumber(kind, slot), 2);
    return StoreCommand(kind, outNumber > 0 ? outNumber : DeviceNumber(kind, slot));
}

void SendSlotByClick(const TEditorContext &context, TElementKind kind, int slot, bool store,
                     int storePauseMs, std::function<void(const TClickSend &)> done) {
    TWorkspace &ws = context.Workspace;
    TZyrnLink &link = context.Link;
    const int out = kind == TElementKind::Preset ? 0 : ws.OutNumber(kind);
    const QString storeCommand = ClickStoreCommand(kind, slot, out);
    if (link.Busy() || !link.Connected()) {
        TClickSend result;
        result.Loaded = link.Busy() ? TSendResult::Busy : TSendResult::NotConnected;
        result.Status = NotSentText(result.Loaded, QString());
        ws.WriteInfo(result.Status);
        if (done)
            done(result);
        return;
    }
    // The element as the status line names it.
    const QString data = ClickLine(ws.DeviceSession(), kind, slot, out);
    const QString what =
        kind == TElementKind::Preset ? QStringLiteral("Preset ") + QString::number(slot + 1) : data;
    TStoreJob *job = TStoreJob::SendElement(link, ws.DeviceSession(), kind, slot, data,
                                            store ? storeCommand : QString(), storePauseMs)
                         .release();
    job->setParent(&link);
    QObject::connect(
        job, &TLinkJob::Finished, &link, [job, &ws, kind, slot, store, storeCommand, what, done] {
            TClickSend result;
            result.Loaded = job->Loaded();
            result.StoreSent = job->StoreSent();
            result.Stored = job->Stored();
            // The buffer now holds the working element under edit: its "SEND" marker goes.
            if (result.Loaded == TSendResult::Accepted && slot == ws.Cur(kind))
                ws.SetSendPending(kind, false);
            if (result.Loaded == TSendResult::GaveUp) {
                // A half-loaded buffer is never stored.
                result.Status =
                    Quoted(store ? QStringLiteral("Not taken by the ZYRN, so not stored: ")
                                 : QStringLiteral("Not taken by the ZYRN: "),
                           what);
            } else if (result.Loaded != TSendResult::Accepted) {
                result.Status = NotSentText(result.Loaded, what);
            } else if (!store) {
                result.Status = kind == TElementKind::Preset
                                    ? QStringLiteral("Sent to Preset buffer: ") + what
                                    : Quoted(QStringLiteral("Sent: "), what);
            } else if (result.Stored == TSendResult::Accepted) {
                result.Status = QStringLiteral("Saved to flash: ") + storeCommand;
            } else {
                result.Status =
                    QStringLiteral("Not saved to flash: the ZYRN did not take ") + storeCommand;
            }
            ws.WriteInfo(result.Status);
            if (done)
                done(result);
            job->deleteLater();
        });
    job->Start();
}
