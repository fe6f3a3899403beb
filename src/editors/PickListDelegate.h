#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

// The drop-down of a pick-list cell: not editable; it says when its list closed and ignores the
// mouse wheel, so turning the wheel never changes a value.
class TPickCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TPickCombo(QWidget *parent);

    void hidePopup() override;
    // An entry was chosen (clicked, or Return in the list).
    bool Chosen() const { return WasChosen; }
    void SetChosen() { WasChosen = true; }

signals:
    void PopupClosed();

protected:
    void wheelEvent(QWheelEvent *e) override;

private:
    bool WasChosen = false;
};

// The one item delegate of the pick-list grids. Editing a cell opens its drop-down at once with
// the cell's own entries (the model's PickListRole); choosing an entry commits it and closes
// the cell; closing the list without a choice (Esc, a click elsewhere) leaves the cell as it
// was. Nothing but a choice reaches the model.
class TPickListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TPickListDelegate(QObject *parent);

    // Rows an open list shows when the cell does not say.
    static constexpr int DefaultDropDownRows = 16;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    static void OpenWhenReleased(TPickCombo *combo);
};
