/*
 * Runs the library subcommands of zyrn-cli: scan, search, dups, mark, tag and history.
 * RunLibraryCli checks the arguments and options against the command, refusing misuse with the
 * usage status before any database is opened. It then fills a TRun with the wait, kind filter and
 * limit and calls one of its methods. Each method opens the library database through TRun::Open,
 * which hands its notes to Err, and prints results to Out, either as tab-separated lines with
 * control characters escaped or as JSON. An ELibraryError thrown on the way is turned by Failure
 * into the busy or database status, so every path ends in the ExitCode of a TCliOutcome.
 */
#include "CliLibrary.h"

#include "CliCommands.h"
#include "CliOutput.h"
#include "LibraryDatabase.h"
#include "LibraryElements.h"
#include "LibraryPaths.h"
#include "LibraryRead.h"
#include "LibraryScan.h"
#include "SessionCompare.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <memory>
#include <optional>

namespace {

// The library's results and their exit statuses, in one place.
int Usage(FILE *err, const QString &text) {
    WriteLine(err, text);
    WriteLine(err, QStringLiteral("Try 'zyrn-cli --help'."));
    // Every argument error ends with the same hint line and the usage status.
    return ExitCode(TCliOutcome::Usage);
}

// A failure of the database, said once; a lock is "busy", never damage.
int Failure(FILE *err, const QString &text, TLibraryFailure kind, int waitMs) {
    // A lock that outlasted the wait gets its own text and status so that the user can simply
    // retry; any other kind prints the database's text as it is and gives LibraryDatabase.
    if (kind == TLibraryFailure::Busy) {
        WriteLine(err, QStringLiteral("The library is busy: another program held it for longer "
                                      "than %1 s (%2). Nothing was changed by this command; try "
                                      "again.")
                           .arg(waitMs / 1000.0)
                           .arg(text));
        return ExitCode(TCliOutcome::LibraryBusy);
    }
    WriteLine(err, text);
    return ExitCode(TCliOutcome::LibraryDatabase);
}

void WriteNotes(FILE *err, const QStringList &notes) {
    for (const QString &note : notes)
        WriteLine(err, note);
}

// Control characters (a line end, a tab) written as escapes: one result stays one line of
// tab-separated fields.
QString Escaped(const QString &text) {
    // Example: a name "A<tab>B" prints as A\tB. C0 controls, DEL and the C1 range 0x80 to 0x9f,
    // other than the three named ones, become \x and two lowercase hex digits, so 0x1b prints as
    // \x1b and 0x85 as \x85.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\n')
            out += QStringLiteral("\\n");
        else if (u == '\t')
            out += QStringLiteral("\\t");
        else if (u == '\r')
            out += QStringLiteral("\\r");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// JSON written piece by piece as it is found: memory does not grow with the results.
class TJsonStream {
public:
    explicit TJsonStream(FILE *out) : Out(out) {}
    // QJsonDocument writes only whole documents, so the value is wrapped in a one-element array
    // and the compact text's first and last characters, the brackets, are cut off: ["x"] gives
    // "x".
    static QByteArray Value(const QJsonValue &value) {
        const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        return array.mid(1, array.size() - 2);
    }
    void Raw(const QByteArray &text) {
        std::fwrite(text.constData(), 1, std::size_t(text.size()), Out);
    }
    void Field(const char *name, const QJsonValue &value, bool last = false) {
        // Each field is one line indented by two blanks, with a comma unless last is set.
        Raw(QByteArray("  \"") + name + "\": " + Value(value) + (last ? "\n" : ",\n"));
    }
    // An element of an array that is open: a comma before every one but the first.
    void Item(const QJsonValue &value, bool &first, const char *indent = "    ") {
        // The comma goes before the item rather than after it, so the caller need not know which
        // item is the last one; the text that closes the array adds the final line end.
        Raw(QByteArray(first ? "" : ",\n") + indent + Value(value));
        first = false;
    }
    void Flush() { std::fflush(Out); }

private:
    FILE *Out;
};

QString MarkText(TElementMark mark) {
    // Plain falls through to the return after the switch, which also answers for any value that is
    // none of the three named.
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

std::optional<TElementMark> MarkFromText(const QString &text) {
    // Tries every mark through MarkText, so the two functions always agree; any other text gives
    // nullopt, and the comparison is case-sensitive.
    for (TElementMark mark : {TElementMark::Favourite, TElementMark::Hidden, TElementMark::Plain})
        if (text == MarkText(mark))
            return mark;
    return std::nullopt;
}

QString KeyText(qint64 key) {
    // The key is read as unsigned, so a negative key prints as its 64-bit pattern rather than with
    // a minus sign; it is padded to 16 digits, so key 255 gives 00000000000000ff.
    return QStringLiteral("%1").arg(quint64(key), 16, 16, QLatin1Char('0'));
}

QJsonObject ElementJson(const TLibraryElement &e) {
    // slot is the device's own number from DeviceNumber, not the zero-based slot the index stores.
    QJsonObject o{{QStringLiteral("kind"), KindKey(e.Kind)},
                  {QStringLiteral("slot"), DeviceNumber(e.Kind, e.Slot)},
                  {QStringLiteral("label"), ElementLabel(e.Kind, e.Slot)},
                  {QStringLiteral("name"), e.Name},
                  {QStringLiteral("description"), e.Description},
                  {QStringLiteral("file"), e.File},
                  {QStringLiteral("contentKey"), KeyText(e.ContentKey)},
                  {QStringLiteral("copies"), e.Copies},
                  {QStringLiteral("mark"), MarkText(e.Mark)},
                  {QStringLiteral("tags"), QJsonArray::fromStringList(e.Tags)}};
    // The lines key is left out rather than written empty; Search asks for lines only with --json.
    if (!e.Lines.isEmpty())
        o.insert(QStringLiteral("lines"), QJsonArray::fromStringList(e.Lines));
    return o;
}

// "Pattern 23<TAB>Walking Bass // live set<TAB>/home/me/Documents/ZYRN_Files/Sessions/A.ses"
QString ElementLine(const TLibraryElement &e) {
    // Name and file pass through Escaped, so a tab or line end inside either can neither add a
    // field nor break the line.
    return ElementLabel(e.Kind, e.Slot) + QLatin1Char('\t') + Escaped(e.Name) + QLatin1Char('\t') +
           Escaped(e.File);
}

// "pattern 25" into kind and slot; the usage status when they are no element of the ZYRN.
std::optional<int> ParseKindNumber(FILE *err, const QString &kindText, const QString &numberText,
                                   TElementKind &kind, int &slot) {
    // Returns nullopt when the text names an element, otherwise the usage status to return at
    // once.
    const std::optional<TElementKind> found = KindFromKey(kindText);
    if (!found)
        return Usage(err, QStringLiteral("The kind must be preset, pattern, rhythm or chordseq."));
    bool ok = false;
    const int number = numberText.toInt(&ok);
    // The number counts in the device's numbering, so subtracting the kind's first number gives
    // the zero-based slot. For example, with a first number of 1 and 64 slots, 25 becomes slot 24
    // and 65 is refused.
    slot = number - FirstDeviceNumber(*found);
    // On failure toInt gives 0, so ok has to be tested as well as the range.
    if (!ok || slot < 0 || slot >= SlotCount(*found))
        return Usage(err, QStringLiteral("A %1's number is %2 to %3.")
                              .arg(KindName(*found).toLower())
                              .arg(FirstDeviceNumber(*found))
                              .arg(DeviceNumber(*found, SlotCount(*found) - 1)));
    // kind is written only on success, while slot is already overwritten above even when the
    // number is refused.
    kind = *found;
    return std::nullopt;
}

QString IsoDate(qint64 ms) {
    // The milliseconds are read as local time, and Qt::ISODate drops the sub-second part.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::ISODate);
}

QJsonObject PlaceJson(const THistoryPlace &p) {
    return QJsonObject{{QStringLiteral("kind"), KindKey(p.Kind)},
                       {QStringLiteral("slot"), DeviceNumber(p.Kind, p.Slot)},
                       {QStringLiteral("label"), ElementLabel(p.Kind, p.Slot)},
                       {QStringLiteral("name"), p.Name},
                       {QStringLiteral("file"), p.File},
                       {QStringLiteral("serial"), p.Serial},
                       {QStringLiteral("seen"), IsoDate(p.Seen)}};
}

// The state of one library command: options and streams from RunLibraryCli, plus the wait, the
// kind filter and the limit it parsed. A Limit of -1 means none.
struct TRun {
    const TLibraryCliOptions &Options;
    FILE *Out;
    FILE *Err;
    int WaitMs = LIBRARY_WAIT_MS;
    std::optional<TElementKind> Kind;
    int Limit = -1;

    // Every open writes the database's notes to Err at once; marks is passed on in TLibraryOptions
    // next to the wait.
    std::unique_ptr<TLibraryDatabase> Open(bool marks = true) const {
        auto db = std::make_unique<TLibraryDatabase>(Options.DatabaseFolder,
                                                     TLibraryOptions{WaitMs, marks});
        WriteNotes(Err, db->Notes());
        return db;
    }

    int Scan(const QStringList &dirs) const {
        // All folders are checked before anything is opened, so a bad folder changes nothing.
        for (const QString &dir : dirs)
            if (!QFileInfo(dir).isDir())
                return Usage(Err, QStringLiteral("\"%1\" is not a folder.").arg(dir));
        QStringList folders;
        QStringList notes;
        QString rebuilt;
        {
            const std::unique_ptr<TLibraryDatabase> db = Open();
            for (const QString &dir : dirs)
                db->Marks().AddFolder(dir);
            // The folders to scan come from LibraryFolders, given the data folder and every folder
            // the marks remember, including the ones just added.
            folders = LibraryFolders(Options.DataFolder, db->Marks().Folders());
            notes = db->Notes();
            rebuilt = db->IndexRebuilt();
        }
        // The scan's connection has the index alone: its writes never hold the marks.
        const std::unique_ptr<TLibraryDatabase> db = Open(false);
        // The number of notes this connection has already printed when it opened. Only the
        // report's notes past that count are printed after the scan, so the first said notes are
        // treated as already told.
        const qsizetype said = db->Notes().size();
        std::atomic<bool> cancel{false};
        const TScanReport report = ScanLibrary(*db, folders, cancel, [&](const TScanProgress &p) {
            // Progress goes to Err only with Verbose, at each multiple of 100 and at the last
            // file: 250 files give lines at 100, 200 and 250.
            if (Options.Verbose && (p.Done % 100 == 0 || p.Done == p.Total))
                WriteLine(Err, QStringLiteral("%1 of %2 files read").arg(p.Done).arg(p.Total));
        });
        WriteNotes(Err, report.Notes.mid(said));
        // The JSON output lists the first connection's notes and the whole report.
        notes << report.Notes;
        // A rebuild reported when the folders were recorded takes precedence over the one the scan
        // reports.
        if (rebuilt.isEmpty())
            rebuilt = report.Rebuilt;
        // A failed scan ends here, before any summary or JSON is printed.
        if (!report.Error.isEmpty())
            return Failure(Err, report.Error, report.ErrorKind, WaitMs);
        // The unreadable files are read from the index after the scan, and the command fails with
        // LibraryUnreadable whenever that list is not empty.
        const std::vector<TIndexedFile> unreadable = db->Index().Unreadable();
        if (Options.Json) {
            QJsonArray bad;
            for (const TIndexedFile &f : unreadable)
                bad.append(QJsonObject{{QStringLiteral("file"), f.Path},
                                       {QStringLiteral("reason"), f.Problem}});
            const QJsonObject json{{QStringLiteral("folders"), QJsonArray::fromStringList(folders)},
                                   {QStringLiteral("missingFolders"),
                                    QJsonArray::fromStringList(report.MissingFolders)},
                                   {QStringLiteral("files"), report.Files},
                                   {QStringLiteral("read"), report.Read},
                                   {QStringLiteral("unchanged"), report.Unchanged},
                                   {QStringLiteral("removed"), report.Removed},
                                   {QStringLiteral("elements"), report.Elements},
                                   {QStringLiteral("rebuilt"), rebuilt},
                                   {QStringLiteral("notes"), QJsonArray::fromStringList(notes)},
                                   {QStringLiteral("unreadable"), bad}};
            std::fputs(QJsonDocument(json).toJson(QJsonDocument::Indented).constData(), Out);
            std::fflush(Out);
        } else {
            WriteLine(Out, report.Summary());
            for (const TIndexedFile &f : unreadable)
                WriteLine(Out,
                          QStringLiteral("Unreadable: %1: %2").arg(Escaped(f.Path), f.Problem));
        }
        // Missing folders are only warned about on Err; they do not change the exit status.
        for (const QString &missing : report.MissingFolders)
            WriteLine(Err, QStringLiteral("Folder not found (its files stay in the library): ") +
                               missing);
        return ExitCode(unreadable.empty() ? TCliOutcome::Done : TCliOutcome::LibraryUnreadable);
    }

    int Search(const QString &text) const {
        const std::unique_ptr<TLibraryDatabase> db = Open();
        TLibraryQuery query;
        query.Text = text;
        query.Kind = Kind;
        query.Limit = Limit;
        // found comes from a separate Count over the same query, while the elements are streamed
        // by Walk; the exit status depends only on how many were walked.
        query.CountLimit = -1;
        query.WithLines = Options.Json;
        int listed = 0;
        if (!Options.Json) {
            // Returning true keeps the walk going; each result is written as soon as it is found.
            db->Index().Walk(query, [&](const TLibraryElement &e) {
                WriteLine(Out, ElementLine(e));
                ++listed;
                return true;
            });
        } else {
            TJsonStream json(Out);
            json.Raw("{\n");
            json.Field("text", text);
            // Without --kind, kind is written as an empty string.
            json.Field("kind", Kind ? KindKey(*Kind) : QString());
            json.Field("found", db->Index().Count(query));
            json.Field("notes", QJsonArray::fromStringList(db->Notes()));
            json.Raw("  \"elements\": [\n");
            bool first = true;
            db->Index().Walk(query, [&](const TLibraryElement &e) {
                json.Item(ElementJson(e), first);
                ++listed;
                return true;
            });
            // With no element the array closes right after its opening line; otherwise the last
            // item still needs its line end.
            json.Raw(first ? "  ]\n}\n" : "\n  ]\n}\n");
            json.Flush();
        }
        return ExitCode(listed == 0 ? TCliOutcome::NothingFound : TCliOutcome::Done);
    }

    std::optional<int> ParseSlot(const QString &kindText, const QString &numberText,
                                 TElementKind &kind, int &slot) const {
        return ParseKindNumber(Err, kindText, numberText, kind, slot);
    }

    int History(const QStringList &args) const {
        THistoryQuery query;
        // args still holds the command at index 0, so the kind and the number are at 1 and 2;
        // RunLibraryCli has checked that exactly these two were given.
        if (const std::optional<int> bad = ParseSlot(args[1], args[2], query.Kind, query.Slot))
            return *bad;
        // After trimming, an empty serial makes the not-found message name no ZYRN.
        query.Serial = Options.Serial.trimmed();
        const std::unique_ptr<TLibraryDatabase> db = Open();
        const TElementHistory history = db->Index().History(query);
        const QString label = ElementLabel(query.Kind, query.Slot);
        if (Options.Json) {
            QJsonArray versions;
            for (const THistoryVersion &v : history.Versions) {
                QJsonArray files;
                for (const THistoryPlace &f : v.Files)
                    files.append(PlaceJson(f));
                QJsonArray elsewhere;
                for (const THistoryPlace &p : v.AlsoIn)
                    elsewhere.append(PlaceJson(p));
                versions.append(
                    QJsonObject{{QStringLiteral("contentKey"), KeyText(v.ContentKey)},
                                {QStringLiteral("name"), v.Name},
                                {QStringLiteral("firstSeen"), IsoDate(v.FirstSeen)},
                                {QStringLiteral("lastSeen"), IsoDate(v.LastSeen)},
                                {QStringLiteral("lines"), QJsonArray::fromStringList(v.Lines)},
                                {QStringLiteral("files"), files},
                                {QStringLiteral("alsoIn"), elsewhere},
                                {QStringLiteral("alsoInTotal"), v.AlsoInTotal}});
            }
            const QJsonObject json{
                {QStringLiteral("kind"), KindKey(query.Kind)},
                {QStringLiteral("slot"), DeviceNumber(query.Kind, query.Slot)},
                {QStringLiteral("label"), label},
                {QStringLiteral("serial"), query.Serial},
                {QStringLiteral("serials"), QJsonArray::fromStringList(history.Serials)},
                {QStringLiteral("versions"), versions},
                {QStringLiteral("notes"), QJsonArray::fromStringList(db->Notes())}};
            std::fputs(QJsonDocument(json).toJson(QJsonDocument::Indented).constData(), Out);
        } else {
            int n = 0;
            for (const THistoryVersion &v : history.Versions) {
                // One tab-separated line per version, numbered from 1, with the number of files it
                // was found in.
                WriteLine(Out, QStringLiteral("Version %1\t%2\tfirst %3\tlast %4\t%5 %6")
                                   .arg(++n)
                                   .arg(Escaped(v.Name), HistoryDate(v.FirstSeen),
                                        HistoryDate(v.LastSeen))
                                   .arg(v.Files.size())
                                   .arg(v.Files.size() == 1 ? QStringLiteral("file")
                                                            : QStringLiteral("files")));
                for (const THistoryPlace &f : v.Files)
                    WriteLine(Out,
                              QStringLiteral("  in\t%1\t%2\t%3")
                                  .arg(HistoryDate(f.Seen), Escaped(f.Serial), Escaped(f.File)));
                for (const THistoryPlace &p : v.AlsoIn)
                    WriteLine(Out, QStringLiteral("  also in\t%1\t%2\t%3\t%4")
                                       .arg(ElementLabel(p.Kind, p.Slot), Escaped(p.Name),
                                            Escaped(p.Serial), Escaped(p.File)));
                // AlsoIn lists only some of the other places, and the rest are counted: a total of
                // 12 with 5 listed prints "also in 7 more places".
                if (v.AlsoInTotal > int(v.AlsoIn.size()))
                    WriteLine(Out, QStringLiteral("  also in %1 more places")
                                       .arg(v.AlsoInTotal - int(v.AlsoIn.size())));
            }
            // The not-found message goes to Err only in text mode; in both modes the status is
            // NothingFound.
            if (history.Versions.empty())
                WriteLine(Err,
                          QStringLiteral("The library holds no %1%2.")
                              .arg(label, query.Serial.isEmpty() ? QString()
                                                                 : QStringLiteral(" of the ZYRN ") +
                                                                       Escaped(query.Serial)));
        }
        return ExitCode(history.Versions.empty() ? TCliOutcome::NothingFound : TCliOutcome::Done);
    }

    int Duplicates() const {
        const std::unique_ptr<TLibraryDatabase> db = Open();
        TJsonStream json(Out);
        if (Options.Json)
            json.Raw("{\n  \"groups\": [");
        qint64 group = 0;
        int groups = 0;
        bool firstGroup = true;
        bool firstElement = true;
        db->Index().WalkDuplicates(Kind, [&](const TLibraryElement &e) {
            // Elements arrive grouped by ContentKey, and a new group starts when the key changes.
            // Testing groups == 0 makes the first element open a group even when its key equals
            // the initial 0.
            if (groups == 0 || e.ContentKey != group) {
                // The limit counts groups, not elements: with --limit 2 the walk stops, by
                // returning false, at the first element of a third group, and --limit 0 lists
                // nothing.
                if (Limit >= 0 && groups >= Limit)
                    return false;
                group = e.ContentKey;
                ++groups;
                if (Options.Json) {
                    // Closes the previous group's element array and its object before the next
                    // group opens.
                    if (!firstElement)
                        json.Raw("\n      ]\n    }");
                    // The group's kind and copies are taken from its first element.
                    json.Raw(QByteArray(firstGroup ? "\n" : ",\n") +
                             "    {\"kind\": " + TJsonStream::Value(KindKey(e.Kind)) +
                             ", \"copies\": " + QByteArray::number(e.Copies) +
                             ", \"contentKey\": " + TJsonStream::Value(KeyText(e.ContentKey)) +
                             ", \"elements\": [\n");
                    firstGroup = false;
                    firstElement = true;
                } else {
                    WriteLine(Out, QStringLiteral("%1 copies:").arg(e.Copies));
                }
            }
            if (Options.Json)
                json.Item(ElementJson(e), firstElement, "        ");
            else
                WriteLine(Out, QStringLiteral("  ") + ElementLine(e));
            return true;
        });
        if (Options.Json) {
            // With no group, "]" closes the array left open after "groups": [; otherwise the last
            // group's array and object are closed first.
            json.Raw(groups == 0 ? "]" : "\n      ]\n    }\n  ]");
            json.Raw(",\n  \"notes\": " +
                     TJsonStream::Value(QJsonArray::fromStringList(db->Notes())) + "\n}\n");
            json.Flush();
        }
        // Finding no duplicates is still Done, unlike an empty search.
        return ExitCode(TCliOutcome::Done);
    }

    // mark and tag: the element's content, read from its file now.
    int Mark(const QStringList &args) const {
        const bool tag = args.value(0) == QLatin1String("tag");
        // args holds the command, the file, the kind, the number, and the mark or the tag.
        if (args.size() != 5)
            return Usage(Err, tag ? QStringLiteral("library tag needs a file, a kind, a number and "
                                                   "a tag.")
                                  : QStringLiteral("library mark needs a file, a kind, a number "
                                                   "and favourite, hidden or plain."));
        TElementKind kindFound = TElementKind::Preset;
        int slot = 0;
        if (const std::optional<int> bad = ParseSlot(args[2], args[3], kindFound, slot))
            return *bad;
        const std::optional<TElementKind> kind = kindFound;
        const std::optional<TElementMark> mark = MarkFromText(args[4]);
        // Any word is accepted as a tag, but mark takes only the three mark words.
        if (!tag && !mark)
            return Usage(Err, QStringLiteral("The mark must be favourite, hidden or plain."));
        if (tag && args[4].trimmed().isEmpty())
            return Usage(Err, QStringLiteral("The tag must not be empty."));
        if (!tag && Options.Remove)
            return Usage(Err, QStringLiteral("library mark does not take --remove."));
        // The path is made absolute and cleaned before the file is read.
        const QString file = QDir::cleanPath(QDir(args[1]).absolutePath());
        const TLibraryRead read = ReadLibrarySession(file);
        // A file that can not be read gives LibraryUnreadable, not BadFile.
        if (!read.Session) {
            WriteLine(Err, QStringLiteral("\"%1\" can not be read: %2").arg(args[1], read.Reason));
            return ExitCode(TCliOutcome::LibraryUnreadable);
        }
        TElementRecord element;
        // The element is picked from the session's records by kind and slot.
        for (const TElementRecord &r : ElementRecords(*read.Session))
            if (r.Kind == *kind && r.Slot == slot)
                element = r;
        const std::unique_ptr<TLibraryDatabase> db = Open();
        TLibraryMarks &marks = db->Marks();
        // Marks and tags are stored under the element's content key, not under its file or slot.
        if (!tag)
            marks.SetMark({element.ContentKey}, *mark);
        else if (Options.Remove)
            marks.RemoveTag({element.ContentKey}, args[4].trimmed());
        else
            marks.AddTag({element.ContentKey}, args[4]);
        // The printed line reads the mark and the tags back from the database after the change.
        const QStringList tags = marks.TagsOf(element.ContentKey);
        WriteLine(Out, QStringLiteral("%1 \"%2\" of \"%3\": %4%5")
                           .arg(ElementLabel(*kind, slot), Escaped(element.Name),
                                Escaped(QFileInfo(file).fileName()),
                                MarkText(marks.MarkOf(element.ContentKey)),
                                tags.isEmpty() ? QString()
                                               : QStringLiteral(", tags: ") +
                                                     Escaped(tags.join(QStringLiteral(", ")))));
        return ExitCode(TCliOutcome::Done);
    }
};

std::optional<int> WholeNumber(const QString &text) {
    // Gives a non-negative int or nullopt: "0" and "250" pass, while "-1", "2.5" and "" fail.
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace

int RunLibraryCli(const QStringList &args, const TLibraryCliOptions &options, FILE *out,
                  FILE *err) {
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    const QStringList commands = {QStringLiteral("scan"), QStringLiteral("search"),
                                  QStringLiteral("dups"), QStringLiteral("mark"),
                                  QStringLiteral("tag"),  QStringLiteral("history")};
    // Each check below returns before any database is opened, so a refused command line changes
    // nothing.
    if (!commands.contains(command))
        return Usage(err,
                     command.isEmpty()
                         ? QStringLiteral("library needs scan, search, dups, mark, tag or history.")
                         : QStringLiteral("Unknown library command '%1'.").arg(command));
    if (command == QLatin1String("search") && rest.size() != 1)
        return Usage(err, QStringLiteral("library search needs one text."));
    if (command == QLatin1String("history") && rest.size() != 2)
        return Usage(err, QStringLiteral("library history needs a kind and a number."));
    // The test is null rather than empty, so even an empty --serial is refused outside history.
    if (!options.Serial.isNull() && command != QLatin1String("history"))
        return Usage(err, QStringLiteral("library %1 does not take --serial.").arg(command));
    if (command == QLatin1String("dups") && !rest.isEmpty())
        return Usage(err, QStringLiteral("library dups takes no argument."));
    TRun run{options, out, err, LIBRARY_WAIT_MS, std::nullopt, -1};
    if (!options.Kind.isEmpty()) {
        if (command != QLatin1String("search") && command != QLatin1String("dups"))
            return Usage(err, QStringLiteral("library %1 does not take --kind.").arg(command));
        run.Kind = KindFromKey(options.Kind);
        if (!run.Kind)
            return Usage(err, QStringLiteral("--kind takes preset, pattern, rhythm or chordseq."));
    }
    if (!options.Limit.isEmpty()) {
        // The limit is parsed before the command is checked, but a command that does not take
        // --limit is reported first.
        const std::optional<int> limit = WholeNumber(options.Limit);
        if (command != QLatin1String("search") && command != QLatin1String("dups"))
            return Usage(err, QStringLiteral("library %1 does not take --limit.").arg(command));
        if (!limit)
            return Usage(err, QStringLiteral("--limit takes a whole number."));
        run.Limit = *limit;
    }
    if (!options.Wait.isEmpty()) {
        const std::optional<int> wait = WholeNumber(options.Wait);
        if (!wait)
            return Usage(err, QStringLiteral("--wait takes a whole number of milliseconds."));
        run.WaitMs = *wait;
    }
    // --remove reaches only tag; Mark refuses it for mark as well.
    if (options.Remove && command != QLatin1String("tag"))
        return Usage(err, QStringLiteral("library %1 does not take --remove.").arg(command));
    // An ELibraryError thrown from any command becomes Failure's busy or database status, using
    // the wait that the command ran with.
    try {
        if (command == QLatin1String("scan"))
            return run.Scan(rest);
        if (command == QLatin1String("search"))
            return run.Search(rest.value(0));
        if (command == QLatin1String("dups"))
            return run.Duplicates();
        if (command == QLatin1String("history"))
            return run.History(args);
        // Only mark and tag are left here; Mark tells them apart by args[0].
        return run.Mark(args);
    } catch (const ELibraryError &e) {
        return Failure(err, e.Text(), e.Kind, run.WaitMs);
    }
}
