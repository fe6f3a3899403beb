#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

// zyrn-cli library: the library of every session file from the command line.
//   library scan [DIR...]          bring the index up to date; each DIR is added to the
//                                  library's folders first
//   library search TEXT [--kind K] the elements whose name or description holds TEXT
//   library dups                   every content found in more than one place
struct TLibraryCliOptions {
    QString DataFolder;     // "ZYRN_Files/" of the Documents folder, ending in "/"
    QString DatabaseFolder; // where the library's database is
    QString Kind;           // --kind, empty: every kind
    bool Json = false;      // results as one JSON document
    bool Verbose = false;   // progress of a scan on Err
};

// Runs "library" with Args (the words after it) and returns a CliExit code.
int RunLibraryCli(const QStringList &args, const TLibraryCliOptions &options, FILE *out, FILE *err);
