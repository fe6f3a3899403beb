// The store runs of presets and of the other kinds, one element after the other.

#include "StoreJob.h"

#include "Digits.h"
#include "ElementKind.h"
#include "Session.h"
#include "StoreTexts.h"
#include "TimeStamp.h"
#include "ZyrnLink.h"

namespace {

// The element's device number and its line, rebuilt from its values, with its store command.
struct TElementData {
    int Number;
    QString Line;
    QString StoreCommand;
};

// Not for presets, which are ten lines.
TElementData Rebuild(TSession &session, TElementKind kind, int slot) {
    const int number = DeviceNumber(kind, slot);
    session.BuildElementString(kind, slot);
    return {number, session.LineText(kind, slot), StoreCommand(kind, number)};
}

} // namespace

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
        if (result.Errors > 0)
            Link.ShowStatus(ErrorStatus(QStringLiteral("Presets"), result));
        else if (WantsAnyOf(TElementKind::Preset))
            Link.ShowStatus(QStringLiteral("Saving to ZYRN complete for Presets"));
        return then(result);
    }
    if (!Wanted(TElementKind::Preset, n))
        return NextPreset(n + 1, std::move(result), outer, std::move(then));
    Link.ShowStatus(QStringLiteral("Saving Preset ") + QString::number(n) +
                    QStringLiteral(" to ZYRN"));
    const QString element = ElementName(TElementKind::Preset, n);
    SendPreset(n, ::StoreCommand(TElementKind::Preset, n),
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
    if (slot >= SlotCount(kind))
        return EndOfKind(kind, std::move(result), outer, std::move(then));
    if (!Wanted(kind, DeviceNumber(kind, slot)))
        return NextOfKind(kind, slot + 1, store, std::move(result), outer, std::move(then));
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
    if (result.Status == TRunStatus::Done && result.Errors == 0 && WantsAnyOf(kind))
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
