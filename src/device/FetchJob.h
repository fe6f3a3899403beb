#pragma once

#include "LinkJob.h"
#include "LinkResults.h"
#include "Protocol.h"
#include "Session.h"

// Reading the device's session back whole, for a snapshot, a verification or a comparison.
struct TReadBack {
    TRunStatus Status = TRunStatus::Done; // Done, NotConnected, Busy, Cancelled or NoAnswer
    QString Reason;                       // why the session is not whole; empty when it is
    QStringList Missing;                  // elements the device did not send ("Pattern 27")
    bool Whole() const { return Status == TRunStatus::Done && Reason.isEmpty(); }
};

struct TFetchOptions {
    // A read-back: every line text is emptied first, so that an element the device does not
    // send can not pass for its content, and the messages of a fetch are left to the caller.
    bool ReadBack = false;
    QString StatusPrefix; // before every status line ("Snapshot: ")
    // The kinds to read, in this order; empty: all four. A read-back of some kinds misses
    // nothing of the others.
    std::vector<TElementKind> Kinds;
};

// Fetching the four kinds of elements (GetZYRNSession): "<a>" to "<d>" one after the other,
// each dump taken into a staging copy of the session the fetch started from. Only elements that
// arrived whole are taken (a preset with all ten lines, the others with their line closed by
// ">"); the others keep what they held. The fetch stops at a kind the device does not answer at
// all, at a port that goes away, at a dump it can not read (a malformed number) and when
// cancelled. Progress counts elements: each kind adds all of its own when its dump is in.
// Only line texts, dump headers and line numbers change; the caller takes them (TakeLineTexts)
// and derives names and values.
class TFetchJob : public TLinkJob {
    Q_OBJECT
public:
    TFetchJob(TZyrnLink &link, const TSession &start, TFetchOptions options = {},
              QObject *parent = nullptr);

    const TFetchResult &Result() const { return Outcome; }
    // The session as fetched.
    const TSession &Session() const { return Staged; }
    // The fetch as a read-back.
    const TReadBack &ReadBack() const { return Back; }

protected:
    void Run() override;
    void Refuse() override;

private:
    void Ask(std::size_t kind);
    void Got(std::size_t kind, const TRequestOutcome &got);
    void Stop(TRunStatus status, const QString &reason);
    void Done();
    TElementKind KindAt(std::size_t index) const;
    std::size_t KindCount() const;

    TSession Staged;
    TFetchOptions Options;
    TFetchResult Outcome;
    TReadBack Back;
    int Received = 0; // elements of the kinds fetched so far, for the progress
};

// Copies the line texts, line numbers and dump headers of from into to.
void TakeLineTexts(const TSession &from, TSession &to);
