/*
 * Carries out the device's confirmed send and its request over a shared exchange, and turns each
 * reply into an outcome for the caller. A confirmed send goes through Attempt, which calls
 * SendZYRNData once per try and counts refusals and silences until a reply decides it or
 * MAXSENDERR tries are used; GiveUp then writes the summaries. Every entry point checks the
 * connection first, and still answers through the exchange when it is down.
 */
#include "Protocol.h"

#include "TrafficLog.h"

namespace {

// Hands done and a copy of outcome to the exchange's Later, so a not-connected answer reaches the
// caller the same way a reply would, not inside the call.
template <class Outcome>
void Later(TExchange &exchange, std::function<void(const Outcome &)> done, Outcome outcome) {
    exchange.Later([done = std::move(done), outcome] { done(outcome); });
}

} // namespace

TProtocol::TProtocol(TExchange &exchange, TTrafficLog &log, const TLinkSettings &settings,
                     std::function<bool()> connected)
    : Exchanges(exchange), Log(log), Settings(settings), IsConnected(std::move(connected)) {}

void TProtocol::SendZYRNData(const QString &command,
                             std::function<void(const TAttemptOutcome &)> done) {
    if (!IsConnected())
        return Later(Exchanges, std::move(done), TAttemptOutcome{});
    Exchanges.Start(
        command, TReplyShape::Confirm, Settings.SleepTimeSend,
        [this, done = std::move(done)](const TReply &reply) {
            TAttemptOutcome outcome;
            // Busy and Silent are decided without looking at lines; Lost falls through, so
            // whatever lines arrived before the port went away still decide the result.
            switch (reply.End) {
            case TReplyEnd::Busy:
                outcome.Result = TAttemptResult::Busy;
                break;
            case TReplyEnd::Silent:
                outcome.Result = TAttemptResult::NoReply;
                outcome.Notes << TLinkNote{
                    QStringLiteral("ERROR: ZYRN Failed to answer. No data sent."), true};
                break;
            case TReplyEnd::Lost:
                outcome.Lost = true;
                [[fallthrough]];
            default: {
                outcome.Result = reply.Lines.isEmpty() ? TAttemptResult::NoReply
                                                       : DecideReply(reply.Lines, &outcome.Line);
                if (!outcome.Line.isNull())
                    Log.Append(outcome.Line);
                if (reply.End == TReplyEnd::TooLong)
                    outcome.Notes << TLinkNote{reply.Problem, false};
            }
            }
            done(outcome);
        });
}

void TProtocol::SendZYRN(const QString &command, std::function<void(const TSendOutcome &)> done) {
    if (!IsConnected())
        return Later(Exchanges, std::move(done), TSendOutcome{});
    Log.Append(command);
    TSendOutcome outcome;
    outcome.Unanswered = true; // until an attempt gets a reply
    Attempt(command, 0, std::move(outcome), std::move(done));
}

void TProtocol::Attempt(const QString &command, int attempt, TSendOutcome outcome,
                        std::function<void(const TSendOutcome &)> done) {
    // outcome is captured by value and moved on to the next attempt, so counts and notes build up
    // across attempts without shared state; this is why the lambda is mutable.
    SendZYRNData(command, [this, command, attempt, outcome,
                           done = std::move(done)](const TAttemptOutcome &tried) mutable {
        outcome.Notes += tried.Notes;
        if (tried.Result == TAttemptResult::Busy) {
            outcome.Result = TSendResult::Busy;
            return done(outcome);
        }
        // Lost is checked before Success, so an attempt that read SUCCESS but lost the port still
        // ends NotConnected.
        if (tried.Lost || !IsConnected()) {
            outcome.Result = TSendResult::NotConnected; // the port went away
            return done(outcome);
        }
        if (tried.Result == TAttemptResult::Success) {
            outcome.Result = TSendResult::Accepted;
            return done(outcome);
        }
        if (tried.Result == TAttemptResult::Refused) {
            ++outcome.Refusals;
            outcome.Refusal = tried.Line.trimmed();
        } else {
            ++outcome.Silences;
        }
        // Any reply line clears Unanswered for good: three tries answered none, none, ERR give up
        // with one refusal, two silences and Unanswered false.
        if (tried.Result != TAttemptResult::NoReply)
            outcome.Unanswered = false;
        if (attempt + 1 < MAXSENDERR)
            Attempt(command, attempt + 1, std::move(outcome), std::move(done));
        else
            GiveUp(command, std::move(outcome), done);
    });
}

void TProtocol::GiveUp(const QString &command, TSendOutcome outcome,
                       const std::function<void(const TSendOutcome &)> &done) {
    outcome.Result = TSendResult::GaveUp;
    // Each summary is written only for a kind of failure that happened, both to the notes for the
    // user and to the traffic log.
    if (outcome.Refusals > 0) {
        const QString text =
            QStringLiteral("ZYRN data not accepted. Returned \"ERR\" message for ") + command +
            QStringLiteral("\nTried ") + QString::number(outcome.Refusals) +
            QStringLiteral(" times : giving up on this data");
        outcome.Notes << TLinkNote{text, true};
        Log.Append(text);
    }
    if (outcome.Silences > 0) {
        const QString text = QStringLiteral("ZYRN did not respond to ") + command +
                             QLatin1Char(' ') + QString::number(outcome.Silences) +
                             QStringLiteral(" times.");
        outcome.Notes << TLinkNote{text, true};
        Log.Append(text);
    }
    done(outcome);
}

void TProtocol::Request(const QString &command, std::function<void(const TRequestOutcome &)> done) {
    if (!IsConnected())
        return Later(Exchanges, std::move(done), TRequestOutcome{});
    Exchanges.Start(command, ShapeOfRequest(command), Settings.SleepTimeGet,
                    [done = std::move(done)](const TReply &reply) {
                        TRequestOutcome outcome;
                        outcome.Reply = reply;
                        outcome.Lost = reply.End == TReplyEnd::Lost;
                        // Busy comes first; otherwise an empty reply is NoReply, and anything else
                        // keeps the default Done, even when the port was lost after lines arrived.
                        if (reply.End == TReplyEnd::Busy)
                            outcome.Result = TRequestResult::Busy;
                        else if (reply.Lines.isEmpty())
                            outcome.Result = TRequestResult::NoReply;
                        if (reply.End == TReplyEnd::TooLong)
                            outcome.Notes << TLinkNote{reply.Problem, false};
                        done(outcome);
                    });
}

void TProtocol::GetStdData(const QString &command, const QString &what,
                           std::function<void(const TRequestOutcome &)> done) {
    if (!IsConnected())
        return Later(Exchanges, std::move(done), TRequestOutcome{});
    Request(command, [this, what, done = std::move(done)](const TRequestOutcome &got) {
        TRequestOutcome outcome = got;
        // A lost port gets no failure note, so this message is only for a device that stayed
        // connected and did not answer.
        if (outcome.Result == TRequestResult::NoReply && !outcome.Lost)
            outcome.Notes << TLinkNote{
                QStringLiteral("There has been an error trying to get the ") + what, false};
        // Only a Done reply replaces the traffic log's content; a busy or empty one leaves it as
        // it was.
        if (outcome.Result == TRequestResult::Done)
            Log.SetLines(outcome.Reply.Lines);
        done(outcome);
    });
}
