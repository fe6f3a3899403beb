#pragma once

#include <QDateTime>
#include <QString>

// Date and time text of the session file's "Date_Saved", the configuration's "TimeSaved" and the
// error log: "07 March 2021 14:05:09". Month names are English whatever the system locale; at
// 00:00:00 (milliseconds ignored) the blank and the time are left out: "07 March 2021".
QString TimeStamp(const QDateTime &when);
// The same for the current local date and time.
QString TimeStamp();
// The date and time of such a text, local time; an invalid QDateTime when text is not of that
// form (another program's date, an empty field).
QDateTime ParseTimeStamp(const QString &text);
