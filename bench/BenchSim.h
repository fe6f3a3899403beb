#pragma once

// What the device benchmarks share: the simulator on a pseudo-terminal, stopped when it goes
// out of scope, and running a link job to its end.

#include "LinkJob.h"

#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

// zyrn-sim (binary) serving port with args besides "--link port"; the link finds the port
// through ZYRN_PORT_DIRS.
class TBenchSim {
public:
    TBenchSim(const QString &binary, const QString &port, QStringList args) {
        args << QStringLiteral("--link") << port;
        Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Process.start(binary, args);
        if (!Process.waitForStarted(5000) || !Process.waitForReadyRead(5000)) {
            std::fprintf(stderr, "zyrn-sim did not start: %s\n", qPrintable(Process.errorString()));
            return;
        }
        Process.readLine();
        qputenv("ZYRN_PORT_DIRS", port.toLocal8Bit());
        Ready = true;
    }
    ~TBenchSim() {
        Process.terminate();
        Process.waitForFinished(3000);
    }
    TBenchSim(const TBenchSim &) = delete;
    TBenchSim &operator=(const TBenchSim &) = delete;

    bool Started() const { return Ready; }

private:
    QProcess Process;
    bool Ready = false;
};

// Runs job on the event loop until it is over.
inline void RunToEnd(TLinkJob &job) {
    QEventLoop loop;
    QObject::connect(&job, &TLinkJob::Finished, &loop, &QEventLoop::quit);
    job.Start();
    loop.exec();
}
