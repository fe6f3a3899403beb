#pragma once

#include "SerialTransport.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

// A transport with scripted replies for tests. Each write takes the next queued reply (or asks
// the responder); a reply is a list of fragments, each arriving its delay after the one before
// it (the first: after the write). An empty reply is silence. Fragments are announced by
// ReadyRead from the event loop when they are due, as a port announces what it received.
class TFakeTransport : public ISerialTransport {
    Q_OBJECT
public:
    struct TFragment {
        int DelayMs = 0;
        QByteArray Bytes;
    };
    using TReply = std::vector<TFragment>;

    TFakeTransport();

    // One fragment arriving at once.
    static TReply Now(const QByteArray &bytes) { return {{0, bytes}}; }
    // The bytes cut into pieces of pieceSize, gapMs apart.
    static TReply Pieces(const QByteArray &bytes, int pieceSize, int gapMs, int firstDelayMs = 0);

    void QueueReply(TReply reply) { Replies.push_back(std::move(reply)); }
    void QueueReply(const QByteArray &bytes) { QueueReply(Now(bytes)); }
    // When set, decides the reply to each write instead of the queue.
    std::function<TReply(const QByteArray &written)> Responder;
    // Bytes that are already waiting, as if left over from an earlier reply.
    void InjectPending(const QByteArray &bytes, int delayMs = 0);
    // The device goes away: the port closes by itself, with the system's reason; WentAway
    // follows from the event loop.
    void Unplug();
    // The device hangs up once this many bytes of its replies have been read (-1: never); the
    // bytes before stay readable, as a real port's last bytes are.
    qint64 HangUpAfterBytes = -1;
    qint64 BytesRead = 0;
    // The most bytes one ReadData call was asked for and returned.
    qint64 LargestRead = 0;

    bool OpenSucceeds = true;
    // False: Close leaves the port open, as a port the system will not let go of.
    bool CloseSucceeds = true;
    QString OpenErrorText = QStringLiteral("Permission denied");
    QByteArrayList Written; // every write, in order
    int OpenCount = 0;

    void SetDevice(const QString &path) override { Path = path; }
    QString Device() const override { return Path; }
    void Open() override;
    void Close() override;
    bool Active() const override { return IsOpen; }
    QString ErrorText() const override { return LastError; }
    bool WriteData(const QByteArray &data) override;
    QByteArray ReadData(qint64 maxBytes) override;
    void Poll() override;

private:
    struct TPending {
        qint64 DueMs;
        QByteArray Bytes;
    };
    void Schedule(const TReply &reply);
    bool Due() const;
    // Sets the timer for the next fragment that is not due yet, or announces what is.
    void Arm();
    void Announce();

    QElapsedTimer Clock;
    QTimer Notify;
    std::deque<TReply> Replies;
    std::vector<TPending> Pending; // sorted by due time
    QString Path;
    QString LastError;
    bool IsOpen = false;
};
