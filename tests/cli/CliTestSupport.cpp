/*
 * Starts the zyrn-cli executable named by ZYRN_CLI as a child process and collects what it printed
 * and its exit code. Its Documents and data locations are redirected into the test's working
 * folder. RunCliProcess is StartCliProcess followed by FinishCliProcess; the split lets a test
 * keep one run going while it does other work. The session helpers build either the factory
 * session or one with index-dependent values, turn it into session file text with fixed identity
 * strings, write it, and read a file back into its value line texts.
 */
#include "CliTestSupport.h"

#include "AtomicWrite.h"
#include "ScriptedDialogs.h"
#include "SessionFile.h"
#include "TestSystem.h"

#include <QDateTime>
#include <QProcess>
#include <cstdlib>

std::unique_ptr<QProcess> StartCliProcess(const QStringList &args, const QString &workDir,
                                          const QStringList &env,
                                          const std::function<void()> &inChild) {
    auto process = std::make_unique<QProcess>();
    // The hook is attached before start(), so it is in place when the child is created.
    if (inChild)
        SetInChild(*process, inChild); // where a system can not, the test says so and skips
    process->setWorkingDirectory(workDir);
    // The environment starts from the test's own environment. Later inserts replace earlier ones,
    // so an env item can also override ZYRN_DOCUMENTS or XDG_DATA_HOME.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZYRN_DOCUMENTS"), workDir + QStringLiteral("/Documents"));
    // The application data location (the library's database) is the test's own as well.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), workDir + QStringLiteral("/data"));
    for (const QString &item : env)
        environment.insert(item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1));
    process->setProcessEnvironment(environment);
    // start() returns at once and its failure is not checked here. A missing or empty ZYRN_CLI
    // shows up later as FailedToStart in FinishCliProcess.
    process->start(qEnvironmentVariable("ZYRN_CLI"), args);
    return process;
}

TCliRun FinishCliProcess(QProcess &process, int timeoutMs) {
    TCliRun run;
    // This covers a process still starting after 5 s and one that already failed to start. In both
    // cases Exit stays -1 and Out stays empty.
    if ((process.state() == QProcess::Starting && !process.waitForStarted(5000)) ||
        process.error() == QProcess::FailedToStart) {
        run.Err = QStringLiteral("zyrn-cli did not start: ") + process.errorString();
        return run;
    }
    // A process seen to end already (by an earlier wait) is not waited for again.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(timeoutMs)) {
        // The process is killed and given a second to end, so that it is gone before the function
        // returns. Its output is not collected.
        process.kill();
        process.waitForFinished(1000);
        run.Err = QStringLiteral("zyrn-cli did not finish");
        return run;
    }
    // Both streams are read only after the process ended, so they hold everything it wrote,
    // decoded in the local 8-bit encoding.
    run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(process.readAllStandardError());
    // A crash is reported as -1, the same as a failed start or a timeout.
    run.Exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

TCliRun RunCliProcess(const QStringList &args, const QString &workDir, const QStringList &env,
                      const std::function<void()> &inChild) {
    // The process is destroyed on return, after FinishCliProcess has waited for it or killed it.
    const std::unique_ptr<QProcess> process = StartCliProcess(args, workDir, env, inChild);
    return FinishCliProcess(*process);
}

TSession FactorySession() {
    TSession s;
    // Rebuilds every line text from the values, so file text and line texts match the values.
    s.BuildSessionStrings();
    return s;
}

TSession DistinctSession() {
    TSession s;
    // Each preset gets velocities that depend on its index: preset n has Pad velocity 90+n and
    // Motif[1] velocity 100+n. Its line text is rebuilt after the change.
    for (std::size_t n = 0; n < s.Presets.size(); ++n) {
        TPreset &p = s.Presets[n];
        p.BuildValList(true);
        p.Pad.Velocity = 90 + static_cast<int>(n);
        p.Motif[1].Velocity = 100 + static_cast<int>(n);
        p.BuildValString();
    }
    for (std::size_t i = 0; i < s.Patterns.size(); ++i) {
        TPattern &p = s.Patterns[i];
        // PatType cycles through 1, 2, 3, and steps are taken modulo PatType*20+1, which keeps
        // them within 0..20, 0..40 or 0..60. For example, i=1 gives PatType 2 and modulus 41, so
        // step j=2 is (3+10)%41 = 13.
        p.PatType = 1 + static_cast<int>(i % 3);
        for (std::size_t j = 0; j < p.Steps.size(); ++j)
            p.Steps[j] =
                static_cast<int>((i * 3 + j * 5) % static_cast<std::size_t>(p.PatType * 20 + 1));
        p.BuildValString();
    }
    for (std::size_t i = 0; i < s.Rhythms.size(); ++i) {
        TRhythm &r = s.Rhythms[i];
        for (std::size_t j = 0; j < r.Beats.size(); ++j)
            r.Beats[j] = static_cast<int>((i * 11 + j * 7) % 129);
        r.BuildValString();
    }
    for (std::size_t i = 0; i < s.ChordSeqs.size(); ++i) {
        TChordSeq &c = s.ChordSeqs[i];
        c.BuildValList(true);
        // The first repeat becomes i+1 and the first change's key becomes i+2, so each chord
        // sequence gets its own pair of values.
        c.Repeats[0].Repeat = static_cast<int>(i) + 1;
        c.Sections[0].Changes[0].Key = static_cast<int>(i) + 2;
        c.BuildValString();
    }
    return s;
}

QByteArray SessionText(const TSession &session) {
    // The identity strings are fixed and the current time is passed in, so the writer is never
    // asked about a real device.
    return SessionDocument(session, QStringLiteral("ZYRN ver test"),
                           QStringLiteral("The ZYRN serial# = TEST"), QDateTime::currentDateTime());
}

void WriteSession(const QString &file, const TSession &session) {
    WriteFileAtomically(file, SessionText(session));
}

QStringList LineTexts(const QString &file) {
    TSession session;
    // A file that cannot be read gives the same empty list as a session with no value lines.
    if (!ReadXMLToMemo(file, session).Ok())
        return {};
    // This calls the overload that takes a session in memory.
    return LineTexts(session);
}
