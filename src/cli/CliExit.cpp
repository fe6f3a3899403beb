/*
 * Turns each command outcome into its exit status by looking it up in EXIT_TABLE. Builds the
 * exit-status section of --help from the same table, joining the meanings of all rows that share a
 * code.
 */
#include "CliExit.h"

#include <QStringList>

int ExitCode(TCliOutcome outcome) {
    for (const TExitRow &row : EXIT_TABLE)
        if (row.Outcome == outcome)
            return row.Code;
    // An outcome with no row in the table gives Failed.
    return CliExit::Failed;
}

namespace {

// Words joined into lines of at most width characters, the first after head, the others
// after as many blanks.
QString Wrapped(const QString &head, const QString &text, int width) {
    const QString indent(head.size(), QLatin1Char(' '));
    QStringList lines;
    QString line = head;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A line holding only its head or indent never breaks, so a word longer than width still
        // lands on it.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
            lines << line;
            line = indent;
        }
        if (line.size() > indent.size())
            line += QLatin1Char(' ');
        line += word;
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString ExitStatusHelp() {
    QStringList sections;
    // Codes are tried from 0 upward and the loop stops at the first code no row uses, so only
    // codes that run without a gap from 0 are listed.
    for (int code = 0;; ++code) {
        QStringList meanings;
        for (const TExitRow &row : EXIT_TABLE)
            if (row.Code == code)
                meanings << QString::fromUtf8(row.Meaning);
        if (meanings.isEmpty())
            break;
        sections << Wrapped(QStringLiteral("  %1  ").arg(code), meanings.join(QStringLiteral("; ")),
                            95);
    }
    return QStringLiteral("Exit status:\n") + sections.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
