#pragma once

#include <QString>
#include <QStringList>

// The texts a store run writes to the traffic log, the error log and its notes.

// The error-log entry of an element whose value line the device did not take.
QString LineFailedEntry(const QString &kindName, int number, const QString &line);
// The entry of an element whose store command the device did not take.
QString StoreFailedEntry(const QString &kindName, int number, const QString &line);
// The device gave no reply at all while element was sent.
QString NoAnswerText(const QString &element);
// The port went away while element was sent; stored: what the device took before.
QString LostInRunText(const QStringList &stored, const QString &element);
// A text for a message box: lines longer than width are broken after a comma (a value line
// has no blanks), so that a long line of values stays readable.
QString Wrapped(const QString &text, int width = 64);
