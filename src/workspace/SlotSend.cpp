#include "SlotSend.h"

#include "ElementSend.h"
#include "StoreJob.h"
#include "Workspace.h"
#include "ZyrnLink.h"

#include <memory>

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

namespace {

// Sends the element in slot of kind of session to the device's buffer under Out number out, and
// with store then into its flash. holder keeps session alive until the run is over; working says
// that session is the working session, whose "SEND" marker the send may clear.
void SendByClick(const TEditorContext &context, std::shared_ptr<TSession> holder, TElementKind kind,
                 int slot, int out, bool store, bool working, int storePauseMs,
                 std::function<void(const TClickSend &)> done) {
    TWorkspace &ws = context.Workspace;
    TZyrnLink &link = context.Link;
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
    TSession &session = *holder;
    // The element as the status line names it.
    const QString data = ClickLine(session, kind, slot, out);
    const QString what =
        kind == TElementKind::Preset ? QStringLiteral("Preset ") + QString::number(slot + 1) : data;
    TStoreJob *job = TStoreJob::SendElement(link, session, kind, slot, data,
                                            store ? storeCommand : QString(), storePauseMs)
                         .release();
    job->setParent(&link);
    QObject::connect(
        job, &TLinkJob::Finished, &link,
        [job, holder, &ws, kind, slot, store, working, storeCommand, what, done] {
            TClickSend result;
            result.Loaded = job->Loaded();
            result.StoreSent = job->StoreSent();
            result.Stored = job->Stored();
            // The buffer now holds the working element under edit: its "SEND" marker goes.
            if (working && result.Loaded == TSendResult::Accepted && slot == ws.Cur(kind))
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

} // namespace

void SendSlotByClick(const TEditorContext &context, TElementKind kind, int slot, bool store,
                     int storePauseMs, std::function<void(const TClickSend &)> done) {
    TWorkspace &ws = context.Workspace;
    // The working session lives as long as the window: the holder does not own it.
    const std::shared_ptr<TSession> working(&ws.DeviceSession(), [](TSession *) {});
    const int out = kind == TElementKind::Preset ? 0 : ws.OutNumber(kind);
    SendByClick(context, working, kind, slot, out, store, true, storePauseMs, std::move(done));
}

void SendVersionByClick(const TEditorContext &context, const TElementVersion &version, int slot,
                        int storePauseMs, std::function<void(const TClickSend &)> done) {
    auto holder = std::make_shared<TSession>();
    PutVersion(*holder, slot, version);
    SendByClick(context, holder, version.Kind, slot, 0, true, false, storePauseMs, std::move(done));
}
