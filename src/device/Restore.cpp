#include "Restore.h"

#include "Session.h"
#include "SessionFile.h"
#include "ZyrnLink.h"

#include <exception>

namespace {

constexpr int SESSION_ELEMENTS = PRESET_NUM + PATTERN_NUM + RHYTHM_NUM + CHORDSEQ_NUM;

void Tell(const TRestoreObserver &observer, const QString &text) {
    if (observer.Status)
        observer.Status(text);
}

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

TReadBack Stopped(TRunStatus status, const QString &reason) {
    TReadBack result;
    result.Status = status;
    result.Reason = reason;
    return result;
}

} // namespace

TReadBack ReadDeviceSession(TZyrnLink &Link, TSession &Session, const QString &StatusPrefix,
                            const TRestoreObserver &Observer) {
    if (Link.Busy())
        return Stopped(TRunStatus::Busy,
                       QStringLiteral("another exchange with the ZYRN is running"));
    if (!Link.Connected())
        return Stopped(TRunStatus::NotConnected, QStringLiteral("the ZYRN is not connected"));
    ClearTexts(Session);

    struct TStep {
        const char *Status;
        const char *What;
        int Count;
        TKindFetch (TZyrnLink::*Get)(TSession &);
    };
    static const TStep STEPS[] = {
        {"Getting Presets", "presets", PRESET_NUM, &TZyrnLink::GetPresets},
        {"Getting Patterns", "patterns", PATTERN_NUM, &TZyrnLink::GetPatterns},
        {"Getting Rhythms", "rhythms", RHYTHM_NUM, &TZyrnLink::GetRhythms},
        {"Getting Sequences", "chord sequences", CHORDSEQ_NUM, &TZyrnLink::GetChords},
    };
    int done = 0;
    for (const TStep &step : STEPS) {
        Tell(Observer, StatusPrefix + QLatin1String(step.Status));
        TKindFetch got;
        try {
            got = (Link.*step.Get)(Session);
        } catch (const std::exception &e) {
            return Stopped(TRunStatus::Done,
                           QStringLiteral("the ZYRN sent %1 that can not be read (%2)")
                               .arg(QLatin1String(step.What), QString::fromStdString(e.what())));
        }
        if (!Link.Connected())
            return Stopped(TRunStatus::NotConnected,
                           QStringLiteral("the connection to the ZYRN was lost"));
        if (!got.Answered)
            return Stopped(TRunStatus::NoAnswer,
                           QStringLiteral("the ZYRN did not answer the request for its %1")
                               .arg(QLatin1String(step.What)));
        done += step.Count;
        if (Observer.Progress &&
            !Observer.Progress(QLatin1String(step.What), done, SESSION_ELEMENTS))
            return Stopped(TRunStatus::Cancelled, QStringLiteral("it was cancelled"));
    }
    TReadBack result;
    result.Missing = MissingElements(Session);
    if (!result.Missing.isEmpty())
        result.Reason = QStringLiteral("the ZYRN did not send %1")
                            .arg(result.Missing.join(QStringLiteral(", ")));
    return result;
}

TSnapshotResult TakeSnapshot(TZyrnLink &Link, const QString &Folder, const TSnapshotLimits &Limits,
                             const TRestoreObserver &Observer, const QDateTime &When) {
    TSnapshotResult result;
    TSession session;
    const TReadBack read = ReadDeviceSession(Link, session, QStringLiteral("Snapshot: "), Observer);
    if (!read.Whole()) {
        result.Cancelled = read.Status == TRunStatus::Cancelled;
        result.Reason =
            QStringLiteral("The ZYRN's session could not be read: %1.").arg(read.Reason);
    } else {
        try {
            result.File = WriteSnapshot(
                Folder, SessionDocument(session, Link.DeviceVersion, Link.DeviceSerial, When), When,
                Link.DeviceSerial);
            result.Saved = true;
            result.Removed = PruneSnapshots(Folder, Limits);
        } catch (const std::exception &e) {
            result.Reason = QStringLiteral("The snapshot could not be saved: %1.")
                                .arg(QString::fromStdString(e.what()));
        }
    }
    const QString line =
        result.Saved ? QStringLiteral("Snapshot of the ZYRN's session saved: %1").arg(result.File)
                     : QStringLiteral("No snapshot: %1").arg(result.Reason);
    Link.TrafficLog().Append(line);
    Tell(Observer, result.Saved ? QStringLiteral("Snapshot saved") : QStringLiteral("No snapshot"));
    return result;
}

QString TVerifyResult::Summary() const {
    return QStringLiteral("Verified: %1 of %2").arg(Verified).arg(Checked);
}

QStringList TVerifyResult::Problems() const {
    QStringList lines;
    for (const TElementComparison &e : Comparison.Elements) {
        if (e.State == TElementState::Equal || e.State == TElementState::Renamed)
            continue;
        lines << e.Label + (e.State == TElementState::Missing
                                ? QStringLiteral(": the ZYRN did not send it back")
                                : QStringLiteral(": the ZYRN holds something else"));
    }
    return lines;
}

QStringList TVerifyResult::Details() const {
    const TComparisonLabels labels{QStringLiteral("sent"), QStringLiteral("ZYRN")};
    QStringList lines;
    for (const TElementComparison &e : Comparison.Elements) {
        if (e.State != TElementState::Different)
            continue;
        lines << e.Label + QStringLiteral(": the ZYRN holds something else");
        lines << DetailText(e, labels);
    }
    const QStringList missing = Comparison.Labels(TElementState::Missing);
    if (!missing.isEmpty())
        lines << QStringLiteral("Not sent back by the ZYRN: ") + CompactLabels(missing);
    return lines;
}

QString TVerifyResult::Report() const {
    QStringList lines{Summary()};
    if (!Reason.isEmpty())
        lines << QStringLiteral("The ZYRN's session could not be read back whole: %1.").arg(Reason);
    lines << Details();
    return lines.join(QLatin1Char('\n'));
}

TVerifyResult VerifySession(TZyrnLink &Link, const TSession &Sent, bool PresetsStored,
                            const TRestoreObserver &Observer) {
    TVerifyResult result;
    TSession device;
    const TReadBack read = ReadDeviceSession(Link, device, QStringLiteral("Verifying: "), Observer);
    result.Reason = read.Reason;
    const TSessionComparison all = CompareSessions(Sent, device, false);
    result.Comparison.NamesCompared = false;
    for (const TElementComparison &e : all.Elements) {
        if (e.Kind == TElementKind::Preset && !PresetsStored)
            continue;
        result.Comparison.Elements.push_back(e);
    }
    result.Checked = static_cast<int>(result.Comparison.Elements.size());
    result.Verified = result.Comparison.Count(TElementState::Equal);

    Link.TrafficLog().Append(result.Report());
    Tell(Observer, result.Summary());
    return result;
}
