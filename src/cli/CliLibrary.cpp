#include "CliLibrary.h"

#include "CliCommands.h"
#include "CliOutput.h"
#include "LibraryDatabase.h"
#include "LibraryPaths.h"
#include "LibraryScan.h"
#include "SessionCompare.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <memory>

namespace {

// A scan in the window may hold the index for one of its commits.
constexpr int CLI_BUSY_TIMEOUT_MS = 30000;

void WriteJson(FILE *stream, const QJsonObject &object) {
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Indented).constData(), stream);
    std::fflush(stream);
}

int Usage(FILE *err, const QString &text) {
    WriteLine(err, text);
    WriteLine(err, QStringLiteral("Try 'zyrn-cli --help'."));
    return ExitCode(TCliOutcome::Usage);
}

QString MarkText(TElementMark mark) {
    switch (mark) {
    case TElementMark::Favourite:
        return QStringLiteral("favourite");
    case TElementMark::Hidden:
        return QStringLiteral("hidden");
    case TElementMark::Plain:
        break;
    }
    return QStringLiteral("plain");
}

QJsonObject ElementJson(const TLibraryElement &e) {
    QJsonObject o{{QStringLiteral("kind"), KindKey(e.Kind)},
                  {QStringLiteral("slot"), DeviceNumber(e.Kind, e.Slot)},
                  {QStringLiteral("label"), ElementLabel(e.Kind, e.Slot)},
                  {QStringLiteral("name"), e.Name},
                  {QStringLiteral("description"), e.Description},
                  {QStringLiteral("file"), e.File},
                  {QStringLiteral("contentKey"),
                   QStringLiteral("%1").arg(quint64(e.ContentKey), 16, 16, QLatin1Char('0'))},
                  {QStringLiteral("copies"), e.Copies},
                  {QStringLiteral("mark"), MarkText(e.Mark)},
                  {QStringLiteral("tags"), QJsonArray::fromStringList(e.Tags)}};
    if (!e.Lines.isEmpty())
        o.insert(QStringLiteral("lines"), QJsonArray::fromStringList(e.Lines));
    return o;
}

// "Pattern 23<TAB>Walking Bass // live set<TAB>/home/me/Documents/ZYRN_Files/Sessions/A.ses"
QString ElementLine(const TLibraryElement &e) {
    return ElementLabel(e.Kind, e.Slot) + QLatin1Char('\t') + e.Name + QLatin1Char('\t') + e.File;
}

int Scan(TLibraryDatabase &db, const QStringList &dirs, const TLibraryCliOptions &options,
         FILE *out, FILE *err) {
    for (const QString &dir : dirs)
        if (!QFileInfo(dir).isDir())
            return Usage(err, QStringLiteral("\"%1\" is not a folder.").arg(dir));
    for (const QString &dir : dirs)
        db.AddFolder(dir);
    const QStringList folders = LibraryFolders(options.DataFolder, db.Folders());
    std::atomic<bool> cancel{false};
    const TScanReport report = ScanLibrary(db, folders, cancel, [&](const TScanProgress &p) {
        if (options.Verbose && (p.Done % 100 == 0 || p.Done == p.Total))
            WriteLine(err, QStringLiteral("%1 of %2 files read").arg(p.Done).arg(p.Total));
    });
    if (!report.Error.isEmpty()) {
        WriteLine(err, report.Error);
        return ExitCode(TCliOutcome::LibraryDatabase);
    }
    const std::vector<TIndexedFile> unreadable = db.Unreadable();
    if (options.Json) {
        QJsonArray bad;
        for (const TIndexedFile &f : unreadable)
            bad.append(QJsonObject{{QStringLiteral("file"), f.Path},
                                   {QStringLiteral("reason"), f.Problem}});
        WriteJson(out, QJsonObject{{QStringLiteral("folders"), QJsonArray::fromStringList(folders)},
                                   {QStringLiteral("missingFolders"),
                                    QJsonArray::fromStringList(report.MissingFolders)},
                                   {QStringLiteral("files"), report.Files},
                                   {QStringLiteral("read"), report.Read},
                                   {QStringLiteral("unchanged"), report.Unchanged},
                                   {QStringLiteral("removed"), report.Removed},
                                   {QStringLiteral("elements"), report.Elements},
                                   {QStringLiteral("rebuilt"), report.Rebuilt},
                                   {QStringLiteral("unreadable"), bad}});
    } else {
        WriteLine(out, report.Summary());
        for (const TIndexedFile &f : unreadable)
            WriteLine(out, QStringLiteral("Unreadable: %1: %2").arg(f.Path, f.Problem));
    }
    if (!report.Rebuilt.isEmpty())
        WriteLine(err, QStringLiteral("The index was made anew: ") + report.Rebuilt);
    for (const QString &missing : report.MissingFolders)
        WriteLine(err,
                  QStringLiteral("Folder not found (its files stay in the library): ") + missing);
    return ExitCode(unreadable.empty() ? TCliOutcome::Done : TCliOutcome::LibraryUnreadable);
}

int Search(TLibraryDatabase &db, const QString &text, std::optional<TElementKind> kind,
           const TLibraryCliOptions &options, FILE *out) {
    TLibraryQuery query;
    query.Text = text;
    query.Kind = kind;
    query.Limit = -1;
    query.CountLimit = -1;
    query.WithLines = options.Json;
    const TLibrarySearch found = db.Search(query);
    if (options.Json) {
        QJsonArray elements;
        for (const TLibraryElement &e : found.Elements)
            elements.append(ElementJson(e));
        WriteJson(out, QJsonObject{{QStringLiteral("text"), text},
                                   {QStringLiteral("kind"), kind ? KindKey(*kind) : QString()},
                                   {QStringLiteral("found"), found.Total},
                                   {QStringLiteral("elements"), elements}});
    } else {
        for (const TLibraryElement &e : found.Elements)
            WriteLine(out, ElementLine(e));
    }
    return ExitCode(found.Elements.empty() ? TCliOutcome::NothingFound : TCliOutcome::Done);
}

int Duplicates(TLibraryDatabase &db, std::optional<TElementKind> kind,
               const TLibraryCliOptions &options, FILE *out) {
    const std::vector<TLibraryElement> copies = db.Duplicates(kind);
    QJsonArray groups;
    for (std::size_t i = 0; i < copies.size();) {
        std::size_t end = i;
        while (end < copies.size() && copies[end].ContentKey == copies[i].ContentKey)
            ++end;
        if (options.Json) {
            QJsonArray elements;
            for (std::size_t j = i; j < end; ++j)
                elements.append(ElementJson(copies[j]));
            groups.append(QJsonObject{{QStringLiteral("kind"), KindKey(copies[i].Kind)},
                                      {QStringLiteral("copies"), int(end - i)},
                                      {QStringLiteral("elements"), elements}});
        } else {
            WriteLine(out, QStringLiteral("%1 copies:").arg(end - i));
            for (std::size_t j = i; j < end; ++j)
                WriteLine(out, QStringLiteral("  ") + ElementLine(copies[j]));
        }
        i = end;
    }
    if (options.Json)
        WriteJson(out, QJsonObject{{QStringLiteral("groups"), groups}});
    return ExitCode(TCliOutcome::Done);
}

} // namespace

int RunLibraryCli(const QStringList &args, const TLibraryCliOptions &options, FILE *out,
                  FILE *err) {
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command != QLatin1String("scan") && command != QLatin1String("search") &&
        command != QLatin1String("dups"))
        return Usage(err, command.isEmpty()
                              ? QStringLiteral("library needs scan, search or dups.")
                              : QStringLiteral("Unknown library command '%1'.").arg(command));
    if (command == QLatin1String("search") && rest.size() != 1)
        return Usage(err, QStringLiteral("library search needs one text."));
    if (command == QLatin1String("dups") && !rest.isEmpty())
        return Usage(err, QStringLiteral("library dups takes no argument."));
    std::optional<TElementKind> kind;
    if (!options.Kind.isEmpty()) {
        if (command == QLatin1String("scan"))
            return Usage(err, QStringLiteral("library scan does not take --kind."));
        kind = KindFromKey(options.Kind);
        if (!kind)
            return Usage(err, QStringLiteral("--kind takes preset, pattern, rhythm or chordseq."));
    }
    try {
        TLibraryDatabase db(options.DatabaseFolder);
        db.SetBusyTimeout(CLI_BUSY_TIMEOUT_MS);
        if (command == QLatin1String("scan"))
            return Scan(db, rest, options, out, err);
        if (command == QLatin1String("search"))
            return Search(db, rest.value(0), kind, options, out);
        return Duplicates(db, kind, options, out);
    } catch (const ELibraryError &e) {
        WriteLine(err, QString::fromStdString(e.what()));
        return ExitCode(TCliOutcome::LibraryDatabase);
    }
}
