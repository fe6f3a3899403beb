/*
 * Sends the session's presets, patterns, rhythms and chord sequences to the ZYRN one line at a
 * time, optionally following each element with its store command, and turns the replies into a
 * TStoreResult. SendSession drives StorePresets and then StoreMD for each other kind, merging
 * their results; StoreClick is the window's entry for a single kind. Each run goes through
 * Exclusive and reads the link's shared state: IsConnected, DeviceSilent, the error-log flags and
 * Depth. Progress goes through BeginProgress/ReportProgress, which also lets the user cancel.
 * StopsRun, ShowLostInRun and ShowNoAnswer decide and report when a run ends early, and
 * ErrorStatus builds the one-line summary of failures.
 */
#include "ZyrnLink.h"

#include "LinkGuard.h"
#include "Session.h"
#include "TimeStamp.h"

namespace {

// Pads with a leading zero to two digits: 5 gives "05", 21 stays "21"; wider numbers keep their
// full length.
QString TwoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The element count of a kind, used by StoreMD as loop bound and progress total; a kind not listed
// falls through to 0, so nothing of it is sent.
int CountOf(TElementKind kind) {
    switch (kind) {
    case TElementKind::Preset:
        return PRESET_NUM;
    case TElementKind::Pattern:
        return PATTERN_NUM;
    case TElementKind::Rhythm:
        return RHYTHM_NUM;
    case TElementKind::ChordSeq:
        return CHORDSEQ_NUM;
    }
    return 0;
}

// The element's device number and its line, rebuilt from its values.
struct TElementData {
    int Number;
    QString Line;
    QString StoreCommand;
};

// Calls BuildValString before reading the line, so the text sent matches the element's current
// values. Patterns and rhythms number from 21 (slot 0 gives 21 and "<STRPatt21>"), chord sequences
// from 1 without padding (slot 0 gives "<STRCSeq1>"). Presets give number 0 and empty texts, as
// they go through SendSinglePre. The caller keeps slot within 0..CountOf(kind)-1.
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

// A text for a message box: lines longer than width are broken after a comma (a value line
// has no blanks), so that a long line of values stays readable.
QString Wrapped(const QString &text, int width = 64) {
    QStringList out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (line.size() > width) {
            // Searches back from index width-1, so a cut line ends with its comma and is at most
            // width characters. A comma before width/2 would leave too short a line, so a blank is
            // tried next, and failing both the line is cut hard at width characters. Example with
            // width 64: a comma at index 50 gives a first line of 51 characters, and the rest goes
            // round the loop again from index 51.
            qsizetype cut = line.lastIndexOf(QLatin1Char(','), width - 1);
            if (cut < width / 2)
                cut = line.lastIndexOf(QLatin1Char(' '), width - 1);
            if (cut < width / 2)
                cut = width - 1;
            out << line.left(cut + 1);
            line = line.mid(cut + 1);
        }
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}

// A result carrying only a status, with no counts or element names, for runs that end before
// anything was sent.
TStoreResult StoreStopped(TRunStatus status) {
    TStoreResult result;
    result.Status = status;
    return result;
}

} // namespace

// Decides whether a failed element ends the whole run. A lost port sets NotConnected and names the
// element in Lost without counting an error, leaving the message to the caller. A silent device
// counts the element as failed, sets NoAnswer and shows its message at once. False means an
// ordinary failure, which the caller counts itself before going on.
bool TZyrnLink::StopsRun(TStoreResult &result, const QString &element) {
    if (!IsConnected) {
        result.Status = TRunStatus::NotConnected; // the port went away
        result.Lost = element;
        return true;
    }
    if (!DeviceSilent)
        return false;
    ++result.Errors;
    result.Failed << element;
    result.Status = TRunStatus::NoAnswer;
    result.Unanswered = element;
    ShowNoAnswer(element);
    return true;
}

void TZyrnLink::ShowLostInRun(const TStoreResult &result, const QString &element) {
    // What the device took before the loss is compacted by CompactElements, or "nothing" when
    // Stored is empty; the full text goes to the traffic log and, wrapped, to the message box,
    // while Info gets a one-line summary.
    const QString taken =
        result.Stored.isEmpty() ? QStringLiteral("nothing") : CompactElements(result.Stored);
    const QString text = QStringLiteral("The connection to the ZYRN was lost while %1 was sent.\n"
                                        "Taken by the ZYRN before: %2\n"
                                        "Not sent: %1 and everything after it")
                             .arg(element, taken);
    Log.Append(text);
    Info(QStringLiteral("The connection to the ZYRN was lost at %1: the rest was not sent")
             .arg(element));
    Show(Wrapped(text));
}

QString TZyrnLink::ErrorStatus(const QString &name, const TStoreResult &result) const {
    // Failed presets are in the traffic log only; the other kinds in the error log.
    QString where = QStringLiteral("; see the serial monitor");
    // The pointer to the details is the error log's failure reason when writing it failed, else
    // its path once entries were written, else the serial monitor. Example: name "Patterns" with
    // two failures gives "Patterns not stored whole in the ZYRN: 2 errors (...)" plus that
    // pointer; with one failure the plural s is dropped.
    if (ErrorLogFailed)
        where = QStringLiteral("; the error log %1 could not be written (%2)")
                    .arg(ErrorLogPath(), ErrorLogProblem);
    else if (ErrorLogUsed)
        where = QStringLiteral("; the error list is in %1").arg(ErrorLogPath());
    return QStringLiteral("%1 not stored whole in the ZYRN: %2 error%3 (%4)%5")
        .arg(name)
        .arg(result.Errors)
        .arg(result.Errors == 1 ? QString() : QStringLiteral("s"))
        .arg(CompactElements(result.Failed), where);
}

void TZyrnLink::ShowNoAnswer(const QString &element) {
    const QString text = QStringLiteral("The ZYRN did not answer while %1 was sent.\nThe run "
                                        "stopped there; nothing after %1 was sent.")
                             .arg(element);
    Log.Append(text);
    Info(QStringLiteral("The ZYRN stopped answering at %1: the rest was not sent").arg(element));
    Show(text);
}

// Sends every rebuilt line of preset n (1-based, stored at index n-1), then with store the
// "<STRPre n>" command. Returns false for n outside 1..PRESET_NUM, a closed port, or any line or
// store command that fails. SendFailed is cleared before each line, so only that line's failure is
// seen. The message box is skipped once the port has closed.
bool TZyrnLink::SendSinglePre(TSession &session, int n, bool store) {
    return Exclusive(false, [&] {
        if (!IsConnected || n < 1 || n > PRESET_NUM)
            return false;
        const QString storeCommand =
            QStringLiteral("<STRPre") + QString::number(n) + QLatin1Char('>');
        Log.Append(QString());
        Log.Append(QStringLiteral("Send Preset ") + QString::number(n));
        TPreset &preset = session.Presets[static_cast<std::size_t>(n - 1)];
        preset.BuildValString();
        for (const TStrLine &line : preset.Lines) {
            SendFailed = false;
            const TSendResult sent = SendZYRN(line.Text);
            if (SendFailed || sent == TSendResult::NotConnected) {
                const QString entry = QStringLiteral("\nERROR: Preset ") + QString::number(n) +
                                      QStringLiteral(" NOT saved ");
                Log.Append(entry);
                // A port that went away is reported once by the run.
                if (Config.ShowErrors && IsConnected)
                    Show(entry);
                return false;
            }
        }
        // Any answer but Accepted to the store command counts as a failure.
        if (store && SendZYRN(storeCommand) != TSendResult::Accepted) {
            const QString entry = QStringLiteral("\nERROR: Preset") + TwoDigits(n) +
                                  QStringLiteral(" Could not save Preset");
            Log.Append(entry);
            if (Config.ShowErrors && IsConnected)
                Show(entry);
            return false;
        }
        return true;
    });
}

// With shiftDown only the current preset (curPreset, 0-based) is sent, into the device's buffer
// without a store command; otherwise all PRESET_NUM presets are sent and stored. The receive
// buffer and reply count are emptied before the first line.
TStoreResult TZyrnLink::StorePresets(TSession &session, bool shiftDown, int curPreset) {
    return Exclusive(StoreStopped(TRunStatus::Busy), [&] {
        TStoreResult result;
        Log.Append(QStringLiteral(" "));
        if (!IsConnected)
            return StoreStopped(TRunStatus::NotConnected);
        RxData();
        RxBuffer.clear();
        ReplyBytes = 0;
        if (shiftDown) {
            BeginProgress(1);
            // A curPreset outside 0..PRESET_NUM-1 ends the run with an empty result and nothing
            // sent.
            if (curPreset < 0 || curPreset >= PRESET_NUM)
                return result;
            const QString element = QStringLiteral("Preset ") + QString::number(curPreset + 1);
            if (!SendSinglePre(session, curPreset + 1, false)) {
                if (StopsRun(result, element)) {
                    // Only at Depth 1 is the loss shown here; SendSession, which nests this run,
                    // shows a lost connection itself after merging the results.
                    if (result.Status == TRunStatus::NotConnected && Depth == 1)
                        ShowLostInRun(result, element);
                    return result;
                }
                ++result.Errors;
                result.Failed << element;
                Info(QStringLiteral("The ZYRN did not take %1 into its buffer").arg(element));
                return result;
            }
            result.Stored << element;
            Info(QStringLiteral("Current Preset in ZYRN buffer"));
            if (!ReportProgress(QStringLiteral("Preset ") + QString::number(curPreset + 1)))
                result.Status = TRunStatus::Cancelled;
            return result;
        }
        BeginProgress(PRESET_NUM);
        for (int n = 1; n <= PRESET_NUM; ++n) {
            Info(QStringLiteral("Saving Preset ") + QString::number(n) +
                 QStringLiteral(" to ZYRN"));
            const QString element = QStringLiteral("Preset ") + QString::number(n);
            // A failed preset that does not stop the run is counted and the loop goes on; the user
            // can cancel between presets through ReportProgress.
            if (!SendSinglePre(session, n, true)) {
                if (StopsRun(result, element)) {
                    if (result.Status == TRunStatus::NotConnected && Depth == 1)
                        ShowLostInRun(result, element);
                    return result;
                }
                ++result.Errors;
                result.Failed << element;
            } else {
                result.Stored << element;
            }
            if (!ReportProgress(element)) {
                result.Status = TRunStatus::Cancelled;
                return result;
            }
        }
        // Failed presets are in the traffic log only (not in the error log).
        Info(result.Errors == 0 ? QStringLiteral("Saving to ZYRN complete for Presets")
                                : ErrorStatus(QStringLiteral("Presets"), result));
        return result;
    });
}

TStoreResult TZyrnLink::StoreClick(TSession &session, TElementKind kind, bool shiftDown,
                                   int curChordSeq) {
    return Exclusive(StoreStopped(TRunStatus::Busy), [&] {
        if (!IsConnected) {
            Show(QStringLiteral("Error: The serial port is not connected."));
            return StoreStopped(TRunStatus::NotConnected);
        }
        return StoreMD(session, kind, !shiftDown, curChordSeq);
    });
}

// Sends every element of a pattern, rhythm or chord-sequence kind, and with store follows each
// line with its store command. Once an element has failed, later ones are still sent but no longer
// stored. With store, only elements sent while no error had yet occurred are added to Stored.
TStoreResult TZyrnLink::StoreMD(TSession &session, TElementKind kind, bool store, int curChordSeq) {
    return Exclusive(StoreStopped(TRunStatus::Busy), [&] {
        TStoreResult result;
        if (kind == TElementKind::Preset)
            return result; // presets have their own run (StorePresets)
        Log.Append(QStringLiteral(" "));
        if (!IsConnected)
            return StoreStopped(TRunStatus::NotConnected);
        const QString name = KindName(kind);

        // Without store only the chord sequence under edit is sent; for patterns and rhythms store
        // false still sends every element, just without store commands.
        if (kind == TElementKind::ChordSeq && !store) {
            // Only the sequence under edit goes to the device's buffer.
            if (curChordSeq >= 0 && curChordSeq < CHORDSEQ_NUM &&
                SendZYRN(Rebuild(session, kind, curChordSeq).Line) != TSendResult::Accepted) {
                const QString element = name + QLatin1Char(' ') + QString::number(curChordSeq + 1);
                if (StopsRun(result, element)) {
                    if (result.Status == TRunStatus::NotConnected && Depth == 1)
                        ShowLostInRun(result, element);
                    return result;
                }
                ++result.Errors;
                result.Failed << element;
            }
            return result;
        }

        const int count = CountOf(kind);
        BeginProgress(count);
        for (int slot = 0; slot < count; ++slot) {
            const TElementData data = Rebuild(session, kind, slot);
            const QString element = name + QLatin1Char(' ') + QString::number(data.Number);
            Info(QStringLiteral("Saving ") + name + QLatin1Char(' ') +
                 QString::number(data.Number) + QStringLiteral(" to ZYRN."));
            QString entry;
            const TSendResult sent = SendZYRN(data.Line);
            // A lost port ends the loop at once with the element in Lost; the message comes after
            // the loop.
            if (sent == TSendResult::NotConnected) {
                result.Status = TRunStatus::NotConnected; // the port went away
                result.Lost = element;
                break;
            }
            // GaveUp means the device kept refusing the line; the entry records the line that was
            // sent.
            if (sent == TSendResult::GaveUp) {
                ++result.Errors;
                entry = QStringLiteral("ERROR: ") + name + TwoDigits(data.Number) +
                        QStringLiteral(" returned ERR 3 times ") + name +
                        QStringLiteral(" NOT saved ") + QStringLiteral("\nSent ") + data.Line;
            } else if (store && result.Errors == 0) {
                const TSendResult stored = SendZYRN(data.StoreCommand);
                if (stored == TSendResult::NotConnected) {
                    result.Status = TRunStatus::NotConnected;
                    result.Lost = element;
                    break;
                }
                if (stored == TSendResult::GaveUp) {
                    ++result.Errors;
                    entry = QStringLiteral("\nERROR: ") + name + TwoDigits(data.Number) +
                            QStringLiteral(" returned message ") +
                            QStringLiteral("\nSave Sent Failed") + data.Line;
                }
            }
            // With BreakOnSendError the run ends at the first failed element, which is shown at
            // once and not written to the error log. Otherwise the entry goes to the error log and
            // the run goes on, unless the device has gone silent.
            if (!entry.isEmpty()) {
                result.Failed << element;
                Log.Append(entry);
                if (Config.BreakOnSendError) {
                    Show(Wrapped(entry));
                    result.Status = TRunStatus::Broken;
                    Info(QStringLiteral("Saving to ZYRN stopped at %1: the ZYRN did not take it")
                             .arg(element));
                    if (DeviceSilent) {
                        result.Status = TRunStatus::NoAnswer;
                        result.Unanswered = element;
                        ShowNoAnswer(element);
                    }
                    return result;
                }
                AppendErrorLog(entry);
                if (DeviceSilent) {
                    // Nothing answers: the rest of the run would only cost timeouts.
                    result.Status = TRunStatus::NoAnswer;
                    result.Unanswered = element;
                    break;
                }
            }
            if (entry.isEmpty() && (!store || result.Errors == 0))
                result.Stored << element;
            if (!ReportProgress(element)) {
                result.Status = TRunStatus::Cancelled;
                break;
            }
        }
        // Only a run still at Done gets the completion line, so one that ended early gets none
        // even without errors.
        if (result.Status == TRunStatus::Done && result.Errors == 0)
            Info(QStringLiteral("Saving to ZYRN complete for ") + name + QLatin1Char('s'));
        // Closes the entries appended during the loop with a footer: a rule of 75 '=' signs, the
        // kind and the time, the session file, and another rule.
        if (result.Errors > 0) {
            const QString rule(75, QLatin1Char('='));
            AppendErrorLog(rule);
            AppendErrorLog(name + QStringLiteral(" Error List above. Time : ") + TimeStamp());
            AppendErrorLog(QStringLiteral("In File : ") + Config.SessionFileName);
            AppendErrorLog(rule);
            Info(ErrorStatus(name + QLatin1Char('s'), result));
            Show(QString::number(result.Errors) + QStringLiteral(" Errors have occured.") +
                 (ErrorLogFailed
                      ? QStringLiteral("\nThe error log could not be written:\n") +
                            Wrapped(ErrorLogProblem)
                      : QStringLiteral("\nPlease check the error list in the data folder:\n") +
                            Wrapped(ErrorLogPath())));
        }
        if (result.Status == TRunStatus::NoAnswer)
            ShowNoAnswer(result.Unanswered);
        // As in StorePresets, only the outermost run shows the loss.
        if (result.Status == TRunStatus::NotConnected && Depth == 1)
            ShowLostInRun(result, result.Lost);
        return result;
    });
}

TStoreResult TZyrnLink::SendSession(TSession &session, bool shiftDown, int curPreset) {
    return Exclusive(StoreStopped(TRunStatus::Busy), [&] {
        if (!IsConnected)
            return StoreStopped(TRunStatus::NotConnected);
        TStoreResult result;
        // One progress total covers every kind. Example: with shiftDown the total is 1 +
        // PATTERN_NUM + RHYTHM_NUM + CHORDSEQ_NUM, matching the single current preset StorePresets
        // then sends.
        BeginProgress((shiftDown ? 1 : PRESET_NUM) + PATTERN_NUM + RHYTHM_NUM + CHORDSEQ_NUM);
        // Counts and element lists add up, Unanswered and Lost take the latest run's values, and
        // any status other than Done replaces the merged one.
        auto add = [&result](const TStoreResult &run) {
            result.Errors += run.Errors;
            result.Failed += run.Failed;
            result.Stored += run.Stored;
            result.Unanswered = run.Unanswered;
            result.Lost = run.Lost;
            // A run that stopped the whole send names why; Broken only ends its own kind.
            if (run.Status != TRunStatus::Done)
                result.Status = run.Status;
        };
        add(StorePresets(session, shiftDown, curPreset));
        for (const TElementKind kind :
             {TElementKind::Pattern, TElementKind::Rhythm, TElementKind::ChordSeq}) {
            // Broken ends only the kind it came from, so the next kind still runs; any other
            // status except Done stops the session.
            if (result.Status != TRunStatus::Done && result.Status != TRunStatus::Broken)
                break;
            // StoreMD reads curChordSeq only when store is false, so 0 is passed here.
            add(StoreMD(session, kind, true, 0));
        }
        // Only the lost port gets a message box at this level, because the nested runs leave it to
        // the outermost one; a NoAnswer was already shown by the run that met it.
        if (result.Ok()) {
            Info(QStringLiteral("All data sent to ZYRN"));
        } else if (result.Status == TRunStatus::NotConnected) {
            ShowLostInRun(result, result.Lost);
        } else if (result.Status == TRunStatus::Done || result.Status == TRunStatus::Broken) {
            Info(ErrorStatus(QStringLiteral("Session"), result));
        }
        return result;
    });
}
