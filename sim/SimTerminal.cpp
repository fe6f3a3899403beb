/*
 * Makes the simulated serial port out of a pseudo-terminal. The simulator keeps the non-blocking
 * master end. The slave end is the path a client opens; it is set raw at 57600 baud and can also
 * be reached through a symbolic link. PlugIn and Unplug create and close the pair, so each plug-in
 * may give a new Path.
 */
#include "SimTerminal.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// Prints the failing call with errno's message and exits with status 1, so callers go on as if it
// never returns.
void SimFail(const char *what) {
    std::fprintf(stderr, "zyrn-sim: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

TSimTerminal::TSimTerminal(const QString &link, bool pluggedIn) : Link(link) {
    if (pluggedIn)
        PlugIn();
}

void TSimTerminal::PlugIn() {
    if (PluggedIn())
        return;
    Master = posix_openpt(O_RDWR | O_NOCTTY);
    if (Master < 0)
        SimFail("posix_openpt");
    if (grantpt(Master) != 0 || unlockpt(Master) != 0)
        SimFail("grantpt/unlockpt");
    const char *slaveName = ptsname(Master);
    if (!slaveName)
        SimFail("ptsname");
    Path = QString::fromLocal8Bit(slaveName);
    // The slave is opened here so its settings can be made; cfmakeraw turns off echo and line
    // editing, so bytes pass unchanged.
    Slave = open(slaveName, O_RDWR | O_NOCTTY);
    if (Slave < 0)
        SimFail("open serial end");
    termios tio{};
    if (tcgetattr(Slave, &tio) != 0)
        SimFail("tcgetattr");
    cfmakeraw(&tio);
    cfsetispeed(&tio, B57600);
    cfsetospeed(&tio, B57600);
    if (tcsetattr(Slave, TCSANOW, &tio) != 0)
        SimFail("tcsetattr");
    // With O_NONBLOCK set, reads and writes on the master return EAGAIN instead of waiting, as the
    // server expects.
    fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);

    if (!Link.isEmpty()) {
        // symlink fails on an existing path, so any old link is removed first.
        QFile::remove(Link);
        if (symlink(slaveName, QFile::encodeName(Link).constData()) != 0)
            SimFail("symlink");
    }
}

void TSimTerminal::WaitUntilRead(int ms) const {
    // What was written may still be on its way into the serial end's queue: wait until it is
    // seen there (or the reader was quicker), then until the reader has taken it all.
    const auto waiting = [this] {
        int bytes = 0;
        return ioctl(Slave, FIONREAD, &bytes) == 0 ? bytes : 0;
    };
    int waited = 0;
    // This waits up to 300 ms for the bytes to show up, then up to ms for the reader to drain
    // them, then 50 ms more. A failing FIONREAD counts as empty.
    while (waiting() == 0 && waited < 300) {
        usleep(10000);
        waited += 10;
    }
    for (waited = 0; waiting() > 0 && waited < ms; waited += 10)
        usleep(10000);
    usleep(50000);
}

void TSimTerminal::Unplug() {
    if (!PluggedIn())
        return;
    // The link is removed only if it still points at this terminal.
    if (!Link.isEmpty() && QFile::symLinkTarget(Link) == Path)
        QFile::remove(Link);
    close(Slave);
    close(Master);
    Slave = Master = -1;
    Path.clear();
}

TSimTerminal::~TSimTerminal() {
    Unplug();
}
