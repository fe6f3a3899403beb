#include "GridCommit.h"

int PickIndex(const QStringList &List, const QString &Text) {
    for (int k = 0; k < List.size(); ++k)
        if (List[k].compare(Text, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

QString PickText(const QStringList &List, int First, int Value) {
    // Computed in 64 bits: an unchecked stored value may lie anywhere in the 32-bit range.
    const qint64 k = qint64(Value) - qint64(First);
    if (k >= 0 && k < List.size())
        return List[int(k)];
    return QString::number(Value);
}

QStringList NumberTexts(int From, int To) {
    QStringList list;
    for (int v = From; v <= To; ++v)
        list << QString::number(v);
    return list;
}
