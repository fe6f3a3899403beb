#pragma once

#include "ErrorLog.h"
#include "LinkJob.h"
#include "LinkResults.h"
#include "Protocol.h"

#include <functional>
#include <memory>
#include <optional>

class TSession;

// Storing elements of a session in the ZYRN: every value line goes out as a confirmed send,
// followed by the element's store command, which makes the device keep it in its flash. Each
// element's lines are rebuilt from its values just before they are sent. The runs:
// - StorePresets ("Store All Presets"): presets 1 to 8 with their store commands; a preset
//   whose line the device does not take is abandoned (its remaining lines and its store command
//   are not sent) and the next one is tried. With Shift held only the current preset goes to
//   the device's buffer.
// - StoreMD ("Store All Patterns/Rhythms/Sequences", bStoreMD): line and store command for each
//   element; once one element failed, the rest are still loaded but none stored. Failures go to
//   "ERROR.LOG" with a closing trailer, or, with "Break when a "Send" error occurs", the first
//   one is shown and ends the run. A chord-sequence run without storing sends only the current
//   sequence.
// - SendSession: the presets and the three other kinds in turn, each stored; a break ends only
//   its own kind's run.
// - SendChanged: the same with only the elements named: the others are passed over (no line,
//   no store command, no status line).
// - SendToBuffer: every element into the buffer, nothing stored.
// - SendElement: one element from the slot labels or an editor, into the buffer and, when a
//   store command is given, into the flash; then the device gets a pause to write it.
// A run stops at once when the port goes away and after the first element the device left
// without any reply (it is not answering). Everything the user is to be told comes back in the
// result's notes.
class TStoreJob : public TLinkJob {
    Q_OBJECT
public:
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
    enum class TMode { Presets, Kind, Session, Buffer, Element };
    using TThen = std::function<void(TStoreResult)>;
    // What became of one preset's lines and store command (SendSinglePre).
    struct TPresetSent {
        bool Ok = false;
        bool Lost = false;       // the port went away
        bool Unanswered = false; // a send got no reply at all
        TSendResult Loaded = TSendResult::NotConnected;
        TSendResult Stored = TSendResult::NotConnected;
    };

    TStoreJob(TZyrnLink &link, TSession &session, TMode mode);
    static TStoreResult Stopped(TRunStatus status);

    void RunPresets(bool store, bool outer, TThen then);
    void NextPreset(int n, TStoreResult result, bool outer, TThen then);
    void RunKind(TElementKind kind, bool store, int current, bool outer, TThen then);
    void NextOfKind(TElementKind kind, int slot, bool store, TStoreResult result, bool outer,
                    TThen then);
    void EndOfKind(TElementKind kind, TStoreResult result, bool outer, TThen then);
    void RunSession();
    void SessionKind(std::size_t kind);
    void RunBuffer();
    void BufferStep(int index);
    void RunElement();
    // Sends preset n's lines and, unless storeCommand is empty, its store command.
    void SendPreset(int n, const QString &storeCommand, std::function<void(TPresetSent)> then);
    void SendLines(QStringList lines, std::function<void(const TSendOutcome &)> then);
    // After an element failed: true when the run must stop because the port went away or the
    // device gave no reply at all (then the element counts as failed and the user is told; of a
    // port that went away only by the outer run).
    bool StopsRun(TStoreResult &result, const QString &element, bool lost, bool unanswered,
                  bool outer);
    // Element done: progress; false once the user cancelled (the run stops).
    bool Report(const QString &element);
    void Cancelled(TStoreResult &result, const QString &element);
    void NoAnswer(const QString &element);
    void LostInRun(const TStoreResult &result, const QString &element);
    QString ErrorStatus(const QString &name, const TStoreResult &result) const;
    void Note(const QString &text, bool errorNote = false);
    // A session run sends this element (kind, device number).
    bool Wanted(TElementKind kind, int number) const;
    // Some element of kind is to be sent: a kind passed over whole reports no completion.
    bool WantsAnyOf(TElementKind kind) const;
    void Done(TStoreResult result);

    TSession &Session;
    TMode Mode;
    TElementKind Kind = TElementKind::Pattern;
    bool Store = true;
    int Current = 0;
    QString Line;
    QString StoreCommand;
    int StorePauseMs = 0;
    std::optional<QStringList> Only; // SendChanged: the elements to send
    TErrorLog ErrorLog;
    int Total = 0;
    int Reported = 0;
    TLinkNotes Notes;
    TStoreResult Whole; // a session or buffer run so far
    TStoreResult Outcome;
    TSendResult LoadResult = TSendResult::NotConnected;
    TSendResult StoreResult = TSendResult::NotConnected;
    bool StoreWasSent = false;
};
