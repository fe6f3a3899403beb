#include "QtSerialTransport.h"

TQtSerialTransport::TQtSerialTransport(QObject *parent) : ISerialTransport(parent) {
    connect(&Port, &QSerialPort::readyRead, this, &ISerialTransport::ReadyRead);
    // A device that goes away: an unplugged one reports a resource error; a line that hung up
    // reads as the end of the data, which QSerialPort reports as a read error; a port that
    // takes no more writes is as good as gone (else every command would wait out its reply
    // time, and the device would be called silent). The port is closed once QSerialPort has
    // returned.
    connect(&Port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
            error != QSerialPort::WriteError)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, error, text = Port.errorString()] {
                if (Port.isOpen())
                    Lost(error, text);
            },
            Qt::QueuedConnection);
    });
}

TQtSerialTransport::~TQtSerialTransport() {
    Close();
}

void TQtSerialTransport::Open() {
    if (Port.isOpen())
        return;
    LastError.clear();
    Salvaged.clear();
    Port.setPortName(Path);
    Port.setBaudRate(BAUD_RATE);
    Port.setDataBits(QSerialPort::Data8);
    Port.setParity(QSerialPort::NoParity);
    Port.setStopBits(QSerialPort::OneStop);
    Port.setFlowControl(QSerialPort::NoFlowControl);
    if (!Port.open(QIODevice::ReadWrite)) {
        LastError = Port.errorString();
        Port.clearError();
        return;
    }
    // Settings made before open are applied by open; set them again in case the driver
    // rejected one silently.
    Port.setBaudRate(BAUD_RATE);
    Port.setFlowControl(QSerialPort::NoFlowControl);
}

void TQtSerialTransport::Close() {
    if (Port.isOpen())
        Port.close();
}

bool TQtSerialTransport::WriteData(const QByteArray &data) {
    return Port.isOpen() && Port.write(data) == data.size();
}

QByteArray TQtSerialTransport::ReadData(qint64 maxBytes) {
    if (!Salvaged.isEmpty()) {
        const QByteArray out = Salvaged.left(maxBytes);
        Salvaged.remove(0, out.size());
        return out;
    }
    if (!Port.isOpen())
        return {};
    return Port.read(maxBytes);
}

void TQtSerialTransport::Poll() {
    // A zero wait only looks whether the system holds received bytes; it never blocks.
    if (Port.isOpen() && !Port.waitForReadyRead(0)) {
        const QSerialPort::SerialPortError error = Port.error();
        if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
            error == QSerialPort::WriteError)
            Lost(error, Port.errorString());
        else
            Port.clearError();
    }
}

void TQtSerialTransport::Lost(QSerialPort::SerialPortError error, const QString &text) {
    if (error == QSerialPort::ReadError || text.isEmpty())
        LastError = QStringLiteral("The device hung up");
    else if (error == QSerialPort::WriteError)
        LastError = QStringLiteral("Writing to the port failed: ") + text;
    else
        LastError = text;
    Port.clearError();
    Salvaged += Port.readAll();
    Port.close();
    emit WentAway();
}
