#include "LinkJob.h"

#include "ZyrnLink.h"

#include <QTimer>

TLinkJob::TLinkJob(TZyrnLink &link, QObject *parent) : QObject(parent), Link(link) {}

TLinkJob::~TLinkJob() {
    if (Whole && Whole->Part == this)
        Whole->Part = nullptr;
    if (Holds) {
        // A run that goes before its end: nothing it asked for may call it any more.
        Link.Protocol().Exchange().Abandon();
        Link.Release(*this);
    }
}

void TLinkJob::Start() {
    if (State != TState::Ready)
        return;
    State = TState::Running;
    if (!Link.Claim(*this)) {
        Refuse();
        Finish();
        return;
    }
    Holds = true;
    Run();
}

void TLinkJob::StartWithin(TLinkJob &parent) {
    if (State != TState::Ready)
        return;
    State = TState::Running;
    CancelFlag = parent.CancelRequested();
    Whole = &parent;
    parent.Part = this;
    Run();
}

void TLinkJob::Cancel() {
    CancelFlag = true;
    if (Part)
        Part->Cancel();
}

void TLinkJob::Finish() {
    if (State == TState::Finished)
        return;
    State = TState::Finished;
    if (Whole && Whole->Part == this)
        Whole->Part = nullptr;
    // Never from inside Start: whoever started the run hears of its end from the event loop.
    // The link is let go at that moment, so that whoever hears of it may start the next run.
    QTimer::singleShot(0, this, [this] {
        if (Holds) {
            Holds = false;
            Link.Release(*this);
        }
        emit Finished();
    });
}
