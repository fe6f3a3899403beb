/*
 * Opens the file for each entry and appends the text as UTF-8. Success marks the log used, and a
 * failure keeps the system's reason.
 */
#include "ErrorLog.h"

#include "TrafficLog.h"

#include <QFile>

void TErrorLog::Append(const QString &text) {
    QFile file(Path);
    QString problem;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        problem = file.errorString();
    } else {
        const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
        if (file.write(bytes) != bytes.size() || !file.flush())
            problem = file.errorString();
    }
    if (problem.isEmpty()) {
        Written = true;
        return;
    }
    // Only the first failure reaches the traffic log, because a later success never clears
    // Problem.
    if (Problem.isEmpty())
        Log.Append(QStringLiteral("Can not write the error log %1: %2").arg(Path, problem));
    Problem = problem;
}
