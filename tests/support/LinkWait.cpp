/*
 * Blocks a test by running a nested event loop, checked every 2 ms, until a condition holds or the
 * time limit passes; RunJob uses it to wait for a job's Finished signal.
 */
#include "LinkWait.h"

#include "LinkJob.h"

bool WaitUntil(const std::function<bool()> &done, int timeoutMs) {
    if (done())
        return true;
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer check;
    check.setInterval(2);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || waited.elapsed() >= timeoutMs)
            loop.quit();
    });
    check.start();
    loop.exec();
    return done();
}

bool RunJob(TLinkJob &job, int timeoutMs) {
    auto finished = std::make_shared<bool>(false);
    // Connecting before Start also catches a Finished emitted from within Start.
    const QMetaObject::Connection connection =
        QObject::connect(&job, &TLinkJob::Finished, [finished] { *finished = true; });
    job.Start();
    WaitUntil([finished] { return *finished; }, timeoutMs);
    QObject::disconnect(connection);
    return *finished;
}
