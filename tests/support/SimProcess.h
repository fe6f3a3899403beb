#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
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
    bool Started() const { return !SerialPath.isEmpty(); }
    QString Path() const { return SerialPath; }
    QString Error() const { return Problem; }
    // Asks the simulator (started with --save FILE) to write its flash; true once it has.
    bool SaveFlash();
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
