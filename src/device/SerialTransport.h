#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The device's line: BAUD_RATE baud, 8 data bits, no parity, 1 stop bit: ten bits a byte.
inline constexpr qint32 BAUD_RATE = 57600;
inline constexpr int BITS_PER_BYTE = 10;

// The byte pipe to the device. The link talks to the port only through this interface, so
// tests can put a scripted transport in place of the real serial port. Nothing here waits:
// received bytes are announced by ReadyRead from the event loop, and a device that goes away by
// WentAway.
class ISerialTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Path of the device that the next Open uses.
    virtual void SetDevice(const QString &path) = 0;
    virtual QString Device() const = 0;

    // Opens the device. A device that can not be opened leaves Active() false and its reason in
    // ErrorText(); nothing is thrown.
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool Active() const = 0;
    // The system's reason for the last failed Open or for the device going away ("Permission
    // denied", ...), empty after a successful Open.
    virtual QString ErrorText() const = 0;

    // Hands the bytes to the system unchanged; nothing (no line end) is added. They leave from
    // the event loop. False on a closed port or a write error.
    virtual bool WriteData(const QByteArray &data) = 0;
    // The bytes received and not yet read, at most maxBytes of them: any fragment of a reply.
    // Bytes received before the device went away can still be read once the port has closed.
    virtual QByteArray ReadData(qint64 maxBytes) = 0;
    // Takes in what the system has received by now without waiting, announcing it through
    // ReadyRead before it returns: on a busy machine bytes may have arrived that the event loop
    // has not yet announced.
    virtual void Poll() {}

signals:
    // Received bytes wait to be read.
    void ReadyRead();
    // The device went away (unplugged, hung up): the port has closed by itself.
    void WentAway();
};
