#pragma once

#include "Exchange.h"
#include "LinkResults.h"

#include <QStringList>
#include <functional>

class TTrafficLog;

// One attempt of a confirmed send.
struct TAttemptOutcome {
    TAttemptResult Result = TAttemptResult::NoReply;
    bool Lost = false; // the port went away
    QString Line;      // the reply line that decided it ("SUCCESS", "ERR: ..."); null if none
    TLinkNotes Notes;
};

// A confirmed send with its attempts.
struct TSendOutcome {
    TSendResult Result = TSendResult::NotConnected;
    int Refusals = 0;
    int Silences = 0;
    // Not one attempt got any reply: the device is not answering at all.
    bool Unanswered = false;
    // The device's own words for the last refusal ("ERR: ..."); empty without a refusal.
    QString Refusal;
    TLinkNotes Notes;
};

// A request whose reply is taken as it comes.
struct TRequestOutcome {
    TRequestResult Result = TRequestResult::Done;
    TReply Reply;
    bool Lost = false; // the port went away
    TLinkNotes Notes;
};

// The two exchanges of the protocol on top of TExchange: the confirmed send (a value line or a
// store command, answered "SUCCESS" or "ERR", up to MAXSENDERR attempts) and the request (a
// dump or a text, taken as it comes). Each tells its caller once, from the event loop; the
// traffic log gets what the device answered and how an exchange failed; the messages for the
// user come back as notes.
class TProtocol {
public:
    TProtocol(TExchange &exchange, TTrafficLog &log, const TLinkSettings &settings,
              std::function<bool()> connected);

    // One attempt: writes command once and decides on its reply.
    void SendZYRNData(const QString &command, std::function<void(const TAttemptOutcome &)> done);
    // The confirmed send: up to MAXSENDERR attempts; gives up with the summaries of its
    // refusals and silences.
    void SendZYRN(const QString &command, std::function<void(const TSendOutcome &)> done);
    // The request; what names the data in the failure message. The reply replaces the traffic
    // log's content.
    void GetStdData(const QString &command, const QString &what,
                    std::function<void(const TRequestOutcome &)> done);
    // A request whose reply is not shown in the traffic log (the identity check's).
    void Request(const QString &command, std::function<void(const TRequestOutcome &)> done);

    TExchange &Exchange() { return Exchanges; }
    bool Connected() const { return IsConnected(); }

private:
    void Attempt(const QString &command, int attempt, TSendOutcome outcome,
                 std::function<void(const TSendOutcome &)> done);
    void GiveUp(const QString &command, TSendOutcome outcome,
                const std::function<void(const TSendOutcome &)> &done);

    TExchange &Exchanges;
    TTrafficLog &Log;
    const TLinkSettings &Settings;
    std::function<bool()> IsConnected;
};
