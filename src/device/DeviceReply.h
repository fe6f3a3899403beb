#pragma once

#include "LinkResults.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// Where the first closed line from offset from on that decides a confirmed send ends: the
// offset just past its line end, or -1 when no such line has arrived. lines receives the lines
// from from up to and including that line.
qsizetype DecidingLineEnd(const QByteArray &bytes, qsizetype from, QStringList *lines = nullptr);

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

// True when the closed lines of the reply received so far hold everything of its shape.
bool ReplyComplete(TReplyShape shape, const QByteArray &received);

// Storing a dump's lines into a session: only the line texts and LineNum change. Each returns
// how many elements of the kind arrived whole (a preset counts when all ten of its lines came).
// A number that is not a number raises EConvertError; one outside its range raises
// EDeviceDataError; the lines before the bad one stay stored.
int StorePresetDump(const QStringList &lines, TSession &session);
int StorePatternDump(const QStringList &lines, TSession &session);
int StoreRhythmDump(const QStringList &lines, TSession &session);
int StoreChordDump(const QStringList &lines, TSession &session);
