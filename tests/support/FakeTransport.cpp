/*
 * Fakes a serial transport for tests, timed on a monotonic clock. Each write is recorded in
 * Written and may get an answer: from Responder when it is set, otherwise from the next queued
 * reply. An answer is a list of fragments with delays, which Schedule turns into Pending entries
 * ordered by due time. A single-shot timer, or Poll, emits ReadyRead once the earliest entry is
 * due, and ReadData hands out only due bytes. Unplug and Close drop pending data and stop the
 * timer, and the HangUpAfterBytes limit unplugs.
 */
#include "FakeTransport.h"

#include <algorithm>

TFakeTransport::TFakeTransport() {
    Clock.start();
    Notify.setSingleShot(true);
    connect(&Notify, &QTimer::timeout, this, &TFakeTransport::Announce);
}

// Cuts bytes into pieces of pieceSize, which must be positive. The first piece waits firstDelayMs
// and each later one gapMs after the piece before it; ten bytes in fours give pieces of 4, 4 and
// 2.
TFakeTransport::TReply TFakeTransport::Pieces(const QByteArray &bytes, int pieceSize, int gapMs,
                                              int firstDelayMs) {
    TReply reply;
    for (qsizetype pos = 0; pos < bytes.size(); pos += pieceSize)
        reply.push_back({pos == 0 ? firstDelayMs : gapMs, bytes.mid(pos, pieceSize)});
    return reply;
}

void TFakeTransport::InjectPending(const QByteArray &bytes, int delayMs) {
    Schedule({{delayMs, bytes}});
}

// WentAway is queued rather than emitted, so it reaches listeners after the current call has
// returned.
void TFakeTransport::Unplug() {
    if (!IsOpen)
        return;
    IsOpen = false;
    Pending.clear();
    Notify.stop();
    LastError = QStringLiteral("No such device");
    QTimer::singleShot(0, this, &ISerialTransport::WentAway);
}

void TFakeTransport::Open() {
    ++OpenCount;
    IsOpen = OpenSucceeds;
    LastError = OpenSucceeds ? QString() : OpenErrorText;
}

void TFakeTransport::Close() {
    if (!CloseSucceeds)
        return;
    IsOpen = false;
    Pending.clear();
    Notify.stop();
}

// Queued replies are used one per write; once the queue is empty, a write gets no answer.
bool TFakeTransport::WriteData(const QByteArray &data) {
    if (!IsOpen)
        return false;
    Written.push_back(data);
    if (Responder) {
        Schedule(Responder(data));
    } else if (!Replies.empty()) {
        Schedule(Replies.front());
        Replies.pop_front();
    }
    return true;
}

void TFakeTransport::Schedule(const TReply &reply) {
    // Delays add up from now: fragments of 5 and 3 ms scheduled at 100 fall due at 105 and 108.
    // The stable sort keeps entries with equal due times in the order they were scheduled.
    qint64 due = Clock.elapsed();
    for (const TFragment &f : reply) {
        due += f.DelayMs;
        Pending.push_back({due, f.Bytes});
    }
    std::stable_sort(Pending.begin(), Pending.end(),
                     [](const TPending &a, const TPending &b) { return a.DueMs < b.DueMs; });
    Arm();
}

bool TFakeTransport::Due() const {
    return IsOpen && !Pending.empty() && Pending.front().DueMs <= Clock.elapsed();
}

void TFakeTransport::Arm() {
    if (!IsOpen || Pending.empty())
        return;
    const qint64 wait = std::max<qint64>(0, Pending.front().DueMs - Clock.elapsed());
    // The timer is restarted only when it is idle or set to fire later than the earliest due
    // entry.
    if (!Notify.isActive() || Notify.remainingTime() > wait)
        Notify.start(static_cast<int>(wait));
}

void TFakeTransport::Announce() {
    if (Due())
        emit ReadyRead();
    // Re-arming after each announcement covers entries that fall due later.
    Arm();
}

void TFakeTransport::Poll() {
    if (Due())
        emit ReadyRead();
}

QByteArray TFakeTransport::ReadData(qint64 maxBytes) {
    QByteArray out;
    const qint64 now = Clock.elapsed();
    while (IsOpen && !Pending.empty() && Pending.front().DueMs <= now && out.size() < maxBytes) {
        QByteArray &front = Pending.front().Bytes;
        qint64 take = std::min<qint64>(front.size(), maxBytes - out.size());
        // With a limit set, reading stops at it: with a limit of 10 and 8 bytes already read, at
        // most 2 more are taken, then the transport unplugs and reports the hang-up in place of
        // the unplug text.
        if (HangUpAfterBytes >= 0)
            take = std::min(take, HangUpAfterBytes - BytesRead);
        out += front.left(take);
        front.remove(0, take);
        BytesRead += take;
        if (front.isEmpty())
            Pending.erase(Pending.begin());
        if (HangUpAfterBytes >= 0 && BytesRead >= HangUpAfterBytes) {
            Unplug();
            LastError = QStringLiteral("The device hung up");
            break;
        }
    }
    LargestRead = std::max<qint64>(LargestRead, out.size());
    return out;
}
