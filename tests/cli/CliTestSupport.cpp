#include "CliTestSupport.h"

#include "AtomicWrite.h"
#include "ScriptedDialogs.h"
#include "SessionFile.h"
#include "TestSystem.h"

#include <QDateTime>
#include <QProcess>
#include <cstdlib>

TCliRun RunCliProcess(const QStringList &args, const QString &workDir, const QStringList &env,
                      const std::function<void()> &inChild) {
    TCliRun run;
    QProcess process;
    if (inChild && !SetInChild(process, inChild)) {
        run.Err = QStringLiteral("this system can not set up a child process");
        return run;
    }
    process.setWorkingDirectory(workDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZYRN_DOCUMENTS"), workDir + QStringLiteral("/Documents"));
    // The application data location (the library's database) is the test's own as well.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), workDir + QStringLiteral("/data"));
    for (const QString &item : env)
        environment.insert(item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("ZYRN_CLI"), args);
    if (!process.waitForStarted(5000)) {
        run.Err = QStringLiteral("zyrn-cli did not start: ") + process.errorString();
        return run;
    }
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(1000);
        run.Err = QStringLiteral("zyrn-cli did not finish");
        return run;
    }
    run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.Err = QString::fromLocal8Bit(process.readAllStandardError());
    run.Exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

TSession FactorySession() {
    TSession s;
    s.BuildSessionStrings();
    return s;
}

TSession DistinctSession() {
    TSession s;
    for (std::size_t n = 0; n < s.Presets.size(); ++n) {
        TPreset &p = s.Presets[n];
        p.BuildValList(true);
        p.Pad.Velocity = 90 + static_cast<int>(n);
        p.Motif[1].Velocity = 100 + static_cast<int>(n);
        p.BuildValString();
    }
    for (std::size_t i = 0; i < s.Patterns.size(); ++i) {
        TPattern &p = s.Patterns[i];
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
        c.Repeats[0].Repeat = static_cast<int>(i) + 1;
        c.Sections[0].Changes[0].Key = static_cast<int>(i) + 2;
        c.BuildValString();
    }
    return s;
}

QByteArray SessionText(const TSession &session) {
    return SessionDocument(session, QStringLiteral("ZYRN ver test"),
                           QStringLiteral("The ZYRN serial# = TEST"), QDateTime::currentDateTime());
}

void WriteSession(const QString &file, const TSession &session) {
    WriteFileAtomically(file, SessionText(session));
}

QStringList LineTexts(const QString &file) {
    TSession session;
    if (!ReadXMLToMemo(file, session).Ok())
        return {};
    return LineTexts(session);
}
