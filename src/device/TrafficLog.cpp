/*
 * Holds the monitor's log lines and reports each change. The specific signal is emitted first,
 * then Trim may emit Trimmed, and Changed is always last.
 */
#include "TrafficLog.h"

void TTrafficLog::Append(const QString &text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    Content += lines;
    emit Appended(lines);
    Trim();
    emit Changed();
}

void TTrafficLog::SetLines(const QStringList &lines) {
    Content = lines;
    emit Reset();
    Trim();
    emit Changed();
}

void TTrafficLog::Clear() {
    SetLines({});
}

void TTrafficLog::Trim() {
    if (Content.size() <= MAX_LINES)
        return;
    // One batch is removed per change, so 5001 lines become 4850. A single Append of many lines
    // can still leave more than MAX_LINES.
    Content.erase(Content.begin(), Content.begin() + TRIM_LINES);
    emit Trimmed(TRIM_LINES);
}
