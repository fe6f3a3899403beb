/*
 * Splits device bytes into lines across pieces. Unended bytes wait in Partial, and
 * AfterCarriageReturn carries a "\r" into the next Feed. For example, "ab\r" then "\ncd" yields
 * "ab", drops the "\n", and leaves "cd" open.
 */
#include "LineFramer.h"

#include "DeviceReply.h"

QStringList TLineFramer::Feed(const QByteArray &bytes) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        // The "\n" must be the first byte after the "\r" with nothing pending, which is what i ==
        // start with an empty Partial proves.
        if (c == '\n' && AfterCarriageReturn && i == start && Partial.isEmpty()) {
            // The second half of a "\r\n" whose "\r" ended the line before.
            AfterCarriageReturn = false;
            start = i + 1;
            continue;
        }
        AfterCarriageReturn = false;
        if (c != '\r' && c != '\n')
            continue;
        Partial += bytes.mid(start, i - start);
        if (!Partial.isEmpty())
            lines << ReplyText(Partial);
        Partial.clear();
        AfterCarriageReturn = c == '\r';
        start = i + 1;
    }
    // Bytes after the last line end stay in Partial until a later piece ends them.
    Partial += bytes.mid(start);
    return lines;
}

QString TLineFramer::TakeOpenLine() {
    const QString line = ReplyText(Partial);
    Partial.clear();
    return line;
}

void TLineFramer::Reset() {
    Partial.clear();
    AfterCarriageReturn = false;
}
