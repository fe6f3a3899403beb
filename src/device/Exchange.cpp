#include "Exchange.h"

#include "SerialTransport.h"
#include "TrafficLog.h"

#include <algorithm>
#include <utility>

namespace {
// Reads of at most this many bytes: a flood is taken in pieces.
constexpr qint64 READ_PIECE = 4096;
// Lines that came while nothing was awaited are kept up to this many, for the traffic log.
constexpr int UNCLAIMED_LINES = 200;

// The time the bytes take on the wire, rounded up: the device can not answer before they have
// arrived.
int WireMs(qsizetype bytes) {
    return static_cast<int>((bytes * BITS_PER_BYTE * 1000 + BAUD_RATE - 1) / BAUD_RATE);
}

bool HasText(const QByteArray &piece) {
    return std::any_of(piece.begin(), piece.end(), [](char c) { return c != '\r' && c != '\n'; });
}
} // namespace

TExchange::TExchange(ISerialTransport &port, const TLinkSettings &settings, TTrafficLog &log,
                     QObject *parent)
    : QObject(parent), Port(port), Settings(settings), Log(log), Waits(settings) {
    Timer.setSingleShot(true);
    CapTimer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, &TExchange::OnTimer);
    connect(&CapTimer, &QTimer::timeout, this, &TExchange::OnCapTimer);
    connect(&Port, &ISerialTransport::ReadyRead, this, &TExchange::OnReadyRead);
    connect(&Port, &ISerialTransport::WentAway, this, &TExchange::OnWentAway);
    LastPiece.start();
}

void TExchange::Reset() {
    Out.reset();
    Unclaimed.clear();
    LateFor.clear();
    LateLines = 0;
    Framer.Reset();
    Received.clear();
    ReplyBytes = 0;
    Dropping = false;
    Waits.Forget();
}

void TExchange::ShowBusy(bool busy) {
    if (busy == BusyShown)
        return;
    BusyShown = busy;
    emit BusyChanged(busy);
}

void TExchange::Refuse(TDone done, TReplyEnd end) {
    TReply reply;
    reply.End = end;
    Later([done = std::move(done), reply] {
        if (done)
            done(reply);
    });
}

void TExchange::Later(std::function<void()> fn) {
    QTimer::singleShot(0, this, [this, epoch = Epoch, fn = std::move(fn)] {
        if (epoch == Epoch)
            fn();
    });
}

void TExchange::Abandon() {
    ++Epoch;
    Done = nullptr;
    HoldDone = nullptr;
}

void TExchange::Start(const QString &command, TReplyShape shape, int pauseMs, TDone done) {
    if (State != TState::Idle)
        return Refuse(std::move(done), TReplyEnd::Busy);
    if (!Port.Active())
        return Refuse(std::move(done), TReplyEnd::Lost);
    State = TState::Settling;
    ShowBusy(true);
    Command = command;
    Shape = shape;
    PauseMs = pauseMs;
    Done = std::move(done);
    Ended.reset();
    WriteFailed = false;
    ReadAvailable();
    if (State == TState::Settling && OwesOther()) {
        Timer.start(SettleBudget());
        return;
    }
    if (State == TState::Settling)
        WriteNow();
}

void TExchange::Hold(int ms, std::function<void()> done) {
    if (State != TState::Idle)
        return Later(std::move(done));
    State = TState::Holding;
    ShowBusy(true);
    HoldDone = std::move(done);
    Timer.start(std::max(ms, 0));
}

bool TExchange::OwesOther() const {
    return Out && !Out->Awaited && (Out->Command != Command || Shape == TReplyShape::Free);
}

int TExchange::SettleBudget() const {
    const qint64 wait = Waits.FirstByteMs(Out->PauseMs);
    return static_cast<int>(
        std::max<qint64>(0, std::min(wait, 2 * wait - Out->Activity.elapsed())));
}

void TExchange::WriteNow() {
    ReadAvailable();
    if (State != TState::Settling)
        return; // the port went away meanwhile
    if (OwesOther()) {
        // A request's reply that never came leaves the traffic log as it was.
        if (Out->Shape == TReplyShape::Confirm)
            Log.Append(QStringLiteral("No late reply to %1").arg(Out->Command));
        Out.reset();
    }
    if (!Out && Framer.HasOpenLine())
        Unclaimed << Framer.TakeOpenLine();
    for (const QString &line : std::as_const(Unclaimed))
        Log.Append(QStringLiteral("Discarded before %1: %2").arg(Command, line));
    Unclaimed.clear();
    if (!Out) {
        Framer.Reset();
        Out.emplace(Command, Shape);
    }
    // A repeated command: the reply owed to it counts for this one as well.
    ++Out->Replies;
    Out->Awaited = true;
    Out->PauseMs = PauseMs;
    Out->Lines.clear();
    Out->Activity.start();
    Out->Sent.start();
    Received.clear();
    ReplyBytes = 0;
    Dropping = false;
    State = TState::Waiting;
    const QByteArray bytes = Command.toLatin1();
    if (Port.WriteData(bytes)) {
        Written += bytes.size();
        Timer.start(Waits.FirstByteMs(PauseMs) + WireMs(bytes.size()));
    } else {
        WriteFailed = true;
        Timer.start(0);
    }
}

void TExchange::OnReadyRead() {
    ReadAvailable();
    if (Ended)
        Finish();
    else if (State == TState::Settling && !OwesOther())
        WriteNow();
    else if (State == TState::Settling)
        KeepSettling();
}

void TExchange::KeepSettling() {
    // A piece of the owed reply came: the rest of it gets the same budget from here, so that
    // what is still on its way is not taken for the next command's reply.
    const int budget = SettleBudget();
    if (budget > 0)
        Timer.start(budget);
}

void TExchange::ReadAvailable() {
    for (;;) {
        qint64 room = READ_PIECE;
        if (!Dropping && State == TState::Waiting)
            room = std::clamp<qint64>(Settings.ReplyCapBytes - ReplyBytes, 1, READ_PIECE);
        const QByteArray piece = Port.ReadData(room);
        if (piece.isEmpty())
            return;
        Read += piece.size();
        ++Pieces;
        if (!Dropping)
            TakePiece(piece);
    }
}

void TExchange::TakePiece(QByteArray piece) {
    const bool awaited = State == TState::Waiting && !Ended && Out && Out->Awaited;
    if (Out && Out->Data && LastPiece.isValid())
        Waits.LearnGap(LastPiece.elapsed());
    LastPiece.start();
    bool tooLong = false;
    if (awaited) {
        if (ReplyBytes + piece.size() > Settings.ReplyCapBytes) {
            piece.truncate(std::max<qint64>(0, Settings.ReplyCapBytes - ReplyBytes));
            tooLong = true;
        }
        ReplyBytes += piece.size();
        Received += piece;
    }
    if (Out && HasText(piece)) {
        if (!Out->Data)
            Waits.LearnLatency(Out->Sent.elapsed());
        Out->Data = true;
        Out->Activity.start();
    }
    const QStringList lines = Framer.Feed(piece);
    for (const QString &line : lines)
        Attribute(line);
    if (tooLong && !Ended) {
        Dropping = true;
        const QString text =
            QStringLiteral("The reply of the ZYRN to %1 was longer than %2 bytes; the rest of it "
                           "was not read.")
                .arg(Command)
                .arg(Settings.ReplyCapBytes);
        Log.Append(text);
        End(TReplyEnd::TooLong, text);
    }
    if (awaited && !Ended)
        RestartWait();
}

void TExchange::Attribute(const QString &line) {
    if (!Out) {
        if (Unclaimed.size() < UNCLAIMED_LINES)
            Unclaimed << line;
        return;
    }
    if (Out->Awaited && State == TState::Waiting && !Ended) {
        Out->Lines << line;
        if (Out->Progress.Take(line))
            End(TReplyEnd::Complete);
        return;
    }
    Log.Append(QStringLiteral("Late reply to %1: %2").arg(Out->Command, line));
    if (LateFor != Out->Command)
        LateLines = 0;
    LateFor = Out->Command;
    ++LateLines;
    if (!Out->Progress.Take(line))
        return;
    if (--Out->Replies <= 0) {
        Out.reset();
    } else {
        Out->Progress = TReplyProgress(Out->Shape);
        Out->Data = false;
    }
}

void TExchange::RestartWait() {
    if (!Out)
        return;
    if (!Out->Data && Timer.isActive())
        return; // only line ends so far: the wait for the first byte goes on
    // Text, or line ends that came once the first-byte wait was over (at its last poll): the
    // device is sending; what follows is awaited as between pieces, within the reply's time.
    if (!CapTimer.isActive())
        CapTimer.start(Waits.ReplyCapMs(PauseMs));
    Timer.start(Out->Shape == TReplyShape::Free ? Waits.QuietMs() : Waits.GapMs(PauseMs));
}

void TExchange::End(TReplyEnd end, const QString &problem, int stalledMs) {
    Timer.stop();
    CapTimer.stop();
    TReply reply;
    reply.End = end;
    reply.Problem = problem;
    reply.StalledMs = stalledMs;
    reply.LateFor = std::exchange(LateFor, QString());
    reply.LateLines = std::exchange(LateLines, 0);
    if (Out) {
        reply.Lines = Out->Lines;
        Out->Awaited = false;
        Out->Lines.clear();
    }
    const bool ended = end == TReplyEnd::Complete;
    if (!ended && end != TReplyEnd::Silent && Framer.HasOpenLine()) {
        reply.Lines << Framer.TakeOpenLine();
        reply.OpenTail = true;
    } else if (ended && Out && Out->Shape == TReplyShape::Free && Framer.HasOpenLine()) {
        reply.Lines << Framer.TakeOpenLine(); // a text without a known end: quiet ends it
        reply.OpenTail = true;
    }
    if (Out) {
        if (ended || Out->Shape == TReplyShape::Free || end == TReplyEnd::TooLong ||
            end == TReplyEnd::Lost) {
            // Answered (or of no use any more); a repeated command may still be owed a reply.
            if (--Out->Replies <= 0 || end == TReplyEnd::TooLong || end == TReplyEnd::Lost ||
                Out->Shape == TReplyShape::Free) {
                Out.reset();
            } else {
                Out->Progress = TReplyProgress(Out->Shape);
                Out->Data = false;
            }
        } else if (end == TReplyEnd::Incomplete) {
            // The rest of it may still come: owed, as a reply that never began is.
            Out->Activity.start();
        }
    }
    Ended = reply;
}

void TExchange::Finish() {
    Timer.stop();
    CapTimer.stop();
    const TReply reply = *Ended;
    Ended.reset();
    TDone done = std::move(Done);
    Done = nullptr;
    State = TState::Idle;
    if (done)
        done(reply);
    if (State == TState::Idle)
        ShowBusy(false);
}

void TExchange::OnTimer() {
    switch (State) {
    case TState::Idle:
        return;
    case TState::Holding: {
        State = TState::Idle;
        auto done = std::move(HoldDone);
        HoldDone = nullptr;
        if (done)
            done();
        if (State == TState::Idle)
            ShowBusy(false);
        return;
    }
    case TState::Settling: {
        // On a busy machine pieces of the owed reply may wait unannounced: they count.
        const quint64 before = Pieces;
        Port.Poll();
        ReadAvailable();
        if (State != TState::Settling)
            return; // the port went away meanwhile
        if (Pieces != before && OwesOther() && SettleBudget() > 0)
            return KeepSettling();
        WriteNow();
        if (Ended)
            Finish();
        return;
    }
    case TState::Waiting:
        break;
    }
    if (WriteFailed) {
        End(TReplyEnd::Lost);
        return Finish();
    }
    // On a busy machine bytes may wait that the event loop has not announced yet: they count.
    const quint64 before = Pieces;
    Port.Poll();
    if (State != TState::Waiting)
        return; // the port went away meanwhile
    if (Pieces != before) {
        ReadAvailable();
        if (Ended)
            Finish();
        return;
    }
    if (!Out || !Out->Data)
        End(TReplyEnd::Silent);
    else if (Out->Shape == TReplyShape::Free)
        End(TReplyEnd::Complete);
    else
        End(TReplyEnd::Incomplete, QString(), static_cast<int>(LastPiece.elapsed()));
    Finish();
}

void TExchange::OnCapTimer() {
    if (State != TState::Waiting || Ended)
        return;
    End(TReplyEnd::Incomplete, QString(), static_cast<int>(LastPiece.elapsed()));
    Finish();
}

void TExchange::OnWentAway() {
    ReadAvailable(); // what the device sent before it went away
    emit PortLost();
    switch (State) {
    case TState::Idle:
        break;
    case TState::Holding:
        Timer.start(0);
        break;
    case TState::Settling:
    case TState::Waiting:
        if (!Ended)
            End(TReplyEnd::Lost);
        Finish();
        break;
    }
    Out.reset();
    Unclaimed.clear();
    Framer.Reset();
    Waits.Forget();
}

void TExchange::ClearReceived() {
    if (State != TState::Idle)
        return;
    ReadAvailable();
    Unclaimed.clear();
    Received.clear();
    ReplyBytes = 0;
}
