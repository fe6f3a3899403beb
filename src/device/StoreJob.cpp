#include "StoreJob.h"

#include "DeviceKinds.h"
#include "Session.h"
#include "StoreTexts.h"
#include "TimeStamp.h"
#include "ZyrnLink.h"

namespace {

QString TwoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The element's device number and its line, rebuilt from its values, with its store command.
struct TElementData {
    int Number;
    QString Line;
    QString StoreCommand;
};

TElementData Rebuild(TSession &session, TElementKind kind, int slot) {
    const auto i = static_cast<std::size_t>(slot);
    switch (kind) {
    case TElementKind::Pattern: {
        TPattern &p = session.Patterns[i];
        p.BuildValString();
        return {slot + 21, p.Line.Text,
                QStringLiteral("<STRPatt") + TwoDigits(slot + 21) + QLatin1Char('>')};
    }
    case TElementKind::Rhythm: {
        TRhythm &r = session.Rhythms[i];
        r.BuildValString();
        return {slot + 21, r.Line.Text,
                QStringLiteral("<STRRhym") + TwoDigits(slot + 21) + QLatin1Char('>')};
    }
    case TElementKind::ChordSeq: {
        TChordSeq &c = session.ChordSeqs[i];
        c.BuildValString();
        return {slot + 1, c.Line.Text,
                QStringLiteral("<STRCSeq") + QString::number(slot + 1) + QLatin1Char('>')};
    }
    case TElementKind::Preset:
        break;
    }
    return {0, {}, {}};
}

TStoreResult Stopped(TRunStatus status) {
    TStoreResult result;
    result.Status = status;
    return result;
}

} // namespace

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
    job->Total = kind == TElementKind::ChordSeq && !store ? 1 : InfoOf(kind).Count;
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

// --- One preset (SendSinglePre) ---

void TStoreJob::SendLines(QStringList lines, std::function<void(const TSendOutcome &)> then) {
    if (lines.isEmpty()) {
        TSendOutcome all;
        all.Result = TSendResult::Accepted;
        return then(all);
    }
    const QString line = lines.takeFirst();
    Link.Protocol().SendZYRN(line, [this, lines, then = std::move(then)](const TSendOutcome &sent) {
        Notes += sent.Notes;
        if (sent.Result != TSendResult::Accepted)
            return then(sent);
        SendLines(lines, then);
    });
}

void TStoreJob::SendPreset(int n, const QString &storeCommand,
                           std::function<void(TPresetSent)> then) {
    if (!Link.Connected() || n < 1 || n > PRESET_NUM)
        return then(TPresetSent{});
    TTrafficLog &log = Link.TrafficLog();
    log.Append(QString());
    log.Append(QStringLiteral("Send Preset ") + QString::number(n));
    TPreset &preset = Session.Presets[static_cast<std::size_t>(n - 1)];
    preset.BuildValString();
    QStringList lines;
    for (const TStrLine &line : preset.Lines)
        lines << line.Text;
    SendLines(lines, [this, n, storeCommand, then = std::move(then)](const TSendOutcome &sent) {
        TPresetSent outcome;
        outcome.Loaded = sent.Result;
        outcome.Lost = sent.Result == TSendResult::NotConnected;
        outcome.Unanswered = sent.Result == TSendResult::GaveUp && sent.Unanswered;
        if (sent.Result != TSendResult::Accepted) {
            const QString entry = QStringLiteral("\nERROR: Preset ") + QString::number(n) +
                                  QStringLiteral(" NOT saved ");
            Link.TrafficLog().Append(entry);
            // A port that went away is told once by the run.
            if (Link.Connected())
                Note(entry, true);
            return then(outcome);
        }
        if (storeCommand.isEmpty()) {
            outcome.Ok = true;
            return then(outcome);
        }
        Link.Protocol().SendZYRN(
            storeCommand, [this, n, outcome, then](const TSendOutcome &stored) mutable {
                Notes += stored.Notes;
                outcome.Stored = stored.Result;
                outcome.Lost = stored.Result == TSendResult::NotConnected;
                outcome.Unanswered = stored.Result == TSendResult::GaveUp && stored.Unanswered;
                outcome.Ok = stored.Result == TSendResult::Accepted;
                if (!outcome.Ok) {
                    const QString entry = QStringLiteral("\nERROR: Preset") + TwoDigits(n) +
                                          QStringLiteral(" Could not save Preset");
                    Link.TrafficLog().Append(entry);
                    if (Link.Connected())
                        Note(entry, true);
                }
                then(outcome);
            });
    });
}

// --- All presets (bStorePresetsClick) ---

void TStoreJob::RunPresets(bool store, bool outer, TThen then) {
    Link.TrafficLog().Append(QStringLiteral(" "));
    if (!Link.Connected())
        return then(Stopped(TRunStatus::NotConnected));
    if (store)
        return NextPreset(1, TStoreResult(), outer, std::move(then));
    // Shift held: only the current preset, into the buffer.
    if (Current < 0 || Current >= PRESET_NUM)
        return then(TStoreResult());
    const int n = Current + 1;
    const QString element = ElementName(TElementKind::Preset, n);
    SendPreset(n, QString(), [this, element, outer, then = std::move(then)](TPresetSent sent) {
        TStoreResult result;
        if (!sent.Ok) {
            if (StopsRun(result, element, sent.Lost, sent.Unanswered, outer))
                return then(result);
            ++result.Errors;
            result.Failed << element;
            Link.ShowStatus(
                QStringLiteral("The ZYRN did not take %1 into its buffer").arg(element));
            return then(result);
        }
        result.Stored << element;
        Link.ShowStatus(QStringLiteral("Current Preset in ZYRN buffer"));
        if (!Report(element))
            Cancelled(result, element);
        then(result);
    });
}

void TStoreJob::NextPreset(int n, TStoreResult result, bool outer, TThen then) {
    if (n > PRESET_NUM) {
        // Failed presets are in the traffic log only (not in the error log).
        Link.ShowStatus(result.Errors == 0 ? QStringLiteral("Saving to ZYRN complete for Presets")
                                           : ErrorStatus(QStringLiteral("Presets"), result));
        return then(result);
    }
    Link.ShowStatus(QStringLiteral("Saving Preset ") + QString::number(n) +
                    QStringLiteral(" to ZYRN"));
    const QString element = ElementName(TElementKind::Preset, n);
    SendPreset(n, QStringLiteral("<STRPre") + QString::number(n) + QLatin1Char('>'),
               [this, n, element, result, outer, then = std::move(then)](TPresetSent sent) mutable {
                   if (!sent.Ok) {
                       if (StopsRun(result, element, sent.Lost, sent.Unanswered, outer))
                           return then(result);
                       ++result.Errors;
                       result.Failed << element;
                   } else {
                       result.Stored << element;
                   }
                   if (!Report(element)) {
                       Cancelled(result, element);
                       return then(result);
                   }
                   NextPreset(n + 1, std::move(result), outer, std::move(then));
               });
}

// --- Patterns, rhythms, chord sequences (bStoreMD) ---

void TStoreJob::RunKind(TElementKind kind, bool store, int current, bool outer, TThen then) {
    if (kind == TElementKind::Preset)
        return then(TStoreResult()); // presets have their own run
    Link.TrafficLog().Append(QStringLiteral(" "));
    if (!Link.Connected())
        return then(Stopped(TRunStatus::NotConnected));
    if (kind != TElementKind::ChordSeq || store)
        return NextOfKind(kind, 0, store, TStoreResult(), outer, std::move(then));
    // Only the sequence under edit goes to the device's buffer.
    if (current < 0 || current >= CHORDSEQ_NUM)
        return then(TStoreResult());
    const QString element = ElementName(kind, current + 1);
    Link.Protocol().SendZYRN(
        Rebuild(Session, kind, current).Line,
        [this, element, outer, then = std::move(then)](const TSendOutcome &sent) {
            Notes += sent.Notes;
            TStoreResult result;
            if (sent.Result == TSendResult::Accepted) {
                result.Stored << element;
                Report(element);
                return then(result);
            }
            if (StopsRun(result, element, sent.Result == TSendResult::NotConnected, sent.Unanswered,
                         outer))
                return then(result);
            ++result.Errors;
            result.Failed << element;
            then(result);
        });
}

void TStoreJob::NextOfKind(TElementKind kind, int slot, bool store, TStoreResult result, bool outer,
                           TThen then) {
    if (slot >= InfoOf(kind).Count)
        return EndOfKind(kind, std::move(result), outer, std::move(then));
    const QString name = KindName(kind);
    const TElementData data = Rebuild(Session, kind, slot);
    const QString element = ElementName(kind, data.Number);
    Link.ShowStatus(QStringLiteral("Saving ") + name + QLatin1Char(' ') +
                    QString::number(data.Number) + QStringLiteral(" to ZYRN."));
    // Once the value line is out: the store command when it is due, then what came of both.
    auto judged = [this, kind, slot, store, data, element, outer,
                   then](TStoreResult result, const TSendOutcome &sent, bool storing) mutable {
        Notes += sent.Notes;
        if (sent.Result == TSendResult::NotConnected) {
            result.Status = TRunStatus::NotConnected; // the port went away
            result.Lost = element;
            return EndOfKind(kind, std::move(result), outer, std::move(then));
        }
        QString entry;
        if (sent.Result == TSendResult::GaveUp) {
            ++result.Errors;
            entry = storing ? StoreFailedEntry(KindName(kind), data.Number, data.Line)
                            : LineFailedEntry(KindName(kind), data.Number, data.Line);
        }
        const bool silent = sent.Result == TSendResult::GaveUp && sent.Unanswered;
        if (!entry.isEmpty()) {
            result.Failed << element;
            Link.TrafficLog().Append(entry);
            if (Link.Settings().BreakOnSendError) {
                Note(Wrapped(entry));
                result.Status = TRunStatus::Broken;
                Link.ShowStatus(
                    QStringLiteral("Saving to ZYRN stopped at %1: the ZYRN did not take it")
                        .arg(element));
                if (silent) {
                    result.Status = TRunStatus::NoAnswer;
                    result.Unanswered = element;
                    NoAnswer(element);
                }
                return then(result);
            }
            ErrorLog.Append(entry);
            if (silent) {
                // Nothing answers: the rest of the run would only cost timeouts.
                result.Status = TRunStatus::NoAnswer;
                result.Unanswered = element;
                return EndOfKind(kind, std::move(result), outer, std::move(then));
            }
        } else if (!store || result.Errors == 0) {
            result.Stored << element;
        }
        if (!Report(element)) {
            Cancelled(result, element);
            return EndOfKind(kind, std::move(result), outer, std::move(then));
        }
        NextOfKind(kind, slot + 1, store, std::move(result), outer, std::move(then));
    };
    Link.Protocol().SendZYRN(
        data.Line, [this, store, data, result, judged](const TSendOutcome &sent) mutable {
            if (sent.Result != TSendResult::Accepted || !store || result.Errors > 0)
                return judged(std::move(result), sent, false);
            Notes += sent.Notes;
            Link.Protocol().SendZYRN(data.StoreCommand,
                                     [result, judged](const TSendOutcome &stored) mutable {
                                         judged(std::move(result), stored, true);
                                     });
        });
}

void TStoreJob::EndOfKind(TElementKind kind, TStoreResult result, bool outer, TThen then) {
    const QString name = KindName(kind);
    if (result.Status == TRunStatus::Done && result.Errors == 0)
        Link.ShowStatus(QStringLiteral("Saving to ZYRN complete for ") + name + QLatin1Char('s'));
    if (result.Errors > 0) {
        const QString rule(75, QLatin1Char('='));
        ErrorLog.Append(rule);
        ErrorLog.Append(name + QStringLiteral(" Error List above. Time : ") + TimeStamp());
        ErrorLog.Append(QStringLiteral("In File : ") + Link.Settings().SessionFileName);
        ErrorLog.Append(rule);
        Link.ShowStatus(ErrorStatus(name + QLatin1Char('s'), result));
        Note(QString::number(result.Errors) + QStringLiteral(" Errors have occured.") +
             (ErrorLog.Failed()
                  ? QStringLiteral("\nThe error log could not be written:\n") +
                        Wrapped(ErrorLog.Reason())
                  : QStringLiteral("\nPlease check the error list in the data folder:\n") +
                        Wrapped(ErrorLog.FilePath())));
    }
    if (result.Status == TRunStatus::NoAnswer)
        NoAnswer(result.Unanswered);
    if (result.Status == TRunStatus::NotConnected && outer)
        LostInRun(result, result.Lost);
    then(std::move(result));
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
    if (Whole.Ok())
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
    const QString element = ElementName(Kind, InfoOf(Kind).FirstNumber + Current);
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
