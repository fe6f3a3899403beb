#include "SimProcess.h"

#include <QElapsedTimer>
#include <csignal>

QString TSimProcess::Binary() {
    return qEnvironmentVariable("ZYRN_SIM");
}

TSimProcess::TSimProcess(const QStringList &args) : Process(std::make_unique<QProcess>()) {
    if (Binary().isEmpty()) {
        Problem = QStringLiteral("ZYRN_SIM is not set");
        return;
    }
    Process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Process->start(Binary(), args);
    if (!Process->waitForStarted(5000)) {
        Problem = Process->errorString();
        return;
    }
    QElapsedTimer timer;
    timer.start();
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
        if (!Process->waitForFinished(3000))
            Process->kill();
        Process->waitForFinished(1000);
    }
}

bool TSimProcess::SaveFlash() {
    if (Process->state() != QProcess::Running)
        return false;
    ::kill(static_cast<pid_t>(Process->processId()), SIGUSR1);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        while (Process->canReadLine())
            if (Process->readLine().startsWith("saved "))
                return true;
        Process->waitForReadyRead(100);
    }
    return false;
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
