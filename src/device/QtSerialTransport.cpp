#include "QtSerialTransport.h"

#include <QElapsedTimer>
#include <algorithm>

TQtSerialTransport::TQtSerialTransport(QObject *parent) : QObject(parent) {
    connect(&Port, &QSerialPort::readyRead, this, [this] { NotifyReceived(); });
    // A device that goes away while no exchange waits is noticed by the event loop: the port
    // is closed once QSerialPort has returned, and the receive event tells the link.
    connect(&Port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!Port.isOpen())
                    return;
                Lost();
                NotifyReceived();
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
    if (!Port.isOpen())
        return false;
    if (Port.write(data) != data.size())
        return false;
    // QSerialPort writes from the event loop; push the bytes out now, since the caller waits
    // for the reply without returning to it.
    QElapsedTimer timer;
    timer.start();
    while (Port.bytesToWrite() > 0 && timer.elapsed() < 2000) {
        if (!Port.waitForBytesWritten(100) && Port.error() != QSerialPort::NoError &&
            Port.error() != QSerialPort::TimeoutError)
            return false;
    }
    return Port.bytesToWrite() == 0;
}

bool TQtSerialTransport::DataAvailable() {
    return Port.isOpen() && Port.bytesAvailable() > 0;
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

void TQtSerialTransport::Lost() {
    LastError = Port.errorString();
    if (Port.error() == QSerialPort::ReadError || LastError.isEmpty())
        LastError = QStringLiteral("The device hung up");
    Port.clearError();
    Salvaged += Port.readAll();
    Port.close();
}

bool TQtSerialTransport::WaitForData(int ms) {
    if (!Port.isOpen())
        return false;
    if (Port.bytesAvailable() > 0)
        return true;
    // With ms 0 this only looks whether the system holds received bytes.
    if (!Port.waitForReadyRead(std::max(ms, 0))) {
        // A device that was unplugged reports a resource error; a line that hung up reads as
        // the end of the data, which QSerialPort reports as a read error. Either way the port
        // is of no use any more.
        if (Port.error() == QSerialPort::ResourceError || Port.error() == QSerialPort::ReadError) {
            Lost();
            return !Salvaged.isEmpty();
        }
        Port.clearError();
    }
    return DataAvailable();
}
