/*
 * Reads the library index for the history of one slot: every version of its content over time, the
 * files that held each version, and the other places where that content appears. History groups
 * the slot's rows by content key, newest first, and fills in names, lines and other places in a
 * few batched queries. The remaining functions turn the result into the dates, counts and
 * sentences that the history view shows. FileOrigin decides which serial and time a file counts
 * under when it is indexed.
 */
#include "LibraryHistory.h"

#include "LibraryIndex.h"
#include "Snapshots.h"
#include "TimeStamp.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>

// The serial comes from the header, or else from a snapshot-style file name; a serial of "unknown"
// counts as none. The time comes from the header date, or else from the snapshot's name, or else
// from modifiedMs.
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
    // The time is shown in local time and to the minute, so two files saved within the same minute
    // show the same date.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

namespace {

void AddElsewhere(THistoryVersion &version, const THistoryPlace &place) {
    if (version.AlsoIn.size() < std::size_t(HISTORY_PLACES))
        version.AlsoIn.push_back(place);
    ++version.AlsoInTotal;
}

template <class Keys> QString IdList(const Keys &ids) {
    // Only numbers taken from the database go into these lists, so the IN (...) texts that IdList
    // builds hold nothing but digits and commas.
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

// A place found, with its name still to be read (names are few and shared: each read once).
struct TFound {
    qint64 Key = 0;
    qint64 NameId = 0;
    THistoryPlace Place;
};

} // namespace

TElementHistory TLibraryIndex::History(const THistoryQuery &query) {
    TElementHistory history;
    history.Query = query;
    // Every file's element in the slot, newest first, from the slot's index and the files.
    QSqlQuery rows = Sql.Prepared(QStringLiteral(
        "SELECT e.content_key, e.name_id, e.id, f.path, f.serial, f.seen FROM elements e "
        "JOIN files f ON f.id = e.file_id WHERE e.kind = ? AND e.slot = ? "
        "ORDER BY f.seen DESC, f.path"));
    rows.setForwardOnly(true);
    rows.addBindValue(static_cast<int>(query.Kind));
    rows.addBindValue(query.Slot);
    Sql.Exec(rows);
    std::vector<TFound> found;
    // The rows come newest first, so the first row seen for each content key is its newest row,
    // and the lines are read from that row alone.
    QHash<qint64, qint64> newestRow; // per content, the element row its lines come from
    while (rows.next()) {
        TFound f{rows.value(0).toLongLong(), rows.value(1).toLongLong(),
                 THistoryPlace{query.Kind, query.Slot, rows.value(3).toString(),
                               rows.value(4).toString(), rows.value(5).toLongLong(), QString()}};
        // Serials collects every ZYRN that has this slot in the index, including ZYRNs outside the
        // query, so the view can offer all of them.
        if (!history.Serials.contains(f.Place.Serial))
            history.Serials << f.Place.Serial;
        if (!newestRow.contains(f.Key) &&
            (query.Serial.isEmpty() || f.Place.Serial == query.Serial))
            newestRow.insert(f.Key, rows.value(2).toLongLong());
        found.push_back(std::move(f));
    }
    rows.finish();
    std::sort(history.Serials.begin(), history.Serials.end());
    // With no row for the asked ZYRN, only Serials is filled, and HistoryInfoText then reports
    // that the library holds nothing yet.
    if (newestRow.isEmpty())
        return history;

    QHash<qint64, QString> names;
    // Rows share name ids, so each name is read once, in a single query.
    for (const TFound &f : found)
        names.insert(f.NameId, QString());
    QSqlQuery named = Sql.Prepared(
        QStringLiteral("SELECT id, name FROM names WHERE id IN (%1)").arg(IdList(names.keys())));
    named.setForwardOnly(true);
    Sql.Exec(named);
    while (named.next())
        names[named.value(0).toLongLong()] = named.value(1).toString();
    named.finish();

    // The files of the ZYRN asked for make the versions; the slot on other ZYRNs is elsewhere.
    QHash<qint64, std::size_t> versionOf;
    std::vector<TFound> otherZyrns;
    for (TFound &f : found) {
        f.Place.Name = names.value(f.NameId);
        if (!query.Serial.isEmpty() && f.Place.Serial != query.Serial) {
            otherZyrns.push_back(std::move(f));
            continue;
        }
        // Versions are made in the order their keys first appear, which is newest first. LastSeen
        // is taken from the first row; FirstSeen is overwritten on every row, so it ends as the
        // oldest.
        auto it = versionOf.constFind(f.Key);
        if (it == versionOf.constEnd()) {
            it = versionOf.insert(f.Key, history.Versions.size());
            THistoryVersion version;
            version.ContentKey = f.Key;
            version.Name = f.Place.Name;
            version.LastSeen = f.Place.Seen;
            history.Versions.push_back(std::move(version));
        }
        THistoryVersion &version = history.Versions[*it];
        version.FirstSeen = f.Place.Seen;
        version.Files.push_back(std::move(f.Place));
    }
    found.clear();

    QSqlQuery lines =
        Sql.Prepared(QStringLiteral("SELECT content_key, lines FROM elements WHERE id IN (%1)")
                         .arg(IdList(newestRow.values())));
    lines.setForwardOnly(true);
    Sql.Exec(lines);
    // Each content key has exactly one entry in newestRow, and that key already has a version, so
    // every line list lands on its own version.
    while (lines.next())
        history.Versions[versionOf.value(lines.value(0).toLongLong())].Lines =
            lines.value(1).toString().split(QLatin1Char('\n'));
    lines.finish();

    // Elsewhere: this slot on other ZYRNs, and other slots (the kind is part of the key). The
    // library counts the places of every content held more than once: only contents with more
    // places than this slot's are looked up.
    QHash<qint64, int> placesHere;
    // Each version starts with its file count; rows on other ZYRNs then add to it. A key held in 3
    // files here and 1 elsewhere counts 4, so the places table only needs looking up when it
    // counts more than 4.
    for (const THistoryVersion &v : history.Versions)
        placesHere.insert(v.ContentKey, int(v.Files.size()));
    for (const TFound &f : otherZyrns) {
        ++placesHere[f.Key];
        // The slot on another ZYRN is added only when its content matches a version here; other
        // contents were counted above but are not shown.
        if (const auto it = versionOf.constFind(f.Key); it != versionOf.constEnd())
            AddElsewhere(history.Versions[*it], f.Place);
    }
    QSqlQuery counted =
        Sql.Prepared(QStringLiteral("SELECT content_key, count FROM copies WHERE content_key IN "
                                    "(%1)")
                         .arg(IdList(versionOf.keys())));
    counted.setForwardOnly(true);
    Sql.Exec(counted);
    std::vector<qint64> wider;
    while (counted.next())
        if (counted.value(1).toInt() > placesHere.value(counted.value(0).toLongLong()))
            wider.push_back(counted.value(0).toLongLong());
    counted.finish();
    if (!wider.empty()) {
        QSqlQuery elsewhere = Sql.Prepared(
            QStringLiteral("SELECT e.content_key, e.kind, e.slot, f.path, f.serial, f.seen, "
                           "n.name FROM elements e JOIN files f ON f.id = e.file_id "
                           "JOIN names n ON n.id = e.name_id WHERE e.content_key IN (%1) "
                           "AND NOT (e.kind = ? AND e.slot = ?) ORDER BY f.seen DESC, f.path, "
                           "e.slot")
                .arg(IdList(wider)));
        elsewhere.setForwardOnly(true);
        elsewhere.addBindValue(static_cast<int>(query.Kind));
        elsewhere.addBindValue(query.Slot);
        Sql.Exec(elsewhere);
        while (elsewhere.next())
            AddElsewhere(history.Versions[versionOf.value(elsewhere.value(0).toLongLong())],
                         THistoryPlace{static_cast<TElementKind>(elsewhere.value(1).toInt()),
                                       elsewhere.value(2).toInt(), elsewhere.value(3).toString(),
                                       elsewhere.value(4).toString(),
                                       elsewhere.value(5).toLongLong(),
                                       elsewhere.value(6).toString()});
        elsewhere.finish();
    }
    // AddElsewhere has kept at most HISTORY_PLACES places in the order they arrived; the stable
    // sort orders these by time and keeps the path order among equal times.
    for (THistoryVersion &version : history.Versions)
        std::stable_sort(
            version.AlsoIn.begin(), version.AlsoIn.end(),
            [](const THistoryPlace &a, const THistoryPlace &b) { return a.Seen > b.Seen; });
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
    // Versions are numbered from the oldest: with 3 versions, index 0, the newest, is "Version 3".
    // The file named is Files[0], the newest that held it.
    version.Source = QStringLiteral("Version %1, %2 (%3)")
                         .arg(history.Versions.size() - index)
                         .arg(v.Files.empty() ? QString() : QFileInfo(v.Files[0].File).fileName(),
                              HistoryDate(v.LastSeen));
    return version;
}

QString HistoryCount(qsizetype count, const QString &one, const QString &many) {
    // A count of 1 gives "1 file"; any other count gives the plural, so 0 gives "0 files".
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

QString HistoryZyrn(const QString &serial) {
    // "123" becomes "ZYRN 123"; a serial that already starts with ZYRN, in any case, is kept as it
    // is.
    return serial.startsWith(QLatin1String("ZYRN"), Qt::CaseInsensitive)
               ? serial
               : QStringLiteral("ZYRN ") + serial;
}

QStringList HistoryRowTexts(const TElementHistory &history, std::size_t index) {
    const THistoryVersion &v = history.Versions.at(index);
    const QString newest = v.Files.empty() ? QString() : QFileInfo(v.Files.front().File).fileName();
    return {QString::number(history.Versions.size() - index),
            v.Name,
            HistoryDate(v.FirstSeen),
            HistoryDate(v.LastSeen),
            v.Files.size() == 1
                ? newest
                : QStringLiteral("%1 files, newest %2").arg(v.Files.size()).arg(newest),
            v.AlsoInTotal == 0
                ? QString()
                : HistoryCount(v.AlsoInTotal, QStringLiteral("place"), QStringLiteral("places"))};
}

QString HistoryInfoText(const TElementHistory &history) {
    // An error text set by the library comes first, so a failed lookup never reads as an empty
    // history.
    if (!history.Error.isEmpty())
        return history.Error;
    if (history.Versions.empty())
        return QStringLiteral("The library holds no %1 yet%2. Files are read on the Library page.")
            .arg(ElementLabel(history.Query.Kind, history.Query.Slot),
                 history.Query.Serial.isEmpty()
                     ? QString()
                     : QStringLiteral(" of the ") + HistoryZyrn(history.Query.Serial));
    return HistoryCount(qsizetype(history.Versions.size()), QStringLiteral("version"),
                        QStringLiteral("versions")) +
           QStringLiteral(", newest first.");
}

namespace {

QString FileText(const THistoryPlace &p) {
    QString text = QFileInfo(p.File).fileName() + QStringLiteral(" (") + HistoryDate(p.Seen);
    if (!p.Serial.isEmpty())
        text += QStringLiteral(", ") + HistoryZyrn(p.Serial);
    return text + QLatin1Char(')');
}

QString Listed(const QStringList &items, int total) {
    QString text = items.join(QStringLiteral("; "));
    // For 3 items and a total of 7, the text ends "; and 4 more."
    if (total > items.size())
        text += QStringLiteral("; and %1 more").arg(total - items.size());
    return text + QLatin1Char('.');
}

} // namespace

QString HistoryPlacesText(const THistoryVersion &version, int most) {
    QStringList files;
    for (const THistoryPlace &p : version.Files) {
        // most caps the files named; the count in front still gives every file, so 12 files with
        // most 5 reads "In 12 files: ...; and 7 more."
        if (files.size() == most)
            break;
        files << FileText(p);
    }
    const int fileCount = int(version.Files.size());
    QString text = QStringLiteral("In %1: ").arg(
                       HistoryCount(fileCount, QStringLiteral("file"), QStringLiteral("files"))) +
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
    // The "more" count comes from AlsoInTotal, which also counts places that AddElsewhere did not
    // keep.
    return text + QStringLiteral(" Also in: ") + Listed(places, version.AlsoInTotal);
}
