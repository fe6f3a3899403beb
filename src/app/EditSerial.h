#pragma once

#include <QDialog>

class QLineEdit;

// "Edit Serial Port": the path of the serial device to use, typed or taken from the port list.
class TEditSerial : public QDialog {
    Q_OBJECT
public:
    explicit TEditSerial(QWidget *parent = nullptr);

    QLineEdit *leSerialPort = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
