#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A zyrn-sim child process (the binary named by ZYRN_SIM). It is ended when this object goes.
class TSimProcess {
public:
    // Starts the simulator with args; Path() is its serial end once Started().
    explicit TSimProcess(const QStringList &args);
    ~TSimProcess();
    TSimProcess(const TSimProcess &) = delete;
    TSimProcess &operator=(const TSimProcess &) = delete;

    static QString Binary();
    // The build has the simulator: it serves a pseudo-terminal, which not every system has.
    static bool Built();
    bool Started() const { return !SerialPath.isEmpty(); }
    QString Path() const { return SerialPath; }
    QString Error() const { return Problem; }
    // Asks the simulator (started with --save FILE) to write its flash; true once it has.
    bool SaveFlash();
    // Unplugs the simulator (SIGUSR2; its --link path goes away), or plugs it back in (the
    // link comes back); true once it has said so.
    bool Unplug();
    bool PlugIn();
    // Waits up to ms for the simulator's next line beginning with prefix (the lines before it
    // are passed over); true when it came.
    bool WaitForLine(const QByteArray &prefix, int ms = 5000);
    // Kills the simulator at once (SIGKILL), as a device that is pulled out; true once it is gone.
    bool Kill();
    // Waits until the simulator has ended by itself (after --hang-up-after, having written its
    // --save-on-exit file); true once it has.
    bool WaitForExit(int timeoutMs = 30000);

private:
    std::unique_ptr<QProcess> Process;
    QString SerialPath;
    QString Problem;
};

// In a fixture's SetUp: the test is skipped where the build has no simulator.
#define SKIP_WITHOUT_SIMULATOR()                                                                   \
    if (!TSimProcess::Built())                                                                     \
    GTEST_SKIP() << "no simulator in this build: it needs a pseudo-terminal"
