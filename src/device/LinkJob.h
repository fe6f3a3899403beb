#pragma once

#include <QObject>
#include <QString>

class TZyrnLink;

// A run of exchanges with the ZYRN that takes its time: the identity check of a port, a fetch,
// a store run, a restore. Start() begins it and returns; it reports Progress while it goes on,
// stops after the element in flight once Cancel() was called, and emits Finished once, from the
// event loop, with its result in place. A run holds the link from start to end; one started
// while the link is busy finishes at once, refused (its result's Busy value). A run may start
// others as its parts (StartWithin): they share its hold on the link.
class TLinkJob : public QObject {
    Q_OBJECT
public:
    explicit TLinkJob(TZyrnLink &link, QObject *parent = nullptr);
    ~TLinkJob() override;

    void Start();
    // Runs as a part of parent, which holds the link.
    void StartWithin(TLinkJob &parent);
    void Cancel();
    bool CancelRequested() const { return CancelFlag; }

signals:
    // Element number done (1-based) of total finished; element names it ("Preset 3").
    void Progress(const QString &element, int done, int total);
    void Finished();

protected:
    // Begins the work; the run calls Finish() when it is over.
    virtual void Run() = 0;
    // Sets the result of a run refused because the link was busy.
    virtual void Refuse() = 0;
    void Finish();
    TZyrnLink &Link;

private:
    enum class TState { Ready, Running, Finished };
    TState State = TState::Ready;
    bool Holds = false; // this run holds the link (not one of its parts)
    bool CancelFlag = false;
    TLinkJob *Whole = nullptr; // the run this one is a part of
    TLinkJob *Part = nullptr;  // the part running now
};
