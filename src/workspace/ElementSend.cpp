#include "ElementSend.h"

#include "Workspace.h"
#include "ZyrnLink.h"

QString LineForOut(TElementKind Kind, const QString &Text, int OutNumber) {
    if (OutNumber <= 0 || Kind == TElementKind::Preset)
        return Text;
    if (Kind == TElementKind::ChordSeq)
        return Text.left(5) + QString::number(OutNumber) + Text.mid(6);
    return Text.left(5) + QStringLiteral("%1").arg(OutNumber, 2, 10, QLatin1Char('0')) +
           Text.mid(7);
}

QString OutLine(const TEditorContext &Context, TElementKind Kind) {
    TWorkspace &ws = Context.Workspace;
    TSession &session = ws.DeviceSession();
    const int slot = ws.Cur(Kind);
    QString text;
    switch (Kind) {
    case TElementKind::Preset:
        return {};
    case TElementKind::Pattern:
        text = session.Patterns[slot].Line.Text;
        break;
    case TElementKind::Rhythm:
        text = session.Rhythms[slot].Line.Text;
        break;
    case TElementKind::ChordSeq:
        text = session.ChordSeqs[slot].Line.Text;
        break;
    }
    return LineForOut(Kind, text, ws.OutNumber(Kind));
}

TSendResult SendCurrentElement(const TEditorContext &Context, TElementKind Kind) {
    TWorkspace &ws = Context.Workspace;
    TSendResult result = TSendResult::NotConnected;
    if (Kind == TElementKind::Preset) {
        if (!Context.Link.Connected())
            return result;
        result = Context.Link.SendSinglePre(ws.DeviceSession(), ws.CurPreset() + 1, false)
                     ? TSendResult::Accepted
                     : TSendResult::GaveUp;
    } else {
        result = Context.Link.SendZYRN(OutLine(Context, Kind));
    }
    if (result == TSendResult::Accepted)
        ws.SetSendPending(Kind, false);
    return result;
}

TSendResult UpdateElement(const TEditorContext &Context, TElementKind Kind, bool Send) {
    Context.Workspace.ElementEdited(Kind);
    if (!Send)
        return TSendResult::NotConnected;
    const TSendResult result = SendCurrentElement(Context, Kind);
    // The buffer now differs from the working element unless the device took it.
    if (result != TSendResult::Accepted)
        Context.Workspace.SetSendPending(Kind, true);
    return result;
}
