#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>

// zyrn-cli library: the library of every session file from the command line.
//   library scan [DIR...]          bring the index up to date; each DIR is added to the
//                                  library's folders first
//   library search TEXT [--kind K] the elements whose name or description holds TEXT
//   library dups                   every content found in more than one place
//   library mark FILE KIND NUMBER favourite|hidden|plain
//   library tag FILE KIND NUMBER TAG [--remove]
//   library history KIND NUMBER [--serial S]  the contents that slot held over time
struct TLibraryCliOptions {
    QString DataFolder;     // "ZYRN_Files/" of the Documents folder, ending in "/"
    QString DatabaseFolder; // where the library's database is
    QString Kind;           // --kind, empty: every kind
    QString Limit;          // --limit: the most results (search) or contents (dups); empty: all
    QString Wait;           // --wait: ms to wait for another program's lock; empty: the default
    QString Serial;         // history --serial: only files of this ZYRN; null when not given
    bool Remove = false;    // tag --remove
    bool Json = false;      // results as one JSON document
    bool Verbose = false;   // progress of a scan on Err
};

// Runs "library" with Args (the words after it) and returns a CliExit code.
int RunLibraryCli(const QStringList &args, const TLibraryCliOptions &options, FILE *out, FILE *err);
