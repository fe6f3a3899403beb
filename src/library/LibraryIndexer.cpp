/*
 * Runs ScanLibrary on a QThread this object owns, opening the database connection inside that
 * thread, and hands each progress step and the final report back through queued calls on this
 * object, so the signals are emitted on the thread the object lives in. Start and the destructor
 * both wait on a finished thread before replacing or destroying it, and Cancelling is the one flag
 * the scan reads to stop.
 */
#include "LibraryIndexer.h"

#include "LibraryDatabase.h"

#include <QElapsedTimer>
#include <QThread>

namespace {
constexpr qint64 PROGRESS_INTERVAL_MS = 100;
} // namespace

TLibraryIndexer::TLibraryIndexer(const QString &databaseFolder, QObject *parent)
    : QObject(parent), Folder(databaseFolder) {}

TLibraryIndexer::~TLibraryIndexer() {
    // Set before waiting, so that a running scan sees it and returns instead of reading every
    // remaining file.
    Cancelling = true;
    if (Thread)
        Thread->wait();
}

bool TLibraryIndexer::Running() const {
    return Thread && Thread->isRunning();
}

bool TLibraryIndexer::Start(const QStringList &folders) {
    if (Running())
        return false;
    // A thread that has ended but still exists is joined before reset replaces it.
    if (Thread)
        Thread->wait();
    Cancelling = false;
    Thread.reset(QThread::create([this, folders] {
        TScanReport report;
        try {
            // The index alone: the scan's writes then lock nothing the window's marks need.
            TLibraryDatabase db(Folder, {LIBRARY_WAIT_MS, false});
            QElapsedTimer sinceProgress;
            sinceProgress.start();
            report = ScanLibrary(db, folders, Cancelling, [&](const TScanProgress &p) {
                // The call with Done equal to Total is never dropped, so the last count always
                // reaches the window.
                if (p.Done != p.Total && sinceProgress.elapsed() < PROGRESS_INTERVAL_MS)
                    return;
                sinceProgress.restart();
                // p is captured by value because the queued call runs later on this object's
                // thread, after the callback has returned.
                QMetaObject::invokeMethod(
                    this, [this, p] { emit Progress(p.Done, p.Total, p.File, p.Building); },
                    Qt::QueuedConnection);
            });
        } catch (const ELibraryError &e) {
            report.Error = e.Text();
            report.ErrorKind = e.Kind;
        } catch (const std::exception &e) {
            report.Error = QString::fromStdString(e.what());
        }
        QMetaObject::invokeMethod(
            this, [this, report] { emit Finished(report); }, Qt::QueuedConnection);
    }));
    Thread->start(QThread::LowPriority);
    return true;
}
