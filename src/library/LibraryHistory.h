#pragma once

#include "ElementKind.h"
#include "ElementVersion.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <vector>

// The history of one slot: the contents it held in the indexed files, by the ZYRN they came
// from (its serial number) and the date of each file.

// Which ZYRN a file came from and when: the serial number of its header ("The ZYRN serial# =
// 0001" gives "0001"), else of its name when it is named as a snapshot or backup; the date saved
// in its header, else the time in its name, else its modification time.
struct TFileOrigin {
    QString Serial;  // empty when nothing says
    qint64 Seen = 0; // ms since the epoch
};

// headerSerial and headerDate: the "Serial" and "Date_Saved" texts of the file's header.
TFileOrigin FileOrigin(const QString &path, const QString &headerSerial, const QString &headerDate,
                       qint64 modifiedMs);

struct THistoryQuery {
    TElementKind Kind = TElementKind::Preset;
    int Slot = 0;   // from 0
    QString Serial; // only files of this ZYRN; empty: every file
};

// One file or slot a content was found in.
struct THistoryPlace {
    TElementKind Kind = TElementKind::Preset;
    int Slot = 0;
    QString File;
    QString Serial;
    qint64 Seen = 0;
    QString Name; // the element's name there
};

// One distinct content the slot held.
struct THistoryVersion {
    qint64 ContentKey = 0;
    QString Name;      // in the newest file that holds it
    QStringList Lines; // the value lines, from that file
    qint64 FirstSeen = 0;
    qint64 LastSeen = 0;
    std::vector<THistoryPlace> Files; // the slot in each file that holds it, newest first
    // Where else the same content is: other slots, and this slot on other ZYRNs; newest first,
    // at most HISTORY_PLACES of AlsoInTotal.
    std::vector<THistoryPlace> AlsoIn;
    int AlsoInTotal = 0;
};

inline constexpr int HISTORY_PLACES = 50;

struct TElementHistory {
    THistoryQuery Query;
    std::vector<THistoryVersion> Versions; // newest (by last seen) first
    QStringList Serials; // every serial number found for this slot, in order; "" for unknown
    QString Error;       // why the library could not answer; empty when it did
};

Q_DECLARE_METATYPE(TElementHistory)

// "2026-12-12 14:03": a date of the history as the user reads it.
QString HistoryDate(qint64 ms);

// Version index of history (0: the newest) as a version the side-by-side view shows and brings
// back: "Version 3 of Pattern 25, Thursday.ses (2026-03-05 12:00)".
TElementVersion HistoryVersion(const TElementHistory &history, std::size_t index);

// "1 file", "3 files": count with one or many.
QString HistoryCount(qsizetype count, const QString &one, const QString &many);
// The ZYRN of serial as the history names it: "ZYRN 0001"; a serial that already names it
// ("ZYRN-0042") as it is.
QString HistoryZyrn(const QString &serial);
// The columns of version index's row (0: the newest) in the list of versions: its number (the
// oldest 1), name, first and last seen, its files ("2 files, newest Thursday.ses") and how many
// places elsewhere hold it ("3 places"; empty for none).
QStringList HistoryRowTexts(const TElementHistory &history, std::size_t index);
// The line under the list: the library's error, "The library holds no Pattern 25 yet of the
// ZYRN 0001. Files are read on the Library page." or "3 versions, newest first.".
QString HistoryInfoText(const TElementHistory &history);

// The files of version and where else it is, as text (also for screen readers): "In 2 files:
// Thursday.ses (2026-03-05 12:00, ZYRN 0001), ... Also in: Pattern 28 “Copy” in Thursday.ses,
// ..."; at most most of each, the rest counted.
QString HistoryPlacesText(const THistoryVersion &version, int most = 8);
