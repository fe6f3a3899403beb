// The zyrn-sim program itself: its pseudo-terminal, signals and options.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

QString SimBinary() {
    return qEnvironmentVariable("ZYRN_SIM");
}

class SimProgramTest : public ::testing::Test {
protected:
    void Start(const QStringList &args) {
        ASSERT_FALSE(SimBinary().isEmpty()) << "ZYRN_SIM is not set";
        Process.start(SimBinary(), args);
        ASSERT_TRUE(Process.waitForStarted(5000));
        ASSERT_TRUE(Process.waitForReadyRead(5000));
        Path = QString::fromLocal8Bit(Process.readLine()).trimmed();
        Fd = ::open(QFile::encodeName(Path).constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(Fd, 0) << Path.toStdString();
        termios tio{};
        tcgetattr(Fd, &tio);
        cfmakeraw(&tio);
        tcsetattr(Fd, TCSANOW, &tio);
    }
    void TearDown() override {
        if (Fd >= 0)
            ::close(Fd);
        if (Process.state() != QProcess::NotRunning) {
            Process.terminate();
            Process.waitForFinished(3000);
        }
    }
    void Send(const QByteArray &bytes) {
        ASSERT_EQ(::write(Fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    }
    // Reads until `until` appears or the time is up.
    QByteArray Receive(const QByteArray &until, int ms = 3000) {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        while (!got.contains(until) && timer.elapsed() < ms) {
            pollfd p{Fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buf[1024];
                const ssize_t n = ::read(Fd, buf, sizeof buf);
                if (n > 0)
                    got.append(buf, static_cast<int>(n));
            }
        }
        return got;
    }

    QProcess Process;
    QString Path;
    int Fd = -1;
};

} // namespace

TEST_F(SimProgramTest, AnswersOnItsTerminalAndSavesOnSignal) {
    QTemporaryDir dir;
    const QString save = dir.filePath(QStringLiteral("flash.ses"));
    const QString link = dir.filePath(QStringLiteral("port"));
    Start({"--save", save, "--link", link, "--line-end", "lf"});
    EXPECT_EQ(QFile::symLinkTarget(link), Path);

    Send("<n");
    usleep(20000); // the rest of the command comes later
    Send(">");
    EXPECT_EQ(Receive("\n"), "<SN Number: ZYRN-00012345>\n");

    Send("<Patt22-40,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16><STRPatt22>");
    EXPECT_EQ(Receive("SUCCESS\nSUCCESS\n"), "SUCCESS\nSUCCESS\n");

    ::kill(static_cast<pid_t>(Process.processId()), SIGUSR1);
    ASSERT_TRUE(Process.waitForReadyRead(3000));
    EXPECT_EQ(Process.readLine().trimmed(), "saved " + save.toLocal8Bit());
    QFile file(save);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        file.readAll().contains("&lt;Patt22-40,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16&gt;"));

    Process.terminate();
    ASSERT_TRUE(Process.waitForFinished(3000));
    EXPECT_EQ(Process.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(link));
}

TEST_F(SimProgramTest, UnknownTextWithoutEndIsAnsweredAfterAMoment) {
    Start({});
    Send("xyz");
    EXPECT_EQ(Receive("\r\n"), "ERR\r\n");
}

TEST_F(SimProgramTest, LatencyDelaysEveryAnswerIncludingTheIdentity) {
    Start({"--latency", "400"});
    for (const QByteArray command : {"a", "<n>", "<STRPatt21>"}) {
        SCOPED_TRACE(command.toStdString());
        QElapsedTimer timer;
        timer.start();
        Send(command);
        const QByteArray answer = Receive("\r\n", 5000);
        EXPECT_FALSE(answer.isEmpty());
        // A slow machine can only make the answer later, never earlier.
        EXPECT_GE(timer.elapsed(), 400);
        Receive("never", 300); // the rest of a longer answer
    }
}

TEST_F(SimProgramTest, HangingUpDeliversTheLastAnswerThenEndsTheLine) {
    Start({"--hang-up-after", "2"});
    Send("<STRPatt21><STRPatt22>");
    EXPECT_EQ(Receive("SUCCESS\r\nSUCCESS\r\n"), "SUCCESS\r\nSUCCESS\r\n");
    ASSERT_TRUE(Process.waitForFinished(10000)) << "the device went away";
    EXPECT_EQ(Process.exitCode(), 0);
    // The line is dead: reading reports the hang-up (or end of file), never an answer.
    pollfd p{Fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 3000), 1);
    char byte = 0;
    EXPECT_LE(::read(Fd, &byte, 1), 0);
}

TEST(SimProgramHelpTest, HelpDescribesTheOptions) {
    ASSERT_FALSE(SimBinary().isEmpty());
    QProcess process;
    process.start(SimBinary(), {"--help"});
    ASSERT_TRUE(process.waitForFinished(5000));
    const QByteArray help = process.readAllStandardOutput();
    for (const char *option :
         {"--session", "--link", "--save", "--save-on-exit", "--latency", "--fragment",
          "--dump-pause", "--silent", "--silent-after", "--refuse-chord-store", "--identity",
          "--omit", "--pace", "--hang-up-after", "--hang-up-after-presets", "--late-lf", "SIGUSR1"})
        EXPECT_TRUE(help.contains(option)) << option;
}
