#include "LibraryResults.h"

#include "SessionCompare.h"

#include <QColor>
#include <QFileInfo>

void TLibraryResults::Show(std::vector<TLibraryElement> elements) {
    beginResetModel();
    Rows = std::move(elements);
    endResetModel();
}

int TLibraryResults::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(Rows.size());
}

int TLibraryResults::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TLibraryResults::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char *const titles[] = {"",       "Name", "Description", "Element",
                                         "Copies", "Tags", "File"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return QString::fromLatin1(titles[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant TLibraryResults::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(Rows.size()))
        return {};
    const TLibraryElement &e = Rows[std::size_t(index.row())];
    if (role == Qt::ForegroundRole && e.Mark == TElementMark::Hidden)
        return QColor(Qt::gray);
    if (role == Qt::ToolTipRole && index.column() == File)
        return e.File;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Mark:
        return e.Mark == TElementMark::Favourite ? QStringLiteral("\u2605")
               : e.Mark == TElementMark::Hidden  ? QStringLiteral("hidden")
                                                 : QString();
    case Name: {
        const qsizetype at = e.Name.indexOf(QLatin1String("//"));
        return at < 0 ? e.Name : e.Name.left(at).trimmed();
    }
    case Description:
        return e.Description.trimmed();
    case Element:
        return ElementLabel(e.Kind, e.Slot);
    case Copies:
        return e.Copies;
    case Tags:
        return e.Tags.join(QStringLiteral(", "));
    case File:
        return QFileInfo(e.File).fileName();
    default:
        return {};
    }
}
