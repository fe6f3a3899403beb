// The zyrn-sim program itself: its pseudo-terminal, signals and options.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The simulator's path comes from the ZYRN_SIM environment variable. When it is unset this is
// empty, and the tests stop at their first check.
QString SimBinary() {
    return qEnvironmentVariable("ZYRN_SIM");
}

// Runs the simulator as a child process and talks to it through its pseudo-terminal. Fd is the
// open terminal or -1, and TearDown closes it before stopping the process.
class SimProgramTest : public ::testing::Test {
protected:
    void Start(const QStringList &args, bool open = true) {
        ASSERT_FALSE(SimBinary().isEmpty()) << "ZYRN_SIM is not set";
        Process.start(SimBinary(), args);
        ASSERT_TRUE(Process.waitForStarted(5000));
        // The simulator's first line on standard output is the terminal path, or the link path
        // when it starts unplugged; that second case is why `open` can be false.
        Path = NextLine();
        if (open)
            Open(Path);
    }
    void Open(const QString &path) {
        // Closing any earlier descriptor lets a test reopen the port after a replug without
        // leaking the old one.
        if (Fd >= 0)
            ::close(Fd);
        // O_NOCTTY keeps the terminal from becoming the test's controlling terminal.
        Fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(Fd, 0) << path.toStdString();
        termios tio{};
        tcgetattr(Fd, &tio);
        // Raw mode turns off echo, line editing and character translation, so bytes pass unchanged
        // in both directions and "\r\n" arrives exactly as sent.
        cfmakeraw(&tio);
        tcsetattr(Fd, TCSANOW, &tio);
    }
    // The simulator's next line on standard output.
    QString NextLine(int ms = 5000) {
        QElapsedTimer timer;
        timer.start();
        // Waits in 50 ms steps. On timeout readLine finds nothing and an empty string is returned.
        while (!Process.canReadLine() && timer.elapsed() < ms)
            Process.waitForReadyRead(50);
        return QString::fromLocal8Bit(Process.readLine()).trimmed();
    }
    void Signal(int signal) { ::kill(static_cast<pid_t>(Process.processId()), signal); }
    // True when the line on Fd is dead: reading reports the hang-up or the end, never bytes.
    bool LineHungUp() {
        pollfd p{Fd, POLLIN, 0};
        char byte = 0;
        // poll reports a hang-up even though only POLLIN is asked for, and a read of 0 or an error
        // then means the line is gone. A waiting byte, or three seconds with nothing, gives false.
        return ::poll(&p, 1, 3000) == 1 && ::read(Fd, &byte, 1) <= 0;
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
        // The whole buffer must go out in one write.
        ASSERT_EQ(::write(Fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    }
    // Reads until `until` appears or the time is up.
    QByteArray Receive(const QByteArray &until, int ms = 3000) {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        // Returns whatever has arrived once time runs out, so callers comparing the exact text see
        // what did come. One read can take bytes beyond `until`.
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
    // --line-end lf makes answers end with "\n" only; the tests without it expect "\r\n".
    Start({"--save", save, "--link", link, "--line-end", "lf"});
    EXPECT_EQ(QFile::symLinkTarget(link), Path);

    Send("<n");
    usleep(20000); // the rest of the command comes later
    Send(">");
    EXPECT_EQ(Receive("\n"), "<SN Number: ZYRN-00012345>\n");

    Send("<Patt22-40,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16><STRPatt22>");
    EXPECT_EQ(Receive("SUCCESS\nSUCCESS\n"), "SUCCESS\nSUCCESS\n");

    ::kill(static_cast<pid_t>(Process.processId()), SIGUSR1);
    // SIGUSR1 makes the simulator save its flash to the --save file and print "saved" followed by
    // that path.
    ASSERT_TRUE(Process.waitForReadyRead(3000));
    EXPECT_EQ(Process.readLine().trimmed(), "saved " + save.toLocal8Bit());
    QFile file(save);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved file holds the stored pattern with < and > written as &lt; and &gt;.
    EXPECT_TRUE(
        file.readAll().contains("&lt;Patt22-40,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16&gt;"));

    Process.terminate();
    ASSERT_TRUE(Process.waitForFinished(3000));
    EXPECT_EQ(Process.exitCode(), 0);
    // A normal end removes the link.
    EXPECT_FALSE(QFile::exists(link));
}

TEST_F(SimProgramTest, UnknownTextWithoutEndIsAnsweredAfterAMoment) {
    Start({});
    Send("xyz");
    // Text with no end and no known shape is answered ERR once no more bytes have come for a
    // while.
    EXPECT_EQ(Receive("\r\n"), "ERR\r\n");
}

TEST_F(SimProgramTest, LatencyDelaysEveryAnswerIncludingTheIdentity) {
    Start({"--latency", "400"});
    // Covers a version answer, a serial-number request and a store.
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
    // After the second answer the simulator exits on its own with code 0, and the terminal then
    // reads as hung up.
    ASSERT_TRUE(Process.waitForFinished(10000)) << "the device went away";
    EXPECT_EQ(Process.exitCode(), 0);
    EXPECT_TRUE(LineHungUp());
}

TEST_F(SimProgramTest, UnplugAndReplugOnSignalAtTheSameLinkPath) {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("port"));
    Start({"--link", link});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // SIGUSR2 alternates between unplugging and plugging back in; two rounds check that this
        // repeats.
        Signal(SIGUSR2);
        ASSERT_EQ(NextLine(), "unplugged");
        EXPECT_TRUE(LineHungUp()) << "the program holding the port sees it go";
        EXPECT_FALSE(QFileInfo::exists(link)) << "the port left the folder";
        Signal(SIGUSR2);
        const QString line = NextLine();
        ASSERT_TRUE(line.startsWith("plugged in /")) << line.toStdString();
        // "plugged in " is eleven characters long, so mid(11) is the new terminal path, and the
        // link must point to it.
        EXPECT_EQ(QFile::symLinkTarget(link), line.mid(11));
        // The old descriptor is dead, so the port is opened again through the link.
        Open(link);
        Send("<n>");
        EXPECT_EQ(Receive("\r\n"), "<SN Number: ZYRN-00012345>\r\n");
    }
}

TEST_F(SimProgramTest, PortsThatComeAndGoByTime) {
    // Each: the options, whether the port is there at start, what is sent before it goes, and
    // whether it keeps going and coming; back for good, it answers beyond the hang-up's count.
    struct TCase {
        const char *Name;
        QStringList Args;
        bool ThereAtStart;
        QByteArray Commands;
        bool Cycles;
    };
    const TCase cases[] = {
        {"plugged in after start", {"--unplugged", "--replug-after", "300"}, false, {}, false},
        {"unplugged after a time, again and again",
         {"--unplug-after", "800", "--replug-after", "300"},
         true,
         {},
         true},
        {"hang-up, then back for good",
         {"--hang-up-after", "1", "--replug-after", "300"},
         true,
         "<n>",
         false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("port"));
        // The port is opened only after the link check, since a port unplugged at start has no
        // terminal yet.
        Start(QStringList{"--link", link} + c.Args, false);
        EXPECT_EQ(QFileInfo::exists(link), c.ThereAtStart);
        if (c.ThereAtStart) {
            EXPECT_EQ(QFile::symLinkTarget(link), Path);
            Open(link);
            if (!c.Commands.isEmpty()) {
                Send(c.Commands);
                EXPECT_TRUE(Receive("\r\n").contains("<SN"));
            }
            // The port goes away at the set time, or in the hang-up case after its one answer.
            ASSERT_EQ(NextLine(), "unplugged");
            EXPECT_TRUE(LineHungUp());
        } else {
            EXPECT_EQ(Path, link) << "unplugged, it prints where the port will appear";
        }
        ASSERT_TRUE(NextLine().startsWith("plugged in /"));
        if (c.Cycles) {
            EXPECT_EQ(NextLine(), "unplugged");
            EXPECT_TRUE(NextLine().startsWith("plugged in /"));
        } else {
            // Back for good, the port answers two serial-number requests, more than the hang-up
            // count of one.
            Open(link);
            Send("<n><n>");
            EXPECT_EQ(Receive("\r\n<SN Number: ZYRN-00012345>\r\n"),
                      "<SN Number: ZYRN-00012345>\r\n<SN Number: ZYRN-00012345>\r\n");
            ::close(Fd);
            // Reset so that neither TearDown nor the next case's Open closes this descriptor
            // again.
            Fd = -1;
        }
        Process.terminate();
        ASSERT_TRUE(Process.waitForFinished(3000));
        // Each case ends with the link removed once the process has stopped.
        EXPECT_FALSE(QFileInfo::exists(link));
    }
}

TEST(SimProgramHelpTest, HelpDescribesTheOptions) {
    ASSERT_FALSE(SimBinary().isEmpty());
    QProcess process;
    process.start(SimBinary(), {"--help"});
    ASSERT_TRUE(process.waitForFinished(5000));
    const QByteArray help = process.readAllStandardOutput();
    // The help text must name each option and both signals the simulator reacts to.
    for (const char *option :
         {"--session",  "--link",       "--save",      "--save-on-exit",  "--latency",
          "--fragment", "--dump-pause", "--silent",    "--silent-after",  "--refuse-chord-store",
          "--identity", "--omit",       "--pace",      "--hang-up-after", "--hang-up-after-presets",
          "--late-lf",  "SIGUSR1",      "--unplugged", "--unplug-after",  "--replug-after",
          "SIGUSR2"})
        EXPECT_TRUE(help.contains(option)) << option;
}
