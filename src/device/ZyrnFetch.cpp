/*
 * Reads the device's identity and its four kinds of data into a TSession, and summarises how much
 * arrived. Each public entry wraps its body in Exclusive together with a fallback result: Busy, or
 * a fetch with Busy status. A kind is fetched by FetchKind. It requests the kind's dump with
 * GetStdData, keeps whole lines with DumpLines and passes them to that kind's Store...Dump
 * function. GetZYRNSession fetches the kinds in the order Preset, Pattern, Rhythm, ChordSeq, and
 * stops early on port loss, no answer or cancellation. TFetchResult turns the per-kind counts into
 * status and message texts. FetchSession connects first when needed, then rebuilds the session's
 * names and values.
 */
#include "ZyrnLink.h"

#include "LinkGuard.h"
#include "Session.h"

namespace {

// Request is the command that asks for the kind's dump, and Count is the number of elements
// expected.
struct TKindInfo {
    const char *Request;
    const char *What;   // the data's name in messages, also its plural name
    const char *Status; // status line while it is fetched
    int Count;
};

TKindInfo InfoOf(TElementKind kind) {
    switch (kind) {
    case TElementKind::Preset:
        return {"<a>", "Presets", "Getting Presets", PRESET_NUM};
    case TElementKind::Pattern:
        return {"<b>", "Patterns", "Getting Patterns", PATTERN_NUM};
    case TElementKind::Rhythm:
        return {"<c>", "Rhythms", "Getting Rhythms", RHYTHM_NUM};
    case TElementKind::ChordSeq:
        return {"<d>", "Chord Sequences", "Getting Sequences", CHORDSEQ_NUM};
    }
    // A kind outside the four gives empty texts and a count of zero.
    return {"", "", "", 0};
}

// Progress of a fetch counts elements: every kind adds all of its own when its dump is in.
constexpr int SESSION_ELEMENT_COUNT = PRESET_NUM + PATTERN_NUM + RHYTHM_NUM + CHORDSEQ_NUM;

} // namespace

// Complete requires Done and every fetched kind to have reached its Expected count. A Done result
// with no kinds therefore counts as complete.
bool TFetchResult::Complete() const {
    if (Status != TRunStatus::Done)
        return false;
    for (const TKindFetch &k : Kinds)
        if (k.Received < k.Expected)
            return false;
    return true;
}

// All four kinds are listed, including those never fetched, which read "0 of Count". For example,
// after a loss during Rhythms, ChordSeq still appears with 0 received.
QString TFetchResult::ArrivalText() const {
    QStringList lines;
    for (const TElementKind kind : {TElementKind::Preset, TElementKind::Pattern,
                                    TElementKind::Rhythm, TElementKind::ChordSeq}) {
        int received = 0;
        for (const TKindFetch &k : Kinds)
            if (k.Kind == kind)
                received = k.Received;
        lines << QStringLiteral("%1: %2 of %3 received")
                     .arg(QLatin1String(InfoOf(kind).What))
                     .arg(received)
                     .arg(InfoOf(kind).Count);
    }
    return lines.join(QLatin1Char('\n'));
}

int TFetchResult::ReceivedCount() const {
    int received = 0;
    for (const TKindFetch &k : Kinds)
        received += k.Received;
    return received;
}

QString TFetchResult::StatusText() const {
    if (Complete())
        return QStringLiteral("Session Received.");
    // The total is always out of SESSION_ELEMENT_COUNT, whatever kinds were reached.
    const QString count = QStringLiteral("%1 of %2 elements received")
                              .arg(ReceivedCount())
                              .arg(SESSION_ELEMENT_COUNT);
    switch (Status) {
    case TRunStatus::NotConnected:
        return QStringLiteral("The connection to the ZYRN was lost: ") + count;
    case TRunStatus::NoAnswer:
        return QStringLiteral("The ZYRN did not answer: ") + count;
    case TRunStatus::Cancelled:
        return QStringLiteral("Fetch stopped by the user: ") + count;
    // This covers Done with a shortfall and any status not named above.
    default:
        return QStringLiteral("Session not received whole: ") + count;
    }
}

// Only fetched kinds that fell short are listed; kinds never reached are not in Kinds.
QString TFetchResult::ShortfallText() const {
    QStringList lines;
    for (const TKindFetch &k : Kinds)
        if (k.Received < k.Expected)
            lines << QStringLiteral("%1: %2 of %3 received")
                         .arg(QLatin1String(InfoOf(k.Kind).What))
                         .arg(k.Received)
                         .arg(k.Expected);
    return lines.join(QLatin1Char('\n'));
}

TIdentity TZyrnLink::GetVersion() {
    return Exclusive(TIdentity::Busy, [&] {
        // Both flags are reset first, so a failed call leaves both false. IdentityReply means some
        // reply came; IdentityAnswered is set only when the reply names the expected device.
        IdentityAnswered = false;
        IdentityReply = false;
        if (!IsConnected)
            return TIdentity::Zyrn;
        const int wireMs = WriteCommand(QStringLiteral("a"));
        // The value that WriteCommand returns is added to the reply wait.
        if (CollectReply(ReplyTimeout(Config.SleepTimeGet) + wireMs, TReplyShape::Free) ==
            TCollectEnd::Nothing) {
            if (!IsConnected)
                return TIdentity::Zyrn; // the port went away
            Show(QStringLiteral("SERIAL PORT ERROR: There has been an error trying to get the "
                                "Version Info"));
            return TIdentity::Zyrn;
        }
        IdentityReply = true;
        const QStringList lines = ReceiveLines();
        bool zyrn = false;
        bool hxrt = false;
        // The flags are gathered over all lines, and the check for the other device comes first. A
        // reply that names both devices is therefore treated as the other device.
        for (const QString &line : lines) {
            zyrn = zyrn || line.contains(QLatin1String("ZYRN"));
            hxrt = hxrt || line.contains(QLatin1String("HXRT"));
        }
        if (hxrt) {
            Show(QStringLiteral("SERIAL PORT ERROR:\nLooks like you are connected to the HXRT on "
                                "serial port ") +
                 Config.ComPort + QStringLiteral("\nTry selecting another serial port."));
            return TIdentity::Hxrt;
        }
        if (zyrn) {
            IdentityAnswered = true;
            // When several lines carry the version marker, the last one wins.
            for (const QString &line : lines)
                if (line.contains(QLatin1String("ZYRN ver")))
                    DeviceVersion = line;
            Tell([&] { emit IdentityChanged(DeviceVersion, DeviceSerial); });
            Log.SetLines(lines);
            // The serial number is requested at once, inside this same exclusive section.
            GetZYRNSerial();
            return TIdentity::Zyrn;
        }
        Show(QStringLiteral("SERIAL PORT ERROR:\nLooks like you are connected, but NOT to the "
                            "ZYRN on serial port ") +
             Config.ComPort + QStringLiteral("\nTry selecting another serial port."));
        Log.SetLines(lines);
        return TIdentity::Foreign;
    });
}

void TZyrnLink::GetZYRNSerial() {
    Exclusive([&] {
        if (!IsConnected)
            return;
        const int wireMs = WriteCommand(QStringLiteral("<n>"));
        if (CollectReply(ReplyTimeout(Config.SleepTimeGet) + wireMs, TReplyShape::Serial) ==
            TCollectEnd::Nothing) {
            Show(QStringLiteral("There has been an error trying to get the Serial Number"));
            return;
        }
        for (const QString &line : ReceiveLines())
            if (line.contains(QLatin1String("<SN")))
                DeviceSerial = QStringLiteral("The ZYRN serial# = ") + line.mid(12, 13);
        Tell([&] { emit IdentityChanged(DeviceVersion, DeviceSerial); });
    });
}

TKindFetch TZyrnLink::FetchKind(TSession &session, TElementKind kind) {
    const TKindInfo info = InfoOf(kind);
    TKindFetch result{kind, info.Count, 0, false};
    const TRequestResult got =
        GetStdData(QString::fromLatin1(info.Request), QString::fromLatin1(info.What));
    // Answered needs both a Done request and a non-empty RxBuffer. Without it, Received stays 0
    // and the session is not touched.
    result.Answered = got == TRequestResult::Done && !RxBuffer.isEmpty();
    if (!result.Answered)
        return result; // the kind keeps what it held
    // A line the device broke off is no line of the dump.
    const QStringList lines = DumpLines(RxBuffer);
    switch (kind) {
    case TElementKind::Preset:
        result.Received = StorePresetDump(lines, session);
        break;
    case TElementKind::Pattern:
        result.Received = StorePatternDump(lines, session);
        break;
    case TElementKind::Rhythm:
        result.Received = StoreRhythmDump(lines, session);
        break;
    case TElementKind::ChordSeq:
        result.Received = StoreChordDump(lines, session);
        break;
    }
    return result;
}

TKindFetch TZyrnLink::GetPresets(TSession &session) {
    // Each single-kind entry falls back to a result with nothing received and not answered.
    return Exclusive(TKindFetch{TElementKind::Preset, PRESET_NUM, 0, false},
                     [&] { return FetchKind(session, TElementKind::Preset); });
}

TKindFetch TZyrnLink::GetPatterns(TSession &session) {
    return Exclusive(TKindFetch{TElementKind::Pattern, PATTERN_NUM, 0, false},
                     [&] { return FetchKind(session, TElementKind::Pattern); });
}

TKindFetch TZyrnLink::GetRhythms(TSession &session) {
    return Exclusive(TKindFetch{TElementKind::Rhythm, RHYTHM_NUM, 0, false},
                     [&] { return FetchKind(session, TElementKind::Rhythm); });
}

TKindFetch TZyrnLink::GetChords(TSession &session) {
    return Exclusive(TKindFetch{TElementKind::ChordSeq, CHORDSEQ_NUM, 0, false},
                     [&] { return FetchKind(session, TElementKind::ChordSeq); });
}

namespace {

TFetchResult FetchStopped(TRunStatus status) {
    TFetchResult result;
    result.Status = status;
    return result;
}

} // namespace

TFetchResult TZyrnLink::GetZYRNSession(TSession &session) {
    return Exclusive(FetchStopped(TRunStatus::Busy), [&] {
        if (!IsConnected)
            return FetchStopped(TRunStatus::NotConnected);
        TFetchResult result;
        // Progress runs over all elements of the session, and ReportProgress adds a kind's whole
        // Count once its dump is in.
        BeginProgress(SESSION_ELEMENT_COUNT);
        for (const TElementKind kind : {TElementKind::Preset, TElementKind::Pattern,
                                        TElementKind::Rhythm, TElementKind::ChordSeq}) {
            Info(QString::fromLatin1(InfoOf(kind).Status));
            result.Kinds.push_back(FetchKind(session, kind));
            // The port check comes before the Answered check, so a lost port is reported as
            // NotConnected, with the arrival text, and not as no answer.
            if (!IsConnected) {
                // The port went away: said once, with what arrived and what did not.
                result.Status = TRunStatus::NotConnected;
                Info(result.StatusText());
                Show(QStringLiteral("The connection to the ZYRN was lost.\n") +
                     result.ArrivalText() +
                     QStringLiteral("\nThe elements that did not arrive keep their previous "
                                    "contents."));
                return result;
            }
            if (!result.Kinds.back().Answered) {
                // Nothing came at all (the request's failure has been shown): the device is
                // not answering, and asking for the other kinds would only cost their waits.
                result.Status = TRunStatus::NoAnswer;
                Info(result.StatusText());
                return result;
            }
            // A false return means the user cancelled. The run ends with no status line and no
            // message.
            if (!ReportProgress(QString::fromLatin1(InfoOf(kind).What), InfoOf(kind).Count)) {
                result.Status = TRunStatus::Cancelled;
                return result;
            }
        }
        Info(result.StatusText());
        if (!result.Complete()) {
            // Elements that did not arrive keep their old contents; a backup made now would not
            // be the device's session.
            Show(QStringLiteral("The ZYRN did not send the whole session:\n") +
                 result.ShortfallText() +
                 QStringLiteral("\nThe elements that did not arrive keep their previous "
                                "contents."));
        }
        return result;
    });
}

TFetchResult TZyrnLink::FetchSession(TSession &session) {
    return Exclusive(FetchStopped(TRunStatus::Busy), [&] {
        // Progress starts before connecting. Connect is tried once, and a failure ends the fetch
        // with NotConnected.
        BeginProgress(SESSION_ELEMENT_COUNT);
        if (!IsConnected)
            Connect(MAKE_ZYRN);
        if (!IsConnected) {
            Show(QStringLiteral("Error Serial port not connected.\nGo to Setup and select the "
                                "ZYRN Port."));
            return FetchStopped(TRunStatus::NotConnected);
        }
        TFetchResult result = GetZYRNSession(session);
        // Names and values are rebuilt whatever the fetch achieved, so a partial fetch also
        // refreshes them.
        session.BuildNames();
        session.BuildSessionValues(false);
        return result;
    });
}
