#pragma once

#include <QString>

class TTrafficLog;

// "ERROR.LOG": the file a store run appends the elements the device did not take to. A log that
// can not be written does not end the run: the traffic log says so once and the run tells at
// its end.
class TErrorLog {
public:
    TErrorLog(QString path, TTrafficLog &log) : Path(std::move(path)), Log(log) {}

    // Appends text as one entry (its line breaks split it over lines of the file).
    void Append(const QString &text);
    QString FilePath() const { return Path; }
    bool Used() const { return Written; }              // an entry was written
    bool Failed() const { return !Problem.isEmpty(); } // an entry could not be written
    QString Reason() const { return Problem; }         // the system's reason

private:
    QString Path;
    TTrafficLog &Log;
    bool Written = false;
    QString Problem;
};
