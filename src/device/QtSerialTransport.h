#pragma once

#include "SerialTransport.h"

#include <QSerialPort>

// The real serial port at the device's settings (BAUD_RATE, 8N1), no flow control.
// QSerialPort reads and writes from the event loop; its readyRead becomes ReadyRead.
class TQtSerialTransport : public ISerialTransport {
    Q_OBJECT
public:
    explicit TQtSerialTransport(QObject *parent = nullptr);
    ~TQtSerialTransport() override;

    void SetDevice(const QString &path) override { Path = path; }
    QString Device() const override { return Path; }
    void Open() override;
    void Close() override;
    bool Active() const override { return Port.isOpen(); }
    QString ErrorText() const override { return LastError; }
    bool WriteData(const QByteArray &data) override;
    QByteArray ReadData(qint64 maxBytes) override;
    void Poll() override;

private:
    // The device went away (error, with the system's text): keeps what was received, closes
    // the port and says so.
    void Lost(QSerialPort::SerialPortError error, const QString &text);

    QSerialPort Port;
    QByteArray Salvaged; // received before the device went away, not read yet
    QString Path = QStringLiteral("/dev/cu.usbmodem111111");
    QString LastError;
};
