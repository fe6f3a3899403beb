#include "CliTestSupport.h"

#include "AtomicWrite.h"
#include "ScriptedDialogs.h"
#include "SessionFile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <cstdlib>

TCliRun RunCliProcess(const QStringList &args, const QString &workDir, const QStringList &env) {
    TCliRun run;
    QProcess process;
    process.setWorkingDirectory(workDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZYRN_DOCUMENTS"), workDir + QStringLiteral("/Documents"));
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

TSim::TSim(const QString &flashFile, const QStringList &args)
    : Process(std::make_unique<QProcess>()) {
    const QString binary = qEnvironmentVariable("ZYRN_SIM");
    if (binary.isEmpty()) {
        Problem = QStringLiteral("ZYRN_SIM is not set");
        return;
    }
    Process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Process->start(binary, QStringList{QStringLiteral("--save"), flashFile} + args);
    if (!Process->waitForStarted(5000)) {
        Problem = Process->errorString();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    while (!Process->canReadLine() && timer.elapsed() < 5000)
        Process->waitForReadyRead(100);
    if (!Process->canReadLine()) {
        Problem = QStringLiteral("zyrn-sim printed no port");
        return;
    }
    Port = QString::fromLocal8Bit(Process->readLine()).trimmed();
}

TSim::~TSim() {
    if (Process->state() != QProcess::NotRunning) {
        Process->terminate();
        if (!Process->waitForFinished(3000))
            Process->kill();
        Process->waitForFinished(1000);
    }
}

bool TSim::SaveFlash() {
    if (Process->state() != QProcess::Running)
        return false;
    ::kill(static_cast<pid_t>(Process->processId()), SIGUSR1);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000) {
        while (Process->canReadLine())
            if (Process->readLine().startsWith("saved "))
                return true;
        Process->waitForReadyRead(100);
    }
    return false;
}

TCapture::TCapture() {
    File = open_memstream(&Buffer, &Size);
}

TCapture::~TCapture() {
    if (File)
        std::fclose(File);
    std::free(Buffer);
}

QString TCapture::Text() {
    std::fflush(File);
    return QString::fromLocal8Bit(Buffer, static_cast<qsizetype>(Size));
}

TSession FactorySession() {
    TSession s;
    s.BuildSessionStrings(true);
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

QStringList LineTexts(const TSession &session) {
    QStringList lines;
    for (const TPreset &p : session.Presets)
        for (const TStrLine &line : p.Lines)
            lines << line.Text;
    for (const TPattern &p : session.Patterns)
        lines << p.Line.Text;
    for (const TRhythm &r : session.Rhythms)
        lines << r.Line.Text;
    for (const TChordSeq &c : session.ChordSeqs)
        lines << c.Line.Text;
    return lines;
}

QStringList LineTexts(const QString &file) {
    if (CheckXMLFile(file) != 0)
        return {};
    TSession session;
    TScriptedDialogs dialogs;
    const TSessionFileInfo info = ReadXMLToMemo(file, session, dialogs);
    if (!info.Complete)
        return {};
    return LineTexts(session);
}

QByteArray ReadAll(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteAll(const QString &file, const QByteArray &data) {
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}
