/*
 * Builds a fixed-size dialog with one line edit for the serial port and OK and Cancel buttons,
 * centred on its screen. The line edit is left public for code outside the dialog.
 */
#include "EditSerial.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TEditSerial::TEditSerial(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditSerial"));
    setWindowTitle(QStringLiteral("Edit Serial Port"));
    setFixedSize(354, 120);

    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("ZYRN Serial Port"), this);
    label->setObjectName(QStringLiteral("lleSerialPort"));
    leSerialPort = new QLineEdit(this);
    leSerialPort->setObjectName(QStringLiteral("leSerialPort"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    leSerialPort->setFont(font);
    QPalette palette = leSerialPort->palette();
    palette.setColor(QPalette::Text, Qt::black);
    leSerialPort->setPalette(palette);
    // The buddy ties the label to the edit for accessibility and mnemonics.
    label->setBuddy(leSerialPort);
    layout->addWidget(label);
    layout->addWidget(leSerialPort);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("bbOK"));
    // As the default button, OK is triggered when Enter is pressed in the line edit.
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("bbCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects as well
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Centres the dialog on the available area of its screen, if it has one; rect() is already the
    // fixed 354 by 120, so the top-left lands about half that size up and left of the centre.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TEditSerial::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Focus is set after the base showEvent, so each time the dialog appears, typing goes into the
    // port field.
    leSerialPort->setFocus();
}
