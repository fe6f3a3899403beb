/*
 * Runs the simulator's serving loop on the terminal's device end. ReadCommands feeds received
 * bytes to the device, Schedule turns the replies into timed entries in the Output queue, and
 * WriteDue writes each entry once its time has come, in small paced pieces when asked. Signal
 * handlers only raise flags, which PlugTime, Run and WaitUnplugged read between polls, so saving,
 * plugging and stopping all happen on the loop's own thread. Run ends on a stop, a hang-up or an
 * unplug. Attach then readies the same server for a new terminal and drops what was queued for the
 * old one.
 */
#include "SimServer.h"

#include "SimTerminal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

namespace {

// These flags are set by the handlers below and cleared by the loop; being volatile sig_atomic_t
// makes writing them inside a signal handler valid.
volatile std::sig_atomic_t SaveRequested = 0;
volatile std::sig_atomic_t StopRequested = 0;
volatile std::sig_atomic_t PlugRequested = 0;

void OnSave(int) {
    SaveRequested = 1;
}
void OnStop(int) {
    StopRequested = 1;
}
void OnPlug(int) {
    PlugRequested = 1;
}

// An unknown text followed by nothing counts as ended after this idle time.
constexpr double IDLE_END_MS = 30.0;
// Paced output leaves in pieces of at most this many bytes.
constexpr int PACE_PIECE = 16;

} // namespace

double SimNowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The sigaction structures are zeroed, so SA_RESTART is off and a signal interrupts poll or select
// with EINTR, letting the loop see the flag at once.
void InstallSimSignalHandlers() {
    struct sigaction save {};
    save.sa_handler = OnSave;
    sigaction(SIGUSR1, &save, nullptr);
    struct sigaction plug {};
    plug.sa_handler = OnPlug;
    sigaction(SIGUSR2, &plug, nullptr);
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGHUP, &stop, nullptr);
    // With SIGPIPE ignored, a write to a closed end fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
}

TSimServer::TSimServer(TSimDevice &device, const TSimTiming &timing, int fd, bool pace,
                       bool verbose)
    : Device(device), Timing(timing), Fd(fd), Pace(pace), Verbose(verbose) {}

void TSimServer::Schedule(const std::vector<TSimReply> &replies, double arrived) {
    for (const TSimReply &reply : replies) {
        if (Verbose)
            std::fprintf(stderr, "zyrn-sim: %s\n", qPrintable(reply.Command));
        if (CommandLog) {
            std::fprintf(CommandLog, "%s\n", qPrintable(reply.Command));
            std::fflush(CommandLog);
        }
        if (HangingUp)
            continue; // the device is going away: it answers nothing more
        // An answer starts no earlier than the last queued entry, so answers never interleave.
        // With the queue ending at 1000 ms, a command arriving at 990 ms and a latency of 20 ms,
        // the first piece is due at 1020 ms.
        const double base = std::max(arrived, Output.empty() ? 0.0 : Output.back().Due);
        double last = base;
        for (const TTimedChunk &chunk : ScheduleReply(reply, Timing)) {
            Output.push_back({base + chunk.AtMs, chunk.Bytes});
            last = base + chunk.AtMs;
        }
        if (reply.HangUp) {
            HangingUp = true;
            // The hang-up marker is an empty entry due with the last piece, so it leaves the queue
            // only after the whole answer.
            Output.push_back({last, QByteArray(), true});
        }
    }
}

double TSimServer::DueOf(const TOutput &output) const {
    if (!Pace)
        return output.Due;
    // A paced piece is due once the line is free and its bytes have crossed it: 16 bytes take 16 ×
    // 10000 / 57600, about 2.78 ms.
    const auto n = std::min<qsizetype>(output.Bytes.size(), PACE_PIECE);
    return std::max(output.Due, OutputFreeAt) + static_cast<double>(n) * BYTE_MS_57600;
}

bool TSimServer::WriteDue(double now) {
    // Paced output leaves in small pieces, each written when its last byte would have arrived
    // at 57600 baud.
    while (!Output.empty()) {
        TOutput &front = Output.front();
        const double due = DueOf(front);
        if (due > now)
            break;
        if (front.HangUp) {
            HungUp = true;
            return true;
        }
        const QByteArray piece = Pace ? front.Bytes.left(PACE_PIECE) : front.Bytes;
        const ssize_t written = write(Fd, piece.constData(), static_cast<size_t>(piece.size()));
        if (written < 0) {
            // On EAGAIN the entry stays in place, and Run waits for POLLOUT.
            if (errno == EAGAIN)
                return false; // the reader is behind
            if (errno == EINTR)
                break;
            SimFail("write");
        }
        // The next piece then cannot fall due before this one has finished on the line.
        if (Pace)
            OutputFreeAt = due;
        // After a short write, the unwritten rest stays at the front for the next pass.
        front.Bytes.remove(0, written);
        if (front.Bytes.isEmpty())
            Output.pop_front();
    }
    return true;
}

bool TSimServer::ReadCommands() {
    char buffer[4096];
    const ssize_t got = read(Fd, buffer, sizeof buffer);
    // errno is saved at once, before SimNowMs or the device can change it.
    const int error = errno;
    if (got > 0) {
        const double now = SimNowMs();
        LastInput = now;
        double arrived = now;
        if (Pace) {
            // In paced mode a batch counts as arrived when its last byte would have, after any
            // earlier batch; 100 bytes add about 17.4 ms.
            InputFreeAt = std::max(InputFreeAt, now) + static_cast<double>(got) * BYTE_MS_57600;
            arrived = InputFreeAt;
        }
        Schedule(Device.Feed(QByteArray(buffer, static_cast<int>(got))), arrived);
    } else if (got < 0 && error != EAGAIN && error != EINTR && error != EIO) {
        SimFail("read");
    }
    // End of file and EIO count as nobody on the serial end, while EAGAIN and EINTR count as
    // someone still there.
    return got > 0 || (got < 0 && error != EIO);
}

void TSimServer::Attach(int fd) {
    Fd = fd;
    Output.clear();
    // Clocks and hang-up state start over, so a terminal attached after a hang-up is answered
    // again.
    InputFreeAt = OutputFreeAt = LastInput = 0;
    HangingUp = HungUp = false;
}

namespace {

// Saves when SIGUSR1 came; true, once, when SIGUSR2 came or the time at (>= 0) has come.
bool PlugTime(const std::function<void()> &save, double at, double now) {
    // The save runs here, on the loop's thread, not inside the handler.
    if (SaveRequested) {
        SaveRequested = 0;
        save();
    }
    if (PlugRequested) {
        PlugRequested = 0;
        return true;
    }
    return at >= 0 && now >= at;
}

} // namespace

bool TSimServer::WaitUnplugged(const std::function<void()> &save, double plugAt) {
    while (!StopRequested) {
        const double now = SimNowMs();
        if (PlugTime(save, plugAt, now))
            return true;
        // poll with no descriptors just sleeps, for at most 100 ms or until the plug time; ceil
        // keeps it from waking just short of that time.
        const double wait = plugAt >= 0 ? std::min(100.0, plugAt - now) : 100.0;
        poll(nullptr, 0, static_cast<int>(std::ceil(wait))); // a signal ends it early
    }
    return false;
}

TSimEnd TSimServer::Run(const std::function<void()> &save, double unplugAt) {
    while (!StopRequested) {
        const double now = SimNowMs();
        // The unplug check comes first, so a due unplug wins over output still in the queue.
        if (PlugTime(save, unplugAt, now))
            return TSimEnd::Unplugged;
        const bool blocked = !WriteDue(now); // the terminal's buffer is full
        if (HungUp)
            return TSimEnd::HungUp;
        // Unknown text that nothing followed.
        if (Device.HasPendingText() && now - LastInput >= IDLE_END_MS)
            Schedule(Device.EndPending(), now);

        // The wait is the shortest of 100 ms, the front entry's due time (unless blocked, when
        // POLLOUT wakes the loop instead), the idle end of unknown text and the unplug time.
        double wait = 100;
        if (!Output.empty() && !blocked)
            wait = std::min(wait, std::max(0.0, DueOf(Output.front()) - now));
        if (Device.HasPendingText())
            wait = std::min(wait, std::max(0.0, LastInput + IDLE_END_MS - now));
        if (unplugAt >= 0)
            wait = std::min(wait, unplugAt - now);
#if defined(Q_OS_MACOS)
        // poll() serves no terminals on macOS; select() does, and a hang-up reads as EIO there.
        const int ms = static_cast<int>(std::ceil(wait));
        fd_set in, out;
        FD_ZERO(&in);
        FD_ZERO(&out);
        FD_SET(Fd, &in);
        if (blocked)
            FD_SET(Fd, &out);
        timeval timeout{ms / 1000, (ms % 1000) * 1000};
        const int ready = select(Fd + 1, &in, &out, nullptr, &timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            SimFail("select");
        }
        // With the serial end closed, the terminal reads as ready again at once, so the short
        // sleep keeps the loop from spinning.
        if (ready > 0 && FD_ISSET(Fd, &in) && !ReadCommands())
            usleep(10000); // nobody on the serial end; wait for the next open
#else
        pollfd pfd{Fd, static_cast<short>(POLLIN | (blocked ? POLLOUT : 0)), 0};
        const int ready = poll(&pfd, 1, static_cast<int>(std::ceil(wait)));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            SimFail("poll");
        }
        // POLLIN is served first; a hang-up or error flag alone would wake poll again immediately.
        if (ready > 0 && (pfd.revents & POLLIN))
            ReadCommands();
        else if (ready > 0 && (pfd.revents & (POLLHUP | POLLERR)))
            usleep(10000); // nobody on the serial end; wait for the next open
#endif
    }
    return TSimEnd::Stopped;
}
