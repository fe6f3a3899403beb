#pragma once

#include "Session.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// Who the simulated device claims to be when asked for its version.
enum class TSimIdentity { Zyrn, Hxrt, Foreign };

// Kinds as the dumps know them, in dump order.
enum TSimKind { SIM_PRESETS = 0, SIM_PATTERNS, SIM_RHYTHMS, SIM_CHORDS, SIM_KIND_COUNT };

struct TSimOptions {
    TSimIdentity Identity = TSimIdentity::Zyrn;
    QString VersionText = QStringLiteral("ZYRN ver 1.0.3");
    QString Serial = QStringLiteral("ZYRN-00012345"); // 13 characters
    bool Silent = false;                              // never answers
    int SilentAfter = -1;                   // >= 0: answers only the first this many commands
    QStringList RefusePrefixes;             // commands beginning with one of these get "ERR"
    std::array<int, SIM_KIND_COUNT> Omit{}; // dumps leave out this many last elements
    // >= 1: the device hangs up (goes away) once it has answered this many commands. Each
    // hang-up option acts once: a device plugged in again answers normally.
    int HangUpAfter = -1;
    // >= 0: the presets dump sends this many presets whole, then the next one's header, three
    // lines and half of its fourth line, and the device hangs up in the middle of that line.
    int HangUpAfterPresets = -1;
};

// One answer of the device: its lines, without line ends.
struct TSimReply {
    QString Command;
    QStringList Lines;
    bool Dump = false;    // a dump ("<a>" to "<d>")
    bool CutLast = false; // the last line leaves without its line end
    bool HangUp = false;  // the device goes away once this answer is out
};

// The device's side of the protocol. Commands arrive without line ends or framing, possibly in
// pieces; the device knows them by their shape:
// - "a" and "b" are single letters, answered at once;
// - "<" starts a bracketed command that ends with the next ">" ("<a>" to "<d>", "<n>", a value
//   line, a store command); a second "<" before the ">" abandons the first text with "ERR";
// - line ends and blanks between commands are ignored;
// - any other text up to the next blank, line end or "<" (or an idle moment, EndPending) is
//   unknown and answered "ERR".
// Value lines go into the working memory; store commands copy it into the flash under the
// given number.
class TSimDevice {
public:
    static constexpr int MAX_COMMAND = 4096;

    explicit TSimDevice(TSimOptions options = {});

    TSession &Flash() { return Memory; }
    const TSession &Flash() const { return Memory; }
    TSimOptions &Options() { return Opts; }

    // Takes received bytes; returns the answers to the commands they completed, in order.
    std::vector<TSimReply> Feed(const QByteArray &bytes);
    // True while unknown text waits for its end.
    bool HasPendingText() const { return State == TState::Unknown; }
    // Ends pending unknown text (the line went idle) and answers it.
    std::vector<TSimReply> EndPending();
    // The device was unplugged and is back: a command cut off by the unplug is forgotten. Flash
    // and working memory stay.
    void Replugged();

    // Every command recognised so far.
    QStringList Commands;

private:
    enum class TState { Idle, Bracket, Unknown };
    TSimReply Execute(const QString &command);
    QStringList Answer(const QString &command, bool &dump);
    QStringList Dump(TSimKind kind) const;
    bool LoadValueLine(const QString &command);
    bool Store(const QString &command);

    TSimOptions Opts;
    TSession Memory;
    TState State = TState::Idle;
    QString Pending;
    // Working memory: the ten preset lines and one line of each other kind.
    std::array<QString, PRESET_LINE_COUNT> WorkPreset;
    QString WorkPattern;
    QString WorkRhythm;
    QString WorkChord;
};
