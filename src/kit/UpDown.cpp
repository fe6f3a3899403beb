/*
 * Builds a two-arrow control whose clicks step a position clamped to its range, mirror it into an
 * optional label and then emit Clicked.
 */
#include "UpDown.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TUpDown::TUpDown(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setObjectName(QStringLiteral("up"));
    auto *down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setObjectName(QStringLiteral("down"));
    for (QToolButton *b : {up, down})
        b->setFixedSize(18, 12);
    layout->addWidget(up);
    layout->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { Click(true); });
    connect(down, &QToolButton::clicked, this, [this] { Click(false); });
}

void TUpDown::SetPosition(int position, bool showInAssociate) {
    // With range 0..100 and step 5, a click up at 98 gives 103, clamped to 100.
    Pos = std::clamp(position, MinPos, MaxPos);
    if (Associate && showInAssociate)
        Associate->setText(QString::number(Pos));
}

void TUpDown::Click(bool up) {
    SetPosition(Pos + (up ? Increment : -Increment));
    // Clicked is emitted even when the clamp left the position unchanged at a limit.
    emit Clicked(up);
}
