#include "PickListDelegate.h"

#include "PickGridModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

TPickCombo::TPickCombo(QWidget *parent) : QComboBox(parent) {
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TPickCombo::hidePopup() {
    // Hiding the drop-down itself hides its list too; only a list that was open has closed.
    const bool wasOpen = view()->isVisible();
    QComboBox::hidePopup();
    // A choice is reported right after the list hides; look once it has been.
    if (wasOpen)
        QTimer::singleShot(0, this, [this] { emit PopupClosed(); });
}

void TPickCombo::wheelEvent(QWheelEvent *e) {
    e->ignore();
}

TPickListDelegate::TPickListDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *TPickListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &index) const {
    const QStringList entries = index.data(PickListRole).toStringList();
    if (entries.isEmpty())
        return nullptr;
    auto *combo = new TPickCombo(parent);
    combo->setObjectName(QStringLiteral("cbPickList"));
    combo->addItems(entries);
    // A scrolling list of so many rows below the cell, also in styles that would otherwise
    // show every entry at once.
    combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    const int rows = index.data(DropDownRowsRole).toInt();
    combo->setMaxVisibleItems(rows > 0 ? rows : DefaultDropDownRows);
    // The open list is as wide as its widest entry, even where the cell is narrower.
    QAbstractItemView *list = combo->view();
    list->setTextElideMode(Qt::ElideNone);
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    auto *self = const_cast<TPickListDelegate *>(this);
    connect(combo, qOverload<int>(&QComboBox::activated), self, [self, combo] {
        if (combo->Chosen())
            return;
        combo->SetChosen();
        emit self->commitData(combo);
        emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
    });
    connect(combo, &TPickCombo::PopupClosed, self, [self, combo] {
        if (combo->Chosen() || !combo->isVisible())
            return; // chosen, or already closed by the view
        emit self->closeEditor(combo, QAbstractItemDelegate::RevertModelCache);
    });
    OpenWhenReleased(combo);
    return combo;
}

void TPickListDelegate::OpenWhenReleased(TPickCombo *combo) {
    // The list opens as soon as the cell's editor is in place and the mouse button of the
    // double click is up again: a release landing on the freshly opened list would pick the
    // entry under the pointer.
    QTimer::singleShot(QApplication::mouseButtons() == Qt::NoButton ? 0 : 20, combo, [combo] {
        if (combo->Chosen() || !combo->isVisible())
            return;
        if (QApplication::mouseButtons() != Qt::NoButton)
            OpenWhenReleased(combo);
        else
            combo->showPopup();
    });
}

void TPickListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    auto *combo = qobject_cast<TPickCombo *>(editor);
    if (!combo || combo->Chosen())
        return;
    // The entry the cell shows (none for a blank cell or a value without an entry).
    combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly));
}

void TPickListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const {
    auto *combo = qobject_cast<TPickCombo *>(editor);
    if (!combo || !combo->Chosen() || combo->currentIndex() < 0)
        return;
    model->setData(index, combo->currentText(), Qt::EditRole);
}

void TPickListDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &) const {
    editor->setGeometry(option.rect);
}
