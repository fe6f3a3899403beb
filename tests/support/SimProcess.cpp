/*
 * Runs the simulator named by ZYRN_SIM as a child process and drives it with signals. The
 * constructor starts it and reads its serial path from its first output line; any failure lands in
 * Problem instead. SaveFlash, Unplug and PlugIn each send a signal and then wait in WaitForLine
 * for the acknowledging line. Kill and the destructor end the child.
 */
#include "SimProcess.h"

#include "TestSystem.h"

#include <QElapsedTimer>

bool TSimProcess::Built() {
#ifdef ZYRN_WITH_SIMULATOR
    return true;
#else
    return false;
#endif
}

QString TSimProcess::Binary() {
    return qEnvironmentVariable("ZYRN_SIM");
}

TSimProcess::TSimProcess(const QStringList &args) : Process(std::make_unique<QProcess>()) {
    // This returns with SerialPath empty, so Started() is false. The destructor then finds the
    // process not running.
    if (Binary().isEmpty()) {
        Problem = QStringLiteral("ZYRN_SIM is not set");
        return;
    }
    Process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The modifier has to be set before start, since it runs in the child between fork and exec.
    SetInChild(*Process, EndWithParentInChild);
    Process->start(Binary(), args);
    if (!Process->waitForStarted(5000)) {
        Problem = Process->errorString();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    // Polls in 100 ms slices for up to 5 s until a whole line can be read; that first line is
    // taken as the port path.
    while (!Process->canReadLine() && timer.elapsed() < 5000)
        Process->waitForReadyRead(100);
    if (!Process->canReadLine()) {
        Problem = QStringLiteral("zyrn-sim printed no port");
        return;
    }
    SerialPath = QString::fromLocal8Bit(Process->readLine()).trimmed();
}

TSimProcess::~TSimProcess() {
    if (Process->state() != QProcess::NotRunning) {
        Process->terminate();
        // terminate asks first. After 3 s without an exit, kill forces it, and the last wait reaps
        // the child.
        if (!Process->waitForFinished(3000))
            Process->kill();
        Process->waitForFinished(1000);
    }
}

bool TSimProcess::WaitForLine(const QByteArray &prefix, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        // Lines that do not start with prefix are read and dropped, so a later wait cannot match
        // them.
        while (Process->canReadLine())
            if (Process->readLine().startsWith(prefix))
                return true;
        // Once the child has stopped, the wait ends early instead of running out ms.
        if (Process->state() != QProcess::Running)
            return false;
        Process->waitForReadyRead(100);
    }
    return false;
}

namespace {

bool Signal(QProcess &process, TProcessSignal signal) {
    // A child that is not running gets no signal, and the call fails.
    return process.state() == QProcess::Running && SendSignal(process.processId(), signal);
}

} // namespace

bool TSimProcess::SaveFlash() {
    return Signal(*Process, TProcessSignal::User1) && WaitForLine("saved ");
}

bool TSimProcess::Unplug() {
    // Unplug and PlugIn send the same signal and differ only in the line they wait for.
    return Signal(*Process, TProcessSignal::User2) && WaitForLine("unplugged");
}

bool TSimProcess::PlugIn() {
    return Signal(*Process, TProcessSignal::User2) && WaitForLine("plugged in ");
}

bool TSimProcess::Kill() {
    if (Process->state() == QProcess::NotRunning)
        return true;
    Process->kill();
    return Process->waitForFinished(10000);
}

bool TSimProcess::WaitForExit(int timeoutMs) {
    return Process->state() == QProcess::NotRunning || Process->waitForFinished(timeoutMs);
}
