#pragma once

#include <QString>

// The exit status of zyrn-cli: 0 only when the whole job succeeded. The numbers, by name.
namespace CliExit {
constexpr int Ok = 0;
constexpr int Failed = 1;
constexpr int Usage = 2;
constexpr int Port = 3;
constexpr int Device = 4;
constexpr int BadFile = 5;
constexpr int WriteFile = 6;
constexpr int Unverified = 7;
constexpr int NoSnapshot = 8;
constexpr int Busy = 9;
} // namespace CliExit

// What a command came to. Every command ends with one of these, and EXIT_TABLE alone says
// which status each gives and how --help words it.
enum class TCliOutcome {
    Done,
    Refused,           // send: the ZYRN refused an element, verified or not
    SendStopped,       // send: the send stopped before its end
    Incomplete,        // fetch, backup: the ZYRN did not send its whole session
    Lost,              // the ZYRN went away, in any command and any step of it
    NoSerial,          // identify: the ZYRN did not send its serial number
    Differ,            // diff: the sessions differ
    NothingFound,      // library search
    Usage,             // bad command line
    PortUnavailable,   // the serial port can not be opened
    NotAZyrn,          // the device on the port is not a ZYRN, or nothing answered
    DeviceUnreadable,  // diff: the ZYRN answered, but its session could not be read whole
    BadFile,           // a session file can not be read
    StrictCheck,       // check --strict: a repaired value or a short value line
    LibraryUnreadable, // library scan: files that can not be read
    WriteFailed,       // a file could not be written
    LibraryDatabase,   // library: the database can not be opened or written
    Unverified,        // send: read back, the ZYRN holds elements otherwise than sent
    NoSnapshot,        // send: the snapshot failed; nothing was sent
    LibraryBusy        // library: another program held the database past the wait
};

struct TExitRow {
    TCliOutcome Outcome;
    int Code;
    const char *Meaning; // for --help, the man page and the README
};

inline constexpr TExitRow EXIT_TABLE[] = {
    {TCliOutcome::Done, CliExit::Ok,
     "the whole job succeeded; send: every element stored and, unless --no-verify, read back "
     "as sent; diff: the sessions are equal"},
    {TCliOutcome::Lost, CliExit::Failed,
     "the ZYRN went away, in every command and at every step (\"The connection to the ZYRN was "
     "lost.\")"},
    {TCliOutcome::Refused, CliExit::Failed,
     "send: the ZYRN refused an element (with and without --no-verify; also when read back it "
     "holds the element after all)"},
    {TCliOutcome::SendStopped, CliExit::Failed,
     "send: the send stopped before its end (nothing is verified then)"},
    {TCliOutcome::Incomplete, CliExit::Failed,
     "fetch, backup: the ZYRN sent an incomplete session (nothing is written)"},
    {TCliOutcome::NoSerial, CliExit::Failed, "identify: the ZYRN did not send its serial number"},
    {TCliOutcome::Differ, CliExit::Failed, "diff: the sessions differ"},
    {TCliOutcome::NothingFound, CliExit::Failed, "library search: nothing found"},
    {TCliOutcome::Usage, CliExit::Usage, "bad command line"},
    {TCliOutcome::PortUnavailable, CliExit::Port,
     "the serial port can not be opened (the system's reason is printed)"},
    {TCliOutcome::NotAZyrn, CliExit::Device,
     "the device on the port is not a ZYRN, or nothing answered"},
    {TCliOutcome::DeviceUnreadable, CliExit::Device,
     "diff: the ZYRN answered, but its session could not be read whole"},
    {TCliOutcome::BadFile, CliExit::BadFile,
     "a session file can not be read, for any reason, in every command (the reason is printed)"},
    {TCliOutcome::StrictCheck, CliExit::BadFile,
     "check --strict: a repaired value or a value line with too few values"},
    {TCliOutcome::LibraryUnreadable, CliExit::BadFile,
     "library scan: the library holds files that can not be read (they are listed)"},
    {TCliOutcome::WriteFailed, CliExit::WriteFile, "a file could not be written"},
    {TCliOutcome::LibraryDatabase, CliExit::WriteFile,
     "library: its database can not be opened or written"},
    {TCliOutcome::Unverified, CliExit::Unverified,
     "send: unverified: the send ran to its end without a refusal, but read back the ZYRN holds "
     "some elements otherwise than sent, or did not send them back (they are named)"},
    {TCliOutcome::NoSnapshot, CliExit::NoSnapshot,
     "send: the snapshot of the ZYRN's session failed; nothing was sent"},
    {TCliOutcome::LibraryBusy, CliExit::Busy,
     "library: another program held the library's database for longer than the wait; nothing "
     "was changed"},
};

// The exit status of an outcome.
int ExitCode(TCliOutcome outcome);
// The "Exit status:" section of --help: each status once, with its outcomes' meanings.
QString ExitStatusHelp();
