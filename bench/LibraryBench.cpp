// Measures the library: writes a collection of session files with names such as users give
// (backups that change a few elements at a time, files from elsewhere), then times the session
// reader alone over all of them, the first index, a rescan with nothing changed, searches and
// the history of a slot over the whole index, and prints the peak memory.

#include "LibraryDatabase.h"
#include "LibraryRead.h"
#include "LibraryScan.h"
#include "MachineLoad.h"
#include "Session.h"
#include "SessionFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace {

// A name takes its first word from row 0 and its second from row 1, giving 100 pairs per kind, so
// a word such as "bass" turns up in many elements.
const char *const PRESET_WORDS[][10] = {
    {"Warm", "Dark", "Glass", "Dusty", "Velvet", "Bright", "Hollow", "Frozen", "Golden", "Lunar"},
    {"Pad", "Drone", "Keys", "Strings", "Choir", "Bells", "Organ", "Atmosphere", "Swell",
     "Texture"}};
const char *const PATTERN_WORDS[][10] = {
    {"Walking", "Acid", "Rolling", "Pulsing", "Funky", "Minimal", "Arpeggio", "Broken",
     "Syncopated", "Offbeat"},
    {"Bass", "Line", "Arp", "Riff", "Sequence", "Motif", "Hook", "Run", "Bassline", "Lead"}};
const char *const RHYTHM_WORDS[][10] = {
    {"Shuffle", "Straight", "Swing", "Half-time", "Tribal", "Clave", "Bossa", "Breakbeat", "Dotted",
     "Rolling"},
    {"Groove", "Beat", "Pulse", "Pattern", "Kit", "Feel", "Shuffle", "Break", "Loop", "Fill"}};
const char *const CHORD_WORDS[][10] = {
    {"Minor", "Major", "Modal", "Jazz", "Gospel", "Sad", "Epic", "Dorian", "Lydian", "Blues"},
    {"Progression", "Changes", "Cadence", "Turnaround", "Cycle", "Walk", "Vamp", "Bridge", "Verse",
     "Chorus"}};
// Notes appended after " // " to some names, which text searches such as "live set" then match.
const char *const DESCRIPTIONS[] = {"live set",  "120 bpm",    "from the forum", "for the EP",
                                    "rehearsal", "try slower", "B section",      "with the delay"};

// Generates sessions one after another from a fixed seed, so every run writes the same collection;
// Current carries over between calls, which is why neighbouring files share most of their
// elements.
class TCollection {
public:
    explicit TCollection(unsigned seed) : Random(seed) {}

    // The next file's session: mostly the last one with a few elements changed, now and then
    // one that shares nothing with it.
    const TSession &Next() {
        // Files 0, 40, 80, ... replace every element, so even the first file holds generated
        // elements throughout; rhythms are changed inside the pattern loop and take its count.
        if (Files++ % 40 == 0) {
            for (int i = 0; i < PRESET_NUM; ++i)
                Change(TElementKind::Preset, i);
            for (int i = 0; i < PATTERN_NUM; ++i) {
                Change(TElementKind::Pattern, i);
                Change(TElementKind::Rhythm, i);
            }
            for (int i = 0; i < CHORDSEQ_NUM; ++i)
                Change(TElementKind::ChordSeq, i);
        } else {
            // Between 1 and 6 changes, each to a random kind and slot, possibly the same element
            // twice.
            const int changes = 1 + Pick(6);
            for (int c = 0; c < changes; ++c) {
                // The number 0 to 3 is cast to TElementKind, matching the cases of Change; kinds 1
                // and 2 both take their slot from 0..PATTERN_NUM-1.
                const int kind = Pick(4);
                const int count = kind == 0 ? PRESET_NUM : kind == 3 ? CHORDSEQ_NUM : PATTERN_NUM;
                Change(static_cast<TElementKind>(kind), Pick(count));
            }
        }
        return Current;
    }

private:
    // Uniform over 0..n-1 inclusive, so n must be at least 1; each call makes a new distribution
    // but draws from the one shared engine, keeping the sequence reproducible.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }

    // For example "Warm Pad", "Warm Pad 17" or "Warm Pad // live set": a third of names get a
    // number from 1 to 30 and, independently, a quarter get a note.
    QString Name(const char *const (&words)[2][10]) {
        QString name = QString::fromLatin1(words[0][Pick(10)]) + QLatin1Char(' ') +
                       QString::fromLatin1(words[1][Pick(10)]);
        if (Pick(3) == 0)
            name += QLatin1Char(' ') + QString::number(1 + Pick(30));
        if (Pick(4) == 0)
            name += QStringLiteral(" // ") + QString::fromLatin1(DESCRIPTIONS[Pick(8)]);
        return name;
    }

    // Keeps the text up to LineStart as the header, draws every value uniformly from 0 to most
    // inclusive, then rebuilds the line's text from header and values so that Text and Values
    // agree.
    void Scramble(TStrLine &line, int most) {
        const QString header = line.Text.left(line.LineStart);
        for (int &v : line.Values)
            v = Pick(most + 1);
        line.BuildValString(header);
    }

    // Value ranges per kind: 0..127 for preset lines and rhythms, 0..40 for patterns, 0..11 for
    // chord sequences.
    void Change(TElementKind kind, int slot) {
        switch (kind) {
        case TElementKind::Preset: {
            TPreset &p = Current.Presets[slot];
            p.Name = Name(PRESET_WORDS);
            for (TStrLine &line : p.Lines)
                Scramble(line, 127);
            break;
        }
        case TElementKind::Pattern:
            Current.Patterns[slot].Name = Name(PATTERN_WORDS);
            Scramble(Current.Patterns[slot].Line, 40);
            break;
        case TElementKind::Rhythm:
            Current.Rhythms[slot].Name = Name(RHYTHM_WORDS);
            Scramble(Current.Rhythms[slot].Line, 127);
            break;
        case TElementKind::ChordSeq:
            Current.ChordSeqs[slot].Name = Name(CHORD_WORDS);
            Scramble(Current.ChordSeqs[slot].Line, 11);
            break;
        }
    }

    std::mt19937 Random;
    TSession Current;
    int Files = 0;
};

// Flushed after every line so that progress shows while the long steps run.
void Print(const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

double Seconds(const QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e9;
}

// Processor time of the whole process so far, in s: the figures' counterpart that other
// programs on the machine do not change.
double CpuSeconds() {
    // A clock of this process alone, so the processor figures leave out waiting and time taken by
    // other programs.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the session library over generated session files: the reader alone, the first "
        "index, a rescan with nothing changed, searches, and the peak memory."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("files"), QStringLiteral("Session files to write (10000)."),
                      QStringLiteral("n"), QStringLiteral("10000")});
    parser.addOption({QStringLiteral("dir"),
                      QStringLiteral("Write into this folder (default: a temporary one, removed "
                                     "afterwards)."),
                      QStringLiteral("dir")});
    parser.addOption({QStringLiteral("write-only"),
                      QStringLiteral("Only write the session files into --dir, then stop (for "
                                     "bench/library-processes.sh).")});
    parser.process(app);
    bool ok = false;
    // A value that is not a number makes ok false, so both it and zero or a negative count end
    // with exit code 2.
    const int files = parser.value(QStringLiteral("files")).toInt(&ok);
    if (!ok || files < 1) {
        Print(QStringLiteral("--files takes a whole number from 1 up."));
        return 2;
    }
    // Created in any case, but used as the root only when --dir is not given.
    QTemporaryDir temp;
    const QString root =
        parser.isSet(QStringLiteral("dir")) ? parser.value(QStringLiteral("dir")) : temp.path();
    const QString sessions = root + QStringLiteral("/Sessions");
    const QString data = root + QStringLiteral("/library");
    // Removes an index left in --dir by an earlier run, so the first scan really starts from
    // nothing; the session files themselves are simply overwritten.
    QDir(data).removeRecursively();

    Print(QStringLiteral("Library benchmark: %1 session files (%2 elements), load average %3")
              .arg(files)
              .arg(files * (PRESET_NUM + PATTERN_NUM + RHYTHM_NUM + CHORDSEQ_NUM))
              .arg(LoadAverage()));
    QElapsedTimer t;
    t.start();
    TCollection collection(26);
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        // A thousand files per year folder: files 0 to 999 go to 2015, 1000 to 1999 to 2016, and
        // so on; mkpath runs for the first file of each.
        const QString folder = sessions + QStringLiteral("/%1").arg(2015 + i / 1000);
        if (i % 1000 == 0)
            QDir().mkpath(folder);
        // The number is padded to five digits, so the first file is "Backup 00001.ses".
        const QString path =
            folder + QStringLiteral("/Backup %1.ses").arg(i + 1, 5, 10, QLatin1Char('0'));
        QFile f(path);
        // QFile::write returns -1 on failure, which the < 0 test catches together with a failed
        // open.
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(SessionDocument(collection.Next(), QStringLiteral("ZYRN v1.2"),
                                    QStringLiteral("The ZYRN serial# = 0001"),
                                    // A backup an hour, so that a slot's history has its dates.
                                    QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(3600 * i))) <
                0) {
            Print(QStringLiteral("Can not write %1: %2").arg(path, f.errorString()));
            return 1;
        }
        paths << path;
    }
    Print(QStringLiteral("  written in %1 s").arg(Seconds(t), 0, 'f', 2));
    if (parser.isSet(QStringLiteral("write-only")))
        return 0;

    // The reader alone over every file, without the index, gives the yardstick the first index is
    // measured against.
    t.restart();
    double cpu = CpuSeconds();
    int unreadable = 0;
    for (const QString &path : std::as_const(paths))
        unreadable += !ReadLibrarySession(path).Session.has_value();
    const double reader = Seconds(t);
    const double readerCpu = CpuSeconds() - cpu;
    Print(QStringLiteral("Session reader alone:        %1 s (processor %2 s)%3")
              .arg(reader, 0, 'f', 2)
              .arg(readerCpu, 0, 'f', 2)
              .arg(unreadable ? QStringLiteral(" (%1 unreadable!)").arg(unreadable) : QString()));

    TLibraryDatabase db(data);
    // Never set here, so each scan runs to its end.
    std::atomic<bool> cancel{false};
    t.restart();
    cpu = CpuSeconds();
    const TScanReport first = ScanLibrary(db, {sessions}, cancel);
    const double index = Seconds(t);
    const double indexCpu = CpuSeconds() - cpu;
    if (!first.Error.isEmpty()) {
        Print(first.Error);
        return 1;
    }
    // Ratios of index to reader, in wall time and in processor time; with a 2x target, indexing
    // may cost up to twice the plain reading.
    Print(QStringLiteral("First index:                 %1 s (processor %2 s): %3x the reader "
                         "(processor %4x; target 2x)")
              .arg(index, 0, 'f', 2)
              .arg(indexCpu, 0, 'f', 2)
              .arg(index / reader, 0, 'f', 2)
              .arg(indexCpu / readerCpu, 0, 'f', 2));
    Print(QStringLiteral("  ") + first.Summary());
    Print(QStringLiteral("  of which reading the files %1 s, writing the index %2 s")
              .arg(double(first.ReadingMs) / 1000.0, 0, 'f', 2)
              .arg(double(first.WritingMs) / 1000.0, 0, 'f', 2));

    // Every element of every file must be in the index: each file holds the same fixed number of
    // elements, so the total is files times that count.
    const int elements = files * (PRESET_NUM + PATTERN_NUM + RHYTHM_NUM + CHORDSEQ_NUM);
    if (first.Elements != elements || first.Unreadable != 0) {
        Print(QStringLiteral("The index holds %1 elements, not %2.")
                  .arg(first.Elements)
                  .arg(elements));
        return 1;
    }

    t.restart();
    // The second scan over the same unchanged folder must read no file again; Read counts the
    // files it did read.
    const TScanReport again = ScanLibrary(db, {sessions}, cancel);
    Print(QStringLiteral("Rescan, nothing changed:     %1 s (target 1 s), %2 read")
              .arg(Seconds(t), 0, 'f', 3)
              .arg(again.Read));
    if (again.Read != 0 || !again.Error.isEmpty()) {
        Print(QStringLiteral("The rescan read files again: %1").arg(again.Error));
        return 1;
    }

    bool failed = false;
    // Each query runs five times; the first time and the median of the sorted five (index 2) are
    // printed, and an empty list marks the whole benchmark failed.
    const auto search = [&](const QString &label, const TLibraryQuery &query) {
        std::vector<double> ms;
        TLibrarySearch found;
        for (int i = 0; i < 5; ++i) {
            t.restart();
            found = db.Index().Search(query);
            ms.push_back(Seconds(t) * 1000.0);
        }
        std::sort(ms.begin(), ms.end());
        if (found.Elements.empty())
            failed = true;
        // Total can exceed the query's CountLimit, and is then shown as "more than" that limit.
        const QString count = found.Total > query.CountLimit
                                  ? QStringLiteral("more than %1").arg(query.CountLimit)
                                  : QString::number(found.Total);
        Print(QStringLiteral("Search %1 %2 ms first, %3 ms median (target 50 ms), %4 found, "
                             "%5 listed")
                  .arg(label.leftJustified(29), QString::number(ms.front(), 'f', 1),
                       QString::number(ms[ms.size() / 2], 'f', 1), count)
                  .arg(found.Elements.size()));
    };
    // One query object is reused, so its fields carry over: the kind set for the third search is
    // reset before the fourth, and the duplicates search keeps the fourth one's empty text.
    TLibraryQuery query;
    query.Text = QStringLiteral("bass");
    search(QStringLiteral("\"bass\":"), query);
    query.Text = QStringLiteral("live set");
    search(QStringLiteral("\"live set\":"), query);
    query.Text = QStringLiteral("walking bass");
    query.Kind = TElementKind::Pattern;
    search(QStringLiteral("\"walking bass\" patterns:"), query);
    query.Kind.reset();
    query.Text.clear();
    search(QStringLiteral("everything:"), query);
    query.DuplicatesOnly = true;
    search(QStringLiteral("duplicates:"), query);

    // The contents one slot held over every file, with their files and other places.
    const auto history = [&](const QString &label, const THistoryQuery &query) {
        std::vector<double> ms;
        TElementHistory found;
        for (int i = 0; i < 5; ++i) {
            t.restart();
            found = db.Index().History(query);
            ms.push_back(Seconds(t) * 1000.0);
        }
        std::sort(ms.begin(), ms.end());
        std::size_t files = 0;
        for (const THistoryVersion &v : found.Versions)
            files += v.Files.size();
        // Every generated file holds the slot, so the files of all versions together must add up
        // to the number of files written.
        if (found.Versions.empty() || files != std::size_t(paths.size()))
            failed = true;
        Print(QStringLiteral("History %1 %2 ms first, %3 ms median (target 50 ms), %4 versions "
                             "in %5 files")
                  .arg(label.leftJustified(28), QString::number(ms.front(), 'f', 1),
                       QString::number(ms[ms.size() / 2], 'f', 1))
                  .arg(found.Versions.size())
                  .arg(files));
    };
    // Every generated file carries serial "0001", so this history spans all of them; the second,
    // with an empty serial, covers every device.
    history(QStringLiteral("Pattern 25, ZYRN 0001:"), {TElementKind::Pattern, 4, "0001"});
    history(QStringLiteral("Preset 1, every ZYRN:"), {TElementKind::Preset, 0, QString()});

    Print(QStringLiteral("Peak memory:                 %1 MB (target 150 MB)")
              .arg(double(PeakResidentKb()) / 1024.0, 0, 'f', 1));
    Print(QStringLiteral("Load average at the end:     %1").arg(LoadAverage()));
    if (failed)
        Print(QStringLiteral("A search or a history found nothing."));
    return failed ? 1 : 0;
}
