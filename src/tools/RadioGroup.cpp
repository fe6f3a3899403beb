/*
 * Builds an exclusive set of radio buttons whose group ids are their list positions, so every
 * index-based call maps straight to a button. The user's clicks come back as Clicked with that id.
 */
#include "RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString &title, const QStringList &items, int columns,
                         QWidget *parent)
    : QGroupBox(title, parent), Buttons(new QButtonGroup(this)) {
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        b->setFocusPolicy(Qt::NoFocus);
        Buttons->addButton(b, i);
        // Fills row by row: with 5 items in 2 columns, item 4 lands at row 2, column 0.
        layout->addWidget(b, i / columns, i % columns);
    }
    // This runs before the signal is connected, and setChecked never emits idClicked, so Clicked
    // carries user clicks only.
    SetItemIndex(0);
    connect(Buttons, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

int TRadioGroup::ItemIndex() const {
    // Returns -1 when no button is checked.
    return Buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    // An index with no button is ignored.
    if (QAbstractButton *b = Buttons->button(index))
        b->setChecked(true);
}

QString TRadioGroup::ItemText(int index) const {
    const QAbstractButton *b = Buttons->button(index);
    return b ? b->text() : QString();
}

void TRadioGroup::SetItems(const QStringList &items) {
    // Extra captions are ignored, and buttons past the end of the list keep their text.
    for (int i = 0; i < items.size(); ++i)
        if (QAbstractButton *b = Buttons->button(i))
            b->setText(items[i]);
}

int TRadioGroup::Count() const {
    return static_cast<int>(Buttons->buttons().size());
}
