#pragma once

// How busy the machine is while a benchmark runs: the processor time from /proc/stat and the load
// average (Linux), for the figures the benchmarks print.

#include <QFile>
#include <QList>
#include <QString>
#include <QThread>
#include <optional>

// The machine's processor time so far, from /proc/stat (Linux): busy and all, in ticks.
struct TCpuTime {
    double Busy = 0;
    double Total = 0;
};

inline std::optional<TCpuTime> CpuTime() {
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    if (fields.size() < 5 || fields[0] != "cpu")
        return std::nullopt;
    TCpuTime t;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const double v = fields[i].toDouble();
        t.Total += v;
        if (i != 4 && i != 5) // idle and iowait
            t.Busy += v;
    }
    return t;
}

// The process's peak resident memory in kB (VmHWM), 0 where the system does not tell.
inline long PeakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

inline QString LoadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine().simplified().split(' ').value(0));
}

// "load: 96% of 2 processors busy, load average 2.31" over the time since start; without a
// start only the load average.
inline QString LoadText(const std::optional<TCpuTime> &start) {
    if (!start)
        return QStringLiteral("load average %1 on %2 processors")
            .arg(LoadAverage())
            .arg(QThread::idealThreadCount());
    const std::optional<TCpuTime> now = CpuTime();
    QString busy = QStringLiteral("unknown");
    if (now && now->Total > start->Total)
        busy = QStringLiteral("%1%").arg(
            qRound(100.0 * (now->Busy - start->Busy) / (now->Total - start->Total)));
    return QStringLiteral("load: %1 of %2 processors busy, load average %3")
        .arg(busy)
        .arg(QThread::idealThreadCount())
        .arg(LoadAverage());
}
