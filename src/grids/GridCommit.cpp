#include "GridCommit.h"

int PickIndex(const QStringList &list, const QString &text) {
    for (int k = 0; k < list.size(); ++k)
        if (list[k].compare(text, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

QString PickText(const QStringList &list, int first, int value) {
    // Computed in 64 bits: an unchecked stored value may lie anywhere in the 32-bit range.
    const qint64 k = qint64(value) - qint64(first);
    if (k >= 0 && k < list.size())
        return list[int(k)];
    return QString::number(value);
}

QStringList NumberTexts(int from, int to) {
    QStringList list;
    for (int v = from; v <= to; ++v)
        list << QString::number(v);
    return list;
}
