#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

// A titled group of radio buttons laid out in columns, one of them chosen; Clicked reports a
// choice made by the user.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &title, const QStringList &items, int columns, QWidget *parent);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QString ItemText(int index) const;
    QString ChosenText() const { return ItemText(ItemIndex()); }
    // New captions for the buttons, which keep their places and the choice.
    void SetItems(const QStringList &items);
    int Count() const;

signals:
    void Clicked(int index);

private:
    QButtonGroup *Buttons = nullptr;
};
