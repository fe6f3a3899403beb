#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

// The command line of zyrn-cli: parsing, help and dispatch to TCliCommands.

// Runs zyrn-cli with args (args[0] is the program) and returns its exit status. Results go to
// out, messages to err.
int RunCli(const QStringList &args, FILE *out, FILE *err);

// The subcommand args name, or an empty text (no command, or the arguments do not parse).
QString CliSubcommand(const QStringList &args);

// True when the subcommand draws with QtGui and so needs a QGuiApplication.
bool CliNeedsGui(const QStringList &args);

// The text of --help.
QString CliHelpText();
