#include "StoreJob.h"

#include "ElementKind.h"
#include "Session.h"
#include "StoreTexts.h"
#include "ZyrnLink.h"

TStoreResult TStoreJob::Stopped(TRunStatus status) {
    TStoreResult result;
    result.Status = status;
    return result;
}

TStoreJob::TStoreJob(TZyrnLink &link, TSession &session, TMode mode)
    : TLinkJob(link), Session(session), Mode(mode),
      ErrorLog(link.ErrorLogPath(), link.TrafficLog()) {}

std::unique_ptr<TStoreJob> TStoreJob::StorePresets(TZyrnLink &link, TSession &session,
                                                   bool shiftDown, int curPreset) {
    std::unique_ptr<TStoreJob> job(new TStoreJob(link, session, TMode::Presets));
    job->Store = !shiftDown;
    job->Current = curPreset;
    job->Total = shiftDown ? 1 : PRESET_NUM;
    return job;
}

std::unique_ptr<TStoreJob> TStoreJob::StoreMD(TZyrnLink &link, TSession &session, TElementKind kind,
                                              bool store, int curChordSeq) {
    std::unique_ptr<TStoreJob> job(new TStoreJob(link, session, TMode::Kind));
    job->Kind = kind;
    job->Store = store;
    job->Current = curChordSeq;
    job->Total = kind == TElementKind::ChordSeq && !store ? 1 : SlotCount(kind);
    return job;
}

std::unique_ptr<TStoreJob> TStoreJob::SendSession(TZyrnLink &link, TSession &session,
                                                  bool shiftDown, int curPreset) {
    std::unique_ptr<TStoreJob> job(new TStoreJob(link, session, TMode::Session));
    job->Store = !shiftDown;
    job->Current = curPreset;
    job->Total = SessionElementCount() - (shiftDown ? PRESET_NUM - 1 : 0);
    return job;
}

std::unique_ptr<TStoreJob> TStoreJob::SendChanged(TZyrnLink &link, TSession &session,
                                                  bool shiftDown, int curPreset,
                                                  const QStringList &elements) {
    std::unique_ptr<TStoreJob> job = SendSession(link, session, shiftDown, curPreset);
    job->Only = elements;
    job->Total = static_cast<int>(elements.size()) + (shiftDown ? 1 : 0);
    return job;
}

std::unique_ptr<TStoreJob> TStoreJob::SendToBuffer(TZyrnLink &link, TSession &session) {
    std::unique_ptr<TStoreJob> job(new TStoreJob(link, session, TMode::Buffer));
    job->Store = false;
    job->Total = SessionElementCount();
    return job;
}

std::unique_ptr<TStoreJob> TStoreJob::SendElement(TZyrnLink &link, TSession &session,
                                                  TElementKind kind, int slot, const QString &line,
                                                  const QString &storeCommand, int pauseMs) {
    std::unique_ptr<TStoreJob> job(new TStoreJob(link, session, TMode::Element));
    job->Kind = kind;
    job->Current = slot;
    job->Line = line;
    job->StoreCommand = storeCommand;
    job->StorePauseMs = pauseMs;
    job->Total = 1;
    return job;
}

void TStoreJob::Run() {
    switch (Mode) {
    case TMode::Presets:
        return RunPresets(Store, true, [this](TStoreResult r) { Done(std::move(r)); });
    case TMode::Kind:
        return RunKind(Kind, Store, Current, true, [this](TStoreResult r) { Done(std::move(r)); });
    case TMode::Session:
        return RunSession();
    case TMode::Buffer:
        return RunBuffer();
    case TMode::Element:
        return RunElement();
    }
}

void TStoreJob::Done(TStoreResult result) {
    Outcome = std::move(result);
    Outcome.Notes = Notes;
    Finish();
}

void TStoreJob::Note(const QString &text, bool errorNote) {
    Notes << TLinkNote{text, errorNote};
}

bool TStoreJob::Wanted(TElementKind kind, int number) const {
    return !Only || Only->contains(ElementName(kind, number));
}

bool TStoreJob::WantsAnyOf(TElementKind kind) const {
    for (int slot = 0; slot < SlotCount(kind); ++slot)
        if (Wanted(kind, DeviceNumber(kind, slot)))
            return true;
    return false;
}

bool TStoreJob::Report(const QString &element) {
    ++Reported;
    emit Progress(element, Reported, std::max(Total, Reported));
    return !CancelRequested();
}

void TStoreJob::Cancelled(TStoreResult &result, const QString &element) {
    result.Status = TRunStatus::Cancelled;
    const QString text = QStringLiteral("Stopped by the user after %1.").arg(element);
    Link.TrafficLog().Append(text);
    Link.ShowStatus(text);
}

bool TStoreJob::StopsRun(TStoreResult &result, const QString &element, bool lost, bool unanswered,
                         bool outer) {
    if (lost || !Link.Connected()) {
        result.Status = TRunStatus::NotConnected; // the port went away
        result.Lost = element;
        if (outer)
            LostInRun(result, element);
        return true;
    }
    if (!unanswered)
        return false;
    ++result.Errors;
    result.Failed << element;
    result.Status = TRunStatus::NoAnswer;
    result.Unanswered = element;
    NoAnswer(element);
    return true;
}

void TStoreJob::NoAnswer(const QString &element) {
    const QString text = NoAnswerText(element);
    Link.TrafficLog().Append(text);
    Link.ShowStatus(
        QStringLiteral("The ZYRN stopped answering at %1: the rest was not sent").arg(element));
    Note(text);
}

void TStoreJob::LostInRun(const TStoreResult &result, const QString &element) {
    const QString text = LostInRunText(result.Stored, element);
    Link.TrafficLog().Append(text);
    Link.ShowStatus(
        QStringLiteral("The connection to the ZYRN was lost at %1: the rest was not sent")
            .arg(element));
    Note(Wrapped(text));
}

QString TStoreJob::ErrorStatus(const QString &name, const TStoreResult &result) const {
    // Failed presets are in the traffic log only; the other kinds in the error log.
    QString where = QStringLiteral("; see the serial monitor");
    if (ErrorLog.Failed())
        where = QStringLiteral("; the error log %1 could not be written (%2)")
                    .arg(ErrorLog.FilePath(), ErrorLog.Reason());
    else if (ErrorLog.Used())
        where = QStringLiteral("; the error list is in %1").arg(ErrorLog.FilePath());
    return QStringLiteral("%1 not stored whole in the ZYRN: %2 error%3 (%4)%5")
        .arg(name)
        .arg(result.Errors)
        .arg(result.Errors == 1 ? QString() : QStringLiteral("s"))
        .arg(CompactElements(result.Failed), where);
}

// --- The whole session (bSendZYRNSessionClick) ---

void TStoreJob::RunSession() {
    if (!Link.Connected())
        return Done(Stopped(TRunStatus::NotConnected));
    RunPresets(Store, false, [this](TStoreResult run) {
        Whole.Add(run);
        SessionKind(1);
    });
}

void TStoreJob::SessionKind(std::size_t kind) {
    // A break ends only its own kind's run.
    const bool goOn = Whole.Status == TRunStatus::Done || Whole.Status == TRunStatus::Broken;
    if (kind < std::size(ALL_ELEMENT_KINDS) && goOn)
        return RunKind(ALL_ELEMENT_KINDS[kind], true, 0, false, [this, kind](TStoreResult run) {
            Whole.Add(run);
            SessionKind(kind + 1);
        });
    if (Whole.Ok() && !Only) // a run of some elements leaves its summary to its caller
        Link.ShowStatus(QStringLiteral("All data sent to ZYRN"));
    else if (Whole.Status == TRunStatus::NotConnected)
        LostInRun(Whole, Whole.Lost);
    else if (goOn)
        Link.ShowStatus(ErrorStatus(QStringLiteral("Session"), Whole));
    Done(Whole);
}

// --- Everything into the buffer ---

void TStoreJob::RunBuffer() {
    BufferStep(0);
}

void TStoreJob::BufferStep(int index) {
    // Presets and chord sequences one by one (their buffer runs take a single element),
    // patterns and rhythms as runs.
    constexpr int presets = PRESET_NUM;
    constexpr int chords = presets + 2;
    const bool stopped = Whole.Status == TRunStatus::NoAnswer ||
                         Whole.Status == TRunStatus::Cancelled || !Link.Connected();
    if (index >= chords + CHORDSEQ_NUM || stopped) {
        if (!Link.Connected() && Whole.Status != TRunStatus::NoAnswer)
            Whole.Status = TRunStatus::NotConnected;
        return Done(Whole);
    }
    if (index < presets) {
        const QString element = ElementName(TElementKind::Preset, index + 1);
        return SendPreset(index + 1, QString(), [this, index, element](TPresetSent sent) {
            if (sent.Ok) {
                Whole.Stored << element;
            } else if (!sent.Lost) {
                ++Whole.Errors;
                Whole.Failed << element;
                if (sent.Unanswered) {
                    Whole.Status = TRunStatus::NoAnswer;
                    Whole.Unanswered = element;
                }
            }
            if (!Report(element))
                Cancelled(Whole, element);
            BufferStep(index + 1);
        });
    }
    const bool chord = index >= chords;
    const TElementKind kind = chord              ? TElementKind::ChordSeq
                              : index == presets ? TElementKind::Pattern
                                                 : TElementKind::Rhythm;
    RunKind(kind, false, chord ? index - chords : 0, true, [this, index](TStoreResult run) {
        Whole.Add(run);
        BufferStep(index + 1);
    });
}

// --- One element by click or from an editor ---

void TStoreJob::RunElement() {
    const QString element = ElementLabel(Kind, Current);
    // What the device took or refused of the element; a store command it took is followed by a
    // pause while the device writes its flash, and the link stays with it meanwhile.
    auto finish = [this, element](TSendResult last) {
        TStoreResult result;
        if (last == TSendResult::Accepted) {
            result.Stored << element;
        } else if (last == TSendResult::GaveUp) {
            ++result.Errors;
            result.Failed << element;
        }
        if (!StoreWasSent || StoreResult != TSendResult::Accepted || StorePauseMs <= 0)
            return Done(std::move(result));
        Link.Protocol().Exchange().Hold(StorePauseMs,
                                        [this, result]() mutable { Done(std::move(result)); });
    };
    if (Kind == TElementKind::Preset) {
        return SendPreset(Current + 1, StoreCommand, [this, finish](TPresetSent sent) {
            LoadResult = sent.Loaded;
            StoreWasSent = !StoreCommand.isEmpty() && sent.Loaded == TSendResult::Accepted;
            StoreResult = sent.Stored;
            finish(StoreWasSent ? sent.Stored : sent.Loaded);
        });
    }
    Link.Protocol().SendZYRN(Line, [this, finish](const TSendOutcome &sent) {
        Notes += sent.Notes;
        LoadResult = sent.Result;
        if (sent.Result != TSendResult::Accepted || StoreCommand.isEmpty())
            return finish(sent.Result);
        StoreWasSent = true;
        Link.Protocol().SendZYRN(StoreCommand, [this, finish](const TSendOutcome &stored) {
            Notes += stored.Notes;
            StoreResult = stored.Result;
            finish(stored.Result);
        });
    });
}
