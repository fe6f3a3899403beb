#include "LibraryHistory.h"

#include "LibraryIndex.h"
#include "Snapshots.h"
#include "TimeStamp.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>

TFileOrigin FileOrigin(const QString &path, const QString &headerSerial, const QString &headerDate,
                       qint64 modifiedMs) {
    TFileOrigin origin;
    origin.Seen = modifiedMs;
    const std::optional<TSnapshotName> named = SnapshotNameOf(QFileInfo(path).fileName());
    // The serial as a snapshot's name writes it, so that a file and a snapshot of one ZYRN meet.
    const QLatin1String unknown("unknown");
    if (!headerSerial.trimmed().isEmpty())
        origin.Serial = SnapshotSerialText(headerSerial);
    if ((origin.Serial.isEmpty() || origin.Serial == unknown) && named)
        origin.Serial = named->Serial;
    if (origin.Serial == unknown)
        origin.Serial.clear();
    const QDateTime saved = ParseTimeStamp(headerDate);
    if (saved.isValid())
        origin.Seen = saved.toMSecsSinceEpoch();
    else if (named)
        origin.Seen = named->Taken.toMSecsSinceEpoch();
    return origin;
}

QString HistoryDate(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

namespace {

THistoryPlace PlaceOf(const QSqlQuery &q) {
    // Columns: content_key, id, kind, slot, path, serial, seen, name.
    return {static_cast<TElementKind>(q.value(2).toInt()), q.value(3).toInt(),
            q.value(4).toString(),                          q.value(5).toString(),
            q.value(6).toLongLong(),                        q.value(7).toString()};
}

void AddElsewhere(THistoryVersion &version, const THistoryPlace &place) {
    if (version.AlsoIn.size() < std::size_t(HISTORY_PLACES))
        version.AlsoIn.push_back(place);
    ++version.AlsoInTotal;
}

const char *const PLACE_COLUMNS =
    "SELECT e.content_key, e.id, e.kind, e.slot, f.path, f.serial, f.seen, n.name "
    "FROM elements e JOIN files f ON f.id = e.file_id JOIN names n ON n.id = e.name_id ";

} // namespace

TElementHistory TLibraryIndex::History(const THistoryQuery &query) {
    TElementHistory history;
    history.Query = query;
    // Every file's element in the slot, newest first: those of the ZYRN asked for make the
    // versions, the others are the same slot elsewhere.
    QSqlQuery rows = Sql.Prepared(QLatin1String(PLACE_COLUMNS) +
                                  QStringLiteral("WHERE e.kind = ? AND e.slot = ? "
                                                 "ORDER BY f.seen DESC, f.path"));
    rows.setForwardOnly(true);
    rows.addBindValue(static_cast<int>(query.Kind));
    rows.addBindValue(query.Slot);
    Sql.Exec(rows);
    QHash<qint64, std::size_t> versionOf;
    std::vector<qint64> newestRow; // per version, the element row its lines come from
    std::vector<std::pair<qint64, THistoryPlace>> otherZyrns;
    const bool anySerial = query.Serial.isEmpty();
    while (rows.next()) {
        const THistoryPlace place = PlaceOf(rows);
        if (!history.Serials.contains(place.Serial))
            history.Serials << place.Serial;
        const qint64 key = rows.value(0).toLongLong();
        if (!anySerial && place.Serial != query.Serial) {
            otherZyrns.emplace_back(key, place);
            continue;
        }
        auto it = versionOf.constFind(key);
        if (it == versionOf.constEnd()) {
            it = versionOf.insert(key, history.Versions.size());
            THistoryVersion version;
            version.ContentKey = key;
            version.Name = place.Name;
            version.LastSeen = place.Seen;
            history.Versions.push_back(std::move(version));
            newestRow.push_back(rows.value(1).toLongLong());
        }
        THistoryVersion &version = history.Versions[*it];
        version.FirstSeen = place.Seen;
        version.Files.push_back(place);
    }
    rows.finish();
    std::sort(history.Serials.begin(), history.Serials.end());
    if (history.Versions.empty())
        return history;

    QStringList ids;
    QStringList keys;
    for (std::size_t i = 0; i < history.Versions.size(); ++i) {
        ids << QString::number(newestRow[i]);
        keys << QString::number(history.Versions[i].ContentKey);
    }
    QSqlQuery lines = Sql.Prepared(QStringLiteral("SELECT content_key, lines FROM elements "
                                                  "WHERE id IN (%1)")
                                       .arg(ids.join(QLatin1Char(','))));
    lines.setForwardOnly(true);
    Sql.Exec(lines);
    while (lines.next())
        history.Versions[versionOf.value(lines.value(0).toLongLong())].Lines =
            lines.value(1).toString().split(QLatin1Char('\n'));
    lines.finish();

    // The same contents in other slots (the kind is part of the key, so of the same kind).
    for (const auto &[key, place] : otherZyrns)
        if (const auto it = versionOf.constFind(key); it != versionOf.constEnd())
            AddElsewhere(history.Versions[*it], place);
    QSqlQuery elsewhere = Sql.Prepared(
        QLatin1String(PLACE_COLUMNS) +
        QStringLiteral("WHERE e.content_key IN (%1) AND NOT (e.kind = ? AND e.slot = ?) "
                       "ORDER BY f.seen DESC, f.path, e.slot")
            .arg(keys.join(QLatin1Char(','))));
    elsewhere.setForwardOnly(true);
    elsewhere.addBindValue(static_cast<int>(query.Kind));
    elsewhere.addBindValue(query.Slot);
    Sql.Exec(elsewhere);
    while (elsewhere.next())
        AddElsewhere(history.Versions[versionOf.value(elsewhere.value(0).toLongLong())],
                     PlaceOf(elsewhere));
    elsewhere.finish();
    for (THistoryVersion &version : history.Versions)
        std::stable_sort(version.AlsoIn.begin(), version.AlsoIn.end(),
                         [](const THistoryPlace &a, const THistoryPlace &b) {
                             return a.Seen > b.Seen;
                         });
    return history;
}

TElementVersion HistoryVersion(const TElementHistory &history, std::size_t index) {
    const THistoryVersion &v = history.Versions.at(index);
    TElementVersion version;
    version.Kind = history.Query.Kind;
    version.Slot = history.Query.Slot;
    version.Name = v.Name;
    version.Lines = v.Lines;
    version.Origin = TVersionOrigin::File;
    version.Source = QStringLiteral("Version %1, %2 (%3)")
                         .arg(history.Versions.size() - index)
                         .arg(v.Files.empty() ? QString() : QFileInfo(v.Files[0].File).fileName(),
                              HistoryDate(v.LastSeen));
    return version;
}

namespace {

QString FileText(const THistoryPlace &p) {
    QString text = QFileInfo(p.File).fileName() + QStringLiteral(" (") + HistoryDate(p.Seen);
    if (!p.Serial.isEmpty())
        text += QStringLiteral(", ZYRN ") + p.Serial;
    return text + QLatin1Char(')');
}

QString Listed(const QStringList &items, int total) {
    QString text = items.join(QStringLiteral("; "));
    if (total > items.size())
        text += QStringLiteral("; and %1 more").arg(total - items.size());
    return text + QLatin1Char('.');
}

} // namespace

QString HistoryPlacesText(const THistoryVersion &version, int most) {
    QStringList files;
    for (const THistoryPlace &p : version.Files) {
        if (files.size() == most)
            break;
        files << FileText(p);
    }
    const int fileCount = int(version.Files.size());
    QString text = QStringLiteral("In %1 %2: ")
                       .arg(fileCount)
                       .arg(fileCount == 1 ? QStringLiteral("file") : QStringLiteral("files")) +
                   Listed(files, fileCount);
    if (version.AlsoInTotal == 0)
        return text + QStringLiteral(" Nowhere else.");
    QStringList places;
    for (const THistoryPlace &p : version.AlsoIn) {
        if (places.size() == most)
            break;
        places << QStringLiteral("%1 \u201C%2\u201D in %3")
                      .arg(ElementLabel(p.Kind, p.Slot), p.Name, FileText(p));
    }
    return text + QStringLiteral(" Also in: ") + Listed(places, version.AlsoInTotal);
}
