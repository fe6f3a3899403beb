#include "MainWindow.h"

#include "PortList.h"

#include <QListWidget>

void TfMain::bListSerialPortClick() {
    lbListSerialPort->clear();
    lbListSerialPort->addItems(ListSerialPorts());
    lbListSerialPort->setCurrentRow(-1);
}

void TfMain::TryNewComPort() {}
