#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The byte pipe to the device. The link talks to the port only through this interface, so
// tests can put a scripted transport in place of the real serial port.
class ISerialTransport {
public:
    virtual ~ISerialTransport() = default;

    // Path of the device that the next Open uses.
    virtual void SetDevice(const QString &path) = 0;
    virtual QString Device() const = 0;

    // Opens the device. A device that can not be opened leaves Active() false and its reason in
    // ErrorText(); nothing is thrown.
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool Active() const = 0;
    // The system's reason for the last failed Open ("Permission denied", ...), empty after a
    // successful one.
    virtual QString ErrorText() const = 0;

    // Sends the bytes unchanged; nothing (no line end) is added. Returns once they are handed
    // to the system. False on a closed port or a write error.
    virtual bool WriteData(const QByteArray &data) = 0;
    // True while received bytes wait to be read; false on a closed port.
    virtual bool DataAvailable() = 0;
    // The bytes received and not yet read, at most maxBytes of them: any fragment of a reply.
    // Bytes received before the device went away can still be read once the port has closed.
    virtual QByteArray ReadData(qint64 maxBytes) = 0;
    // Blocks up to ms milliseconds until received bytes wait to be read; returns DataAvailable().
    // Returns at once when bytes are already waiting; with ms 0 it only takes in what the
    // system has received by now. A device that went away (unplugged, hung up) closes the port:
    // Active() turns false and ErrorText() gives the reason.
    virtual bool WaitForData(int ms) = 0;

    // The receive event: called whenever received bytes wait to be read, on the thread that
    // owns the transport (from its event loop or from inside WaitForData).
    void SetReceiveHandler(std::function<void()> handler) { ReceiveHandler = std::move(handler); }

protected:
    void NotifyReceived() {
        if (ReceiveHandler)
            ReceiveHandler();
    }

private:
    std::function<void()> ReceiveHandler;
};
