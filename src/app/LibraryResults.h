#pragma once

#include "LibraryDatabase.h"

#include <QAbstractTableModel>
#include <vector>

// The Library page's results of the last search, one row each: the mark, the name and its
// description, the element, how many copies the library holds, the tags and the file.
class TLibraryResults : public QAbstractTableModel {
public:
    enum TColumn { Mark, Name, Description, Element, Copies, Tags, File, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void Show(std::vector<TLibraryElement> elements);
    const std::vector<TLibraryElement> &Elements() const { return Rows; }

    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<TLibraryElement> Rows;
};
