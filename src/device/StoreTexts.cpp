/*
 * Builds the user-facing texts for store runs and restores: error-log entries, status lines,
 * message-box texts and summaries of what the device refused. Each function only formats its
 * arguments and keeps no state. RefusalLines reads a TStoreResult's Failed list and Refusals map.
 * RefusalLines and NotStoredStatus pass lists of elements to CompactElements, and the two
 * error-log entries pass element numbers through TwoDigits. Wrapped is applied last, to a finished
 * text, so that it fits a message box.
 */
#include "StoreTexts.h"

#include "Digits.h"

#include "LinkResults.h"

// The kind name and its number run together, and the line that was sent follows on a line of its
// own.
QString LineFailedEntry(const QString &kindName, int number, const QString &line) {
    return QStringLiteral("ERROR: ") + kindName + TwoDigits(number) +
           QStringLiteral(" returned ERR 3 times ") + kindName + QStringLiteral(" NOT saved ") +
           QStringLiteral("\nSent ") + line;
}

QString StoreFailedEntry(const QString &kindName, int number, const QString &line,
                         const QString &refusal) {
    // Unlike LineFailedEntry, this entry starts with a line break. The refusal goes through
    // DeviceAnswer, so an empty one reads "(no reply)".
    return QStringLiteral("\nERROR: ") + kindName + TwoDigits(number) +
           QStringLiteral(" returned message ") + DeviceAnswer(refusal) +
           QStringLiteral("\nSave Sent Failed") + line;
}

QString DeviceAnswer(const QString &refusal) {
    return refusal.isEmpty() ? QStringLiteral("(no reply)") : refusal;
}

QStringList RefusalLines(const TStoreResult &result) {
    // Elements refused with the same words share a line, in the order they were sent.
    QStringList answers;
    // answers and elements are parallel lists: elements[i] holds the elements that were refused
    // with answers[i].
    QList<QStringList> elements;
    for (const QString &element : result.Failed) {
        const auto found = result.Refusals.constFind(element);
        // A failed element with no entry in Refusals gets no line.
        if (found == result.Refusals.constEnd())
            continue;
        // For example, Failed = P1, P2, P3 with refusals A, B, A gives answers [A, B] and elements
        // [[P1, P3], [P2]], so two lines come out.
        qsizetype at = answers.indexOf(*found);
        if (at < 0) {
            at = answers.size();
            answers << *found;
            elements << QStringList();
        }
        // An element listed twice in Failed appears only once in its group.
        if (!elements[at].contains(element))
            elements[at] << element;
    }
    QStringList lines;
    for (qsizetype i = 0; i < answers.size(); ++i)
        lines << QStringLiteral("The ZYRN answered \"%1\" to %2")
                     .arg(answers[i], CompactElements(elements[i]));
    return lines;
}

QString SavingStatus(TElementKind kind, int number) {
    // Only the Preset wording has no final period.
    if (kind == TElementKind::Preset)
        return QStringLiteral("Saving Preset %1 to ZYRN").arg(number);
    return QStringLiteral("Saving %1 %2 to ZYRN.").arg(KindName(kind)).arg(number);
}

QString NoAnswerText(const QString &element) {
    return QStringLiteral("The ZYRN did not answer while %1 was sent.\nThe run stopped there; "
                          "nothing after %1 was sent.")
        .arg(element);
}

QString LostInRunText(const QStringList &stored, const QString &element) {
    // When the device took nothing before the loss, the text says "nothing" rather than an empty
    // list.
    const QString taken = stored.isEmpty() ? QStringLiteral("nothing") : CompactElements(stored);
    return QStringLiteral("The connection to the ZYRN was lost while %1 was sent.\n"
                          "Taken by the ZYRN before: %2\n"
                          "Not sent: %1 and everything after it")
        .arg(element, taken);
}

// Breaks each line that is longer than width. The cut goes after the last comma at index width-1
// or earlier. If that comma lies in the first half or there is none, the last space is used;
// failing that, the cut is hard at width-1. Every piece is therefore at most width characters
// long. For example, with width 64, a 100-character line with a comma at index 40 becomes 41
// characters plus 59. Existing line breaks are kept.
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

QString KindCompleteStatus(TElementKind kind) {
    return QStringLiteral("Saving to ZYRN complete for %1s").arg(KindName(kind));
}

QString SessionSentStatus() {
    return QStringLiteral("All data sent to ZYRN");
}

QString InBufferStatus(const QString &element, bool taken) {
    // The taken wording does not use element.
    return taken ? QStringLiteral("Current Preset in ZYRN buffer")
                 : QStringLiteral("The ZYRN did not take %1 into its buffer").arg(element);
}

QString BrokenStatus(const QString &element) {
    return QStringLiteral("Saving to ZYRN stopped at %1: the ZYRN did not take it").arg(element);
}

QString NoAnswerStatus(const QString &element) {
    return QStringLiteral("The ZYRN stopped answering at %1: the rest was not sent").arg(element);
}

QString LostStatus(const QString &element) {
    return QStringLiteral("The connection to the ZYRN was lost at %1: the rest was not sent")
        .arg(element);
}

QString CancelledText(const QString &lastDone) {
    // An empty lastDone selects the wording for a run that sent nothing.
    if (lastDone.isEmpty())
        return QStringLiteral("Stopped by the user before anything was sent.");
    return QStringLiteral("Stopped by the user after %1.").arg(lastDone);
}

QString CancelledAfterSnapshotText() {
    return QStringLiteral("Stopped by the user after the snapshot: nothing was sent.");
}

QString SnapshotStatus(bool saved) {
    return saved ? QStringLiteral("Snapshot saved") : QStringLiteral("No snapshot");
}

QString NotStoredStatus(const QString &name, const TStoreResult &result, const QString &where) {
    // The chained arg calls fill %1 to %3 in turn, and the last call fills %4 and %5. The "s" is
    // added only when Errors is not 1; for example, 2 errors gives "2 errors (list); where".
    return QStringLiteral("%1 not stored whole in the ZYRN: %2 error%3 (%4); %5")
        .arg(name)
        .arg(result.Errors)
        .arg(result.Errors == 1 ? QString() : QStringLiteral("s"))
        .arg(CompactElements(result.Failed), where);
}
