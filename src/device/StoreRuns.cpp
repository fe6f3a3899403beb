// The runner of a store plan: one element after the other, each judged as its kind's run does.

#include "StoreJob.h"

#include "Digits.h"
#include "ElementKind.h"
#include "Session.h"
#include "StoreTexts.h"
#include "TimeStamp.h"
#include "ZyrnLink.h"

void TStoreJob::Run() {
    if (Single)
        return RunElement();
    if (WholeSend() && !Link.Connected()) {
        Whole.Status = TRunStatus::NotConnected;
        return Done(Whole);
    }
    BeginRun();
}

void TStoreJob::Done(TStoreResult result) {
    Outcome = std::move(result);
    Outcome.Notes = Notes;
    Finish();
}

void TStoreJob::Note(const QString &text, bool errorNote) {
    Notes << TLinkNote{text, errorNote};
}

void TStoreJob::Report(const QString &element) {
    LastDone = element;
    ++Reported;
    emit Progress(element, Reported, std::max(Plan.Count(), Reported));
}

void TStoreJob::Cancelled(TStoreResult &result) {
    result.Status = TRunStatus::Cancelled;
    const QString text = CancelledText(LastDone);
    Link.TrafficLog().Append(text);
    Link.ShowStatus(text);
}

void TStoreJob::NoAnswer(const QString &element) {
    const QString text = NoAnswerText(element);
    Link.TrafficLog().Append(text);
    Link.ShowStatus(NoAnswerStatus(element));
    Note(text);
}

void TStoreJob::LostInRun(const TStoreResult &result, const QString &element) {
    const QString text = LostInRunText(result.Stored, element);
    Link.TrafficLog().Append(text);
    Link.ShowStatus(LostStatus(element));
    Note(Wrapped(text));
}

QString TStoreJob::ErrorStatus(const QString &name, const TStoreResult &result) const {
    // Failed presets are in the traffic log only; the other kinds in the error log.
    QString where = QStringLiteral("see the serial monitor");
    if (ErrorLog.Failed())
        where = QStringLiteral("the error log %1 could not be written (%2)")
                    .arg(ErrorLog.FilePath(), ErrorLog.Reason());
    else if (ErrorLog.Used())
        where = QStringLiteral("the error list is in %1").arg(ErrorLog.FilePath());
    return NotStoredStatus(name, result, where);
}

// --- One element ---

void TStoreJob::SendLines(QStringList lines, std::function<void(const TSendOutcome &)> then) {
    if (lines.isEmpty()) {
        TSendOutcome all;
        all.Result = TSendResult::Accepted;
        return then(all);
    }
    const QString line = lines.takeFirst();
    Link.Protocol().SendZYRN(line, [this, lines, then = std::move(then)](const TSendOutcome &sent) {
        Notes += sent.Notes;
        if (sent.Result != TSendResult::Accepted || lines.isEmpty())
            return then(sent);
        SendLines(lines, then);
    });
}

void TStoreJob::SendOne(const TPlannedElement &element, bool store, TSentThen then) {
    const bool preset = element.Kind == TElementKind::Preset;
    const int number = DeviceNumber(element.Kind, element.Slot);
    QStringList lines;
    if (preset) {
        TTrafficLog &log = Link.TrafficLog();
        log.Append(QString());
        log.Append(QStringLiteral("Send Preset ") + QString::number(number));
        TPreset &p = Session.Presets.at(static_cast<std::size_t>(element.Slot));
        p.BuildValString();
        for (const TStrLine &line : p.Lines)
            lines << line.Text;
    } else if (element.Line.isNull()) {
        Session.BuildElementString(element.Kind, element.Slot);
        lines << Session.LineText(element.Kind, element.Slot);
    } else {
        lines << element.Line;
    }
    // A preset the device did not take whole is told in the traffic log (and, while the port is
    // there, as a note); the other kinds are judged by their run.
    auto judged = [this, preset, number, then = std::move(then)](const TElementSent &sent) {
        if (preset && sent.Last().Result != TSendResult::Accepted) {
            const QString entry = sent.StoreSent
                                      ? QStringLiteral("\nERROR: Preset") + TwoDigits(number) +
                                            QStringLiteral(" Could not save Preset")
                                      : QStringLiteral("\nERROR: Preset ") +
                                            QString::number(number) + QStringLiteral(" NOT saved ");
            Link.TrafficLog().Append(entry);
            if (Link.Connected())
                Note(entry, true);
        }
        then(sent);
    };
    const QString storeCommand = store ? element.StoreCommand : QString();
    SendLines(lines, [this, storeCommand, judged](const TSendOutcome &loaded) {
        TElementSent sent;
        sent.Lines = loaded;
        if (loaded.Result != TSendResult::Accepted || storeCommand.isEmpty())
            return judged(sent);
        sent.StoreSent = true;
        Link.Protocol().SendZYRN(storeCommand,
                                 [this, sent, judged](const TSendOutcome &stored) mutable {
                                     Notes += stored.Notes;
                                     sent.Store = stored;
                                     judged(sent);
                                 });
    });
}

// --- The plan, run by run ---

void TStoreJob::BeginRun() {
    RunResult = TStoreResult();
    ElementAt = 0;
    Broke = false;
    Link.TrafficLog().Append(QStringLiteral(" "));
    if (!Link.Connected()) {
        RunResult.Status = TRunStatus::NotConnected;
        return EndRun();
    }
    NextElement();
}

void TStoreJob::NextElement() {
    const TPlannedRun &run = CurrentRun();
    if (ElementAt >= run.Elements.size())
        return EndRun();
    // Cancel ends the run before the next element: once asked for, nothing more is sent.
    if (CancelRequested()) {
        Cancelled(RunResult);
        return EndRun();
    }
    const TPlannedElement &element = run.Elements[ElementAt];
    // The element under edit goes into the buffer without the status of a store run.
    if (!run.Current)
        Link.ShowStatus(SavingStatus(element.Kind, DeviceNumber(element.Kind, element.Slot)));
    // After a failure a run of patterns, rhythms or sequences loads the rest but stores none.
    const bool store = element.Kind == TElementKind::Preset || RunResult.Errors == 0;
    SendOne(element, store, [this](const TElementSent &sent) { ElementDone(sent); });
}

void TStoreJob::ElementDone(const TElementSent &sent) {
    const TPlannedRun &run = CurrentRun();
    const TPlannedElement &planned = run.Elements[ElementAt];
    const QString element = planned.Name();
    const TSendOutcome &last = sent.Last();
    TStoreResult &result = RunResult;
    if (last.Result == TSendResult::NotConnected || !Link.Connected()) {
        result.Status = TRunStatus::NotConnected; // the port went away: nothing was refused
        result.Lost = element;
        return EndRun();
    }
    const bool preset = planned.Kind == TElementKind::Preset;
    if (last.Result == TSendResult::Accepted) {
        // Stored only when its store command went out (the rest of a kind after a failure is
        // loaded but not stored).
        if (planned.StoreCommand.isEmpty() || sent.StoreSent)
            result.Stored << element;
        if (run.Current && preset)
            Link.ShowStatus(InBufferStatus(element, true));
    } else {
        const bool silent = last.Unanswered;
        ++result.Errors;
        result.Failed << element;
        if (!last.Refusal.isEmpty())
            result.Refusals.insert(element, last.Refusal);
        if (run.Current && preset && !silent) {
            Link.ShowStatus(InBufferStatus(element, false));
        } else if (!preset && !run.Current) {
            const int number = DeviceNumber(planned.Kind, planned.Slot);
            const QString line =
                planned.Line.isNull() ? Session.LineText(planned.Kind, planned.Slot) : planned.Line;
            const QString name = KindName(planned.Kind);
            const QString entry = sent.StoreSent
                                      ? StoreFailedEntry(name, number, line, last.Refusal)
                                      : LineFailedEntry(name, number, line);
            Link.TrafficLog().Append(entry);
            if (Link.Settings().BreakOnSendError) {
                Note(Wrapped(entry));
                result.Status = TRunStatus::Broken;
                Broke = true;
                Link.ShowStatus(BrokenStatus(element));
            } else {
                ErrorLog.Append(entry);
            }
        }
        if (silent) {
            // Nothing answers: the rest would only cost timeouts.
            result.Status = TRunStatus::NoAnswer;
            result.Unanswered = element;
            return EndRun();
        }
        if (Broke)
            return EndRun();
    }
    Report(element);
    ++ElementAt;
    NextElement();
}

void TStoreJob::EndRun() {
    const TPlannedRun &run = CurrentRun();
    TStoreResult &result = RunResult;
    const QString plural = KindName(run.Kind) + QLatin1Char('s');
    const bool done = result.Status == TRunStatus::Done;
    if (run.Current || Broke) {
        // The element under edit has no run's statuses; a break has told where it stopped.
    } else if (run.Kind == TElementKind::Preset) {
        // Failed presets are in the traffic log only (not in the error log).
        if (done && result.Errors > 0)
            Link.ShowStatus(ErrorStatus(plural, result));
        else if (done && !run.Elements.empty())
            Link.ShowStatus(KindCompleteStatus(run.Kind));
    } else {
        if (done && result.Errors == 0 && !run.Elements.empty())
            Link.ShowStatus(KindCompleteStatus(run.Kind));
        if (result.Errors > 0) {
            const QString rule(75, QLatin1Char('='));
            ErrorLog.Append(rule);
            ErrorLog.Append(KindName(run.Kind) + QStringLiteral(" Error List above. Time : ") +
                            TimeStamp());
            ErrorLog.Append(QStringLiteral("In File : ") + Link.Settings().SessionFileName);
            ErrorLog.Append(rule);
            Link.ShowStatus(ErrorStatus(plural, result));
            Note(QString::number(result.Errors) + QStringLiteral(" Errors have occured.") +
                 (ErrorLog.Failed()
                      ? QStringLiteral("\nThe error log could not be written:\n") +
                            Wrapped(ErrorLog.Reason())
                      : QStringLiteral("\nPlease check the error list in the data folder:\n") +
                            Wrapped(ErrorLog.FilePath())));
        }
    }
    if (result.Status == TRunStatus::NoAnswer)
        NoAnswer(result.Unanswered);
    // A whole send tells of a port that went away once, at its end.
    if (result.Status == TRunStatus::NotConnected && !WholeSend() && !result.Lost.isEmpty())
        LostInRun(result, result.Lost);
    Whole.Add(result);
    ++RunAt;
    // A break ends only its own kind's run.
    const bool goOn = Whole.Status == TRunStatus::Done || Whole.Status == TRunStatus::Broken;
    if (goOn && RunAt < Plan.Runs.size())
        return BeginRun();
    EndPlan();
}

void TStoreJob::EndPlan() {
    if (WholeSend()) {
        const bool stores = !Plan.StoredKinds().empty() || Plan.Partial;
        const bool ranToItsEnd =
            Whole.Status == TRunStatus::Done || Whole.Status == TRunStatus::Broken;
        if (Whole.Status == TRunStatus::NotConnected && !Whole.Lost.isEmpty())
            LostInRun(Whole, Whole.Lost);
        else if (stores && Whole.Ok() && !Plan.Partial) // a partial send is summed up by its caller
            Link.ShowStatus(SessionSentStatus());
        else if (stores && ranToItsEnd && !Whole.Ok())
            Link.ShowStatus(ErrorStatus(QStringLiteral("Session"), Whole));
    }
    Done(Whole);
}

// --- One element by click or from an editor ---

void TStoreJob::RunElement() {
    const TPlannedElement &element = Plan.Runs.front().Elements.front();
    SendOne(element, !element.StoreCommand.isEmpty(), [this, element](const TElementSent &sent) {
        LoadResult = sent.Lines.Result;
        StoreWasSent = sent.StoreSent;
        StoreResult = sent.Store.Result;
        const TSendOutcome &last = sent.Last();
        TStoreResult result;
        const QString name = ElementLabel(element.Kind, element.Slot);
        if (last.Result == TSendResult::Accepted) {
            result.Stored << name;
        } else if (last.Result == TSendResult::GaveUp) {
            ++result.Errors;
            result.Failed << name;
            if (!last.Refusal.isEmpty())
                result.Refusals.insert(name, last.Refusal);
        }
        // A store command the device took is followed by a pause while it writes its flash;
        // the link stays with it meanwhile.
        if (!StoreWasSent || StoreResult != TSendResult::Accepted || StorePauseMs <= 0)
            return Done(std::move(result));
        Link.Protocol().Exchange().Hold(StorePauseMs,
                                        [this, result]() mutable { Done(std::move(result)); });
    });
}
