/*
 * Works out the checks around a whole-session send from sessions already read: saving the device's
 * session as a snapshot, finding which stored elements differ before a send, and checking what
 * came back after it. Both comparisons go through ElementsOf, which runs CompareSessions and keeps
 * only the wanted kinds. Each step records its outcome in the traffic log, and the result types
 * turn their counts into the texts shown to the user.
 */
#include "Restore.h"

#include "ElementKind.h"
#include "Session.h"
#include "SessionFile.h"
#include "TrafficLog.h"

#include <algorithm>
#include <exception>

TSnapshotResult SaveSnapshot(const TReadBack &read, const TSession &device, const QString &folder,
                             const TSnapshotLimits &limits, const QString &version,
                             const QString &serial, const QDateTime &when, TTrafficLog &log) {
    TSnapshotResult result;
    // A partial read is never saved; Cancelled tells a user stop apart from a failed read, and
    // both share one reason text.
    if (!read.Whole()) {
        result.Cancelled = read.Status == TRunStatus::Cancelled;
        result.Reason =
            QStringLiteral("The ZYRN's session could not be read: %1.").arg(read.Reason);
    } else {
        // A throw while writing leaves Saved false, so no older snapshot is pruned; a throw from
        // pruning after a good write keeps Saved true but still sets Reason.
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

namespace {

// The elements of kinds in a comparison of a to b.
TSessionComparison ElementsOf(const TSession &a, const TSession &b,
                              const std::vector<TElementKind> &kinds) {
    TSessionComparison compared = CompareSessions(a, b, false);
    // Erase-remove drops each element whose kind is not in kinds, keeping the comparison's order.
    compared.Elements.erase(std::remove_if(compared.Elements.begin(), compared.Elements.end(),
                                           [&kinds](const TElementComparison &e) {
                                               return std::find(kinds.begin(), kinds.end(),
                                                                e.Kind) == kinds.end();
                                           }),
                            compared.Elements.end());
    return compared;
}

// The kinds a whole-session send stores: all, or without the presets (Shift held).
std::vector<TElementKind> StoredKinds(bool presetsStored) {
    std::vector<TElementKind> kinds;
    // With presetsStored false every kind but Preset is kept, in the order of ALL_ELEMENT_KINDS.
    for (const TElementKind kind : ALL_ELEMENT_KINDS)
        if (presetsStored || kind != TElementKind::Preset)
            kinds.push_back(kind);
    return kinds;
}

} // namespace

QString TChangedElements::Summary() const {
    return QStringLiteral("%1 of %2 sent; %3 already in the ZYRN")
        .arg(Differ.size())
        .arg(Compared)
        .arg(AlreadyEqual());
}

TChangedElements FindChanged(TSession &session, const TSession &device, bool presetsStored,
                             TTrafficLog &log) {
    // Rebuilt before comparing so the line texts match the current values; this is why session is
    // not const.
    session.BuildSessionStrings();
    const TSessionComparison stored = ElementsOf(session, device, StoredKinds(presetsStored));
    TChangedElements changed;
    changed.Compared = static_cast<int>(stored.Elements.size());
    // Every state but Equal counts as differing: with 53 compared and 3 differing, Summary reads
    // "3 of 53 sent; 50 already in the ZYRN".
    for (const TElementComparison &e : stored.Elements)
        if (e.State != TElementState::Equal)
            changed.Differ << ElementName(e.Kind, DeviceNumber(e.Kind, e.Slot));
    log.Append(QStringLiteral("Only what differs from the ZYRN's session is sent: %1 of %2 (%3)")
                   .arg(changed.Differ.size())
                   .arg(changed.Compared)
                   .arg(changed.Differ.isEmpty() ? QStringLiteral("none")
                                                 : CompactElements(changed.Differ)));
    return changed;
}

QString TVerifyResult::Summary() const {
    return QStringLiteral("Verified: %1 of %2").arg(Verified).arg(Checked);
}

QStringList TVerifyResult::Problems() const {
    QStringList lines;
    for (const TElementComparison &e : Comparison.Elements) {
        // Renamed is skipped like Equal, so a name change alone is never reported as a problem.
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
        // Only Different elements get their own line with details; Missing ones are gathered after
        // the loop into a single compact line.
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
                              const std::vector<TElementKind> &kinds, TTrafficLog &log) {
    TVerifyResult result;
    result.Reason = read.Reason;
    result.Comparison = ElementsOf(sent, device, kinds);
    result.Checked = static_cast<int>(result.Comparison.Elements.size());
    // Checked counts every compared element and Verified the Equal ones; Ok needs Checked above
    // zero and an empty Reason, so an empty or partial read-back never verifies.
    result.Verified = result.Comparison.Count(TElementState::Equal);
    log.Append(result.Report());
    return result;
}
