#pragma once

#include "ErrorLog.h"
#include "LinkJob.h"
#include "LinkResults.h"
#include "Protocol.h"

#include <functional>
#include <memory>
#include <vector>

class TSession;

// One element of a store plan: its value lines go out one after the other, then its store
// command when it has one.
struct TPlannedElement {
    TElementKind Kind = TElementKind::Preset;
    int Slot = 0;
    QString StoreCommand; // empty: into the buffer only
    QString Line;         // null: rebuilt from the element's values just before it is sent
    QString Name() const; // "Pattern 23"
};

// The elements of one kind as a store button sends them.
struct TPlannedRun {
    TElementKind Kind = TElementKind::Preset;
    // Only the element under edit, into the buffer (Shift held): no status of a store run.
    bool Current = false;
    std::vector<TPlannedElement> Elements;
};

// What a store run is to send, in order, made before it begins: runs of one kind each.
struct TStorePlan {
    std::vector<TPlannedRun> Runs;
    // Only some of the elements are stored (those that differ): the caller sums the send up.
    bool Partial = false;

    int Count() const;
    // The same plan storing only the named elements ("Pattern 23"); what it only puts into the
    // buffer stays.
    TStorePlan Only(const QStringList &elements) const;
    // The kinds the plan stores something of, in order.
    std::vector<TElementKind> StoredKinds() const;
};

// "Store All Presets": every preset stored, or with Shift held the current one into the buffer.
TStorePlan PresetsPlan(bool shiftDown, int curPreset);
// "Store All Patterns/Rhythms/Sequences": every element, stored or (store false) into the
// buffer; a chord-sequence run into the buffer sends only the current sequence.
TStorePlan KindPlan(TElementKind kind, bool store, int curChordSeq);
// The whole session: the presets as PresetsPlan, the other kinds stored.
TStorePlan SessionPlan(bool shiftDown, int curPreset);
// Every element into the buffer, nothing stored.
TStorePlan BufferPlan();

// Storing elements of a session in the ZYRN by a plan: every value line goes out as a confirmed
// send, followed by the element's store command, which makes the device keep it in its flash.
// Each element's lines are rebuilt from its values just before they are sent. How failures are
// met depends on the kind:
// - Presets: a preset whose line the device does not take is abandoned (its remaining lines and
//   its store command are not sent) and the next one is tried; failures go to the traffic log.
// - Patterns, rhythms, chord sequences (bStoreMD): once one element failed, the rest of the
//   kind is still loaded but none stored. Failures go to "ERROR.LOG" with a closing trailer,
//   or, with "Break when a "Send" error occurs", the first one is shown and ends the kind's run.
// A plan of several runs (a whole session) goes on after a break with the next kind. It stops
// at once when the port goes away, after the first element the device left without any reply
// (it is not answering), and, once cancelled, before the next element. SendElement sends one
// element from the slot labels or an editor, then gives the device a pause to write its flash.
// Everything the user is to be told comes back in the result's notes.
class TStoreJob : public TLinkJob {
    Q_OBJECT
public:
    TStoreJob(TZyrnLink &link, TSession &session, TStorePlan plan);

    static std::unique_ptr<TStoreJob> StorePresets(TZyrnLink &link, TSession &session,
                                                   bool shiftDown, int curPreset);
    static std::unique_ptr<TStoreJob> StoreMD(TZyrnLink &link, TSession &session, TElementKind kind,
                                              bool store, int curChordSeq);
    static std::unique_ptr<TStoreJob> SendSession(TZyrnLink &link, TSession &session,
                                                  bool shiftDown, int curPreset);
    // elements: the names of the elements to send and store ("Pattern 23", as ElementName
    // gives them). With Shift held no preset is stored (elements names none) and the current
    // preset goes to the buffer as in SendSession.
    static std::unique_ptr<TStoreJob> SendChanged(TZyrnLink &link, TSession &session,
                                                  bool shiftDown, int curPreset,
                                                  const QStringList &elements);
    static std::unique_ptr<TStoreJob> SendToBuffer(TZyrnLink &link, TSession &session);
    // line: the pattern's, rhythm's or sequence's line as it goes out (unused for a preset);
    // storeCommand empty: the element only goes to the buffer.
    static std::unique_ptr<TStoreJob> SendElement(TZyrnLink &link, TSession &session,
                                                  TElementKind kind, int slot, const QString &line,
                                                  const QString &storeCommand, int pauseMs);

    const TStoreResult &Result() const { return Outcome; }
    // SendElement: what became of the element's lines and of its store command.
    TSendResult Loaded() const { return LoadResult; }
    bool StoreSent() const { return StoreWasSent; }
    TSendResult Stored() const { return StoreResult; }

protected:
    void Run() override;
    void Refuse() override { Outcome.Status = TRunStatus::Busy; }

private:
    // What became of one element: its lines (the first that failed, or the last) and, when it
    // went out, its store command.
    struct TElementSent {
        TSendOutcome Lines;
        bool StoreSent = false;
        TSendOutcome Store;
        const TSendOutcome &Last() const { return StoreSent ? Store : Lines; }
    };
    using TSentThen = std::function<void(const TElementSent &)>;

    // The runner: a run begins, its elements go one by one, the run ends, the next begins.
    void BeginRun();
    void NextElement();
    void ElementDone(const TElementSent &sent);
    void EndRun();
    void EndPlan();
    void RunElement();

    void SendOne(const TPlannedElement &element, bool store, TSentThen then);
    void SendLines(QStringList lines, std::function<void(const TSendOutcome &)> then);
    const TPlannedRun &CurrentRun() const { return Plan.Runs[RunAt]; }
    bool WholeSend() const { return Plan.Runs.size() > 1; }

    void Report(const QString &element);
    void Cancelled(TStoreResult &result);
    void NoAnswer(const QString &element);
    void LostInRun(const TStoreResult &result, const QString &element);
    QString ErrorStatus(const QString &name, const TStoreResult &result) const;
    void Note(const QString &text, bool errorNote = false);
    void Done(TStoreResult result);

    TSession &Session;
    TStorePlan Plan;
    bool Single = false; // SendElement
    int StorePauseMs = 0;
    TErrorLog ErrorLog;
    // Where the runner is: the run, its next element, what the run did so far and whether it
    // ended at a break.
    std::size_t RunAt = 0;
    std::size_t ElementAt = 0;
    TStoreResult RunResult;
    bool Broke = false;
    QString LastDone; // the last element sent, for "Stopped by the user after ..."
    int Reported = 0;
    TLinkNotes Notes;
    TStoreResult Whole; // the plan so far
    TStoreResult Outcome;
    TSendResult LoadResult = TSendResult::NotConnected;
    TSendResult StoreResult = TSendResult::NotConnected;
    bool StoreWasSent = false;
};
