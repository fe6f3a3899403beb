/*
 * Runs the command-line tool's commands against a session file, the device on a serial port, or
 * both, and turns each outcome into an exit code through ExitCode. A command that talks to the
 * device builds a TDevice, which holds its own link and an optional verbose stream, and points
 * Device at it before OpenDevice. OpenDevice fills the link settings from the options and
 * identifies the device, and the command's jobs then run on a local event loop until they finish.
 * Messages and problems go to Err through Say and results go to Out through Print. Every written
 * file is indexed in LibraryFolder when one is set.
 */
#include "CliCommands.h"

#include "CliOutput.h"
#include "ConfigFile.h"
#include "ConvertError.h"
#include "DeviceBackup.h"
#include "ElementViews.h"
#include "ErrorGuard.h"
#include "FetchJob.h"
#include "Identity.h"
#include "LibraryScan.h"
#include "Manual.h"
#include "PortAccess.h"
#include "PortList.h"
#include "QtSerialTransport.h"
#include "RestoreJob.h"
#include "Session.h"
#include "SessionCompare.h"
#include "SessionFile.h"
#include "StoreTexts.h"
#include "ZyrnLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// It is appended directly to the Documents folder, so the data folder path ends in a slash and
// names such as "Sessions" are appended to it without one.
constexpr char DATA_FOLDER_NAME[] = "/ZYRN_Files/";
constexpr char MANUAL_FILE[] = "ZYRN Library OSX.pdf";

// The link opens only ports that the port list shows. A port named on the command line is put
// on the list's extra places for this process, as an exact name (each character in a bracket
// set, so that the entry counts as a pattern and matches only itself).
void ListPortForThisRun(const QString &path) {
    const QFileInfo info(path);
    QString pattern;
    // Each character goes in its own bracket set: for /dev/ttyACM0 the entry becomes
    // /dev/[t][t][y][A][C][M][0].
    for (const QChar c : info.fileName())
        pattern += QLatin1Char('[') + c + QLatin1Char(']');
    QString dirs = qEnvironmentVariable(PORT_DIRS_ENV);
    // Entries already in the variable are kept, and the new one is joined to them with a colon.
    if (!dirs.isEmpty())
        dirs += QLatin1Char(':');
    dirs += info.path() + QLatin1Char('/') + pattern;
    // qputenv changes only this process's environment, so the entry lasts for this run alone.
    qputenv(PORT_DIRS_ENV, dirs.toLocal8Bit());
}

// A file name without an extension gets ".ses", as the save dialog does.
QString WithSessionSuffix(const QString &file) {
    // "backup" becomes "backup.ses", while "backup.xml" and "my.file" stay as they are because
    // both already have a suffix.
    return QFileInfo(file).suffix().isEmpty() ? file + QStringLiteral(".ses") : file;
}

// An argument as a POSIX shell reads it back.
QString ShellQuoted(const QString &arg) {
    // An argument made only of these characters is returned unquoted, and anything else is wrapped
    // in single quotes.
    static const QRegularExpression PLAIN(QStringLiteral("^[A-Za-z0-9_./:=@%+,-]+$"));
    if (PLAIN.match(arg).hasMatch())
        return arg;
    QString quoted = arg;
    // Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The command that goes on with a send the ZYRN's going away cut off: this command line again,
// storing only what still differs from the ZYRN's session (a send into the buffer: all again).
QString GoOnCommand(bool bufferOnly) {
    // These are the arguments after the program name; the printed command starts with the fixed
    // tool name instead.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (!bufferOnly) {
        // Any safety option the user gave is removed so that only the --changed-only added below
        // counts, and a --no-snapshot cannot remain, because Send honours ChangedOnly only
        // together with a snapshot. A buffer-only send keeps its arguments unchanged and sends
        // everything again.
        for (const char *option : {"--all", "--no-snapshot", "--changed-only"})
            args.removeAll(QLatin1String(option));
        args << QStringLiteral("--changed-only");
    }
    QStringList words{QStringLiteral("zyrn-cli")};
    for (const QString &arg : std::as_const(args))
        words << ShellQuoted(arg);
    return words.join(QLatin1Char(' '));
}

// Runs job on this program's event loop until it is over.
void Await(TLinkJob &job) {
    QEventLoop loop;
    // Finished is connected before Start, so the loop quits when the job ends; the local loop
    // keeps the serial port's events and timers running while the caller waits.
    QObject::connect(&job, &TLinkJob::Finished, &loop, &QEventLoop::quit);
    job.Start();
    loop.exec();
}

} // namespace

// The link of one command: with verbose, its status lines and the progress of its runs go to a
// stream.
class TCliCommands::TDevice {
public:
    explicit TDevice(FILE *out) : Out(out) {
        // With a null stream the status texts are not connected at all, so a run that is not
        // verbose prints nothing from the link.
        if (Out)
            QObject::connect(&Link, &TZyrnLink::StatusText, &Link,
                             [this](const QString &text) { WriteLine(Out, text); });
    }
    // Runs job, its progress shown when verbose.
    void Run(TLinkJob &job) {
        if (Out)
            QObject::connect(
                &job, &TLinkJob::Progress, &job,
                [this](const QString &element, int done, int total) {
                    WriteLine(Out, QStringLiteral("%1 (%2/%3)").arg(element).arg(done).arg(total));
                });
        Await(job);
    }

    // Each command gets a fresh link with its own serial transport, owned by the command's
    // TDevice.
    TZyrnLink Link{std::make_unique<TQtSerialTransport>()};

private:
    FILE *Out;
};

// out receives results (Print) and err receives messages and problems (Say), so results can be
// piped on their own.
TCliCommands::TCliCommands(IDialogs &dialogs, FILE *out, FILE *err)
    : Dialogs(dialogs), Out(out), Err(err) {}

void TCliCommands::Say(const QString &text) {
    WriteLine(Err, text);
}
void TCliCommands::Print(const QString &text) {
    WriteLine(Out, text);
}

void TCliCommands::IndexWritten(const QString &path) {
    // With no library folder set, nothing is indexed and nothing is reported.
    if (LibraryFolder.isEmpty())
        return;
    // The file is written whatever the library says: the next scan finds it.
    const QString problem = IndexWrittenFile(LibraryFolder, path);
    if (!problem.isEmpty())
        Say(QStringLiteral("%1 is not in the library yet: %2").arg(path, problem));
}

QString TCliCommands::DefaultDocumentsFolder() {
    // The same override as the window's.
    const QString chosen = qEnvironmentVariable("ZYRN_DOCUMENTS");
    if (!chosen.isEmpty())
        return chosen;
    // This is the first Documents location, or an empty string when the system reports none; Init
    // turns that into a usage error.
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

QString TCliCommands::DataFolderOf(const QString &documentsDir) {
    // For example, documents folder D gives D followed by DATA_FOLDER_NAME, a path that ends in a
    // slash.
    return documentsDir + QLatin1String(DATA_FOLDER_NAME);
}

int TCliCommands::Ports() {
    const QStringList ports = ListSerialPorts();
    for (const QString &port : ports)
        Print(port);
    if (ports.isEmpty())
        Say(QStringLiteral("No serial ports found."));
    // Finding no ports is reported on stderr, but the command still counts as done.
    return ExitCode(TCliOutcome::Done);
}

int TCliCommands::OpenDevice(TZyrnLink &link, const TPortOptions &options) {
    // A precondition is that Device points at the TDevice owning link, because the identify job
    // below runs through Device.
    if (options.Port.isEmpty()) {
        Say(QStringLiteral("No serial port given: use --port PATH."));
        return ExitCode(TCliOutcome::Usage);
    }
    const QFileInfo info(options.Port);
    // The path is checked here, so a path that does not exist gets a plain "No such file" message
    // and no attempt to open it.
    if (!info.exists()) {
        Say(QStringLiteral("Can not open %1: No such file or directory").arg(options.Port));
        return ExitCode(TCliOutcome::PortUnavailable);
    }
    // The same absolute path goes onto the port list and into the link settings, so the link finds
    // its port on the list.
    const QString path = info.absoluteFilePath();
    ListPortForThisRun(path);

    TLinkSettings &settings = link.Settings();
    settings.ComPort = path;
    settings.ReplyTimeoutMs = options.ReplyTimeoutMs;
    settings.SleepTimeGet = options.PauseGetMs;
    settings.SleepTimeSend = options.PauseSendMs;
    settings.QuietMs = options.QuietMs;
    settings.BreakOnSendError = options.BreakOnSendError;
    settings.DataFolder = options.ErrorLogDir;

    TIdentifyJob identify(link, false);
    Device->Run(identify);
    const TIdentifyResult &result = identify.Result();
    // When the link gives no open error, a general reason is shown; any advice PortAccessRemedy
    // derives from the path and reason follows on its own line.
    if (!result.Opened) {
        const QString reason = link.OpenError();
        Say(QStringLiteral("Can not open %1: %2")
                .arg(path,
                     reason.isEmpty() ? QStringLiteral("the port is not available") : reason));
        const QString remedy = PortAccessRemedy(path, reason);
        if (!remedy.isEmpty())
            Say(remedy);
        return ExitCode(TCliOutcome::PortUnavailable);
    }
    // What the device said about itself; the window's advice on choosing a port is not for here.
    for (const QString &text : NoteTexts(result.Check.Notes))
        Say(text);
    // A lost connection is checked before identity, so a port that went away mid-check reports
    // Lost and not NotAZyrn.
    if (result.Check.Lost) {
        Say(QStringLiteral("The connection to the ZYRN was lost."));
        return ExitCode(TCliOutcome::Lost);
    }
    if (!result.Found()) {
        // Replied tells a device that answered wrongly apart from silence on the port.
        Say(result.Check.Replied ? QStringLiteral("The device on %1 is not a ZYRN.").arg(path)
                                 : QStringLiteral("No ZYRN answered on %1.").arg(path));
        return ExitCode(TCliOutcome::NotAZyrn);
    }
    return ExitCode(TCliOutcome::Done);
}

void TCliCommands::SayNotes(const TLinkNotes &notes) {
    for (const QString &text : NoteTexts(notes))
        Say(text);
}

int TCliCommands::Identify(const TPortOptions &options) {
    // When verbose, link status and progress go to Err, so stdout holds only the three result
    // lines below.
    TDevice device(Verbose ? Err : nullptr);
    Device = &device;
    TZyrnLink &link = device.Link;
    const int opened = OpenDevice(link, options);
    if (opened != CliExit::Ok)
        return opened;
    // Output is the port, version and serial, one per line; an empty serial still prints an empty
    // line before the NoSerial exit.
    Print(link.Settings().ComPort);
    Print(link.DeviceVersion());
    Print(link.DeviceSerial());
    if (link.DeviceSerial().isEmpty()) {
        Say(QStringLiteral("The ZYRN did not send its serial number."));
        return ExitCode(TCliOutcome::NoSerial);
    }
    return ExitCode(TCliOutcome::Done);
}

int TCliCommands::Fetch(const TPortOptions &options, const QString &fileArg) {
    if (fileArg.isEmpty()) {
        Say(QStringLiteral("fetch needs the name of the session file to write."));
        return ExitCode(TCliOutcome::Usage);
    }
    const QString file = WithSessionSuffix(fileArg);

    TSession session;
    // Range checking follows the option, and any message the session raises goes to stderr through
    // the sink.
    session.SetErrChk(options.RangeCheck);
    session.SetMessageSink([this](const QString &text) { Say(text); });

    TDevice device(Verbose ? Err : nullptr);
    Device = &device;
    TZyrnLink &link = device.Link;
    const int opened = OpenDevice(link, options);
    if (opened != CliExit::Ok)
        return opened;

    TFetchJob fetch(link, session);
    device.Run(fetch);
    const TFetchResult &result = fetch.Result();
    // Notes are reported first; then the fetched line texts are copied into the local session and
    // the names are built from them.
    SayNotes(result.Notes);
    TakeLineTexts(fetch.Session(), session);
    session.BuildNames();
    // Either the job marked a line unreadable or building the values failed inside Guarded; in
    // both cases nothing is written.
    if (result.Status == TRunStatus::Unreadable ||
        !Guarded(Dialogs, [&] { session.BuildSessionValues(false); })) {
        Say(QStringLiteral("The fetch stopped at a malformed line; %1 was not written.").arg(file));
        return ExitCode(TCliOutcome::Incomplete);
    }
    if (!result.Complete()) {
        // A partial dump is not the device's session: the previous backup stays as it is.
        QString why = result.ShortfallText();
        // A lost connection or no answer replaces the shortfall text, and only NotConnected exits
        // as Lost.
        if (result.Status == TRunStatus::NotConnected)
            why = QStringLiteral("the connection to the ZYRN was lost");
        else if (result.Status == TRunStatus::NoAnswer)
            why = QStringLiteral("the ZYRN did not answer");
        Say(QStringLiteral("Incomplete session (%1); %2 was not written.").arg(why, file));
        return ExitCode(result.Status == TRunStatus::NotConnected ? TCliOutcome::Lost
                                                                  : TCliOutcome::Incomplete);
    }

    // The session strings must be built before CreateXML writes them.
    session.BuildSessionStrings();
    // Whether the file existed is taken before the write, so that the backup line below is printed
    // only when there was a previous file.
    const bool existed = QFileInfo::exists(file);
    const auto saved = CreateXML(file, session, Dialogs, link.DeviceVersion(), link.DeviceSerial());
    // Failures other than Write are only reported here; the Written check below decides the exit.
    if (!saved.Ok()) {
        Say(saved.ErrorText());
        // The write's own reason says that nothing was written.
        if (saved.Why() == TSaveFailure::Write)
            return ExitCode(TCliOutcome::WriteFailed);
    }
    if (saved != TSaveResult::Written) {
        Say(QStringLiteral("%1 was not written.").arg(file));
        return ExitCode(TCliOutcome::WriteFailed);
    }
    Print(QStringLiteral("Saved %1").arg(file));
    // The absolute path is indexed, so a relative file argument still lands in the library under
    // its full path.
    IndexWritten(QFileInfo(file).absoluteFilePath());
    if (existed)
        Print(QStringLiteral("Previous file kept as %1").arg(BackupFileName(file)));
    return ExitCode(TCliOutcome::Done);
}

int TCliCommands::Backup(const TPortOptions &options, const QString &folder) {
    TDevice device(Verbose ? Err : nullptr);
    Device = &device;
    TZyrnLink &link = device.Link;
    const int opened = OpenDevice(link, options);
    if (opened != CliExit::Ok)
        return opened;
    const QString version = link.DeviceVersion();
    const QString serial = link.DeviceSerial();
    // The read starts from an empty session with the backup's read options; version and serial
    // were captured while identifying.
    TFetchJob read(link, TSession(), BackupReadOptions());
    device.Run(read);
    // BackUpWhenChanged decides whether a new file is needed, compared with the backups in folder,
    // and stamps it with the current time.
    const TBackupResult result = BackUpWhenChanged(read.ReadBack(), read.Session(), folder, version,
                                                   serial, QDateTime::currentDateTime());
    Say(result.Text());
    // Written prints the new file's path on stdout and Unchanged prints "unchanged", both exiting
    // Done; CutShort falls through to an exit decided by the read-back's status.
    switch (result.Status) {
    case TBackupStatus::Written:
        Print(result.File);
        IndexWritten(result.File);
        return ExitCode(TCliOutcome::Done);
    case TBackupStatus::Unchanged:
        Print(QStringLiteral("unchanged"));
        return ExitCode(TCliOutcome::Done);
    case TBackupStatus::Failed:
        return ExitCode(TCliOutcome::WriteFailed);
    case TBackupStatus::CutShort:
        break;
    }
    if (read.ReadBack().Status == TRunStatus::NotConnected)
        return ExitCode(TCliOutcome::Lost);
    return ExitCode(TCliOutcome::Incomplete);
}

int TCliCommands::LoadForSend(const QString &file, TSession &session) {
    if (file.isEmpty()) {
        Say(QStringLiteral("send needs the name of the session file to send."));
        return ExitCode(TCliOutcome::Usage);
    }
    // The file is read with its messages shown, so repairs and short elements are reported before
    // anything is sent.
    return ExitCode(Load(file, session, false).Ok() ? TCliOutcome::Done : TCliOutcome::BadFile);
}

TSessionFileRead TCliCommands::Load(const QString &file, TSession &session, bool silent) {
    // Repairs are reported even when the read fails; a short-element text is given only when the
    // read succeeded.
    const TSessionFileRead read = ReadXMLToMemo(file, session, silent);
    for (const QString &repair : read.Repairs)
        Say(repair);
    if (!read.Ok())
        Say(read.ErrorText());
    else if (!read.ShortElements.isEmpty())
        Say(read.ShortText());
    return read;
}

int TCliCommands::Send(const TPortOptions &options, const QString &file, bool bufferOnly,
                       const TSendSafety &safety) {
    TSession session;
    session.SetErrChk(options.RangeCheck);
    session.SetMessageSink([this](const QString &text) { Say(text); });
    const int loaded = LoadForSend(file, session);
    if (loaded != CliExit::Ok)
        return loaded;

    TDevice device(Verbose ? Err : nullptr);
    Device = &device;
    TZyrnLink &link = device.Link;
    const int opened = OpenDevice(link, options);
    if (opened != CliExit::Ok)
        return opened;
    // The absolute path of the file being sent is recorded in the link settings.
    link.Settings().SessionFileName = QFileInfo(file).absoluteFilePath();

    // The ZYRN's session is kept before anything overwrites it; without it nothing is sent.
    // Into the buffer only: every value line, no store command, nothing to keep or verify.
    TRestoreRequest request;
    // For a buffer-only send, Snapshot, Verify and ChangedOnly are all false whatever safety asks;
    // ChangedOnly also needs a snapshot, so --no-snapshot turns it off.
    request.BufferOnly = bufferOnly;
    request.Snapshot = !bufferOnly && safety.Snapshot;
    request.Verify = !bufferOnly && safety.Verify;
    request.ChangedOnly = request.Snapshot && safety.ChangedOnly;
    request.SnapshotFolder = safety.SnapshotFolder;
    request.Limits = safety.Limits;
    TRestoreJob restore(link, session, request);
    device.Run(restore);
    const TRestoreResult &outcome = restore.Result();
    SayNotes(outcome.Notes);
    // A ZYRN that went away: the last line says how to go on once it is back.
    const int exit = Sent(outcome, request, file);
    if (outcome.DeviceLost)
        Say((bufferOnly ? QStringLiteral("To send it again once the ZYRN is back: %1")
                        : QStringLiteral("To go on once the ZYRN is back (only what still "
                                         "differs is sent): %1"))
                .arg(GoOnCommand(bufferOnly)));
    return exit;
}

int TCliCommands::Sent(const TRestoreResult &outcome, const TRestoreRequest &request,
                       const QString &file) {
    const bool bufferOnly = request.BufferOnly;
    if (request.Snapshot) {
        // This reads a snapshot result that the restore job is taken to provide whenever a
        // snapshot was requested.
        const TSnapshotResult &snapshot = *outcome.Snapshot;
        if (!snapshot.Saved) {
            Say(snapshot.Reason.isEmpty() ? QStringLiteral("The snapshot failed.")
                                          : snapshot.Reason);
            // A ZYRN that went away is that, whichever step it left in.
            if (outcome.DeviceLost) {
                Say(QStringLiteral("The connection to the ZYRN was lost. Nothing was sent."));
                return ExitCode(TCliOutcome::Lost);
            }
            Say(QStringLiteral(
                "Nothing was sent. To send without a snapshot of the ZYRN's session, "
                "use --no-snapshot."));
            return ExitCode(TCliOutcome::NoSnapshot);
        }
        Print(QStringLiteral("Snapshot of the ZYRN's session saved: %1").arg(snapshot.File));
        IndexWritten(snapshot.File);
        // Old snapshots that were removed are listed only when verbose.
        for (const QString &removed : std::as_const(snapshot.Removed))
            if (Verbose)
                Say(QStringLiteral("Old snapshot removed: %1").arg(removed));
    }

    // What did not get where it should: refused elements, the element the device left
    // unanswered, everything not reached, and in a store run the rest of a kind after its first
    // refusal (the run still loads those elements but stores none of them).
    const TStoreResult &result = outcome.Send;
    QStringList refused;
    // Each refused element is listed once, leaving out the unanswered element, which gets its own
    // line.
    for (const QString &element : std::as_const(result.Failed))
        if (!refused.contains(element) && element != result.Unanswered)
            refused << element;
    // These are the elements the request meant to store but the send did not take.
    const QStringList missed = result.NotTaken(outcome.ToStore());

    // A port that went away has been reported in the notes, with what the ZYRN took before.
    if (result.Status == TRunStatus::NoAnswer)
        Say(QStringLiteral("The ZYRN stopped answering at %1.").arg(result.Unanswered));
    if (!refused.isEmpty())
        Say(QStringLiteral("Refused by the ZYRN: %1").arg(CompactElements(refused)));
    for (const QString &line : RefusalLines(result))
        Say(line);
    if (!missed.isEmpty())
        Say((bufferOnly ? QStringLiteral("Not loaded into the ZYRN's buffer: %1")
                        : QStringLiteral("Not stored in the ZYRN: %1"))
                .arg(CompactElements(missed)));
    // A refusal is the outcome whether or not the session is read back afterwards.
    TCliOutcome exit = TCliOutcome::Done;
    // The exit is chosen in order of precedence: Lost, then Refused, then SendStopped for anything
    // missed or a result that is not Ok.
    if (outcome.DeviceLost)
        exit = TCliOutcome::Lost;
    else if (!refused.isEmpty())
        exit = TCliOutcome::Refused;
    else if (!missed.isEmpty() || !result.Ok())
        exit = TCliOutcome::SendStopped;
    // What was sent (and verified), also when that is not all.
    if (outcome.Sent && !outcome.Summary().isEmpty())
        Print(outcome.Summary());
    // Lost after the send (in the read-back), no note has said so yet.
    if (exit == TCliOutcome::Lost &&
        !NoteTexts(outcome.Notes).join(QLatin1Char('\n')).contains(QStringLiteral("was lost")))
        Say(QStringLiteral("The connection to the ZYRN was lost."));

    // What the ZYRN holds now decides: read back, it is verified or it is not. A send that wrote
    // nothing has nothing to read back: the snapshot a moment before held the file.
    if (request.Verify && exit != TCliOutcome::Lost && !outcome.AlreadyHeld()) {
        if (!outcome.Verify) {
            Say(QStringLiteral("Not verified: the send did not run to its end."));
            // When no verify result exists, an otherwise clean send becomes SendStopped; a worse
            // exit stays as it is.
            return ExitCode(exit == TCliOutcome::Done ? TCliOutcome::SendStopped : exit);
        }
        const TVerifyResult &verified = *outcome.Verify;
        if (!verified.Ok()) {
            if (!verified.Reason.isEmpty())
                Say(QStringLiteral("The ZYRN's session could not be read back whole: %1.")
                        .arg(verified.Reason));
            for (const QString &line : verified.Details())
                Say(line);
            if (outcome.DeviceLost)
                return ExitCode(TCliOutcome::Lost);
            // A failed read-back turns Done into Unverified, but a lost device still exits Lost.
            return ExitCode(exit == TCliOutcome::Done ? TCliOutcome::Unverified : exit);
        }
        // Read back, the ZYRN holds the file: that decides, unless it said it refused.
        if (exit != TCliOutcome::Done)
            Say(QStringLiteral("Read back, the ZYRN holds every element as sent."));
        // A clean read-back clears SendStopped, because the device holds the file; Refused stays
        // the exit.
        if (exit != TCliOutcome::Refused)
            exit = TCliOutcome::Done;
    }
    if (exit != TCliOutcome::Done)
        return ExitCode(exit);
    // The final line depends on the kind of send: into the buffer, a changed-only store, or a full
    // send and store.
    Print(bufferOnly ? QStringLiteral("Sent %1 to the ZYRN's buffer").arg(file)
          : outcome.Changed
              ? QStringLiteral("Stored %1 in the ZYRN: only what differed was sent").arg(file)
              : QStringLiteral("Sent %1 and stored it in the ZYRN").arg(file));
    return ExitCode(TCliOutcome::Done);
}

int TCliCommands::Diff(const TPortOptions &options, const QString &a, const QString &b) {
    // DEVICE_SOURCE on one side means "read the device" for that side; on both sides it is a usage
    // error.
    const QString device = QLatin1String(DEVICE_SOURCE);
    if (a == device && b == device) {
        Say(QStringLiteral("diff compares with the ZYRN once: give a session file on one side."));
        return ExitCode(TCliOutcome::Usage);
    }
    TSession sessions[2];
    const QString sources[2] = {a, b};
    // Only file sides are loaded, silently; the device side stays empty until the read below fills
    // it.
    for (int i = 0; i < 2; ++i) {
        if (sources[i] == device)
            continue;
        if (!Load(sources[i], sessions[i], true).Ok())
            return ExitCode(TCliOutcome::BadFile);
    }

    QString names[2] = {a, b};
    TDevice link(Verbose ? Err : nullptr);
    Device = &link;
    // "a" as the device gives 0, "b" as the device gives 1, and two files give -1, which skips the
    // device entirely.
    const int deviceSide = a == device ? 0 : b == device ? 1 : -1;
    if (deviceSide >= 0) {
        const int opened = OpenDevice(link.Link, options);
        if (opened != CliExit::Ok)
            return opened;
        TFetchOptions readBack;
        readBack.ReadBack = true;
        TFetchJob read(link.Link, TSession(), readBack);
        link.Run(read);
        SayNotes(read.Result().Notes);
        // A partial read exits DeviceUnreadable while the link is still connected, and Lost when
        // it is not.
        if (!read.ReadBack().Whole()) {
            Say(QStringLiteral("The ZYRN's session could not be read: %1.")
                    .arg(read.ReadBack().Reason.isEmpty() ? QStringLiteral("the read stopped")
                                                          : read.ReadBack().Reason));
            return ExitCode(link.Link.Connected() ? TCliOutcome::DeviceUnreadable
                                                  : TCliOutcome::Lost);
        }
        TakeLineTexts(read.Session(), sessions[deviceSide]);
        sessions[deviceSide].BuildNames();
        names[deviceSide] = QStringLiteral("the ZYRN on %1 (%2)")
                                .arg(link.Link.Settings().ComPort, link.Link.DeviceSerial());
    }

    // A device keeps no names: against it only the values count.
    const TSessionComparison comparison = CompareSessions(sessions[0], sessions[1], deviceSide < 0);
    Print(QStringLiteral("A: %1").arg(names[0]));
    Print(QStringLiteral("B: %1").arg(names[1]));
    for (const QString &line : ComparisonText(comparison, {}, true, DifferingColumns))
        Print(line);
    QString summary = ComparisonSummary(comparison);
    // The summary says when names were skipped, so that equal means equal in values only.
    if (!comparison.NamesCompared)
        summary += QStringLiteral(" (names not compared: the ZYRN keeps none)");
    Print(summary);
    return ExitCode(comparison.Equal() ? TCliOutcome::Done : TCliOutcome::Differ);
}

int TCliCommands::Check(const QString &file, bool strict) {
    if (file.isEmpty()) {
        Say(QStringLiteral("check needs the name of the session file to check."));
        return ExitCode(TCliOutcome::Usage);
    }
    // Read without range checking, so that the texts printed are the file's own; the ranges are
    // checked on a copy below.
    TSession session;
    // SetErrChk is never called on this session, so the texts printed are the file's own,
    // unrepaired.
    const TSessionFileRead read = ReadXMLToMemo(file, session);
    // The check code is printed for any read except an unreadable one, including a read that
    // failed for another reason.
    if (read.Failure != TReadFailure::Unreadable)
        Print(QStringLiteral("Check: %1 (%2)")
                  .arg(read.CheckCode)
                  .arg(CheckCodeText(read.CheckCode)));
    if (!read.Ok()) {
        Say(read.ErrorText());
        return ExitCode(TCliOutcome::BadFile);
    }

    const TSessionFileInfo &info = read.Info;
    // The file's header fields are printed one per line; an empty field prints an empty line.
    for (const QString &label : {info.Name, info.Type, info.Version, info.Serial, info.Date})
        Print(label);
    for (std::size_t i = 0; i < session.Presets.size(); ++i) {
        const TPreset &preset = session.Presets[i];
        Print(QStringLiteral("Preset %1: %2")
                  .arg(DeviceNumber(TElementKind::Preset, static_cast<int>(i)))
                  .arg(preset.Name));
        Print(QStringLiteral("  ") + preset.DumpHeader);
        for (const TStrLine &line : preset.Lines)
            Print(QStringLiteral("  ") + line.Text);
    }
    // One generic printer serves the three single-line kinds: the first element's dump header
    // once, then each element numbered through its KIND.
    auto printKind = [this](const auto &elements, const QString &kind) {
        using Element = typename std::decay_t<decltype(elements)>::value_type;
        if (!elements.empty())
            Print(QStringLiteral("%1s: %2").arg(kind, elements.front().DumpHeader));
        for (std::size_t i = 0; i < elements.size(); ++i) {
            Print(QStringLiteral("%1 %2: %3")
                      .arg(kind)
                      .arg(DeviceNumber(Element::KIND, static_cast<int>(i)))
                      .arg(elements[i].Name));
            Print(QStringLiteral("  ") + elements[i].Line.Text);
        }
    };
    printKind(session.Patterns, QStringLiteral("Pattern"));
    printKind(session.Rhythms, QStringLiteral("Rhythm"));
    printKind(session.ChordSeqs, QStringLiteral("Chord sequence"));

    if (!read.ShortElements.isEmpty())
        Say(read.ShortText());
    int repairs = 0;
    // Range checks run on a copy with checking on, so the lines printed above stay as the file has
    // them; the sink counts each repair.
    TSession checked = session;
    checked.SetErrChk(true);
    checked.SetMessageSink([&](const QString &text) {
        ++repairs;
        Say(text);
    });
    checked.BuildSessionValues(false); // every line parsed when the file was read
    if (repairs > 0)
        Say(QStringLiteral("%1 out-of-range value(s) in %2.").arg(repairs).arg(file));
    // Strict mode fails on repairs or short elements; otherwise "OK" is printed even when repairs
    // were reported.
    if (strict && (repairs > 0 || !read.ShortElements.isEmpty()))
        return ExitCode(TCliOutcome::StrictCheck);
    Print(QStringLiteral("OK"));
    return ExitCode(TCliOutcome::Done);
}

int TCliCommands::Init(const QString &documentsDir, const TInitOptions &options) {
    const QString documents = documentsDir.isEmpty() ? DefaultDocumentsFolder() : documentsDir;
    if (documents.isEmpty()) {
        Say(QStringLiteral("The system reports no Documents folder: use --documents DIR."));
        return ExitCode(TCliOutcome::Usage);
    }
    const QString data = DataFolderOf(documents);
    // With IfMissing, an existing data folder stops the command with nothing changed, and it still
    // exits Done.
    if (options.IfMissing && QFileInfo(data).isDir()) {
        Say(QStringLiteral("The data folder %1 exists; nothing was changed.").arg(data));
        return ExitCode(TCliOutcome::Done);
    }
    const QString sessions = data + QStringLiteral("Sessions");
    // mkpath creates the data folder and its Sessions folder together, and succeeds when they
    // already exist.
    if (!QDir().mkpath(sessions)) {
        Say(QStringLiteral("Can not create the folder %1.").arg(sessions));
        return ExitCode(TCliOutcome::WriteFailed);
    }

    // Each item is a path and its creator; a creator signals failure by throwing std::exception.
    struct TItem {
        QString Path;
        std::function<void(const QString &)> Create;
    };
    const std::vector<TItem> items = {
        {data + QLatin1String(CONFIG_FILE_NAME),
         [&options](const QString &path) {
             TConfigSettings designed;
             // A given port is stored as an absolute path; without one the config keeps
             // TConfigSettings' default.
             if (!options.Port.isEmpty())
                 designed.ComPort = QFileInfo(options.Port).absoluteFilePath();
             WriteConfigFile(path, designed);
         }},
        {sessions + QStringLiteral("/Default.ses"),
         [this](const QString &path) {
             // A default-constructed session is written as the default session, with no device
             // version or serial.
             TSession factory;
             factory.BuildSessionStrings();
             const auto saved = CreateXML(path, factory, Dialogs, QString(), QString());
             if (!saved.Ok())
                 throw std::runtime_error(saved.ErrorText().toStdString());
             if (*saved != TSaveResult::Written)
                 throw std::runtime_error("the session file was not written");
         }},
        {data + QLatin1String(MANUAL_FILE), [](const QString &path) { WriteManualPdf(path); }},
    };

    int failures = 0;
    for (const TItem &item : items) {
        // An existing file is never overwritten, which makes running Init again fill in only the
        // missing items.
        if (QFileInfo::exists(item.Path)) {
            Print(QStringLiteral("Kept (exists): %1").arg(item.Path));
            continue;
        }
        try {
            item.Create(item.Path);
            Print(QStringLiteral("Created: %1").arg(item.Path));
        } catch (const std::exception &e) {
            // A failure is counted and reported, and the remaining items are still created.
            ++failures;
            Say(QStringLiteral("Can not create %1: %2")
                    .arg(item.Path, QString::fromUtf8(e.what())));
        }
    }
    // A single failed item makes the exit WriteFailed.
    return ExitCode(failures > 0 ? TCliOutcome::WriteFailed : TCliOutcome::Done);
}
