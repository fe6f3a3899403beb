/*
 * Builds the texts and totals that fetch and store results report, walking ALL_ELEMENT_KINDS in
 * order for the per-kind lists.
 */
#include "LinkResults.h"

#include "ElementKind.h"
#include "SessionCompare.h"

// With showErrorNotes off, only notes without ErrorNote pass. The original order is kept.
QStringList NoteTexts(const TLinkNotes &notes, bool showErrorNotes) {
    QStringList texts;
    for (const TLinkNote &note : notes)
        if (showErrorNotes || !note.ErrorNote)
            texts << note.Text;
    return texts;
}

QString CompactElements(const QStringList &elements) {
    return CompactLabels(elements);
}

QStringList SendOrder() {
    QStringList names;
    for (const TElementKind kind : ALL_ELEMENT_KINDS) {
        const TKindTraits &info = KindTraits(kind);
        // Each kind contributes numbers FirstNumber to FirstNumber + Count - 1. For example,
        // FirstNumber 1 and Count 3 give 1, 2, 3.
        for (int n = info.FirstNumber; n < info.FirstNumber + info.Count; ++n)
            names << ElementName(kind, n);
    }
    return names;
}

// Counts and lists are summed in order. Unanswered and Lost take the latest non-empty value, and
// Status takes the latest status that is not Done. A refusal for an element already present is
// overwritten by run's text.
void TStoreResult::Add(const TStoreResult &run) {
    Errors += run.Errors;
    Failed += run.Failed;
    Stored += run.Stored;
    Refusals.insert(run.Refusals);
    Notes += run.Notes;
    if (!run.Unanswered.isEmpty())
        Unanswered = run.Unanswered;
    if (!run.Lost.isEmpty())
        Lost = run.Lost;
    if (run.Status != TRunStatus::Done)
        Status = run.Status;
}

// Elements are compared by name, so order must use the same names as Stored.
QStringList TStoreResult::NotTaken(const QStringList &order) const {
    QStringList missed;
    for (const QString &element : order)
        if (!Stored.contains(element))
            missed << element;
    return missed;
}

bool TFetchResult::Complete() const {
    // A fetch that stopped before reaching every kind has fewer Kinds entries and is never
    // complete, even with status Done.
    if (Status != TRunStatus::Done || Kinds.size() != std::size(ALL_ELEMENT_KINDS))
        return false;
    for (const TKindFetch &k : Kinds)
        if (k.Received < k.Expected)
            return false;
    return true;
}

QString TFetchResult::ArrivalText() const {
    QStringList lines;
    for (const TElementKind kind : ALL_ELEMENT_KINDS) {
        int received = 0;
        // A kind without an entry shows 0 received. The total is the kind's Count from its traits,
        // not Expected.
        for (const TKindFetch &k : Kinds)
            if (k.Kind == kind)
                received = k.Received;
        lines << QStringLiteral("%1: %2 of %3 received")
                     .arg(QLatin1String(KindTraits(kind).Plural))
                     .arg(received)
                     .arg(KindTraits(kind).Count);
    }
    return lines.join(QLatin1Char('\n'));
}

int TFetchResult::ReceivedCount() const {
    int received = 0;
    for (const TKindFetch &k : Kinds)
        received += k.Received;
    return received;
}

// Complete() is checked first, so a Done status only reads "Session Received." when nothing came
// short.
QString TFetchResult::StatusText() const {
    if (Complete())
        return QStringLiteral("Session Received.");
    const QString count = QStringLiteral("%1 of %2 elements received")
                              .arg(ReceivedCount())
                              .arg(SessionElementCount());
    switch (Status) {
    case TRunStatus::NotConnected:
        return QStringLiteral("The connection to the ZYRN was lost: ") + count;
    case TRunStatus::NoAnswer:
        return QStringLiteral("The ZYRN did not answer: ") + count;
    case TRunStatus::Cancelled:
        return QStringLiteral("Fetch stopped by the user: ") + count;
    // This covers Busy, Broken and Unreadable, and also Done when some kind came short.
    default:
        return QStringLiteral("Session not received whole: ") + count;
    }
}

QString TFetchResult::ShortfallText() const {
    QStringList lines;
    for (const TKindFetch &k : Kinds)
        if (k.Received < k.Expected)
            lines << QStringLiteral("%1: %2 of %3 received")
                         .arg(QLatin1String(KindTraits(k.Kind).Plural))
                         .arg(k.Received)
                         .arg(k.Expected);
    return lines.join(QLatin1Char('\n'));
}

QString TFetchResult::PauseText() const {
    QStringList lines;
    for (const TKindFetch &k : Kinds)
        if (k.Paused)
            lines << QStringLiteral("The ZYRN paused for more than %1 s in the middle of its %2; "
                                    "what it sent after the pause came too late to be taken.")
                         .arg(k.StalledMs / 1000.0, 0, 'f', 1)
                         .arg(QString::fromLatin1(KindTraits(k.Kind).Plural).toLower());
    if (lines.isEmpty())
        return {};
    lines << QStringLiteral("To allow longer pauses, raise the reply timeout: a pause inside a "
                            "reply is waited for up to twice as long (zyrn-cli --reply-timeout "
                            "MS; the librarian: Link/ReplyTimeoutMs in its settings file).");
    return lines.join(QLatin1Char('\n'));
}
