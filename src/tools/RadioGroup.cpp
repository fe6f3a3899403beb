#include "RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString &Title, const QStringList &Items, int Columns,
                         QWidget *parent)
    : QGroupBox(Title, parent), Buttons(new QButtonGroup(this)) {
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(0);
    for (int i = 0; i < Items.size(); ++i) {
        auto *b = new QRadioButton(Items[i], this);
        b->setFocusPolicy(Qt::NoFocus);
        Buttons->addButton(b, i);
        layout->addWidget(b, i / Columns, i % Columns);
    }
    SetItemIndex(0);
    connect(Buttons, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

int TRadioGroup::ItemIndex() const {
    return Buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int Index) {
    if (QAbstractButton *b = Buttons->button(Index))
        b->setChecked(true);
}

QString TRadioGroup::ItemText(int Index) const {
    const QAbstractButton *b = Buttons->button(Index);
    return b ? b->text() : QString();
}

void TRadioGroup::SetItems(const QStringList &Items) {
    for (int i = 0; i < Items.size(); ++i)
        if (QAbstractButton *b = Buttons->button(i))
            b->setText(Items[i]);
}

int TRadioGroup::Count() const {
    return static_cast<int>(Buttons->buttons().size());
}
