/*
 * Reads the device's element dumps one kind at a time into a staging copy of a session and records
 * how each request went. Run checks the connection and calls Ask for the first kind; each reply
 * comes back through Got, which stores the dump in Staged, appends a TKindFetch to Outcome and
 * then either asks for the next kind, calls Done after the last one, or calls Stop. Stop and Done
 * both end in Finish. In read-back mode every text is emptied first, so Done can list the elements
 * that never arrived in Back.
 */
#include "FetchJob.h"

#include "ConvertError.h"
#include "DeviceErrors.h"
#include "DeviceReply.h"
#include "ElementKind.h"
#include "SessionCompare.h"
#include "ZyrnLink.h"

namespace {

// Used only in read-back mode: an element whose text stays empty after the fetch is one the device
// did not send.
void ClearTexts(TSession &session) {
    for (TPreset &p : session.Presets)
        for (TStrLine &line : p.Lines)
            line.Text.clear();
    for (TPattern &p : session.Patterns)
        p.Line.Text.clear();
    for (TRhythm &r : session.Rhythms)
        r.Line.Text.clear();
    for (TChordSeq &c : session.ChordSeqs)
        c.Line.Text.clear();
}

QStringList MissingElements(const TSession &session) {
    QStringList missing;
    // A preset counts as missing if any of its lines is empty; the break lists it once, however
    // many of its lines are empty.
    for (std::size_t i = 0; i < session.Presets.size(); ++i)
        for (const TStrLine &line : session.Presets[i].Lines)
            if (line.Text.isEmpty()) {
                missing << ElementLabel(TElementKind::Preset, static_cast<int>(i));
                break;
            }
    auto single = [&missing](TElementKind kind, const auto &elements) {
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i].Line.Text.isEmpty())
                missing << ElementLabel(kind, static_cast<int>(i));
    };
    single(TElementKind::Pattern, session.Patterns);
    single(TElementKind::Rhythm, session.Rhythms);
    single(TElementKind::ChordSeq, session.ChordSeqs);
    return missing;
}

// Returns how many elements the dump stored. ChordSeq, and any value not listed, falls through the
// switch to StoreChordDump.
int StoreDump(TElementKind kind, const QStringList &lines, TSession &session) {
    switch (kind) {
    case TElementKind::Preset:
        return StorePresetDump(lines, session);
    case TElementKind::Pattern:
        return StorePatternDump(lines, session);
    case TElementKind::Rhythm:
        return StoreRhythmDump(lines, session);
    case TElementKind::ChordSeq:
        break;
    }
    return StoreChordDump(lines, session);
}

QString Lower(const TKindTraits &info) {
    return QString::fromLatin1(info.Plural).toLower();
}

const QString KEEP_PREVIOUS =
    QStringLiteral("\nThe elements that did not arrive keep their previous contents.");

} // namespace

// Indexes from by the sizes of to, so from must hold at least as many elements of each kind as to.
void TakeLineTexts(const TSession &from, TSession &to) {
    for (std::size_t i = 0; i < to.Presets.size(); ++i) {
        to.Presets[i].DumpHeader = from.Presets[i].DumpHeader;
        to.Presets[i].Lines = from.Presets[i].Lines;
    }
    for (std::size_t i = 0; i < to.Patterns.size(); ++i)
        to.Patterns[i].Line = from.Patterns[i].Line;
    for (std::size_t i = 0; i < to.Rhythms.size(); ++i)
        to.Rhythms[i].Line = from.Rhythms[i].Line;
    for (std::size_t i = 0; i < to.ChordSeqs.size(); ++i)
        to.ChordSeqs[i].Line = from.ChordSeqs[i].Line;
}

TFetchJob::TFetchJob(TZyrnLink &link, const TSession &start, TFetchOptions options, QObject *parent)
    : TLinkJob(link, parent), Staged(start), Options(std::move(options)) {
    if (Options.ReadBack)
        ClearTexts(Staged);
}

// Back has to be set along with Outcome because read-back callers read only Back.
void TFetchJob::Refuse() {
    Outcome.Status = TRunStatus::Busy;
    Back.Status = TRunStatus::Busy;
    Back.Reason = QStringLiteral("another exchange with the ZYRN is running");
}

void TFetchJob::Run() {
    if (!Link.Connected()) {
        Outcome.Status = TRunStatus::NotConnected;
        Back.Status = TRunStatus::NotConnected;
        Back.Reason = QStringLiteral("the ZYRN is not connected");
        return Finish();
    }
    Ask(0);
}

void TFetchJob::Ask(std::size_t kind) {
    const TKindTraits &info = KindTraits(KindAt(kind));
    Link.ShowStatus(Options.StatusPrefix + QLatin1String(info.FetchStatus));
    // The callback carries the index, so Got can tell which kind answered and which kind to ask
    // for next.
    Link.Protocol().GetStdData(QString::fromLatin1(info.Request), QString::fromLatin1(info.Plural),
                               [this, kind](const TRequestOutcome &got) { Got(kind, got); });
}

void TFetchJob::Got(std::size_t index, const TRequestOutcome &got) {
    const TElementKind kind = KindAt(index);
    const TKindTraits &info = KindTraits(kind);
    TKindFetch fetched{kind, info.Count};
    // A Done result with no lines is treated as no answer at all.
    fetched.Answered = got.Result == TRequestResult::Done && !got.Reply.Lines.isEmpty();
    fetched.Cut = got.Reply.End == TReplyEnd::Incomplete;
    fetched.StalledMs = got.Reply.StalledMs;
    // The previous kind's record. It is still the last entry because this kind is only pushed
    // further down.
    TKindFetch *before = Outcome.Kinds.empty() ? nullptr : &Outcome.Kinds.back();
    // The rest of the dump before came while this request waited to go out: the device had
    // paused in it, not stopped.
    if (before && before->Cut && got.Reply.LateLines > 0 &&
        got.Reply.LateFor == QLatin1String(KindTraits(before->Kind).Request))
        before->Paused = true;
    // The kind whose dump broke off when nothing came since: that is the failure, the one told.
    const QString stoppedIn = !fetched.Answered && !got.Lost && before && before->Cut
                                  ? Lower(KindTraits(before->Kind))
                                  : QString();
    if (!stoppedIn.isEmpty()) {
        const QString text =
            QStringLiteral("The ZYRN stopped sending in the middle of its %1 (%2 of %3 received) "
                           "and answered nothing after.")
                .arg(stoppedIn)
                .arg(before->Received)
                .arg(before->Expected);
        Outcome.Notes << TLinkNote{text, false};
    } else {
        Outcome.Notes += got.Notes;
    }
    // A dump that ended with OpenTail has its unfinished last line dropped by DumpLines before it
    // is stored.
    if (fetched.Answered) {
        // A line the device broke off is no line of the dump.
        const QStringList lines = DumpLines(got.Reply.Lines, got.Reply.OpenTail);
        QString unreadable;
        try {
            fetched.Received = StoreDump(kind, lines, Staged);
        } catch (const EConvertError &e) {
            unreadable = QString::fromStdString(e.what());
        } catch (const EDeviceDataError &e) {
            unreadable = QString::fromStdString(e.what());
        }
        // The kind is recorded before stopping, so the outcome shows how far the fetch got. Stop
        // reports Unreadable to Back as Done with a reason, so Whole() is false.
        if (!unreadable.isNull()) {
            Outcome.Kinds.push_back(fetched);
            Outcome.Error = unreadable;
            // In read-back mode the messages are left to the caller, so the error only becomes a
            // note in a normal fetch.
            if (!Options.ReadBack)
                Outcome.Notes << TLinkNote{Outcome.Error, false};
            return Stop(TRunStatus::Unreadable,
                        QStringLiteral("the ZYRN sent %1 that can not be read (%2)")
                            .arg(Lower(info), Outcome.Error));
        }
    }
    Outcome.Kinds.push_back(fetched);
    // Checked even when the reply itself was not Lost, because the link may have dropped while the
    // callback was pending.
    if (got.Lost || !Link.Connected()) {
        if (!Options.ReadBack) {
            // Said once, with what arrived and what did not.
            Link.ShowStatus(QStringLiteral("The connection to the ZYRN was lost: %1 of %2 elements "
                                           "received")
                                .arg(Outcome.ReceivedCount())
                                .arg(SessionElementCount()));
            Outcome.Notes << TLinkNote{QStringLiteral("The connection to the ZYRN was lost.\n") +
                                           Outcome.ArrivalText() + KEEP_PREVIOUS,
                                       false};
        }
        return Stop(TRunStatus::NotConnected,
                    QStringLiteral("the connection to the ZYRN was lost"));
    }
    if (!fetched.Answered) {
        // Nothing came at all: the device is not answering, and asking for the other kinds
        // would only cost their waits.
        Outcome.Status = TRunStatus::NoAnswer;
        if (!Options.ReadBack)
            Link.ShowStatus(Outcome.StatusText());
        // The message names the interrupted dump when there was one; otherwise it names this kind.
        return Stop(
            TRunStatus::NoAnswer,
            !stoppedIn.isEmpty()
                ? QStringLiteral("the ZYRN stopped sending in the middle of its %1").arg(stoppedIn)
                : QStringLiteral("the ZYRN did not answer the request for its %1")
                      .arg(Lower(info)));
    }
    // What arrived whole counts, not what was asked for.
    Received += fetched.Received;
    // The total covers only the kinds selected for this fetch. For example, with kinds of 10 and
    // 20 elements, Progress reports 10 of 30 once the first kind is in.
    int total = 0;
    for (std::size_t i = 0; i < KindCount(); ++i)
        total += KindTraits(KindAt(i)).Count;
    emit Progress(QString::fromLatin1(info.Plural), Received, total);
    // Cancellation is checked only between kinds. The kind just stored stays in Staged.
    if (CancelRequested()) {
        const QString text =
            QStringLiteral("Stopped by the user after %1.").arg(QLatin1String(info.Plural));
        Link.TrafficLog().Append(text);
        Link.ShowStatus(text);
        return Stop(TRunStatus::Cancelled, QStringLiteral("it was cancelled"));
    }
    // This call starts the next request from inside the current callback. Done runs only after the
    // last selected kind.
    if (index + 1 < KindCount())
        return Ask(index + 1);
    Done();
}

TElementKind TFetchJob::KindAt(std::size_t index) const {
    // With no kinds chosen, the fetch walks ALL_ELEMENT_KINDS in its own order.
    return Options.Kinds.empty() ? ALL_ELEMENT_KINDS[index] : Options.Kinds[index];
}

std::size_t TFetchJob::KindCount() const {
    return Options.Kinds.empty() ? std::size(ALL_ELEMENT_KINDS) : Options.Kinds.size();
}

void TFetchJob::Stop(TRunStatus status, const QString &reason) {
    Outcome.Status = status;
    Back.Status = status == TRunStatus::Unreadable ? TRunStatus::Done : status;
    Back.Reason = reason;
    Finish();
}

void TFetchJob::Done() {
    if (Options.ReadBack) {
        // ClearTexts emptied the kinds that were not fetched as well. Matching on the "<kind name>
        // " prefix keeps only missing elements of the kinds actually asked for.
        for (const QString &missing : MissingElements(Staged))
            for (std::size_t i = 0; i < KindCount(); ++i)
                if (missing.startsWith(KindName(KindAt(i)) + QLatin1Char(' ')))
                    Back.Missing << missing;
        if (!Back.Missing.isEmpty())
            Back.Reason = QStringLiteral("the ZYRN did not send %1")
                              .arg(Back.Missing.join(QStringLiteral(", ")));
        // The pause text is added only when something is missing, as a possible reason why.
        if (!Back.Missing.isEmpty() && !Outcome.PauseText().isEmpty())
            Back.Reason += QStringLiteral(" (") + Outcome.PauseText() + QLatin1Char(')');
        return Finish();
    }
    Link.ShowStatus(Outcome.StatusText());
    // In a normal fetch the shortfall becomes a note; the fetch itself still finishes without an
    // error status.
    if (!Outcome.Complete()) {
        // Elements that did not arrive keep their old contents; a backup made now would not be
        // the device's session.
        const QString paused = Outcome.PauseText();
        Outcome.Notes << TLinkNote{
            QStringLiteral("The ZYRN did not send the whole session:\n") + Outcome.ShortfallText() +
                (paused.isEmpty() ? QString() : QLatin1Char('\n') + paused) + KEEP_PREVIOUS,
            false};
    }
    Finish();
}
