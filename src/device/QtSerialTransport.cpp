#include "QtSerialTransport.h"

#include <QElapsedTimer>
#include <algorithm>

TQtSerialTransport::TQtSerialTransport(QObject *parent) : QObject(parent) {
    connect(&Port, &QSerialPort::readyRead, this, [this] { NotifyReceived(); });
}

TQtSerialTransport::~TQtSerialTransport() {
    Close();
}

void TQtSerialTransport::Open() {
    if (Port.isOpen())
        return;
    LastError.clear();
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

QByteArray TQtSerialTransport::ReadData() {
    if (!Port.isOpen())
        return {};
    return Port.readAll();
}

bool TQtSerialTransport::WaitForData(int ms) {
    if (!Port.isOpen())
        return false;
    if (Port.bytesAvailable() > 0)
        return true;
    // With ms 0 this only looks whether the system holds received bytes.
    if (!Port.waitForReadyRead(std::max(ms, 0))) {
        if (Port.error() == QSerialPort::ResourceError) {
            // The device went away (unplugged): the port is of no use any more.
            LastError = Port.errorString();
            Port.clearError();
            Port.close();
            return false;
        }
        Port.clearError();
    }
    return DataAvailable();
}
