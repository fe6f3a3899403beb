#pragma once

#include "ElementKind.h"

#include <QString>
#include <QStringList>

struct TStoreResult;

// The texts a store run or a restore writes to the status line, the traffic log, the error log
// and its notes, in one place.

// The error-log entry of an element whose value line the device did not take.
QString LineFailedEntry(const QString &kindName, int number, const QString &line);
// The entry of an element whose store command the device did not take; refusal: the device's
// own words, empty when it did not answer.
QString StoreFailedEntry(const QString &kindName, int number, const QString &line,
                         const QString &refusal);
// The device's words for a refusal, or what stands for them when it gave none.
QString DeviceAnswer(const QString &refusal);
// One line for each answer the device refused elements of result with:
// "The ZYRN answered \"ERR: ...\" to Pattern 23, Sequence 1-5".
QStringList RefusalLines(const TStoreResult &result);

// The status lines of the store runs.
// While element number of kind is sent: "Saving Pattern 23 to ZYRN.".
QString SavingStatus(TElementKind kind, int number);
// A kind's run stored every element: "Saving to ZYRN complete for Patterns".
QString KindCompleteStatus(TElementKind kind);
// A whole session was stored.
QString SessionSentStatus();
// The element under edit went into the buffer (taken) or was not taken.
QString InBufferStatus(const QString &element, bool taken);
// A run that ended at element: the device refused it with "Break when a "Send" error occurs"
// on, it did not answer, the port went away.
QString BrokenStatus(const QString &element);
QString NoAnswerStatus(const QString &element);
QString LostStatus(const QString &element);
// The user stopped the run after lastDone (empty: before anything was sent), or a restore after
// its snapshot; also for the traffic log.
QString CancelledText(const QString &lastDone);
QString CancelledAfterSnapshotText();
// A restore's snapshot was saved, or not.
QString SnapshotStatus(bool saved);
// name ("Patterns", "Session") ended with result's errors; where: where the user reads them.
QString NotStoredStatus(const QString &name, const TStoreResult &result, const QString &where);
// The device gave no reply at all while element was sent.
QString NoAnswerText(const QString &element);
// The port went away while element was sent; stored: what the device took before.
QString LostInRunText(const QStringList &stored, const QString &element);
// A text for a message box: lines longer than width are broken after a comma (a value line
// has no blanks), so that a long line of values stays readable.
QString Wrapped(const QString &text, int width = 64);
