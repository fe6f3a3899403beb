#pragma once

#include "DeviceReply.h"
#include "LineFramer.h"
#include "LinkSettings.h"
#include "LinkTiming.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

class ISerialTransport;
class TTrafficLog;

// How a reply ended.
enum class TReplyEnd {
    Complete,   // everything its command expects arrived; a reply without a known end: the
                // port went quiet after it
    Incomplete, // a reply with a known end stopped coming before it was whole
    Silent,     // nothing came
    TooLong,    // longer than the reply limit; what came after is read and dropped
    Lost,       // the port closed: the device went away
    Busy        // refused: another exchange was running
};

struct TReply {
    TReplyEnd End = TReplyEnd::Silent;
    QStringList Lines;     // the reply's lines in order, never an empty one
    bool OpenTail = false; // the last line came without its end (the reply ended before it)
    QString Problem;       // with TooLong: what the user is told
    int StalledMs = 0;     // with Incomplete: how long nothing had come when it was given up
    // Lines of an earlier command's reply that came late, since the reply before this one
    // ended: that command and how many of its lines.
    QString LateFor;
    int LateLines = 0;
};

// One command and its reply at a time, driven by the port's ReadyRead and by timers; nothing
// here waits. The bytes are cut into lines as they come (TLineFramer); a reply is over when
// what its command expects has arrived whole (TReplyProgress), however long the device pauses
// inside it, up to the gap wait between two pieces. Only a reply without a known end closes
// after a quiet interval. The waits come from TLinkTiming, which learns from every reply.
//
// Replies that come late are never taken for the next command's: a command whose reply has not
// come (or not whole) is owed one. A repeated command takes the owed reply as its own answer;
// before a different command goes out, the owed reply is awaited a little longer (at most one
// more first-byte wait, never past twice that wait after its command or its last piece). The
// traffic log shows what came late ("Late reply to ..."), what never came ("No late reply to
// ...") and what came when no command was waiting for it ("Discarded before ...").
class TExchange : public QObject {
    Q_OBJECT
public:
    using TDone = std::function<void(const TReply &)>;

    TExchange(ISerialTransport &port, const TLinkSettings &settings, TTrafficLog &log,
              QObject *parent = nullptr);

    // Writes command and collects its reply; shape tells when it is whole and pauseMs is the
    // least wait for its first byte. done is called once, from the event loop (never from
    // inside Start); while it runs another exchange may be started.
    void Start(const QString &command, TReplyShape shape, int pauseMs, TDone done);
    // Keeps the port to itself for ms (the device writes its flash), then calls done.
    void Hold(int ms, std::function<void()> done);
    // Calls fn from the event loop, unless Abandon comes first.
    void Later(std::function<void()> fn);
    // Whoever waits for the exchange in progress, or for a call of Later, is gone: nobody is
    // called any more. The exchange itself runs to its end.
    void Abandon();
    bool Busy() const { return State != TState::Idle; }
    // The port was opened: nothing is owed and nothing learned from another device counts.
    void Reset();

    // The bytes of the last reply, as far as they were kept.
    QByteArray ReceiveBuffer() const { return Received; }
    // Reads and drops whatever waits, and forgets the last reply (not while busy).
    void ClearReceived();
    TLinkTiming &Timing() { return Waits; }
    qint64 BytesWritten() const { return Written; }
    qint64 BytesRead() const { return Read; }

signals:
    // The exchange started or ended (no signal between an exchange and the next one its
    // caller starts at once).
    void BusyChanged(bool busy);
    // The port closed by itself; sent before the exchange in flight, if any, ends.
    void PortLost();

private:
    enum class TState { Idle, Settling, Waiting, Holding };
    // The command whose reply is awaited or owed.
    struct TOutstanding {
        TOutstanding(const QString &command, TReplyShape shape)
            : Command(command), Shape(shape), Progress(shape) {}
        QString Command;
        TReplyShape Shape;
        int PauseMs = 0;
        int Replies = 0;      // replies still to come, the awaited one included
        bool Awaited = false; // a caller waits for it
        bool Data = false;    // the reply in progress has begun
        TReplyProgress Progress;
        QStringList Lines;
        QElapsedTimer Activity; // since the command went out or the last piece of its reply
        QElapsedTimer Sent;
    };

    void OnReadyRead();
    void OnTimer();
    void OnCapTimer();
    void OnWentAway();
    // Reads everything that waits; lines go to the reply they belong to.
    void ReadAvailable();
    void TakePiece(QByteArray piece);
    void Attribute(const QString &line);
    // True while a reply is owed to a command other than the one waiting to go out.
    bool OwesOther() const;
    int SettleBudget() const;
    // While settling: a piece of the owed reply came; its rest is awaited a while longer.
    void KeepSettling();
    void WriteNow();
    void RestartWait();
    // Ends the awaited reply; the caller is told once the pieces at hand are read.
    void End(TReplyEnd end, const QString &problem = QString(), int stalledMs = 0);
    void Finish();
    void ShowBusy(bool busy);
    void Refuse(TDone done, TReplyEnd end);

    ISerialTransport &Port;
    const TLinkSettings &Settings;
    TTrafficLog &Log;
    TLinkTiming Waits;
    TLineFramer Framer;
    QTimer Timer;    // the wait in progress
    QTimer CapTimer; // the whole time of a reply
    TState State = TState::Idle;
    bool BusyShown = false;
    std::optional<TOutstanding> Out;
    // The command waiting to go out (while settling) or whose reply is awaited.
    QString Command;
    TReplyShape Shape = TReplyShape::Free;
    int PauseMs = 0;
    TDone Done;
    std::function<void()> HoldDone;
    std::optional<TReply> Ended; // the awaited reply ended; its caller is not told yet
    bool WriteFailed = false;
    QStringList Unclaimed; // lines that came while no reply was awaited or owed
    QString LateFor;       // late lines since the last reply ended: whose, how many
    int LateLines = 0;
    QByteArray Received;
    qint64 ReplyBytes = 0;
    bool Dropping = false; // beyond the reply limit: what comes is dropped
    QElapsedTimer LastPiece;
    quint64 Pieces = 0;
    qint64 Written = 0;
    qint64 Read = 0;
    quint64 Epoch = 0; // counts Abandon calls
};
