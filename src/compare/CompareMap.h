#pragma once

#include "ElementKind.h"
#include "SessionCompare.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

// The elements of a whole-session comparison as a map: a row per kind (8 presets, 20 patterns, 20
// rhythms, 5 chord sequences), a cell per slot with its device number, coloured by its state.
// What each cell says to a screen reader and in its tooltip: "Pattern 27: different: Step 5,
// Step 9". Cells beyond a kind's slots are empty and can not be chosen.
class TCompareMapModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TCompareMapModel(QObject *parent = nullptr);

    void SetComparison(const TSessionComparison &comparison);
    // The comparison of the element at index; null for an empty cell.
    const TElementComparison *ElementAt(const QModelIndex &index) const;
    QModelIndex IndexOf(TElementKind kind, int slot) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The colour of each state, shared with the legend.
    static QColor StateColour(TElementState state);
    // "Pattern 27: different: Step 5, Step 9".
    static QString CellText(const TElementComparison &element);

private:
    TSessionComparison Comparison;
};

// The map's view: a keyboard stop of its own whose arrow keys move between the elements; Enter,
// Return or Space (or a click) on an element chooses it (PairChosen).
class TSessionCompareMap : public QTableView {
    Q_OBJECT
public:
    explicit TSessionCompareMap(QWidget *parent);

    TCompareMapModel &Model() { return *MapModel; }
    void SetComparison(const TSessionComparison &comparison);
    // Makes the element current (and chosen, with choose).
    void SelectElement(TElementKind kind, int slot, bool choose = false);

signals:
    void PairChosen(TElementKind kind, int slot);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void Choose(const QModelIndex &index);

    TCompareMapModel *MapModel = nullptr;
};
