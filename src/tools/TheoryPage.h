#pragma once

#include "ScaleBuilder.h"

#include <QAbstractTableModel>
#include <QWidget>

class QComboBox;
class QTableView;
class TRadioGroup;

// The grid's content for the view: the texts and colours of a TScaleTable. Every colour comes
// from the table's roles, so any part of the grid draws the same whatever was drawn before.
class TScaleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetTable(const TScaleTable &table);
    const TScaleTable &Table() const { return Content; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The text colour of a role; invalid for Normal (the grid's own colour).
    static QColor TextColour(TScaleRole role);

private:
    TScaleTable Content;
};

// The scale and chord reference, the "  Scales " tab of the Setup page: one seven-step scale,
// its seven modes spelled on a key with their names, and the four-note chords of one chosen
// mode. It works only on the musical tables and its own controls.
class TTheoryPage : public QWidget {
    Q_OBJECT
public:
    explicit TTheoryPage(QWidget *parent = nullptr);

    // The handlers of the controls.
    void cbScaleSelectChange();
    void rgKeyClick();
    void rgSharp_FlatClick();
    void rgNoteIntClick();

    // What the controls ask for now.
    TScaleChoice Choice() const;
    const TScaleModel &Model() const { return *Grid; }
    // The grid (built when the page is first shown, or here).
    QTableView *View();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildTable();
    void KeepRoomForChildren();

    QComboBox *cbScaleSelect = nullptr;
    TRadioGroup *rgKey = nullptr;
    TRadioGroup *rgSharp_Flat = nullptr;
    TRadioGroup *rgNoteInt = nullptr;
    TRadioGroup *rgModeChord = nullptr;
    QTableView *sgScales = nullptr;
    TScaleModel *Grid = nullptr;
};
