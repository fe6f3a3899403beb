#pragma once

#include "ElementKind.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <type_traits>
#include <vector>

// What the link's exchanges and runs report. Where the device's protocol has numeric result
// codes, the enums keep those numbers as their values, so Code() gives the number a message or
// log quotes. Nothing below the window shows a message: every text the user is to be told
// travels in the result as a note, and the window (a message box each) or the command line (a
// line each) presents it.

// Attempts of a confirmed send, and the result that reports it gave up.
constexpr int MAXSENDERR = 5;
// The value every exchange result has when it was refused because another exchange ran.
constexpr int LINK_BUSY = -2;

// A confirmed send with its retries (SendZYRN).
enum class TSendResult : int {
    Accepted = 0,        // a reply line held "SUCCESS"
    NotConnected = -1,   // nothing was sent, or the port went away
    GaveUp = MAXSENDERR, // every attempt failed
    Busy = LINK_BUSY     // refused, nothing sent
};

// One attempt of a confirmed send (SendZYRNData), and the decision on a reply (DecideReply).
enum class TAttemptResult : int {
    Success = 0,   // a reply line holds "SUCCESS"
    Undecided = 1, // a reply came, but no line holds "SUCCESS" or "ERR"
    Refused = 2,   // a reply line holds "ERR" and no earlier line "SUCCESS"
    NoReply = 100, // nothing came
    Busy = LINK_BUSY
};

// A request whose reply is taken as it comes (GetStdData).
enum class TRequestResult : int {
    Done = 0,    // the reply arrived (also: not connected, nothing sent)
    NoReply = 1, // nothing came
    Busy = LINK_BUSY
};

// The identity check (GetVersion).
enum class TIdentity : int {
    Zyrn = 0,    // a ZYRN answered, or nothing answered, or not connected
    Hxrt = 1,    // the maker's other device answered
    Foreign = 2, // something answered that is not a ZYRN
    Busy = LINK_BUSY
};

// The number of a result.
template <class E, class = std::enable_if_t<std::is_enum_v<E>>> constexpr int Code(E result) {
    return static_cast<int>(result);
}

// Something the user is to be told, in the order it arose.
struct TLinkNote {
    QString Text;
    // A confirmed send's failure: shown only while "Notify if there are errors sending data to
    // ZYRN" is on. Every other note is always shown.
    bool ErrorNote = false;
};
using TLinkNotes = QList<TLinkNote>;

// The texts of notes that are shown with the error notes on or off.
QStringList NoteTexts(const TLinkNotes &notes, bool showErrorNotes = true);

// How a fetch or store run ended.
enum class TRunStatus {
    Done,         // ran to its end (failures, if any, are counted separately)
    NotConnected, // not connected, or the port went away during the run
    Busy,         // refused: another exchange was running
    Cancelled,    // the user cancelled
    Broken,       // stopped at the first failed element ("Break when a "Send" error occurs")
    NoAnswer,     // the device stopped answering; the run ended after the element it left
                  // unanswered
    Unreadable    // a reply could not be read (a malformed number); the run stopped there
};

// "Pattern 24-40, Sequence 2" from element names in send order ("Pattern 24", ...): runs of
// one kind with consecutive numbers are joined.
QString CompactElements(const QStringList &elements);

// One kind of a fetch: how many elements the device sent whole, of how many it has.
struct TKindFetch {
    TElementKind Kind;
    int Expected = 0;
    int Received = 0;
    bool Answered = false; // any reply at all
    bool Cut = false;      // the dump stopped coming before it was whole ...
    int StalledMs = 0;     // ... after nothing had come for this long
    bool Paused = false;   // ... and its rest came later: the device paused, not stopped
};

struct TFetchResult {
    TRunStatus Status = TRunStatus::Done;
    std::vector<TKindFetch> Kinds;
    QString Error; // with Unreadable: why the reply could not be read
    TLinkNotes Notes;
    // Every kind arrived whole and the run was not cut short.
    bool Complete() const;
    // "Patterns: 17 of 20 received" for every kind that came short, one per line.
    QString ShortfallText() const;
    // The same line for each of the four kinds (a kind not reached: 0 received).
    QString ArrivalText() const;
    // Elements received whole, of the session's 53.
    int ReceivedCount() const;
    // The status line at the end of the fetch: "Session Received." only when it is complete.
    QString StatusText() const;
    // For each kind whose dump the device paused in for longer than the link waits: that it
    // paused, and how to allow longer pauses; empty when none.
    QString PauseText() const;
};

// What a store run, a whole-session send or a send of one element did.
struct TStoreResult {
    TRunStatus Status = TRunStatus::Done;
    int Errors = 0; // elements the device did not take
    // Those elements in the order they were sent, named as the progress reports name them
    // ("Preset 2", "Pattern 23", "Sequence 1"); one entry per error.
    QStringList Failed;
    // With NoAnswer: the element that got no reply at all (also in Failed).
    QString Unanswered;
    // With NotConnected after the run began: the element in flight when the port went away
    // (not in Failed: it was never refused).
    QString Lost;
    // The elements the device took (and stored, in a run that stores), in the order sent.
    QStringList Stored;
    // The device's own words for each element it refused ("Pattern 23" -> "ERR: ...").
    QMap<QString, QString> Refusals;
    TLinkNotes Notes;
    bool Ok() const { return Status == TRunStatus::Done && Errors == 0; }
    // Takes in the result of one of the runs a bigger one is made of. A run that stops the
    // whole send names why; Broken only ends its own kind.
    void Add(const TStoreResult &run);
    // The elements of order that the device did not take.
    QStringList NotTaken(const QStringList &order) const;
};

// Every element in the order a whole-session send handles it, named as runs name them.
QStringList SendOrder();
