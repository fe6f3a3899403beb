#pragma once

#include "Session.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <ostream>

// What a zyrn-cli run left behind.
struct TCliRun {
    int Exit = -1;
    QString Out;
    QString Err;
};

// Runs the built zyrn-cli (env ZYRN_CLI) with args in workDir and waits for it. Its default
// Documents folder is workDir + "/Documents"; env adds variables ("NAME=value").
TCliRun RunCliProcess(const QStringList &args, const QString &workDir, const QStringList &env = {});

// A zyrn-sim child (env ZYRN_SIM) on a pseudo-terminal; ended when this object goes. It is
// started with "--save" so that its flash can be written to a session file on request.
class TSim {
public:
    TSim(const QString &flashFile, const QStringList &args);
    ~TSim();
    TSim(const TSim &) = delete;
    TSim &operator=(const TSim &) = delete;

    bool Started() const { return !Port.isEmpty(); }
    QString Problem;
    QString Port;
    // Writes the flash to the flash file; true once the simulator says it has.
    bool SaveFlash();

private:
    std::unique_ptr<QProcess> Process;
};

// Everything a stream written with FILE* received, for calling the commands in-process.
class TCapture {
public:
    TCapture();
    ~TCapture();
    TCapture(const TCapture &) = delete;
    TCapture &operator=(const TCapture &) = delete;

    FILE *Stream() { return File; }
    QString Text();

private:
    char *Buffer = nullptr;
    std::size_t Size = 0;
    FILE *File = nullptr;
};

// The factory session with every line rebuilt, as the session file writer's callers write it.
TSession FactorySession();
// A session unlike the factory one in every element.
TSession DistinctSession();
// Writes session as a session file.
void WriteSession(const QString &file, const TSession &session);
// The session file text of session.
QByteArray SessionText(const TSession &session);
// Every value line text of the file (presets, patterns, rhythms, chord sequences, in order);
// empty when it can not be read.
QStringList LineTexts(const QString &file);
// The same for a session in memory.
QStringList LineTexts(const TSession &session);
QByteArray ReadAll(const QString &file);
void WriteAll(const QString &file, const QByteArray &data);

// Readable failure messages.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}
