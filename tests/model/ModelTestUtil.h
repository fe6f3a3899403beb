#pragma once

#include "MessageSink.h"
#include "QtPrinters.h"

#include <QString>
#include <QStringList>
#include <vector>

// Collects the range messages an element sends to its sink.
class TMessageLog {
public:
    TMessageSink Sink() {
        return [this](const QString &text) { Messages << text; };
    }
    QStringList Messages;
};

// "a,b,c" from a list of values.
inline QString Joined(const std::vector<int> &values) {
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}
