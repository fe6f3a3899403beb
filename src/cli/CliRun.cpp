/*
 * Parses the zyrn-cli command line, checks it against a table of commands and hands it to the code
 * that runs them. RunCli declares every option once with Define, parses, answers help and version,
 * and looks the command up with FindCommand to check its count of positional arguments and the
 * options it takes. It then works out the data folder, the folder for the command's own files, the
 * port settings and the library folder. "library" goes to RunLibraryCli with its options gathered
 * into TLibraryCliOptions; every other command runs through TCliCommands. CliSubcommand parses
 * with the same options to find the command word without running anything.
 */
#include "CliRun.h"

#include "Backups.h"
#include "CliCommands.h"
#include "CliLibrary.h"
#include "CliOutput.h"
#include "ConfigFile.h"
#include "ConsoleDialogs.h"
#include "LibraryPaths.h"
#include "RestoreSettings.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <optional>

namespace {

// One row of the command table: what RunCli checks a command's arguments against before it runs
// it.
struct TCommandInfo {
    const char *Name;
    // RunCli compares it with the positional count minus the command word: "diff a.ses b.ses"
    // gives 2 and passes. Only "library" has -1, since the words after it depend on its
    // subcommand.
    int Files;             // positional arguments after the command; -1: the command checks them
    // Long names only: RunCli maps "p" to "port" before the lookup, and accepts "verbose" and "v"
    // for every command whatever this set holds.
    QSet<QString> Options; // options it accepts besides help and verbose
};

// The options of the commands that reach the ZYRN over a serial port. A command whose set contains
// "port" also gets the port from Config.xml when none is given.
const QSet<QString> PORT_OPTIONS = {
    QStringLiteral("port"),      QStringLiteral("documents"),  QStringLiteral("reply-timeout"),
    QStringLiteral("pause-get"), QStringLiteral("pause-send"), QStringLiteral("quiet-interval")};

// Returns a pointer into a static table that is built on the first call and lives until the
// program ends, or nullptr for a name it does not hold. "help" is not in the table; RunCli answers
// it before the lookup.
const TCommandInfo *FindCommand(const QString &name) {
    static const TCommandInfo COMMANDS[] = {
        {"ports", 0, {}},
        {"identify", 0, PORT_OPTIONS},
        {"fetch", 1,
         PORT_OPTIONS + QSet<QString>{QStringLiteral("range-check"), QStringLiteral("library")}},
        {"send", 1,
         PORT_OPTIONS + QSet<QString>{QStringLiteral("range-check"), QStringLiteral("library"),
                                      QStringLiteral("buffer"), QStringLiteral("break-on-error"),
                                      QStringLiteral("no-snapshot"), QStringLiteral("no-verify"),
                                      QStringLiteral("changed-only"), QStringLiteral("all")}},
        {"backup", 0, PORT_OPTIONS + QSet<QString>{QStringLiteral("library")}},
        {"diff", 2, PORT_OPTIONS},
        {"check", 1, {QStringLiteral("strict")}},
        {"init",
         0,
         {QStringLiteral("documents"), QStringLiteral("port"), QStringLiteral("if-missing")}},
        {"library",
         -1,
         {QStringLiteral("documents"), QStringLiteral("library"), QStringLiteral("kind"),
          QStringLiteral("json"), QStringLiteral("limit"), QStringLiteral("wait"),
          QStringLiteral("remove"), QStringLiteral("serial")}},
    };
    // A linear search in table order; each name appears once, so the order does not change the
    // result.
    for (const TCommandInfo &entry : COMMANDS)
        if (name == QLatin1String(entry.Name))
            return &entry;
    return nullptr;
}

// Every option of every command is declared on the one parser, so parse accepts any of them
// anywhere; which command may take which is checked later against TCommandInfo::Options.
// ParseAsLongOptions makes "-port x" read as "--port x" instead of the letters p, o, r, t.
void Define(QCommandLineParser &parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // An entry with a value name ("path", "ms", "dir", ...) takes a value; one without is a
    // switch. The descriptions are empty because the help text comes from CliHelpText, not from
    // the parser.
    parser.addOptions({
        {{QStringLiteral("h"), QStringLiteral("help")}, QString()},
        {QStringLiteral("version"), QString()},
        {{QStringLiteral("v"), QStringLiteral("verbose")}, QString()},
        {{QStringLiteral("p"), QStringLiteral("port")}, QString(), QStringLiteral("path")},
        {QStringLiteral("documents"), QString(), QStringLiteral("dir")},
        {QStringLiteral("reply-timeout"), QString(), QStringLiteral("ms")},
        {QStringLiteral("pause-get"), QString(), QStringLiteral("ms")},
        {QStringLiteral("pause-send"), QString(), QStringLiteral("ms")},
        {QStringLiteral("quiet-interval"), QString(), QStringLiteral("ms")},
        {QStringLiteral("range-check"), QString()},
        {QStringLiteral("buffer"), QString()},
        {QStringLiteral("break-on-error"), QString()},
        {QStringLiteral("strict"), QString()},
        {QStringLiteral("if-missing"), QString()},
        {QStringLiteral("no-snapshot"), QString()},
        {QStringLiteral("no-verify"), QString()},
        {QStringLiteral("changed-only"), QString()},
        {QStringLiteral("all"), QString()},
        {QStringLiteral("library"), QString(), QStringLiteral("dir")},
        {QStringLiteral("kind"), QString(), QStringLiteral("kind")},
        {QStringLiteral("json"), QString()},
        {QStringLiteral("limit"), QString(), QStringLiteral("n")},
        {QStringLiteral("wait"), QString(), QStringLiteral("ms")},
        {QStringLiteral("remove"), QString()},
        {QStringLiteral("serial"), QString(), QStringLiteral("serial")},
    });
}

// Every argument error in RunCli ends here: the message, the hint to the help and the Usage exit
// code.
int UsageError(FILE *err, const QString &text) {
    WriteLine(err, text);
    WriteLine(err, QStringLiteral("Try 'zyrn-cli --help'."));
    return ExitCode(TCliOutcome::Usage);
}

// A number of milliseconds from an option, or nothing when it is not a whole number >= 0.
std::optional<int> Milliseconds(const QCommandLineParser &parser, const QString &name,
                                int fallback) {
    // An option that is not given yields the fallback, the default already in TPortOptions.
    if (!parser.isSet(name))
        return fallback;
    // "--reply-timeout 2500" gives 2500; "1.5", "abc" and a number beyond the range of int fail
    // toInt, and "-3" fails the check below, each giving nothing.
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

// The port the librarian is set up for: "ComPort" of its configuration file, if any.
QString ConfiguredPort(const QString &dataFolder) {
    // Without the file, or when it can not be read, the result is empty, and the command goes on
    // with no port rather than stopping here.
    const QString file = dataFolder + QLatin1String(CONFIG_FILE_NAME);
    if (!QFileInfo::exists(file))
        return {};
    // Any std::exception from reading or parsing the file counts as no configured port.
    try {
        return ReadConfigFile(file).ComPort.value_or(QString());
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

// The whole help: the commands and options, then ExitStatusHelp, then the note on library
// commands. Both "--help" and the word "help" print it.
QString CliHelpText() {
    return QStringLiteral(
               R"(Usage: zyrn-cli <command> [arguments] [options]

The ZYRN Session Librarian without a window: scripted backups of the ZYRN and checks of
session files. Results go to standard output, messages to standard error.

Commands:
  ports                 List the serial ports, one path per line.
  identify              Print the port, the version line and the serial text of the ZYRN.
  fetch FILE            Fetch the whole session from the ZYRN and save it to FILE (".ses" is
                        added to a name without extension). An existing FILE is kept as its
                        backup: its last three characters replaced by "bak", or ".bak"
                        appended to a name that ends in "bak". FILE is replaced in one step:
                        it always holds the old or the new session. Nothing is written when
                        the ZYRN does not send the whole session.
  send FILE             Send the session file FILE to the ZYRN and store every element in its
                        flash. The file is checked and parsed before the port is opened.
                        First the ZYRN's session is saved as a snapshot in "Snapshots" of the
                        data folder (without one: of the Documents folder named by --documents
                        or $ZYRN_DOCUMENTS, else of the working directory),
                        named with the date, the time and the ZYRN's serial number; when that
                        fails nothing is sent. The oldest snapshots beyond the librarian's
                        limits are removed, never the newest. Afterwards the session is read
                        back and compared with FILE: "Verified: 53 of 53", or the elements the
                        ZYRN holds otherwise. Only the elements that differ from the snapshot
                        are sent and stored (unless turned off on the librarian's Setup page),
                        and only the kinds written to are read back (the others were equal in
                        the snapshot): "3 of 53 sent; 50 already in the ZYRN; verified 48 of
                        48 read back"; with nothing to send nothing is written or read back:
                        "0 of 53 sent: the ZYRN already held the file". When the ZYRN goes away
                        during the send, the last line is the command that goes on once it is
                        back.
    --changed-only      Send and store only the elements that differ from the ZYRN's session
                        (needs the snapshot).
    --all               Send and store every element, also those the ZYRN holds already.
    --buffer            Only load the value lines into the ZYRN's buffer; store nothing (no
                        snapshot, no verification).
    --break-on-error    Stop a store run at the first refused pattern, rhythm or sequence.
    --no-snapshot       Send without a snapshot of the ZYRN's session (and so every element).
    --no-verify         Do not read the session back after the send.
  backup                Read the ZYRN's session and keep it as a backup in "Backups" of the
                        data folder (without one: of the Documents folder named by --documents
                        or $ZYRN_DOCUMENTS, else of the working directory), named with the
                        date, the time and the ZYRN's serial number, when it differs from the
                        newest backup of that serial number there or there is none. Prints the
                        backup's path, or "unchanged"; standard error says how many elements
                        changed since when. Nothing is written when the ZYRN does not send its
                        whole session. Backups are never removed: each is one session file of
                        about 20 KB, one per change of the ZYRN.
  diff A B              Compare two sessions element by element: each is a session file or
                        "device:", the session of the ZYRN on the port. Prints per element
                        "equal", "renamed" or "different", and for a different element the
                        columns that differ as the editors name them ("columns: PAD Position,
                        Step 5") and the values that differ, by name ("line 1, value 1, "Pad
                        Pos" (Pad.Position): A 50, B 60", "step 5: A 7, B 9"). Against the ZYRN
                        names are not compared: the ZYRN keeps none.
  check FILE            Check FILE (the first three lines, with the check's code), parse it
                        with range checking on, print range repairs, its information, and the
                        names and line texts of its elements. Value lines with too few values
                        are named: their missing values are the factory ones.
    --strict            Count repaired out-of-range values and value lines with too few values
                        as a failure.
  init                  Create the data folder "ZYRN_Files" in the Documents folder with
                        "Config.xml" (designed settings), "Sessions/Default.ses" (the factory
                        session) and the manual "ZYRN Library OSX.pdf". Files that exist are
                        reported and left as they are.
    --if-missing        Do nothing when "ZYRN_Files" exists already (exit status 0).
    -p, --port PATH     A new Config.xml records PATH as its "ComPort"; an existing one is
                        never changed.
  library scan [DIR...] Bring the library up to date: every session file (".ses") under
                        "Sessions", "Snapshots" and "Backups" of the data folder, under the folders added
                        in the librarian's Library page and under each DIR, which is added to
                        those folders. Only new and changed files are read; files that are gone
                        leave the library (those of a folder that is missing or can not be read
                        stay). Prints what it did and everything it can not read (files,
                        folders, names that are not valid UTF-8, pipes and devices), with the
                        reason.
  library search TEXT   Print the elements whose name or description holds TEXT (any case), one
                        a line: the element, its name and its file (control characters written
                        as \n, \t, \xNN). Hidden elements are left out.
    --kind K            Only elements of kind K: preset, pattern, rhythm or chordseq.
    --limit N           Print at most N elements.
  library dups          Print every content that the library finds in more than one place (in
                        several files, slots or under several names), each with its places.
    --kind K            Only elements of kind K.
    --limit N           Print at most N contents, those with the most copies first.
  library mark FILE KIND NUMBER favourite|hidden|plain
                        Mark the element KIND NUMBER (pattern 23, preset 1, ...) of the session
                        file FILE; the mark belongs to its content, wherever it is found.
  library tag FILE KIND NUMBER TAG
                        Give that element's content the tag TAG.
    --remove            Take the tag off instead.
  library history KIND NUMBER
                        The contents the slot KIND NUMBER (pattern 25, preset 1, ...) held in
                        the library's files over time, newest first: each with its name, the
                        first and last date it was seen (the date saved in the file, else the
                        time in a snapshot's or backup's name, else the file's time), every file
                        it is in, and where else the same content is (other slots, the slot on
                        another ZYRN), at most 50 places. Exit status 1 when there is none.
    --serial S          Only files of the ZYRN with serial number S (from the file's header,
                        else from a snapshot's or backup's name).
    --json              Results as one JSON document (scan, search, dups, history), written as
                        they are found. search and dups give each element's "mark" and "tags".
    --wait MS           How long to wait for another program that holds the library (default
                        60000). After that the command says the library is busy and changes
                        nothing (exit status 9).
    --library DIR       The folder of the library's database. Default: $ZYRN_LIBRARY, else the
                        librarian's application data folder. fetch, send and backup put the
                        session files they write (the fetched file, the snapshot, the backup)
                        into that library at once; when it can not be opened, standard error
                        says so and the command goes on.

Options:
  -p, --port PATH       Serial device of the ZYRN (identify, fetch, send, backup, diff).
                        Default: the "ComPort" of Config.xml in the data folder.
  --documents DIR       Documents folder holding "ZYRN_Files". Default: $ZYRN_DOCUMENTS, else
                        the system's Documents folder. Backups, snapshots and "ERROR.LOG" go
                        into its "ZYRN_Files" when that exists, else into the folder named
                        by --documents, else into the working directory.
  --reply-timeout MS    The least wait for the first byte of a reply (default 1000). The wait
                        grows with what the ZYRN shows of its speed (twice its slowest answer
                        and a margin, up to 10 s); before it has answered anything, the first
                        command waits three times as long. A reply still ends as soon as it is
                        complete; only silence costs the wait.
  --pause-get MS        Least wait for the first byte of a request's reply (default 20); counts
                        only when longer than the reply timeout. "SleepTimeGet" of Config.xml.
  --pause-send MS       The same for a confirmed send's reply (default 40). "SleepTimeSend".
  --quiet-interval MS   A reply without a known end (the version text) ends when the port has
                        been quiet this long (default 150; longer for a ZYRN that pauses between
                        the pieces of its replies).
  --range-check         fetch, send: repair out-of-range values and report each repair.
  -v, --verbose         Status lines and progress of device runs on standard error.
  -h, --help            This text.
  --version             The program's version.

)") + ExitStatusHelp() +
           QStringLiteral(R"(
Whatever a library command did to the library's files on the way (an index made anew, a
damaged file moved aside, the marks brought to a newer layout or left alone) is said on
standard error, and in "notes" of --json.
)");
}

// The first positional word, or empty when the arguments do not parse or hold no command. Parsing
// with the full set of options keeps an option's value out of it: in "--port init" the word "init"
// is the port, not the command.
QString CliSubcommand(const QStringList &args) {
    QCommandLineParser parser;
    Define(parser);
    if (!parser.parse(args))
        return {};
    return parser.positionalArguments().value(0);
}

// True only when the command word is "init".
bool CliNeedsGui(const QStringList &args) {
    return CliSubcommand(args) == QLatin1String("init");
}

// Returns an exit code from ExitCode or from the command run; every usage error is found before a
// port is opened or a file written.
int RunCli(const QStringList &args, FILE *out, FILE *err) {
    QCommandLineParser parser;
    Define(parser);
    // Fails for an unknown option or an option without its value, such as a trailing "--port".
    if (!parser.parse(args))
        return UsageError(err, parser.errorText());
    // Help is checked first, then version, both before the command: "zyrn-cli fetch --help" prints
    // the help and fetches nothing.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(CliHelpText().toLocal8Bit().constData(), out);
        return ExitCode(TCliOutcome::Done);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        WriteLine(out, QStringLiteral("zyrn-cli " ZYRN_VERSION));
        return ExitCode(TCliOutcome::Done);
    }

    const QStringList positional = parser.positionalArguments();
    const QString command = positional.value(0);
    if (command.isEmpty())
        return UsageError(err, QStringLiteral("No command given."));
    // "help" as a command word prints the same help; it has no row in FindCommand's table.
    if (command == QLatin1String("help")) {
        std::fputs(CliHelpText().toLocal8Bit().constData(), out);
        return ExitCode(TCliOutcome::Done);
    }
    const TCommandInfo *info = FindCommand(command);
    if (!info)
        return UsageError(err, QStringLiteral("Unknown command '%1'.").arg(command));
    // "fetch" with no file gives "fetch needs one file."; the two-file wording fits diff, the only
    // command with 2.
    if (info->Files >= 0 && positional.size() - 1 != info->Files)
        return UsageError(err, info->Files == 0 ? QStringLiteral("%1 takes no file.").arg(command)
                               : info->Files == 1
                                   ? QStringLiteral("%1 needs one file.").arg(command)
                                   : QStringLiteral("%1 needs two sessions.").arg(command));
    // optionNames gives the names as typed, so "-p" appears as "p" and "-v" as "v". "ports --port
    // x" ends in "ports does not take --port.", since ports accepts no options.
    const QStringList names = parser.optionNames();
    for (const QString &name : names) {
        const QString longName = name == QLatin1String("p") ? QStringLiteral("port") : name;
        if (longName != QLatin1String("verbose") && longName != QLatin1String("v") &&
            !info->Options.contains(longName))
            return UsageError(err, QStringLiteral("%1 does not take --%2.").arg(command, longName));
    }

    // --documents wins; without it the default Documents folder, which the help text ties to
    // $ZYRN_DOCUMENTS.
    const QString documents = parser.isSet(QStringLiteral("documents"))
                                  ? parser.value(QStringLiteral("documents"))
                                  : TCliCommands::DefaultDocumentsFolder();
    const QString dataFolder = TCliCommands::DataFolderOf(documents);
    // Where a command's own files go (snapshots, backups, "ERROR.LOG"): the data folder; a
    // Documents folder named without a data folder in it gets them itself, since the user said
    // where files go and a half data folder would stop the librarian's start; else the working
    // directory.
    const bool documentsNamed =
        parser.isSet(QStringLiteral("documents")) || !qEnvironmentVariableIsEmpty("ZYRN_DOCUMENTS");
    // Example: no "ZYRN_Files" in it and "--documents /tmp/d" gives "/tmp/d" made absolute;
    // neither the data folder nor a named Documents folder gives the working directory.
    const QString filesFolder = QFileInfo(dataFolder).isDir() ? dataFolder
                                : documentsNamed              ? QDir(documents).absolutePath()
                                                              : QDir::currentPath();

    // Starts with the defaults of TPortOptions, which serve as the fallbacks for the time options
    // below.
    TPortOptions port;
    // Empty when --port is not given; it may be filled from Config.xml further down.
    port.Port =
        parser.isSet(QStringLiteral("port")) ? parser.value(QStringLiteral("port")) : QString();
    const auto replyTimeout =
        Milliseconds(parser, QStringLiteral("reply-timeout"), port.ReplyTimeoutMs);
    const auto pauseGet = Milliseconds(parser, QStringLiteral("pause-get"), port.PauseGetMs);
    const auto pauseSend = Milliseconds(parser, QStringLiteral("pause-send"), port.PauseSendMs);
    const auto quiet = Milliseconds(parser, QStringLiteral("quiet-interval"), port.QuietMs);
    // One bad time fails the whole command, before any port is opened.
    if (!replyTimeout || !pauseGet || !pauseSend || !quiet)
        return UsageError(err, QStringLiteral("A time must be a whole number of milliseconds."));
    port.ReplyTimeoutMs = *replyTimeout;
    port.PauseGetMs = *pauseGet;
    port.PauseSendMs = *pauseSend;
    port.QuietMs = *quiet;
    port.RangeCheck = parser.isSet(QStringLiteral("range-check"));
    port.BreakOnSendError = parser.isSet(QStringLiteral("break-on-error"));
    // A named Documents folder that does not exist yet is not a directory here, so the log goes to
    // the working directory; only send creates that folder and moves the log into it.
    port.ErrorLogDir = QFileInfo(filesFolder).isDir() ? filesFolder : QDir::currentPath();
    // init is left out although it takes --port: its new Config.xml records only the port given on
    // the command line, never the one of an existing Config.xml.
    if (command != QLatin1String("init") && info->Options.contains(QStringLiteral("port")) &&
        port.Port.isEmpty())
        port.Port = ConfiguredPort(dataFolder);

    // Worked out for every command, since fetch, send and backup also put their files into the
    // library. Unlike ZYRN_DOCUMENTS, ZYRN_LIBRARY counts whenever it is set.
    const QString libraryFolder =
        parser.isSet(QStringLiteral("library"))     ? parser.value(QStringLiteral("library"))
        : qEnvironmentVariableIsSet("ZYRN_LIBRARY") ? qEnvironmentVariable("ZYRN_LIBRARY")
                                                    : DefaultLibraryFolder();
    // The port settings are not used on this path; the words after "library" go on with the
    // subcommand first.
    if (command == QLatin1String("library")) {
        TLibraryCliOptions library;
        library.DataFolder = dataFolder;
        library.DatabaseFolder = libraryFolder;
        library.Kind = parser.value(QStringLiteral("kind"));
        library.Json = parser.isSet(QStringLiteral("json"));
        library.Verbose = parser.isSet(QStringLiteral("verbose"));
        library.Limit = parser.value(QStringLiteral("limit"));
        library.Wait = parser.value(QStringLiteral("wait"));
        library.Remove = parser.isSet(QStringLiteral("remove"));
        // Without --serial the field stays null; given, even as an empty value, it becomes a
        // non-null string, so RunLibraryCli can tell "--serial ''" from no option at all.
        if (parser.isSet(QStringLiteral("serial")))
            library.Serial = parser.value(QStringLiteral("serial")).isEmpty()
                                 ? QStringLiteral("")
                                 : parser.value(QStringLiteral("serial"));
        return RunLibraryCli(positional.mid(1), library, out, err);
    }

    // The dialogs write to the error stream, keeping standard output for results.
    TConsoleDialogs dialogs(true, err);
    TCliCommands commands(dialogs, out, err);
    commands.Verbose = parser.isSet(QStringLiteral("verbose"));
    commands.LibraryFolder = libraryFolder;
    // The second positional word; empty for the commands that take no file, whose count was
    // checked above.
    const QString file = positional.value(1);

    // The name was found by FindCommand and its arguments checked, so exactly one branch below
    // runs, with init last.
    if (command == QLatin1String("ports"))
        return commands.Ports();
    if (command == QLatin1String("identify"))
        return commands.Identify(port);
    if (command == QLatin1String("fetch"))
        return commands.Fetch(port, file);
    if (command == QLatin1String("send")) {
        // The snapshot limits and whether only what differs is sent are the librarian's;
        // snapshots go into the data folder when there is one.
        const QSettings settings{QString::fromLatin1(SETTINGS_ORGANISATION),
                                 QString::fromLatin1(SETTINGS_APPLICATION)};
        const bool changedOnly = parser.isSet(QStringLiteral("changed-only"));
        const bool all = parser.isSet(QStringLiteral("all"));
        // Contradicting switches are refused before the settings are read or the port is touched.
        if (changedOnly && all)
            return UsageError(err, QStringLiteral("--changed-only and --all exclude each other."));
        if (changedOnly &&
            (parser.isSet(QStringLiteral("no-snapshot")) || parser.isSet(QStringLiteral("buffer"))))
            return UsageError(err, QStringLiteral("--changed-only compares with the snapshot of "
                                                  "the ZYRN's session: it does not go with "
                                                  "--no-snapshot or --buffer."));
        const TRestoreSettings librarian = ReadRestoreSettings(settings);
        TSendSafety safety;
        safety.Snapshot = !parser.isSet(QStringLiteral("no-snapshot"));
        safety.Verify = !parser.isSet(QStringLiteral("no-verify"));
        // --changed-only forces it on and --all forces it off; with neither the librarian's
        // setting decides. Example: setting on and "--all" gives false; setting off and no switch
        // gives false.
        safety.ChangedOnly = changedOnly || (!all && librarian.ChangedOnly);
        safety.Limits = librarian.Limits;
        // The snapshot goes beside the command's other files, chosen above.
        safety.SnapshotFolder = SnapshotFolderOf(filesFolder);
        // The send's snapshot and its "ERROR.LOG" go together, also into a folder named anew.
        if (QDir().mkpath(filesFolder))
            port.ErrorLogDir = filesFolder;
        return commands.Send(port, file, parser.isSet(QStringLiteral("buffer")), safety);
    }
    // The backups go into the backup folder of the same folder the snapshots use.
    if (command == QLatin1String("backup"))
        return commands.Backup(port, BackupFolderOf(filesFolder));
    if (command == QLatin1String("diff")) {
        // The ZYRN may be one side of the comparison, not both.
        if (file == QLatin1String(DEVICE_SOURCE) &&
            positional.value(2) == QLatin1String(DEVICE_SOURCE))
            return UsageError(err, QStringLiteral("diff compares with the ZYRN once: give a "
                                                  "session file on one side."));
        return commands.Diff(port, file, positional.value(2));
    }
    // check reads only a file, so no port is opened for it.
    if (command == QLatin1String("check"))
        return commands.Check(file, parser.isSet(QStringLiteral("strict")));
    // Anything that gets here is init, since every other name in the table has returned above.
    TInitOptions init;
    init.IfMissing = parser.isSet(QStringLiteral("if-missing"));
    init.Port = port.Port;
    // init is given the Documents folder itself, not the data folder, because it creates
    // "ZYRN_Files" there.
    return commands.Init(documents, init);
}
