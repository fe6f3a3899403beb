#include "StoreTexts.h"

#include "Digits.h"

#include "LinkResults.h"

QString LineFailedEntry(const QString &kindName, int number, const QString &line) {
    return QStringLiteral("ERROR: ") + kindName + TwoDigits(number) +
           QStringLiteral(" returned ERR 3 times ") + kindName + QStringLiteral(" NOT saved ") +
           QStringLiteral("\nSent ") + line;
}

QString StoreFailedEntry(const QString &kindName, int number, const QString &line) {
    return QStringLiteral("\nERROR: ") + kindName + TwoDigits(number) +
           QStringLiteral(" returned message ") + QStringLiteral("\nSave Sent Failed") + line;
}

QString NoAnswerText(const QString &element) {
    return QStringLiteral("The ZYRN did not answer while %1 was sent.\nThe run stopped there; "
                          "nothing after %1 was sent.")
        .arg(element);
}

QString LostInRunText(const QStringList &stored, const QString &element) {
    const QString taken = stored.isEmpty() ? QStringLiteral("nothing") : CompactElements(stored);
    return QStringLiteral("The connection to the ZYRN was lost while %1 was sent.\n"
                          "Taken by the ZYRN before: %2\n"
                          "Not sent: %1 and everything after it")
        .arg(element, taken);
}

QString Wrapped(const QString &text, int width) {
    QStringList out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (line.size() > width) {
            qsizetype cut = line.lastIndexOf(QLatin1Char(','), width - 1);
            if (cut < width / 2)
                cut = line.lastIndexOf(QLatin1Char(' '), width - 1);
            if (cut < width / 2)
                cut = width - 1;
            out << line.left(cut + 1);
            line = line.mid(cut + 1);
        }
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}
