#include "ZyrnLink.h"

#include "LinkGuard.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {
// Longest single wait for data; between waits the host may process events.
constexpr int WAIT_SLICE_MS = 25;
} // namespace

QString KindName(TElementKind kind) {
    switch (kind) {
    case TElementKind::Preset:
        return QStringLiteral("Preset");
    case TElementKind::Pattern:
        return QStringLiteral("Pattern");
    case TElementKind::Rhythm:
        return QStringLiteral("Rhythm");
    case TElementKind::ChordSeq:
        return QStringLiteral("Sequence");
    }
    return {};
}

TZyrnLink::TZyrnLink(std::unique_ptr<ISerialTransport> transport, IDialogs &dialogs,
                     IDeviceHost &host, QObject *parent)
    : QObject(parent), Port(std::move(transport)), Dialogs(dialogs), Host(host) {
    LastRx.start();
    Port->SetReceiveHandler([this] { RxData(); });
}

TZyrnLink::~TZyrnLink() {
    Port->SetReceiveHandler({});
    Port->Close();
}

QString TZyrnLink::ErrorLogPath() const {
    return QDir(Config.DataFolder).filePath(QStringLiteral("ERROR.LOG"));
}

void TZyrnLink::SetConnected(bool on) {
    if (IsConnected == on)
        return;
    IsConnected = on;
    if (!on)
        ClearIdentity();
    emit ConnectedChanged(on);
}

void TZyrnLink::ClearIdentity() {
    DeviceVersion.clear();
    DeviceSerial.clear();
    IdentityAnswered = false;
    Tell([&] { emit IdentityCleared(); });
}

bool TZyrnLink::NoteLostPort() {
    if (Port->Active() || !IsConnected)
        return false;
    // The device went away (unplugged); every further exchange is refused at once.
    Log.Append(QStringLiteral("The serial port closed: %1").arg(Port->ErrorText()));
    SetConnected(false);
    return true;
}

void TZyrnLink::RxData() {
    // The buffer never grows past the cap: what comes beyond it is read and dropped.
    constexpr qint64 DROP_PIECE = 4096;
    for (;;) {
        const qint64 room = Config.ReplyCapBytes - RxBuffer.size();
        const qint64 asked = room > 0 ? room : DROP_PIECE;
        const QByteArray chunk = Port->ReadData(asked);
        if (chunk.isEmpty()) {
            // The port closed by itself (the device went away), also between exchanges.
            if (Depth == 0 && NoteLostPort())
                Info(QStringLiteral("The connection to the ZYRN was lost"));
            return;
        }
        BytesRead += chunk.size();
        LastRx.start();
        if (room > 0)
            RxBuffer += chunk;
        else
            Dropped += chunk.size();
        if (chunk.size() < asked)
            return;
    }
}

void TZyrnLink::Show(const QString &text) {
    TYield yield(*this);
    Dialogs.Message(text);
}

void TZyrnLink::Info(const QString &text) {
    Tell([&] { emit StatusText(text); });
}

void TZyrnLink::ProcessEvents() {
    TYield yield(*this);
    Host.ProcessEvents();
}

void TZyrnLink::BeginProgress(int total) {
    if (ProgressSet)
        return;
    ProgressSet = true;
    ProgressDone = 0;
    ProgressTotal = total;
}

bool TZyrnLink::ReportProgress(const QString &element, int steps) {
    ProgressDone += steps;
    bool go = true;
    {
        TYield yield(*this);
        Host.ProcessEvents();
        go = Host.Progress(element, ProgressDone, std::max(ProgressTotal, ProgressDone));
    }
    if (!go) {
        Cancelled = true;
        const QString text = QStringLiteral("Stopped by the user after %1.").arg(element);
        Log.Append(text);
        Info(text);
    }
    return go;
}

void TZyrnLink::DiscardStaleInput(const QString &command) {
    RxData();
    // Whatever came after the last reply belongs to an earlier exchange (or to none); it must
    // not count for this one.
    const QByteArray rest = RxBuffer.mid(ReplyBytes);
    RxBuffer.clear();
    ReplyBytes = 0;
    Dropped = 0;
    if (rest.trimmed().isEmpty())
        return;
    const QStringList stale = ReplyLines(rest);
    for (const QString &line : stale) {
        if (line.trimmed().isEmpty())
            continue;
        Log.Append(QStringLiteral("Discarded before %1: %2").arg(command, line));
        if (Owed.Count > 0 && DecideReply({line}) != TAttemptResult::Undecided)
            --Owed.Count; // the late answer to an earlier attempt
    }
}

int TZyrnLink::ReplyTimeout(int pause) const {
    return std::max(Config.ReplyTimeoutMs, pause);
}

void TZyrnLink::TakeLateReplies() {
    for (;;) {
        QStringList lines;
        const qsizetype end = DecidingLineEnd(RxBuffer, ReplyBytes, &lines);
        if (end < 0)
            return;
        for (const QString &line : std::as_const(lines))
            if (!line.trimmed().isEmpty())
                Log.Append(QStringLiteral("Late reply to %1: %2").arg(Owed.Command, line));
        ReplyBytes = end; // taken: not stale any more
        if (--Owed.Count == 0)
            return;
    }
}

void TZyrnLink::SettleOwedReplies(const QString &next) {
    if (Owed.Count <= 0 || Owed.Command == next)
        return;
    // A late reply is awaited for one more reply timeout, and never past twice the timeout
    // after its command went out: a reply later than that counts as lost.
    const qint64 timeout = ReplyTimeout(Config.SleepTimeSend);
    const qint64 budget = std::min(timeout, 2 * timeout - Owed.LastWrite.elapsed());
    QElapsedTimer waited;
    waited.start();
    RxData();
    TakeLateReplies();
    while (Owed.Count > 0 && Port->Active()) {
        const qint64 left = budget - waited.elapsed();
        if (left <= 0)
            break;
        Port->WaitForData(static_cast<int>(std::min<qint64>(left, WAIT_SLICE_MS)));
        RxData();
        TakeLateReplies();
        if (Owed.Count > 0)
            ProcessEvents();
    }
    if (Owed.Count > 0)
        Log.Append(QStringLiteral("No late reply to %1").arg(Owed.Command));
    Owed.Count = 0;
    Owed.Command.clear();
}

int TZyrnLink::WriteCommand(const QString &command, bool confirmed) {
    SettleOwedReplies(command);
    DiscardStaleInput(command);
    LastCommand = command;
    const QByteArray bytes = command.toLatin1();
    if (Port->WriteData(bytes))
        BytesWritten += bytes.size();
    if (confirmed) {
        if (Owed.Command != command) {
            Owed.Command = command;
            Owed.Count = 0;
        }
        ++Owed.Count;
        Owed.LastWrite.start();
    }
    // Ten bits a byte at 57600 baud, rounded up.
    return static_cast<int>((bytes.size() * 10 * 1000 + 57599) / 57600);
}

bool TZyrnLink::PollMore() {
    const qsizetype before = RxBuffer.size();
    if (Port->Active())
        Port->WaitForData(0);
    RxData(); // also what arrived before the port closed
    return RxBuffer.size() != before;
}

TZyrnLink::TCollectEnd TZyrnLink::CollectReply(int firstByteMs, TReplyShape shape) {
    QElapsedTimer total;
    total.start();
    RxData();
    while (RxBuffer.isEmpty()) {
        const qint64 left = firstByteMs - total.elapsed();
        if (left <= 0 || !Port->Active()) {
            // Bytes that reached the system while this process was not running count too.
            PollMore();
            break;
        }
        Port->WaitForData(static_cast<int>(std::min<qint64>(left, WAIT_SLICE_MS)));
        RxData();
        if (RxBuffer.isEmpty())
            ProcessEvents();
    }
    if (RxBuffer.isEmpty()) {
        NoteLostPort();
        return TCollectEnd::Nothing;
    }
    DeviceSilent = false;

    const auto end = [this](TCollectEnd how) {
        NoteLostPort();
        return how;
    };
    TReplyProgress progress(shape);
    for (;;) {
        ReplyBytes = RxBuffer.size();
        if (progress.Update(RxBuffer))
            return end(TCollectEnd::Complete);
        if (RxBuffer.size() >= Config.ReplyCapBytes) {
            const QString text =
                QStringLiteral("The reply of the ZYRN to %1 was longer than %2 bytes; the rest "
                               "of it was not read.")
                    .arg(LastCommand)
                    .arg(Config.ReplyCapBytes);
            Log.Append(text);
            Show(text);
            return end(TCollectEnd::TooLong);
        }
        const qint64 capLeft = Config.ReplyCapMs - total.elapsed();
        const qint64 quietLeft = Config.QuietMs - LastRx.elapsed();
        if (capLeft <= 0)
            return end(TCollectEnd::Cap);
        if (quietLeft <= 0 || !Port->Active()) {
            // Quiet as far as this side has seen; on a busy machine more may be waiting.
            if (PollMore())
                continue;
            return end(TCollectEnd::Quiet);
        }
        Port->WaitForData(static_cast<int>(std::min({capLeft, quietLeft, qint64(WAIT_SLICE_MS)})));
        RxData();
        ProcessEvents();
    }
}

TAttemptResult TZyrnLink::SendZYRNData(const QString &command) {
    return Exclusive(TAttemptResult::Busy, [&] {
        if (!IsConnected)
            return TAttemptResult::NoReply;
        const int wireMs = WriteCommand(command, true);
        if (CollectReply(ReplyTimeout(Config.SleepTimeSend) + wireMs, TReplyShape::Confirm) ==
            TCollectEnd::Nothing) {
            if (Config.ShowErrors && IsConnected)
                Show(QStringLiteral("ERROR: ZYRN Failed to answer. No data sent."));
            return TAttemptResult::NoReply;
        }
        QString line;
        const TAttemptResult decision = DecideReply(ReceiveLines(), &line);
        if (decision != TAttemptResult::Undecided) {
            Log.Append(line);
            // The answer to this attempt or to an earlier one of the same command.
            Owed.Count = std::max(0, Owed.Count - 1);
        }
        return decision;
    });
}

TSendResult TZyrnLink::SendZYRN(const QString &command) {
    return Exclusive(TSendResult::Busy, [&] {
        if (!IsConnected)
            return TSendResult::NotConnected;
        Log.Append(command);
        int refusals = 0;
        int silences = 0;
        bool answered = false;
        for (int attempt = 0; attempt < MAXSENDERR; ++attempt) {
            const TAttemptResult result = SendZYRNData(command);
            if (!IsConnected)
                return TSendResult::NotConnected; // the port went away
            if (result == TAttemptResult::Success)
                return TSendResult::Accepted;
            answered = answered || result != TAttemptResult::NoReply;
            if (result == TAttemptResult::Refused)
                ++refusals;
            else
                ++silences;
        }
        SendFailed = true;
        // Not one attempt got a reply: the device is not answering at all.
        DeviceSilent = !answered;
        if (refusals > 0) {
            const QString text =
                QStringLiteral("ZYRN data not accepted. Returned \"ERR\" message for ") + command +
                QStringLiteral("\nTried ") + QString::number(refusals) +
                QStringLiteral(" times : giving up on this data");
            if (Config.ShowErrors)
                Show(text);
            Log.Append(text);
        }
        if (silences > 0) {
            const QString text = QStringLiteral("ZYRN did not respond to ") + command +
                                 QLatin1Char(' ') + QString::number(silences) +
                                 QStringLiteral(" times.");
            if (Config.ShowErrors)
                Show(text);
            Log.Append(text);
        }
        return TSendResult::GaveUp;
    });
}

TRequestResult TZyrnLink::GetStdData(const QString &command, const QString &what) {
    return Exclusive(TRequestResult::Busy, [&] {
        if (!IsConnected)
            return TRequestResult::Done;
        const int wireMs = WriteCommand(command);
        if (CollectReply(ReplyTimeout(Config.SleepTimeGet) + wireMs, ShapeOfRequest(command)) ==
            TCollectEnd::Nothing) {
            if (IsConnected) // a port that went away is reported by the caller
                Show(QStringLiteral("There has been an error trying to get the ") + what);
            return TRequestResult::NoReply;
        }
        Log.SetLines(ReceiveLines());
        return TRequestResult::Done;
    });
}

void TZyrnLink::MonitorRequest(int item) {
    Exclusive([&] {
        if (!IsConnected)
            return;
        struct TRequest {
            const char *Command;
            const char *What;
        };
        static const TRequest REQUESTS[] = {{"b", " ZYRN Boot status"},
                                            {"<a>", " ZYRN Presets"},
                                            {"<b>", " ZYRN Patterns"},
                                            {"<c>", " ZYRN Rhythms"},
                                            {"<d>", " ZYRN Chord Sequences"}};
        if (item == 0) {
            GetVersion();
        } else if (item >= 1 && item <= 5) {
            const TRequest &r = REQUESTS[item - 1];
            GetStdData(QString::fromLatin1(r.Command), QString::fromLatin1(r.What));
        }
    });
}

void TZyrnLink::ClearDisplay() {
    // Refused while an exchange runs: it still needs its buffer.
    Exclusive([&] {
        Log.Clear();
        RxData();
        RxBuffer.clear();
        ReplyBytes = 0;
    });
}

void TZyrnLink::AppendErrorLog(const QString &text) {
    // A log that can not be written does not end the run: the run says so at its end.
    QFile file(ErrorLogPath());
    QString problem;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        problem = file.errorString();
    } else {
        const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
        if (file.write(bytes) != bytes.size() || !file.flush())
            problem = file.errorString();
    }
    if (problem.isEmpty()) {
        ErrorLogUsed = true;
        return;
    }
    if (!ErrorLogFailed)
        Log.Append(
            QStringLiteral("Can not write the error log %1: %2").arg(ErrorLogPath(), problem));
    ErrorLogFailed = true;
    ErrorLogProblem = problem;
}

QString CompactElements(const QStringList &elements) {
    const auto kindOf = [](const QString &e) { return e.section(QLatin1Char(' '), 0, 0); };
    const auto numberOf = [](const QString &e) { return e.section(QLatin1Char(' '), 1).toInt(); };
    QStringList parts;
    for (qsizetype i = 0; i < elements.size();) {
        qsizetype j = i;
        while (j + 1 < elements.size() && kindOf(elements[j + 1]) == kindOf(elements[i]) &&
               numberOf(elements[j + 1]) == numberOf(elements[j]) + 1)
            ++j;
        parts << (j == i ? elements[i]
                         : QStringLiteral("%1-%2").arg(elements[i]).arg(numberOf(elements[j])));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}
