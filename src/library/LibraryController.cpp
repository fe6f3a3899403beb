/*
 * Runs library database jobs on one dedicated thread and hands their results back on the owner's
 * thread. Run posts each job to TWorker, which opens the database on first use, retries once after
 * recovering from damage, and queues the outcome and done callback back; Pending counts jobs in
 * flight, and Finish emits WentIdle once Idle holds. The indexer's progress and finish build the
 * status text, and a finished scan refreshes the tag and folder lists and the search.
 * SearchRunning and SearchWaiting keep one search running at a time, with the latest query run
 * after it.
 */
#include "LibraryController.h"

#include "LibraryIndexer.h"
#include "LibraryPaths.h"

#include <QFileInfo>
#include <QPointer>
#include <QThread>

// Lives on the database thread and holds its connection.
class TLibraryController::TWorker : public QObject {
public:
    explicit TWorker(QString folder) : Folder(std::move(folder)) {}
    QString Folder;
    // Created by the first job and touched only on the database thread, including its release in
    // the destructor.
    std::unique_ptr<TLibraryDatabase> Db;
};

namespace {

// What a call on the database thread brought back.
struct TOutcome {
    // Ok stays true unless the job threw; Notes holds only the notes the database added during
    // this job.
    bool Ok = true;
    QString Error;
    TLibraryFailure Kind = TLibraryFailure::Failed;
    QStringList Notes;
};

} // namespace

TLibraryController::TLibraryController(const QString &databaseFolder, QObject *parent)
    : QObject(parent), Folder(databaseFolder), Thread(std::make_unique<QThread>()),
      Worker(new TWorker(databaseFolder)) {
    qRegisterMetaType<TScanReport>();
    qRegisterMetaType<TElementHistory>();
    // The worker has no parent so it can move to the thread; the destructor deletes it there.
    Worker->moveToThread(Thread.get());
    Thread->setObjectName(QStringLiteral("zyrn-library"));
    Thread->start();
    Indexer = new TLibraryIndexer(databaseFolder, this);
    connect(Indexer, &TLibraryIndexer::Progress, this,
            [this](int done, int total, const QString &file, bool building) {
                Building = building;
                Doing = (building ? QStringLiteral("Building the library: %1 of %2 files, %3")
                                  : QStringLiteral("Reading %1 of %2: %3"))
                            .arg(done)
                            .arg(total)
                            .arg(QFileInfo(file).fileName());
                SetStatus();
                emit ScanProgress(done, total, file, building);
            });
    connect(Indexer, &TLibraryIndexer::Finished, this, [this](const TScanReport &report) {
        Building = false;
        Doing.clear();
        // A failed scan leaves no summary, but missing folders are still listed.
        LastScan = report.Error.isEmpty() ? report.Summary() : QString();
        if (!report.MissingFolders.isEmpty())
            LastScan += QStringLiteral(" Not found (kept): ") +
                        report.MissingFolders.join(QStringLiteral(", "));
        // The scan's own error, if any, replaces the previous failure; a clean scan clears it.
        LastFailure.clear();
        if (!report.Error.isEmpty())
            Failed(ELibraryError(report.Error, report.ErrorKind));
        // Notes gather for the controller's whole life, each text once.
        for (const QString &note : report.Notes)
            if (!Notes.contains(note))
                Notes << note;
        SetStatus();
        // The scan may have made the index anew in a new file: the search's connection
        // follows it.
        if (!report.Rebuilt.isEmpty())
            Run([](TLibraryDatabase &db) { db.Recover(); });
        RefreshLists();
        RunSearch();
        emit ScanFinished(report);
        Finish();
    });
}

TLibraryController::~TLibraryController() {
    // The indexer goes first, so no progress or finish handler can run on a controller being
    // destroyed.
    Indexer->Cancel();
    delete Indexer;
    Indexer = nullptr;
    TWorker *worker = Worker;
    // The connection is closed and the worker deleted on the database thread itself while this
    // thread waits; jobs queued before it run first.
    QMetaObject::invokeMethod(
        worker,
        [worker] {
            worker->Db.reset();
            delete worker;
        },
        Qt::BlockingQueuedConnection);
    // The thread is stopped and joined before the unique_ptr destroys it.
    Thread->quit();
    Thread->wait();
}

void TLibraryController::Run(std::function<void(TLibraryDatabase &)> job,
                             std::function<void()> done) {
    // Pending rises here on the caller's thread and falls only in the reply, so a job counts from
    // posting until its reply has run.
    ++Pending;
    TWorker *worker = Worker;
    // self is checked again in the reply, on this thread, since the controller may be gone by
    // then.
    QPointer<TLibraryController> self(this);
    QMetaObject::invokeMethod(worker, [worker, self, job = std::move(job), done = std::move(done)] {
        TOutcome outcome;
        // The count before the job lets only the notes this job added go back.
        const auto notesBefore = worker->Db ? worker->Db->Notes().size() : 0;
        const auto attempt = [&] {
            if (!worker->Db)
                worker->Db = std::make_unique<TLibraryDatabase>(worker->Folder);
            job(*worker->Db);
        };
        try {
            try {
                attempt();
            } catch (const ELibraryError &e) {
                // Damage that a fresh look confirms is moved aside; the call runs again once.
                if (!e.Damaged() || !worker->Db)
                    throw;
                worker->Db->Recover();
                attempt();
            }
        } catch (const ELibraryError &e) {
            outcome = {false, e.Text(), e.Kind, {}};
        } catch (const std::exception &e) {
            outcome = {false, QString::fromStdString(e.what()), TLibraryFailure::Failed, {}};
        }
        if (worker->Db)
            outcome.Notes = worker->Db->Notes().mid(notesBefore);
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, outcome, done] {
                if (!self)
                    return;
                // Pending falls for failed jobs too, so a failure still lets the controller go
                // idle.
                --self->Pending;
                for (const QString &note : outcome.Notes)
                    if (!self->Notes.contains(note))
                        self->Notes << note;
                // done runs only on success; a failure records LastFailure instead and done is
                // skipped.
                if (outcome.Ok) {
                    self->LastFailure.clear();
                    if (done)
                        done();
                } else {
                    self->Failed(ELibraryError(outcome.Error, outcome.Kind));
                }
                self->SetStatus();
                self->Finish();
            },
            Qt::QueuedConnection);
    });
}

void TLibraryController::Failed(const ELibraryError &error) {
    // A busy database gets its own wording around the error text; any other error's text is kept
    // as it is.
    LastFailure = error.Busy()
                      ? QStringLiteral("The library is busy: another program holds it (%1). "
                                       "Nothing was changed; try again.")
                            .arg(error.Text())
                      : error.Text();
    // A failure while the first Open is pending ends the opening and emits OpenFailed once; later
    // failures only change the status.
    if (Opening && !Ready) {
        Opening = false;
        emit OpenFailed(error.Text());
    }
}

void TLibraryController::Finish() {
    if (Idle())
        emit WentIdle();
}

QString TLibraryController::Status() const {
    // The current activity, or else the last scan summary, then the last failure and every note,
    // joined by single blanks.
    QStringList parts;
    if (!Doing.isEmpty())
        parts << Doing;
    else if (!LastScan.isEmpty())
        parts << LastScan;
    if (!LastFailure.isEmpty())
        parts << LastFailure;
    parts << Notes;
    return parts.join(QLatin1Char(' '));
}

void TLibraryController::SetStatus() {
    emit StatusChanged(Status());
}

void TLibraryController::Open() {
    // A no-op while open or opening; the empty job only makes the worker create the database
    // connection.
    if (Ready || Opening)
        return;
    Opening = true;
    Run([](TLibraryDatabase &) {},
        [this] {
            Opening = false;
            Ready = true;
            emit Opened();
            RefreshLists();
        });
}

void TLibraryController::RefreshLists() {
    // The lists are filled on the database thread and read in the reply through the shared
    // pointers both lambdas hold.
    auto tags = std::make_shared<QStringList>();
    auto folders = std::make_shared<QStringList>();
    Run(
        [tags, folders](TLibraryDatabase &db) {
            *tags = db.Marks().Tags();
            *folders = db.Marks().Folders();
        },
        [this, tags, folders] {
            // Signals only on a real change, so an unchanged list triggers no refill.
            if (*tags != TagList) {
                TagList = *tags;
                emit TagsChanged();
            }
            if (*folders != FolderList) {
                FolderList = *folders;
                emit FoldersChanged();
            }
        });
}

void TLibraryController::Search(const TLibraryQuery &query) {
    Query = query;
    RunSearch();
}

void TLibraryController::RunSearch() {
    // Before the database is ready or while the index is rebuilt, the request is only remembered;
    // a later RunSearch call, such as the one after a finished scan, runs the latest Query.
    if (!Ready || Building) {
        SearchWaiting = true;
        return;
    }
    // One search at a time; the latest asked for runs when it is over.
    if (SearchRunning) {
        SearchWaiting = true;
        return;
    }
    SearchWaiting = false;
    SearchRunning = true;
    auto found = std::make_shared<TLibrarySearch>();
    // The query is taken now; a later Search changes Query for the next run only.
    const TLibraryQuery query = Query;
    ++Pending; // held until the search asked for last has run
    Run([query, found](TLibraryDatabase &db) { *found = db.Index().Search(query); },
        [this, found] {
            // Found and FoundTotal are replaced only on success; a failed search keeps the
            // previous results.
            Found = std::move(found->Elements);
            FoundTotal = found->Total;
            emit ResultsChanged();
        });
    // Runs after the search's own end (queued behind it): the next one, if any.
    Run([](TLibraryDatabase &) {},
        [this] {
            SearchRunning = false;
            --Pending;
            if (SearchWaiting)
                RunSearch();
        });
}

void TLibraryController::SetMark(const std::vector<qint64> &contentKeys, TElementMark mark) {
    // The search runs again so the results show the new mark.
    Run([contentKeys, mark](TLibraryDatabase &db) { db.Marks().SetMark(contentKeys, mark); },
        [this] { RunSearch(); });
}

void TLibraryController::AddTag(const std::vector<qint64> &contentKeys, const QString &tag) {
    Run([contentKeys, tag](TLibraryDatabase &db) { db.Marks().AddTag(contentKeys, tag); },
        [this] {
            // The tag list and the results both change with a tag, so both are refreshed.
            RefreshLists();
            RunSearch();
        });
}

void TLibraryController::RemoveTag(const std::vector<qint64> &contentKeys, const QString &tag) {
    Run([contentKeys, tag](TLibraryDatabase &db) { db.Marks().RemoveTag(contentKeys, tag); },
        [this] {
            RefreshLists();
            RunSearch();
        });
}

void TLibraryController::AddFolder(const QString &path) {
    // Only the folder list changes; the search is left alone.
    Run([path](TLibraryDatabase &db) { db.Marks().AddFolder(path); }, [this] { RefreshLists(); });
}

void TLibraryController::RemoveFolder(const QString &path) {
    Run([path](TLibraryDatabase &db) { db.Marks().RemoveFolder(path); },
        [this] { RefreshLists(); });
}

bool TLibraryController::Scanning() const {
    // Indexer is null only once the destructor has run.
    return Indexer && Indexer->Running();
}

void TLibraryController::Scan(const QString &dataFolder) {
    if (Scanning())
        return;
    auto folders = std::make_shared<QStringList>();
    // The scan folders come from dataFolder and the stored folders, read on the database thread;
    // the scan itself starts back on this thread.
    Run([dataFolder, folders](
            TLibraryDatabase &db) { *folders = LibraryFolders(dataFolder, db.Marks().Folders()); },
        [this, folders] {
            // Scanning is checked again because a scan may have begun while the folders were read;
            // a refused Start leaves the status as it was.
            if (Scanning() || !Indexer->Start(*folders))
                return;
            Doing = QStringLiteral("Looking for new and changed session files...");
            SetStatus();
            emit ScanStarted();
        });
}

void TLibraryController::CancelScan() {
    Indexer->Cancel();
}

void TLibraryController::IndexFile(const QString &path) {
    auto report = std::make_shared<TScanReport>();
    // A single file is indexed on the database thread instead of by the indexer; its error also
    // goes into the status.
    Run([path, report](TLibraryDatabase &db) { *report = IndexSessionFile(db, path); },
        [this, report] {
            if (!report->Error.isEmpty())
                Failed(ELibraryError(report->Error, report->ErrorKind));
            emit FileIndexed(*report);
            RunSearch();
        });
}

void TLibraryController::ListUnreadable() {
    auto files = std::make_shared<std::vector<TIndexedFile>>();
    Run([files](TLibraryDatabase &db) { *files = db.Index().Unreadable(); },
        [this, files] { emit UnreadableListed(*files); });
}

quint64 TLibraryController::History(const THistoryQuery &query) {
    // Each call gets a new ticket, so the asker can match HistoryFound to its request.
    const quint64 ticket = ++Tickets;
    auto history = std::make_shared<TElementHistory>();
    history->Query = query;
    // The answer comes back failed or not: the job keeps its failure for the asker.
    Run(
        [query, history](TLibraryDatabase &db) {
            // A library error is kept in the answer rather than thrown, so done runs and
            // HistoryFound fires without a recovery retry; any other exception fails the job and
            // no answer comes.
            try {
                *history = db.Index().History(query);
            } catch (const ELibraryError &e) {
                history->Error =
                    e.Busy() ? QStringLiteral("The library is busy: another program holds it "
                                              "(%1). Try again.")
                                   .arg(e.Text())
                             : e.Text();
            }
        },
        [this, ticket, history] { emit HistoryFound(ticket, *history); });
    // The ticket returns at once; the answer arrives later through HistoryFound.
    return ticket;
}
