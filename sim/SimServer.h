#pragma once

#include "SimDevice.h"
#include "SimSchedule.h"

#include <QByteArray>
#include <cstdio>
#include <deque>
#include <functional>
#include <vector>

// SIGUSR1 asks for the flash to be saved; SIGUSR2 unplugs the device, or plugs it back in;
// SIGTERM, SIGINT and SIGHUP end the simulator.
void InstallSimSignalHandlers();

// The simulator's clock, in ms.
double SimNowMs();

// Why serving the terminal ended.
enum class TSimEnd { Stopped, HungUp, Unplugged };

// The simulator's loop: reads commands from the device's end of the terminal, hands them to the
// device, and writes the answers when they are due (after the latency, in pieces, paced at
// 57600 baud when asked). Answers leave one after the other, never mixed.
class TSimServer {
public:
    TSimServer(TSimDevice &device, const TSimTiming &timing, int fd, bool pace, bool verbose);

    // Serves the terminal until a stop signal, the device hanging up, SIGUSR2 or the time
    // unplugAt (SimNowMs; < 0: none); save is called whenever SIGUSR1 arrived.
    TSimEnd Run(const std::function<void()> &save, double unplugAt);
    // While unplugged: waits until plugAt (< 0: none) or SIGUSR2 (true), or a stop signal
    // (false); save as above.
    bool WaitUnplugged(const std::function<void()> &save, double plugAt);
    // Serves a new terminal: what was owed on the old one is lost with it.
    void Attach(int fd);
    // Every command received is also written to log, one a line (nullptr: none).
    void SetCommandLog(FILE *log) { CommandLog = log; }

private:
    struct TOutput {
        double Due;
        QByteArray Bytes;
        bool HangUp = false; // the device goes away here
    };

    void Schedule(const std::vector<TSimReply> &replies, double arrived);
    // When the front output may be written (paced output: when its piece has "arrived").
    double DueOf(const TOutput &output) const;
    // Writes what is due; false when the terminal takes no more for now.
    bool WriteDue(double now);
    // Takes what the serial end sent; false once nobody is on it.
    bool ReadCommands();

    TSimDevice &Device;
    TSimTiming Timing;
    int Fd;
    bool Pace;
    bool Verbose;
    FILE *CommandLog = nullptr;
    std::deque<TOutput> Output;
    double InputFreeAt = 0;  // paced input: when the last byte received has "arrived"
    double OutputFreeAt = 0; // paced output: when the line is free again
    double LastInput = 0;
    bool HangingUp = false; // a hang-up is scheduled: nothing more is taken in
    bool HungUp = false;    // the hang-up is due: the loop ends
};
