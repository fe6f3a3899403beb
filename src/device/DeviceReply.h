#pragma once

#include "LinkResults.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>

class TSession;

// Reading the device's replies: splitting them into lines, recognising when a reply is
// complete, and storing dump lines into a session.

// The device's texts are plain ASCII; any other byte is kept as its Latin-1 character.
QString ReplyText(const QByteArray &bytes);

// The lines of a reply, split at CR LF, LF or CR, line ends removed. A last line without a
// line end is included; an empty text after the last line end is not.
QStringList ReplyLines(const QByteArray &bytes);
// Only the lines that a line end has closed.
QStringList ClosedReplyLines(const QByteArray &bytes);

// The decision of a confirmed send: the first line holding "SUCCESS" (Success) or "ERR"
// (Refused) decides; Undecided when no line holds either. decidingLine receives that line.
TAttemptResult DecideReply(const QStringList &lines, QString *decidingLine = nullptr);

// What a command's reply is expected to hold, so that the exchange can tell when it is over.
enum class TReplyShape {
    Confirm,  // value lines and store commands: a line holding "SUCCESS" or "ERR"
    Presets,  // "<a>": eight headers, each followed by ten preset lines
    Patterns, // "<b>": patterns 21 to 40
    Rhythms,  // "<c>": rhythms 21 to 40
    Chords,   // "<d>": chord sequences 1 to 5
    Serial,   // "<n>": a line holding "<SN"
    Free      // "a", "b" and anything else: only silence ends it
};
TReplyShape ShapeOfRequest(const QString &command);

// Follows a reply as it grows and tells when its closed lines hold everything of its shape.
// Each update looks only at the bytes that arrived since the one before, so following a reply
// costs time in proportion to its length, however many pieces it comes in.
class TReplyProgress {
public:
    explicit TReplyProgress(TReplyShape shape = TReplyShape::Free) : Kind(shape) {}
    // received: the reply so far, beginning with what earlier updates were given. True once the
    // reply is complete.
    bool Update(const QByteArray &received);
    // Takes one whole line of the reply; true once the reply is complete.
    bool Take(const QString &line);
    bool Complete() const { return Done; }
    TReplyShape Shape() const { return Kind; }

private:
    void TakeLine(const QString &line);

    TReplyShape Kind;
    qsizetype Scanned = 0;   // bytes looked at
    qsizetype LineStart = 0; // where the line being received began
    bool SkipLineFeed = false;
    bool Done = false;
    // Presets: the headers and the lines seen of each preset; the others: the numbers seen.
    std::array<std::bitset<16>, 8> PresetLines{};
    std::bitset<8> PresetHeaders;
    int CurrentPreset = 0;
    std::bitset<64> Numbers;
};

// True when the closed lines of the reply received so far hold everything of its shape.
bool ReplyComplete(TReplyShape shape, const QByteArray &received);

// The lines of a dump that may be stored: every closed line, and a last line without a line
// end only when it is a whole value line (it holds its closing ">"). A line the device broke
// off when it went away is left out.
QStringList DumpLines(const QByteArray &bytes);
// The same for a reply already cut into lines, whose last line arrived without its end when
// openTail is set.
QStringList DumpLines(const QStringList &lines, bool openTail);

// Storing a dump's lines into a session: only the line texts and LineNum change, and only for
// elements that arrived whole (a preset when all ten of its lines came, the others when their
// line holds its closing ">"): no element ever mixes lines it held with lines of the dump.
// Each returns how many elements it stored. A number that is not a number raises
// EConvertError; one outside its range raises EDeviceDataError; the elements that came whole
// before the bad line stay stored.
int StorePresetDump(const QStringList &lines, TSession &session);
int StorePatternDump(const QStringList &lines, TSession &session);
int StoreRhythmDump(const QStringList &lines, TSession &session);
int StoreChordDump(const QStringList &lines, TSession &session);
