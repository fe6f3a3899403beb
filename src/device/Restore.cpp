#include "Restore.h"

#include "Session.h"
#include "SessionFile.h"
#include "TrafficLog.h"

#include <exception>

TSnapshotResult SaveSnapshot(const TReadBack &read, const TSession &device, const QString &folder,
                             const TSnapshotLimits &limits, const QString &version,
                             const QString &serial, const QDateTime &when, TTrafficLog &log) {
    TSnapshotResult result;
    if (!read.Whole()) {
        result.Cancelled = read.Status == TRunStatus::Cancelled;
        result.Reason =
            QStringLiteral("The ZYRN's session could not be read: %1.").arg(read.Reason);
    } else {
        try {
            result.File =
                WriteSnapshot(folder, SessionDocument(device, version, serial, when), when, serial);
            result.Saved = true;
            result.Removed = PruneSnapshots(folder, limits);
        } catch (const std::exception &e) {
            result.Reason = QStringLiteral("The snapshot could not be saved: %1.")
                                .arg(QString::fromStdString(e.what()));
        }
    }
    log.Append(result.Saved
                   ? QStringLiteral("Snapshot of the ZYRN's session saved: %1").arg(result.File)
                   : QStringLiteral("No snapshot: %1").arg(result.Reason));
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

TVerifyResult CompareWithSent(const TSession &sent, const TSession &device, const TReadBack &read,
                              bool presetsStored, TTrafficLog &log) {
    TVerifyResult result;
    result.Reason = read.Reason;
    const TSessionComparison all = CompareSessions(sent, device, false);
    result.Comparison.NamesCompared = false;
    for (const TElementComparison &e : all.Elements) {
        if (e.Kind == TElementKind::Preset && !presetsStored)
            continue;
        result.Comparison.Elements.push_back(e);
    }
    result.Checked = static_cast<int>(result.Comparison.Elements.size());
    result.Verified = result.Comparison.Count(TElementState::Equal);
    log.Append(result.Report());
    return result;
}
