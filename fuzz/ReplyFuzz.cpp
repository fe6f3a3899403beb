// The device link's reply handling on arbitrary replies, through its public interface: connect,
// identity check, serial number, whole-session fetch and a confirmed send, each answered by the
// next scripted reply, delivered in fragments.
//
// Input: byte 0 sets the fragment size (1 to 64 bytes); the rest are the replies, one per
// command written, separated by NUL bytes (an empty one is silence). When the replies run out,
// the device goes away.

#include "ConvertError.h"
#include "DeviceErrors.h"
#include "DeviceHost.h"
#include "FuzzSupport.h"
#include "SerialTransport.h"
#include "Session.h"
#include "ZyrnLink.h"

#include <QByteArrayList>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>

namespace {

// Replies arrive one fragment per wait, as from a port that receives them over time; no wait
// sleeps unless nothing is left to arrive.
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
            return false;
        }
        const QByteArray reply = Replies.front();
        Replies.pop_front();
        for (qsizetype at = 0; at < reply.size(); at += FragmentSize)
            Arriving.push_back(reply.mid(at, FragmentSize));
        return true;
    }
    bool DataAvailable() override { return IsOpen && !Arrived.isEmpty(); }
    QByteArray ReadData(qint64 maxBytes) override {
        const QByteArray out = Arrived.left(maxBytes);
        Arrived.remove(0, out.size());
        return out;
    }
    bool WaitForData(int ms) override {
        if (!IsOpen)
            return false;
        if (Arrived.isEmpty() && !Arriving.empty()) {
            Arrived = Arriving.front();
            Arriving.pop_front();
            NotifyReceived();
        } else if (Arrived.isEmpty() && ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
        return DataAvailable();
    }

private:
    std::deque<QByteArray> Replies;
    std::deque<QByteArray> Arriving;
    QByteArray Arrived;
    int FragmentSize;
    QString Path;
    bool IsOpen = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    QByteArrayList replies = Bytes(data + 1, size - 1).split('\0');
    if (replies.size() > 64)
        replies.resize(64);
    TConsoleDeviceHost host;
    TZyrnLink link(std::make_unique<TFuzzTransport>(replies, 1 + data[0] % 64), SilentDialogs(),
                   host);
    TLinkSettings &settings = link.Settings();
    settings.ComPort = QStringLiteral("/dev/fuzz");
    // Silence costs a millisecond or two; a reply ends when the fragments stop.
    settings.ReplyTimeoutMs = 1;
    settings.SleepTimeGet = 0;
    settings.SleepTimeSend = 0;
    settings.QuietMs = 0;
    settings.ReplyCapMs = 2000;
    // Small enough that inputs of a few kilobytes reach the limit.
    settings.ReplyCapBytes = 4096;
    link.PortLister = [] { return QStringList{QStringLiteral("/dev/fuzz")}; };

    link.Connect(MAKE_ZYRN);
    if (!link.Connected())
        return 0;
    link.GetVersion();
    link.GetZYRNSerial();
    TSession session;
    session.SetErrChk(true);
    session.SetMessageSink([](const QString &) {});
    try {
        link.GetZYRNSession(session);
        session.BuildSessionValues(false);
    } catch (const EConvertError &) {
        // A malformed number in a received line: the documented refusal.
    } catch (const EDeviceDataError &) {
        // An element number outside its range: refused the same way.
    }
    link.SendZYRN(QStringLiteral("<Patt21-1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0>"));
    return 0;
}
