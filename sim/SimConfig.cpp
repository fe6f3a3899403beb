/*
 * Turns the simulator's command line into a TSimConfig in one pass: every option is declared and
 * registered on a QCommandLineParser, the arguments are processed, and each value is copied into
 * one of three parts of the result. Device behaviour (identity, texts, silence, hang-ups,
 * refusals, omitted elements) goes to the Device options, reply shaping (latency, line end,
 * fragments, pauses) to Timing, and files, link, pacing and plug settings to the config itself. A
 * value that fails its check prints the help and ends the process with exit code 2, so a returned
 * config has passed every check made here. Options read only under isSet keep the defaults of the
 * config types when absent.
 */
#include "SimConfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <utility>

// The application object is used only for its arguments; help, unknown options and failed checks
// never return from here, because process() and showHelp() end the process themselves.
TSimConfig ParseSimCommandLine(const QCoreApplication &app) {
    QCommandLineParser parser;
    // This text heads the --help output and is also printed by every showHelp(2) below, so a
    // rejected value shows the whole description.
    parser.setApplicationDescription(QStringLiteral(
        "Simulates a ZYRN on a pseudo-terminal. The first line printed is the path of its serial\n"
        "end; open it at any baud rate. Commands are answered as the device does: \"a\" "
        "(version),\n"
        "\"b\" (boot menu), \"<n>\" (serial number), \"<a>\" to \"<d>\" (dumps), value lines\n"
        "(\"SUCCESS\", or \"ERR\" when malformed), store commands (\"<STRPre1>\", "
        "\"<STRPatt21>\",\n"
        "\"<STRRhym21>\", \"<STRCSeq1>\"); anything else gets \"ERR\".\n"
        "Signals: SIGUSR1 writes the flash to the --save file and prints \"saved FILE\";\n"
        "SIGUSR2 unplugs the device, or plugs it back in; SIGTERM, SIGINT and SIGHUP end the\n"
        "simulator (writing --save-on-exit first).\n"
        "Unplugged, the terminal closes (a program holding it open sees the device go away)\n"
        "and the --link path is removed; plugged in again, a new terminal appears at the same\n"
        "--link path. Each prints a line: \"unplugged\", \"plugged in PATH\" (the new serial\n"
        "end). The flash stays.\n"
        "To reach the port through the program's port list, give --link DIR/NAME and set\n"
        "ZYRN_PORT_DIRS=DIR for the program."));
    parser.addHelpOption();
    const QCommandLineOption sessionOpt(QStringLiteral("session"),
                                        QStringLiteral("Start from this session file instead of "
                                                       "the factory session."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption linkOpt(QStringLiteral("link"),
                                     QStringLiteral("Also make PATH a symbolic link to the "
                                                    "serial end (removed on exit)."),
                                     QStringLiteral("PATH"));
    const QCommandLineOption saveOpt(QStringLiteral("save"),
                                     QStringLiteral("On SIGUSR1, write the flash to FILE."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption saveExitOpt(QStringLiteral("save-on-exit"),
                                         QStringLiteral("On exit, write the flash to FILE."),
                                         QStringLiteral("FILE"));
    // An option given a default value, as this one is, always yields text from value(), so the
    // timing fields below are read without isSet.
    const QCommandLineOption latencyOpt(QStringLiteral("latency"),
                                        QStringLiteral("Time from the end of a command to the "
                                                       "first byte of its answer, for every "
                                                       "command (default 0)."),
                                        QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption lineEndOpt(QStringLiteral("line-end"),
                                        QStringLiteral("crlf (default), lf or cr."),
                                        QStringLiteral("END"), QStringLiteral("crlf"));
    const QCommandLineOption fragmentOpt(QStringLiteral("fragment"),
                                         QStringLiteral("Cut replies into pieces of BYTES."),
                                         QStringLiteral("BYTES"), QStringLiteral("0"));
    const QCommandLineOption gapOpt(QStringLiteral("gap"),
                                    QStringLiteral("Pause between pieces (with --fragment)."),
                                    QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption pauseOpt(QStringLiteral("dump-pause"),
                                      QStringLiteral("Pause in the middle of every dump."),
                                      QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption lateLfOpt(QStringLiteral("late-lf"),
                                       QStringLiteral("The final line feed of every answer leaves "
                                                      "MS after the rest (\"\\r\" and "
                                                      "\"\\n\" in two reads)."),
                                       QStringLiteral("MS"), QStringLiteral("0"));
    // Options without a value name are switches, tested only with isSet.
    const QCommandLineOption silentOpt(QStringLiteral("silent"), QStringLiteral("Never answer."));
    const QCommandLineOption silentAfterOpt(QStringLiteral("silent-after"),
                                            QStringLiteral("Answer the first N commands, then "
                                                           "none."),
                                            QStringLiteral("N"));
    const QCommandLineOption refuseChordOpt(QStringLiteral("refuse-chord-store"),
                                            QStringLiteral("Answer \"ERR\" to every "
                                                           "chord-sequence store."));
    const QCommandLineOption refuseOpt(QStringLiteral("refuse"),
                                       QStringLiteral("Answer \"ERR\" to every command beginning "
                                                      "with PREFIX (repeatable)."),
                                       QStringLiteral("PREFIX"));
    const QCommandLineOption identityOpt(QStringLiteral("identity"),
                                         QStringLiteral("zyrn (default), hxrt (the maker's "
                                                        "other device) or foreign."),
                                         QStringLiteral("WHO"), QStringLiteral("zyrn"));
    const QCommandLineOption versionOpt(QStringLiteral("version-text"),
                                        QStringLiteral("The version line (default \"ZYRN ver "
                                                       "1.0.3\")."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption serialOpt(QStringLiteral("serial"),
                                       QStringLiteral("The serial number (13 characters)."),
                                       QStringLiteral("TEXT"));
    const QCommandLineOption omitOpt(QStringLiteral("omit"),
                                     QStringLiteral("Dumps leave out the last N elements of KIND "
                                                    "(presets, patterns, rhythms, chords); "
                                                    "repeatable."),
                                     QStringLiteral("KIND:N"));
    const QCommandLineOption hangUpOpt(QStringLiteral("hang-up-after"),
                                       QStringLiteral("Go away (close the line and end) once N "
                                                      "commands are answered, as an unplugged "
                                                      "device does."),
                                       QStringLiteral("N"));
    const QCommandLineOption hangUpPresetsOpt(
        QStringLiteral("hang-up-after-presets"),
        QStringLiteral("The presets dump sends N presets whole, then goes away in the middle of "
                       "the next preset's fourth line."),
        QStringLiteral("N"));
    const QCommandLineOption unpluggedOpt(
        QStringLiteral("unplugged"),
        QStringLiteral("Start unplugged: the port appears at the --link path (printed first) on "
                       "SIGUSR2 or after --replug-after."));
    const QCommandLineOption unplugAfterOpt(QStringLiteral("unplug-after"),
                                            QStringLiteral("Unplug MS after being plugged in (at "
                                                           "start and after each replug)."),
                                            QStringLiteral("MS"));
    const QCommandLineOption replugAfterOpt(
        QStringLiteral("replug-after"),
        QStringLiteral("Plug in again MS after going away (unplugged by SIGUSR2 or "
                       "--unplug-after, or hung up by --hang-up-after or "
                       "--hang-up-after-presets, which then act once). Without it a hang-up "
                       "ends the simulator, and an unplugged device waits for SIGUSR2."),
        QStringLiteral("MS"));
    const QCommandLineOption paceOpt(QStringLiteral("pace"),
                                     QStringLiteral("Take commands in and send replies out at "
                                                    "57600 baud 8N1 (10 bits a byte)."));
    const QCommandLineOption commandLogOpt(QStringLiteral("command-log"),
                                           QStringLiteral("Append every command received to "
                                                          "FILE, one a line."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption verboseOpt(QStringLiteral("verbose"),
                                        QStringLiteral("Print every command to stderr."));
    // Both lists must be registered before process(), which rejects any option it does not know;
    // splitting them into two calls makes no difference.
    parser.addOptions({sessionOpt, linkOpt, saveOpt, saveExitOpt, latencyOpt, lineEndOpt,
                       fragmentOpt, gapOpt, pauseOpt, silentOpt, silentAfterOpt, refuseChordOpt,
                       refuseOpt, identityOpt, versionOpt, serialOpt, omitOpt, paceOpt,
                       verboseOpt});
    parser.addOptions({commandLogOpt, hangUpOpt, hangUpPresetsOpt, lateLfOpt, unpluggedOpt,
                       unplugAfterOpt, replugAfterOpt});
    parser.process(app);

    TSimConfig config;
    TSimOptions &options = config.Device;
    // Matching ignores case: "HXRT" selects Hxrt; "zyrn", the default, leaves Identity as
    // TSimOptions sets it; any other word ends with the help.
    const QString identity = parser.value(identityOpt).toLower();
    if (identity == QLatin1String("hxrt"))
        options.Identity = TSimIdentity::Hxrt;
    else if (identity == QLatin1String("foreign"))
        options.Identity = TSimIdentity::Foreign;
    else if (identity != QLatin1String("zyrn"))
        parser.showHelp(2);
    // The version and serial texts replace the TSimOptions defaults only when given.
    if (parser.isSet(versionOpt))
        options.VersionText = parser.value(versionOpt);
    if (parser.isSet(serialOpt))
        options.Serial = parser.value(serialOpt);
    options.Silent = parser.isSet(silentOpt);
    // Zero passes this check; a negative or non-numeric N ends with the help.
    if (parser.isSet(silentAfterOpt)) {
        bool ok = false;
        options.SilentAfter = parser.value(silentAfterOpt).toInt(&ok);
        if (!ok || options.SilentAfter < 0)
            parser.showHelp(2);
    }
    // Unlike the silence count, a hang-up needs at least one answered command, so 0 is refused
    // here.
    if (parser.isSet(hangUpOpt)) {
        bool ok = false;
        options.HangUpAfter = parser.value(hangUpOpt).toInt(&ok);
        if (!ok || options.HangUpAfter < 1)
            parser.showHelp(2);
    }
    // N counts whole presets sent before the cut, so a preset must remain to cut into: the
    // accepted range is 0 to PRESET_NUM - 1.
    if (parser.isSet(hangUpPresetsOpt)) {
        bool ok = false;
        options.HangUpAfterPresets = parser.value(hangUpPresetsOpt).toInt(&ok);
        if (!ok || options.HangUpAfterPresets < 0 || options.HangUpAfterPresets >= PRESET_NUM)
            parser.showHelp(2);
    }
    // --refuse may be repeated and values() keeps every PREFIX in order; the chord switch only
    // appends the prefix of the chord-sequence store command, so it goes through the same refusal
    // list.
    options.RefusePrefixes = parser.values(refuseOpt);
    if (parser.isSet(refuseChordOpt))
        options.RefusePrefixes << QStringLiteral("<STRCSeq");
    // Each KIND:N must split on ':' into exactly two parts whose first names one of KINDS, in any
    // case; its index picks the Omit slot. For example "Rhythms:2" gives index 2 and sets Omit[2]
    // to 2, while "rhythms" or "rhythms:2:1" end with the help. N is read by toInt() alone, so
    // text that is not a number counts as 0, and a repeated KIND keeps its last N.
    for (const QString &omit : parser.values(omitOpt)) {
        static const QStringList KINDS = {QStringLiteral("presets"), QStringLiteral("patterns"),
                                          QStringLiteral("rhythms"), QStringLiteral("chords")};
        const QStringList parts = omit.split(QLatin1Char(':'));
        const qsizetype kind = parts.size() == 2 ? KINDS.indexOf(parts[0].toLower()) : -1;
        if (kind < 0)
            parser.showHelp(2);
        options.Omit[static_cast<std::size_t>(kind)] = parts[1].toInt();
    }

    // These options all carry defaults, so each is read without isSet; toInt() without a check
    // turns text that is not a number into 0.
    TSimTiming &timing = config.Timing;
    timing.LatencyMs = parser.value(latencyOpt).toInt();
    const QString lineEnd = parser.value(lineEndOpt).toLower();
    // Anything but "lf" or "cr", a misspelling included, falls back to CR LF instead of ending
    // with the help.
    timing.LineEnd = lineEnd == QLatin1String("lf")   ? QByteArray("\n")
                     : lineEnd == QLatin1String("cr") ? QByteArray("\r")
                                                      : QByteArray("\r\n");
    timing.FragmentBytes = parser.value(fragmentOpt).toInt();
    timing.GapMs = parser.value(gapOpt).toInt();
    timing.DumpPauseMs = parser.value(pauseOpt).toInt();
    timing.LateLineFeedMs = parser.value(lateLfOpt).toInt();

    // Unset options with no default come back from value() as empty strings.
    config.SessionFile = parser.value(sessionOpt);
    config.Link = parser.value(linkOpt);
    config.SaveOnExit = parser.value(saveExitOpt);
    config.CommandLog = parser.value(commandLogOpt);
    // SaveFile falls back to the --save-on-exit path, so one file given there serves both; with
    // neither option it is empty.
    config.SaveFile = parser.isSet(saveOpt) ? parser.value(saveOpt) : config.SaveOnExit;
    config.Pace = parser.isSet(paceOpt);
    config.StartUnplugged = parser.isSet(unpluggedOpt);
    // This check has to follow the reading of Link above, since it depends on it.
    if (config.StartUnplugged && config.Link.isEmpty())
        parser.showHelp(2); // the port would appear nowhere a program looks
    // Both millisecond options share one check: each pair ties an option to the config field it
    // fills, so an unset option leaves its field as TSimConfig sets it, and a negative or
    // non-numeric value ends with the help. For example --replug-after 500 stores 500 in
    // ReplugAfterMs.
    for (const auto &[option, ms] : {std::pair{&unplugAfterOpt, &config.UnplugAfterMs},
                                     std::pair{&replugAfterOpt, &config.ReplugAfterMs}}) {
        if (!parser.isSet(*option))
            continue;
        bool ok = false;
        *ms = parser.value(*option).toInt(&ok);
        if (!ok || *ms < 0)
            parser.showHelp(2);
    }
    config.Verbose = parser.isSet(verboseOpt);
    return config;
}
