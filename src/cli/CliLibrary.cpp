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

void WriteJson(FILE *Stream, const QJsonObject &Object) {
    std::fputs(QJsonDocument(Object).toJson(QJsonDocument::Indented).constData(), Stream);
    std::fflush(Stream);
}

int Usage(FILE *Err, const QString &Text) {
    WriteLine(Err, Text);
    WriteLine(Err, QStringLiteral("Try 'zyrn-cli --help'."));
    return CliExit::Usage;
}

QString MarkText(TElementMark Mark) {
    switch (Mark) {
    case TElementMark::Favourite:
        return QStringLiteral("favourite");
    case TElementMark::Hidden:
        return QStringLiteral("hidden");
    case TElementMark::Plain:
        break;
    }
    return QStringLiteral("plain");
}

QJsonObject ElementJson(const TLibraryElement &E) {
    QJsonObject o{{QStringLiteral("kind"), KindKey(E.Kind)},
                  {QStringLiteral("slot"), DeviceNumber(E.Kind, E.Slot)},
                  {QStringLiteral("label"), ElementLabel(E.Kind, E.Slot)},
                  {QStringLiteral("name"), E.Name},
                  {QStringLiteral("description"), E.Description},
                  {QStringLiteral("file"), E.File},
                  {QStringLiteral("contentKey"),
                   QStringLiteral("%1").arg(quint64(E.ContentKey), 16, 16, QLatin1Char('0'))},
                  {QStringLiteral("copies"), E.Copies},
                  {QStringLiteral("mark"), MarkText(E.Mark)},
                  {QStringLiteral("tags"), QJsonArray::fromStringList(E.Tags)}};
    if (!E.Lines.isEmpty())
        o.insert(QStringLiteral("lines"), QJsonArray::fromStringList(E.Lines));
    return o;
}

// "Pattern 23<TAB>Walking Bass // live set<TAB>/home/me/Documents/ZYRN_Files/Sessions/A.ses"
QString ElementLine(const TLibraryElement &E) {
    return ElementLabel(E.Kind, E.Slot) + QLatin1Char('\t') + E.Name + QLatin1Char('\t') + E.File;
}

int Scan(TLibraryDatabase &Db, const QStringList &Dirs, const TLibraryCliOptions &Options,
         FILE *Out, FILE *Err) {
    for (const QString &dir : Dirs)
        if (!QFileInfo(dir).isDir())
            return Usage(Err, QStringLiteral("\"%1\" is not a folder.").arg(dir));
    for (const QString &dir : Dirs)
        Db.AddFolder(dir);
    const QStringList folders = LibraryFolders(Options.DataFolder, Db.Folders());
    std::atomic<bool> cancel{false};
    const TScanReport report = ScanLibrary(Db, folders, cancel, [&](const TScanProgress &p) {
        if (Options.Verbose && (p.Done % 100 == 0 || p.Done == p.Total))
            WriteLine(Err, QStringLiteral("%1 of %2 files read").arg(p.Done).arg(p.Total));
    });
    if (!report.Error.isEmpty()) {
        WriteLine(Err, report.Error);
        return CliExit::WriteFile;
    }
    const std::vector<TIndexedFile> unreadable = Db.Unreadable();
    if (Options.Json) {
        QJsonArray bad;
        for (const TIndexedFile &f : unreadable)
            bad.append(QJsonObject{{QStringLiteral("file"), f.Path},
                                   {QStringLiteral("reason"), f.Problem}});
        WriteJson(Out, QJsonObject{{QStringLiteral("folders"), QJsonArray::fromStringList(folders)},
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
        WriteLine(Out, report.Summary());
        for (const TIndexedFile &f : unreadable)
            WriteLine(Out, QStringLiteral("Unreadable: %1: %2").arg(f.Path, f.Problem));
    }
    if (!report.Rebuilt.isEmpty())
        WriteLine(Err, QStringLiteral("The index was made anew: ") + report.Rebuilt);
    for (const QString &missing : report.MissingFolders)
        WriteLine(Err,
                  QStringLiteral("Folder not found (its files stay in the library): ") + missing);
    return unreadable.empty() ? CliExit::Ok : CliExit::BadFile;
}

int Search(TLibraryDatabase &Db, const QString &Text, std::optional<TElementKind> Kind,
           const TLibraryCliOptions &Options, FILE *Out) {
    TLibraryQuery query;
    query.Text = Text;
    query.Kind = Kind;
    query.Limit = -1;
    query.CountLimit = -1;
    query.WithLines = Options.Json;
    const TLibrarySearch found = Db.Search(query);
    if (Options.Json) {
        QJsonArray elements;
        for (const TLibraryElement &e : found.Elements)
            elements.append(ElementJson(e));
        WriteJson(Out, QJsonObject{{QStringLiteral("text"), Text},
                                   {QStringLiteral("kind"), Kind ? KindKey(*Kind) : QString()},
                                   {QStringLiteral("found"), found.Total},
                                   {QStringLiteral("elements"), elements}});
    } else {
        for (const TLibraryElement &e : found.Elements)
            WriteLine(Out, ElementLine(e));
    }
    return found.Elements.empty() ? CliExit::Failed : CliExit::Ok;
}

int Duplicates(TLibraryDatabase &Db, std::optional<TElementKind> Kind,
               const TLibraryCliOptions &Options, FILE *Out) {
    const std::vector<TLibraryElement> copies = Db.Duplicates(Kind);
    QJsonArray groups;
    for (std::size_t i = 0; i < copies.size();) {
        std::size_t end = i;
        while (end < copies.size() && copies[end].ContentKey == copies[i].ContentKey)
            ++end;
        if (Options.Json) {
            QJsonArray elements;
            for (std::size_t j = i; j < end; ++j)
                elements.append(ElementJson(copies[j]));
            groups.append(QJsonObject{{QStringLiteral("kind"), KindKey(copies[i].Kind)},
                                      {QStringLiteral("copies"), int(end - i)},
                                      {QStringLiteral("elements"), elements}});
        } else {
            WriteLine(Out, QStringLiteral("%1 copies:").arg(end - i));
            for (std::size_t j = i; j < end; ++j)
                WriteLine(Out, QStringLiteral("  ") + ElementLine(copies[j]));
        }
        i = end;
    }
    if (Options.Json)
        WriteJson(Out, QJsonObject{{QStringLiteral("groups"), groups}});
    return CliExit::Ok;
}

} // namespace

int RunLibraryCli(const QStringList &Args, const TLibraryCliOptions &Options, FILE *Out,
                  FILE *Err) {
    const QString command = Args.value(0);
    const QStringList rest = Args.mid(1);
    if (command != QLatin1String("scan") && command != QLatin1String("search") &&
        command != QLatin1String("dups"))
        return Usage(Err, command.isEmpty()
                              ? QStringLiteral("library needs scan, search or dups.")
                              : QStringLiteral("Unknown library command '%1'.").arg(command));
    if (command == QLatin1String("search") && rest.size() != 1)
        return Usage(Err, QStringLiteral("library search needs one text."));
    if (command == QLatin1String("dups") && !rest.isEmpty())
        return Usage(Err, QStringLiteral("library dups takes no argument."));
    std::optional<TElementKind> kind;
    if (!Options.Kind.isEmpty()) {
        if (command == QLatin1String("scan"))
            return Usage(Err, QStringLiteral("library scan does not take --kind."));
        kind = KindFromKey(Options.Kind);
        if (!kind)
            return Usage(Err, QStringLiteral("--kind takes preset, pattern, rhythm or chordseq."));
    }
    try {
        TLibraryDatabase db(Options.DatabaseFolder);
        db.SetBusyTimeout(CLI_BUSY_TIMEOUT_MS);
        if (command == QLatin1String("scan"))
            return Scan(db, rest, Options, Out, Err);
        if (command == QLatin1String("search"))
            return Search(db, rest.value(0), kind, Options, Out);
        return Duplicates(db, kind, Options, Out);
    } catch (const ELibraryError &e) {
        WriteLine(Err, QString::fromStdString(e.what()));
        return CliExit::WriteFile;
    }
}
