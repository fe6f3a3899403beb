// The device link's reply handling on arbitrary replies, through its public interface: connect,
// identity check, serial number, whole-session fetch and a confirmed send, each answered by the
// next scripted reply, delivered in fragments.
//
// Input: byte 0 sets the fragment size (1 to 64 bytes); the rest are the replies, one per
// command written, separated by NUL bytes (an empty one is silence). When the replies run out,
// the device goes away.

#include "ConvertError.h"
#include "FetchJob.h"
#include "FuzzSupport.h"
#include "Identity.h"
#include "SerialTransport.h"
#include "Session.h"
#include "ZyrnLink.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <deque>
#include <memory>

namespace {

// Replies arrive one fragment per turn of the event loop, as from a port that receives them
// over time.
class TFuzzTransport : public ISerialTransport {
public:
    TFuzzTransport(const QByteArrayList &replies, int fragmentSize)
        : Replies(replies.begin(), replies.end()), FragmentSize(fragmentSize) {}

    void SetDevice(const QString &path) override { Path = path; }
    QString Device() const override { return Path; }
    void Open() override { IsOpen = true; }
    void Close() override {
        IsOpen = false;
        Arriving.clear();
        Arrived.clear();
    }
    bool Active() const override { return IsOpen; }
    QString ErrorText() const override {
        return IsOpen ? QString() : QStringLiteral("No such device");
    }
    bool WriteData(const QByteArray &) override {
        if (!IsOpen)
            return false;
        if (Replies.empty()) {
            Close(); // the device went away
            QTimer::singleShot(0, this, &ISerialTransport::WentAway);
            return true;
        }
        const QByteArray reply = Replies.front();
        Replies.pop_front();
        for (qsizetype at = 0; at < reply.size(); at += FragmentSize)
            Arriving.push_back(reply.mid(at, FragmentSize));
        QTimer::singleShot(0, this, [this] { Deliver(); });
        return true;
    }
    QByteArray ReadData(qint64 maxBytes) override {
        const QByteArray out = Arrived.left(maxBytes);
        Arrived.remove(0, out.size());
        return out;
    }

private:
    void Deliver() {
        if (!IsOpen || Arriving.empty())
            return;
        Arrived += Arriving.front();
        Arriving.pop_front();
        emit ReadyRead();
        if (!Arriving.empty())
            QTimer::singleShot(0, this, [this] { Deliver(); });
    }

    std::deque<QByteArray> Replies;
    std::deque<QByteArray> Arriving;
    QByteArray Arrived;
    int FragmentSize;
    QString Path;
    bool IsOpen = false;
};

void RunToEnd(TLinkJob &job) {
    QEventLoop loop;
    QObject::connect(&job, &TLinkJob::Finished, &loop, &QEventLoop::quit);
    job.Start();
    loop.exec();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_reply";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (size < 1)
        return 0;
    QByteArrayList replies = Bytes(data + 1, size - 1).split('\0');
    if (replies.size() > 64)
        replies.resize(64);
    TZyrnLink link(std::make_unique<TFuzzTransport>(replies, 1 + data[0] % 64));
    TLinkSettings &settings = link.Settings();
    settings.ComPort = QStringLiteral("/dev/fuzz");
    // Silence costs a few milliseconds; a reply ends when the fragments stop.
    settings.ReplyTimeoutMs = 1;
    settings.SleepTimeGet = 0;
    settings.SleepTimeSend = 0;
    settings.QuietMs = 0;
    settings.ReplyCapMs = 2000;
    // Small enough that inputs of a few kilobytes reach the limit.
    settings.ReplyCapBytes = 4096;
    link.SetPortLister([] { return QStringList{QStringLiteral("/dev/fuzz")}; });

    TIdentifyJob identify(link);
    RunToEnd(identify);
    if (!link.Connected())
        link.Connect(MAKE_ZYRN);
    TSession session;
    session.SetErrChk(true);
    session.SetMessageSink([](const QString &) {});
    TFetchJob fetch(link, session);
    RunToEnd(fetch);
    TakeLineTexts(fetch.Session(), session);
    try {
        session.BuildSessionValues(false);
    } catch (const EConvertError &) {
        // A malformed number in a received line: the documented refusal.
    }
    bool sent = false;
    link.SendZYRN(QStringLiteral("<Patt21-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0>"),
                  [&sent](const TSendOutcome &) { sent = true; });
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (sent)
            loop.quit();
    });
    check.start(1);
    loop.exec();
    return 0;
}
