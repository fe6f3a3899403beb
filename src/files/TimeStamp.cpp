/*
 * Formats and parses the "dd MMMM yyyy[ HH:mm:ss]" text with the C locale, so writing and reading
 * agree whatever the system locale is.
 */
#include "TimeStamp.h"

#include <QLocale>

QString TimeStamp(const QDateTime &when) {
    // The C locale carries the English month names.
    const QLocale english = QLocale::c();
    QString text = english.toString(when.date(), QStringLiteral("dd MMMM yyyy"));
    const QTime time = when.time();
    // Milliseconds are not checked, so 00:00:00.500 is still written as the date alone.
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text += QLatin1Char(' ') + english.toString(time, QStringLiteral("HH:mm:ss"));
    return text;
}

QString TimeStamp() {
    return TimeStamp(QDateTime::currentDateTime());
}

QDateTime ParseTimeStamp(const QString &text) {
    const QLocale english = QLocale::c();
    const QString trimmed = text.trimmed();
    // The full form is tried first; a date-only text fails it and is read back as 00:00, the time
    // TimeStamp leaves out.
    QDateTime when = english.toDateTime(trimmed, QStringLiteral("dd MMMM yyyy HH:mm:ss"));
    if (!when.isValid()) {
        const QDate day = english.toDate(trimmed, QStringLiteral("dd MMMM yyyy"));
        if (day.isValid())
            when = QDateTime(day, QTime(0, 0));
    }
    return when;
}
