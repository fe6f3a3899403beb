#pragma once

#include "FileContent.h"
#include "QtPrinters.h"
#include "Session.h"
#include "SessionLines.h"
#include "TestSystem.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// What a zyrn-cli run left behind.
struct TCliRun {
    int Exit = -1;
    QString Out;
    QString Err;
};

// Runs the built zyrn-cli (env ZYRN_CLI) with args in workDir and waits for it. Its default
// Documents folder is workDir + "/Documents", its data location workDir + "/data"; env adds
// variables ("NAME=value"); inChild runs in the child process just before zyrn-cli starts
// (async-signal-safe calls only).
TCliRun RunCliProcess(const QStringList &args, const QString &workDir, const QStringList &env = {},
                      const std::function<void()> &inChild = {});

// The same without waiting: the process runs while the test goes on (zyrn-cli next to another).
std::unique_ptr<QProcess> StartCliProcess(const QStringList &args, const QString &workDir,
                                          const QStringList &env = {},
                                          const std::function<void()> &inChild = {});
// Waits up to timeoutMs for a process StartCliProcess started; killed when it takes longer.
TCliRun FinishCliProcess(QProcess &process, int timeoutMs = 120000);

// A test running the built zyrn-cli in a temporary working folder of its own.
class CliFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_FALSE(qEnvironmentVariable("ZYRN_CLI").isEmpty());
    }

    QString File(const QString &name) const { return Dir.filePath(name); }
    TCliRun Cli(const QStringList &args) { return RunCliProcess(args, Dir.path()); }

    QTemporaryDir Dir;
};

// Everything a stream written with FILE* received, for calling the commands in-process.
class TCapture {
public:
    TCapture() = default;

    FILE *Stream() { return Captured.File(); }
    QString Text() { return QString::fromLocal8Bit(Captured.Contents()); }

private:
    TCapturedStream Captured;
};

// The factory session with every line rebuilt, as the session file writer's callers write it.
TSession FactorySession();
// A session unlike the factory one in every element.
TSession DistinctSession();
// Writes session as a session file.
void WriteSession(const QString &file, const TSession &session);
// The session file text of session.
QByteArray SessionText(const TSession &session);
// Every value line text of the session file, as LineTexts gives them for a session in memory;
// empty when it can not be read.
QStringList LineTexts(const QString &file);
