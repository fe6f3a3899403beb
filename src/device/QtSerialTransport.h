#pragma once

#include "SerialTransport.h"

#include <QObject>
#include <QSerialPort>

// The real serial port: 57600 baud, 8 data bits, no parity, 1 stop bit, no flow control.
// QSerialPort reads only while the event loop runs or inside waitForReadyRead; WaitForData uses
// the latter, so an exchange can wait for its reply without returning to the event loop.
class TQtSerialTransport : public QObject, public ISerialTransport {
    Q_OBJECT
public:
    static constexpr qint32 BAUD_RATE = 57600;

    explicit TQtSerialTransport(QObject *parent = nullptr);
    ~TQtSerialTransport() override;

    void SetDevice(const QString &path) override { Path = path; }
    QString Device() const override { return Path; }
    void Open() override;
    void Close() override;
    bool Active() const override { return Port.isOpen(); }
    QString ErrorText() const override { return LastError; }
    bool WriteData(const QByteArray &data) override;
    bool DataAvailable() override;
    QByteArray ReadData(qint64 maxBytes) override;
    bool WaitForData(int ms) override;

private:
    // The device went away: keeps what was received and closes the port.
    void Lost();

    QSerialPort Port;
    QByteArray Salvaged; // received before the device went away, not read yet
    QString Path = QStringLiteral("/dev/cu.usbmodem111111");
    QString LastError;
};
