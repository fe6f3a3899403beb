#include "SlotSend.h"

#include "ElementSend.h"
#include "StoreJob.h"
#include "Workspace.h"
#include "ZyrnLink.h"

namespace {

// The status texts quote at most this much of a line.
constexpr int STATUS_CUT = 150;

QString Quoted(const QString &Prefix, const QString &Data) {
    return (Prefix + Data).left(STATUS_CUT) + QStringLiteral("...");
}

// The line text of the element, rebuilt from its values, under the Out number.
QString ClickLine(TSession &Session, TElementKind Kind, int Slot, int OutNumber) {
    if (Kind == TElementKind::Preset)
        return {};
    Session.BuildElementString(Kind, Slot);
    return LineForOut(Kind, Session.LineText(Kind, Slot), OutNumber);
}

} // namespace

QString NotSentText(TSendResult Result, const QString &What) {
    switch (Result) {
    case TSendResult::GaveUp:
        return Quoted(QStringLiteral("Not taken by the ZYRN: "), What);
    case TSendResult::Busy:
        return QStringLiteral("Not sent: the ZYRN is busy with another exchange.");
    case TSendResult::NotConnected:
    case TSendResult::Accepted:
        break;
    }
    return QStringLiteral("Not sent: the serial port is not connected.");
}

QString ClickStoreCommand(TElementKind Kind, int Slot, int OutNumber) {
    if (Kind == TElementKind::Preset) // its own number, in two digits
        return StoreCommand(Kind, DeviceNumber(Kind, Slot), 2);
    return StoreCommand(Kind, OutNumber > 0 ? OutNumber : DeviceNumber(Kind, Slot));
}

void SendSlotByClick(const TEditorContext &Context, TElementKind Kind, int Slot, bool Store,
                     int StorePauseMs, std::function<void(const TClickSend &)> Done) {
    TWorkspace &ws = Context.Workspace;
    TZyrnLink &link = Context.Link;
    const int out = Kind == TElementKind::Preset ? 0 : ws.OutNumber(Kind);
    const QString store = ClickStoreCommand(Kind, Slot, out);
    if (link.Busy() || !link.Connected()) {
        TClickSend result;
        result.Loaded = link.Busy() ? TSendResult::Busy : TSendResult::NotConnected;
        result.Status = NotSentText(result.Loaded, QString());
        ws.WriteInfo(result.Status);
        if (Done)
            Done(result);
        return;
    }
    // The element as the status line names it.
    const QString data = ClickLine(ws.DeviceSession(), Kind, Slot, out);
    const QString what =
        Kind == TElementKind::Preset ? QStringLiteral("Preset ") + QString::number(Slot + 1) : data;
    TStoreJob *job = TStoreJob::SendElement(link, ws.DeviceSession(), Kind, Slot, data,
                                            Store ? store : QString(), StorePauseMs)
                         .release();
    job->setParent(&link);
    QObject::connect(
        job, &TLinkJob::Finished, &link, [job, &ws, Kind, Slot, Store, store, what, Done] {
            TClickSend result;
            result.Loaded = job->Loaded();
            result.StoreSent = job->StoreSent();
            result.Stored = job->Stored();
            // The buffer now holds the working element under edit: its "SEND" marker goes.
            if (result.Loaded == TSendResult::Accepted && Slot == ws.Cur(Kind))
                ws.SetSendPending(Kind, false);
            if (result.Loaded == TSendResult::GaveUp) {
                // A half-loaded buffer is never stored.
                result.Status =
                    Quoted(Store ? QStringLiteral("Not taken by the ZYRN, so not stored: ")
                                 : QStringLiteral("Not taken by the ZYRN: "),
                           what);
            } else if (result.Loaded != TSendResult::Accepted) {
                result.Status = NotSentText(result.Loaded, what);
            } else if (!Store) {
                result.Status = Kind == TElementKind::Preset
                                    ? QStringLiteral("Sent to Preset buffer: ") + what
                                    : Quoted(QStringLiteral("Sent: "), what);
            } else if (result.Stored == TSendResult::Accepted) {
                result.Status = QStringLiteral("Saved to flash: ") + store;
            } else {
                result.Status =
                    QStringLiteral("Not saved to flash: the ZYRN did not take ") + store;
            }
            ws.WriteInfo(result.Status);
            if (Done)
                Done(result);
            job->deleteLater();
        });
    job->Start();
}
