/*
 * Simulates the device's end of the serial protocol. Feed runs received bytes through a small
 * state machine that cuts them into commands. Execute records each command, answers it through
 * Answer and shapes the reply from the options. Answer passes dumps to Dump, value lines to
 * LoadValueLine (which keeps them in working memory) and store commands to Store (which copies
 * working memory into the flash session). State and Pending carry a half-received command from one
 * Feed call to the next, so EndPending or Replugged must be called to finish or drop it.
 */
#include "SimDevice.h"

#include <QRegularExpression>

namespace {

const QString SUCCESS = QStringLiteral("SUCCESS");
const QString ERR = QStringLiteral("ERR");

// The line with its header replaced: "<Patt21-..." stored as 23 is "<Patt23-...". The flash
// holds every element under its own number whatever header its text came with.
QString ReHead(const QString &line, const QString &header) {
    // Without a dash indexOf gives -1, and mid(0) then keeps the whole line after the new header.
    const qsizetype dash = line.indexOf(QLatin1Char('-'));
    return header + line.mid(dash + 1);
}

} // namespace

// Working memory starts as copies of the first preset, pattern, rhythm and chord sequence of the
// flash, so a store before any value line writes those copies.
TSimDevice::TSimDevice(TSimOptions options) : Opts(std::move(options)) {
    for (std::size_t k = 0; k < WorkPreset.size(); ++k)
        WorkPreset[k] = Memory.Presets[0].Lines[k].Text;
    WorkPattern = Memory.Patterns[0].Line.Text;
    WorkRhythm = Memory.Rhythms[0].Line.Text;
    WorkChord = Memory.ChordSeqs[0].Line.Text;
}

std::vector<TSimReply> TSimDevice::Feed(const QByteArray &bytes) {
    std::vector<TSimReply> replies;
    // Each byte is taken as a Latin-1 character, so every byte value maps to exactly one QChar.
    for (const char byte : bytes) {
        const QChar c = QLatin1Char(byte);
        const bool blank = c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
                           c == QLatin1Char(' ') || c == QLatin1Char('\t');
        switch (State) {
        case TState::Idle:
            if (blank)
                break;
            if (c == QLatin1Char('<')) {
                State = TState::Bracket;
                Pending = c;
            } else if (c == QLatin1Char('a') || c == QLatin1Char('b')) {
                replies.push_back(Execute(QString(c)));
            } else {
                State = TState::Unknown;
                Pending = c;
            }
            break;
        case TState::Bracket:
            if (c == QLatin1Char('<')) {
                // The ">" of the text before never came: answer it and start anew.
                replies.push_back(Execute(Pending));
                Pending = c;
            } else {
                // Blanks are kept inside brackets, so "<a >" does not equal "<a>" and ends up as a
                // failed value line with ERR.
                Pending += c;
                if (c == QLatin1Char('>')) {
                    State = TState::Idle;
                    replies.push_back(Execute(Pending));
                    Pending.clear();
                } else if (Pending.size() > MAX_COMMAND) {
                    State = TState::Idle;
                    replies.push_back(Execute(Pending));
                    Pending.clear();
                }
            }
            break;
        case TState::Unknown:
            // A "<" both ends the unknown text and opens a new bracketed command.
            if (blank || c == QLatin1Char('<')) {
                replies.push_back(Execute(Pending));
                Pending.clear();
                State = TState::Idle;
                if (c == QLatin1Char('<')) {
                    State = TState::Bracket;
                    Pending = c;
                }
            } else if (Pending.size() < MAX_COMMAND) {
                Pending += c;
            }
            break;
        }
    }
    return replies;
}

std::vector<TSimReply> TSimDevice::EndPending() {
    std::vector<TSimReply> replies;
    // Only unknown text is ended by idleness; a bracketed command cut short keeps waiting for its
    // ">".
    if (State == TState::Unknown) {
        replies.push_back(Execute(Pending));
        Pending.clear();
        State = TState::Idle;
    }
    return replies;
}

// Commands keeps its entries, so SilentAfter and HangUpAfter go on counting the commands from
// before the unplug.
void TSimDevice::Replugged() {
    State = TState::Idle;
    Pending.clear();
}

TSimReply TSimDevice::Execute(const QString &command) {
    // The command is recorded before the checks below, so the counts include it. With SilentAfter
    // 2, the third command finds three entries and is muted. With HangUpAfter 3, the third reply
    // hangs up.
    Commands << command;
    TSimReply reply;
    reply.Command = command;
    bool dump = false;
    const QStringList lines = Answer(command, dump);
    const bool muted = Opts.SilentAfter >= 0 && Commands.size() > Opts.SilentAfter;
    if (!Opts.Silent && !muted) {
        reply.Lines = lines;
        reply.Dump = dump;
    }
    // dump comes from Answer, not from the reply, so a silent or muted device still hangs up
    // during the presets dump.
    if (dump && command == QLatin1String("<a>") && Opts.HangUpAfterPresets >= 0 &&
        Opts.HangUpAfterPresets < PRESET_NUM) {
        reply.CutLast = true;
        reply.HangUp = true;
    }
    if (Opts.HangUpAfter >= 1 && Commands.size() >= Opts.HangUpAfter)
        reply.HangUp = true;
    // Clearing both options makes each hang-up happen only once, so the device answers normally
    // after being plugged in again.
    if (reply.HangUp)
        Opts.HangUpAfter = Opts.HangUpAfterPresets = -1;
    return reply;
}

QStringList TSimDevice::Answer(const QString &command, bool &dump) {
    // Devices with other identities know only "a"; everything else, bracketed commands included,
    // gets ERR.
    if (Opts.Identity != TSimIdentity::Zyrn) {
        if (command != QLatin1String("a"))
            return {ERR};
        if (Opts.Identity == TSimIdentity::Hxrt)
            return {QStringLiteral("HXRT Harmonic Rhythm Tool"), QStringLiteral("HXRT ver 2.2.0"),
                    QStringLiteral("Ready")};
        return {QStringLiteral("Serial console ready"), QStringLiteral("Firmware 4.7 (c) 2019"),
                QStringLiteral("Type help for commands")};
    }
    // Refused prefixes are tested before any other command, so a prefix "a" refuses the version
    // query too.
    for (const QString &prefix : Opts.RefusePrefixes)
        if (command.startsWith(prefix))
            return {ERR};
    if (command == QLatin1String("a"))
        return {QStringLiteral("ZYRN Generative MIDI Engine"), Opts.VersionText,
                QStringLiteral("Build 2026.1"), QStringLiteral("Ready")};
    if (command == QLatin1String("b"))
        return {QStringLiteral("Boot Menu Settings"), QStringLiteral("MIDI Thru : On"),
                QStringLiteral("Clock Source : Internal"), QStringLiteral("Screen Saver : 5 min"),
                QStringLiteral("Startup Preset : 1")};
    if (command == QLatin1String("<n>"))
        return {QStringLiteral("<SN Number: ") + Opts.Serial + QLatin1Char('>')};
    static const QStringList DUMPS = {QStringLiteral("<a>"), QStringLiteral("<b>"),
                                      QStringLiteral("<c>"), QStringLiteral("<d>")};
    // The list's order matches TSimKind, so "<c>" at index 2 becomes SIM_RHYTHMS.
    const qsizetype dumpIndex = DUMPS.indexOf(command);
    if (dumpIndex >= 0) {
        dump = true;
        return Dump(static_cast<TSimKind>(dumpIndex));
    }
    if (command.startsWith(QLatin1String("<STR")))
        return {Store(command) ? SUCCESS : ERR};
    // Anything not recognised above is tried as a value line, and whatever fails its shape checks
    // gets ERR.
    return {LoadValueLine(command) ? SUCCESS : ERR};
}

QStringList TSimDevice::Dump(TSimKind kind) const {
    QStringList lines;
    switch (kind) {
    case SIM_PRESETS: {
        // A hang-up count of PRESET_NUM or more is ignored here as it is in Execute, since no
        // preset would be left to cut.
        const bool hangUp = Opts.HangUpAfterPresets >= 0 && Opts.HangUpAfterPresets < PRESET_NUM;
        // With a hang-up, Omit is not applied: HangUpAfterPresets 2 sends presets 1 and 2 whole,
        // then the cut-off preset 3.
        const int whole = hangUp ? Opts.HangUpAfterPresets : PRESET_NUM - Opts.Omit[SIM_PRESETS];
        for (int n = 1; n <= whole; ++n) {
            const TPreset &p = Memory.Presets[static_cast<std::size_t>(n - 1)];
            lines << QStringLiteral("Dump RAW Preset:") + QString::number(n);
            for (const TStrLine &line : p.Lines)
                lines << line.Text;
        }
        if (hangUp) {
            // The next preset breaks off in the middle of its fourth line.
            const TPreset &p = Memory.Presets[static_cast<std::size_t>(whole)];
            lines << QStringLiteral("Dump RAW Preset:") + QString::number(whole + 1);
            for (std::size_t k = 0; k < 3; ++k)
                lines << p.Lines[k].Text;
            // The fourth line is halved by characters, rounded down: a line of 41 characters keeps
            // 20.
            lines << p.Lines[3].Text.left(p.Lines[3].Text.size() / 2);
        }
        break;
    }
    case SIM_PATTERNS:
        lines << QStringLiteral("Dump Patterns:");
        // Slots are renumbered on the way out, slot 0 as 21, whatever header the stored line
        // carries.
        for (int i = 0; i < PATTERN_NUM - Opts.Omit[SIM_PATTERNS]; ++i)
            lines << ReHead(Memory.Patterns[static_cast<std::size_t>(i)].Line.Text,
                            QStringLiteral("<Patt%1-").arg(i + 21));
        break;
    case SIM_RHYTHMS:
        lines << QStringLiteral("Dump Rhythm:");
        for (int i = 0; i < RHYTHM_NUM - Opts.Omit[SIM_RHYTHMS]; ++i)
            lines << ReHead(Memory.Rhythms[static_cast<std::size_t>(i)].Line.Text,
                            QStringLiteral("<Rhym%1-").arg(i + 21));
        break;
    case SIM_CHORDS:
        lines << QStringLiteral("Dump Chord Sequence:");
        // Chord sequences count from 1, not from 21.
        for (int i = 0; i < CHORDSEQ_NUM - Opts.Omit[SIM_CHORDS]; ++i)
            lines << ReHead(Memory.ChordSeqs[static_cast<std::size_t>(i)].Line.Text,
                            QStringLiteral("<CSeq%1-").arg(i + 1));
        break;
    case SIM_KIND_COUNT:
        break;
    }
    return lines;
}

bool TSimDevice::LoadValueLine(const QString &command) {
    // The number group accepts any run of digits and the values any comma list of integers; the
    // checks below settle how many digits and values each kind takes.
    static const QRegularExpression LINE(
        QStringLiteral("^<(PreL|Patt|Rhym|CSeq)(\\d+)-(-?\\d+(?:,-?\\d+)*)>$"));
    const QRegularExpressionMatch m = LINE.match(command);
    if (!m.hasMatch())
        return false;
    const QString head = m.captured(1);
    const QString digits = m.captured(2);
    const int number = digits.toInt();
    // Values are counted by their commas: "<Patt23-1,-2,3>" has three.
    const qsizetype values = m.captured(3).count(QLatin1Char(',')) + 1;
    if (head == QLatin1String("PreL")) {
        // A preset line needs a two-digit number such as "<PreL01-...>" and exactly the number of
        // values LINEELEMENTCOUNT gives for that line.
        if (digits.size() != 2 || number < 1 || number > PRESET_LINE_COUNT ||
            values != LINEELEMENTCOUNT[number - 1])
            return false;
        // The text is kept whole, header included, and Store copies preset lines into the flash
        // unchanged.
        WorkPreset[static_cast<std::size_t>(number - 1)] = command;
    } else if (head == QLatin1String("Patt") || head == QLatin1String("Rhym")) {
        const bool pattern = head == QLatin1String("Patt");
        // Patterns and rhythms take two-digit numbers from 21 to 40; the number only has to be in
        // range, because Store replaces the header with its own number.
        if (digits.size() != 2 || number < 21 || number > 40 ||
            values != (pattern ? PAT_VAL_NUM : RHY_VAL_NUM))
            return false;
        (pattern ? WorkPattern : WorkRhythm) = command;
    } else {
        // Chord sequences take a single digit.
        if (digits.size() != 1 || number < 1 || number > CHORDSEQ_NUM || values != CHORDSEQ_VAL_NUM)
            return false;
        WorkChord = command;
    }
    return true;
}

bool TSimDevice::Store(const QString &command) {
    static const QRegularExpression STORE(QStringLiteral("^<STR(Pre|Patt|Rhym|CSeq)(\\d+)>$"));
    const QRegularExpressionMatch m = STORE.match(command);
    if (!m.hasMatch())
        return false;
    const QString kind = m.captured(1);
    const QString digits = m.captured(2);
    const int n = digits.toInt();
    if (kind == QLatin1String("Pre")) {
        // "<STRPre1>" and "<STRPre01>" both store preset 1.
        if (digits.size() > 2 || n < 1 || n > PRESET_NUM)
            return false;
        // Each working line replaces the matching preset line. Working memory stays as it is, so
        // the same lines can be stored under several numbers.
        TPreset &p = Memory.Presets[static_cast<std::size_t>(n - 1)];
        for (std::size_t k = 0; k < WorkPreset.size(); ++k)
            p.Lines[k].Text = WorkPreset[k];
        return true;
    }
    if (kind == QLatin1String("CSeq")) {
        if (digits.size() != 1 || n < 1 || n > CHORDSEQ_NUM)
            return false;
        Memory.ChordSeqs[static_cast<std::size_t>(n - 1)].Line.Text =
            ReHead(WorkChord, QStringLiteral("<CSeq%1-").arg(n));
        return true;
    }
    // Patterns and rhythms share the two-digit range 21 to 40; for example, number 23 lands in
    // slot 2.
    if (digits.size() != 2 || n < 21 || n > 40)
        return false;
    const auto slot = static_cast<std::size_t>(n - 21);
    if (kind == QLatin1String("Patt"))
        Memory.Patterns[slot].Line.Text = ReHead(WorkPattern, QStringLiteral("<Patt%1-").arg(n));
    else
        Memory.Rhythms[slot].Line.Text = ReHead(WorkRhythm, QStringLiteral("<Rhym%1-").arg(n));
    return true;
}
