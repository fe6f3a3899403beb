// A device that goes away, stays silent, floods the port or refuses: every failure is reported
// as what it is, and nothing half-received reaches the session.

#include "FakeLinkFixture.h"
#include "FileContent.h"
#include "Session.h"

#include <QDir>
#include <functional>

namespace {

// Ends every line with "\r\n", as the device does; an empty list gives an empty array.
QByteArray Lines(const QStringList &lines) {
    QByteArray out;
    for (const QString &l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

// The presets dump of device: whole presets up to whole, then the next preset's header, three
// lines and half of its fourth line, where the device hangs up.
QByteArray BrokenPresetsDump(const TSession &device, int whole) {
    QStringList lines;
    for (int n = 1; n <= whole; ++n) {
        lines << QStringLiteral("Dump RAW Preset:%1").arg(n);
        for (const TStrLine &l : device.Presets[static_cast<std::size_t>(n - 1)].Lines)
            lines << l.Text;
    }
    // Presets is indexed at whole, so whole must be below the number of presets.
    const TPreset &next = device.Presets[static_cast<std::size_t>(whole)];
    lines << QStringLiteral("Dump RAW Preset:%1").arg(whole + 1);
    for (std::size_t k = 0; k < 3; ++k)
        lines << next.Lines[k].Text;
    // The last item gets no line end, so the framer can only hold it as an open line. For example,
    // with whole = 3 the dump holds presets 1 to 3, then "Dump RAW Preset:4", three of its lines
    // and the first half of its fourth line.
    const QString half = next.Lines[3].Text.left(next.Lines[3].Text.size() / 2);
    return Lines(lines) + half.toLatin1();
}

// Every message line short enough to read in a message box.
void ExpectReadable(const QStringList &messages) {
    for (const QString &m : messages)
        for (const QString &line : m.split('\n'))
            EXPECT_LE(line.size(), 64) << line.toStdString();
}

} // namespace

TEST_F(FakeLinkTest, AFetchWhoseDeviceGoesAwayKeepsOnlyWholeElementsAndSaysSo) {
    Open();
    // An identity is set here so that its clearing after the loss can be checked below.
    Link->SetIdentity(QStringLiteral("ZYRN ver 1.0.3"),
                      QStringLiteral("The ZYRN serial# = ZYRN-00012345"));
    TSession device;
    for (TPreset &p : device.Presets) {
        p.Pad.Position = 60; // line 1 differs from what the session holds
        // Rebuilds the preset's lines from the changed position, so the device's lines differ from
        // those of a fresh session.
        p.BuildValString();
    }
    const QByteArray dump = BrokenPresetsDump(device, 3);
    Fake->QueueReply(dump);
    // The transport drops exactly after the last byte of the dump, so the half line is never
    // completed.
    Fake->HangUpAfterBytes = dump.size();

    TSession session;
    // A copy of the untouched session, to check that presets that did not arrive keep their
    // contents.
    const TSession before = session;
    TFetchResult result;
    ASSERT_NO_THROW(result = Fetch(session)) << "no half line is ever parsed";

    EXPECT_EQ(result.Status, TRunStatus::NotConnected);
    EXPECT_FALSE(result.Complete());
    // If preset 4's first line were the same on both sides, the loop could not tell a kept line
    // from a taken one.
    ASSERT_NE(device.Presets[3].Lines[0].Text, before.Presets[3].Lines[0].Text);
    // Presets 1 to 3 must hold the device's lines. Presets 4 to 8 must hold the previous lines,
    // and so must preset 4, whose header and three lines did arrive.
    for (int p = 0; p < 8; ++p) {
        const auto i = static_cast<std::size_t>(p);
        for (std::size_t k = 0; k < 10; ++k)
            EXPECT_EQ(session.Presets[i].Lines[k].Text,
                      (p < 3 ? device : before).Presets[i].Lines[k].Text)
                << "preset " << p + 1 << " line " << k + 1;
    }
    // Only the presets request is written; the patterns, rhythms and chord requests never go out.
    EXPECT_EQ(Written(), QStringList{"<a>"}) << "nothing goes to a port that is gone";
    ASSERT_EQ(Dialogs.Messages.size(), 1) << Dialogs.Messages.join('|').toStdString();
    EXPECT_EQ(Dialogs.Messages[0],
              QStringLiteral("The connection to the ZYRN was lost.\nPresets: 3 of 8 received\n"
                             "Patterns: 0 of 20 received\nRhythms: 0 of 20 received\nChord "
                             "Sequences: 0 of 5 received\nThe elements that did not arrive "
                             "keep their previous contents."));
    EXPECT_FALSE(Host.InfoHistory.contains(QStringLiteral("Session Received.")));
    // The status line counts all kinds together: 3 of 8 + 20 + 20 + 5 = 53 elements.
    EXPECT_EQ(Host.Info, QStringLiteral("The connection to the ZYRN was lost: 3 of 53 elements "
                                        "received"));
    EXPECT_FALSE(Link->Connected());
    EXPECT_TRUE(Link->DeviceVersion().isEmpty());
    EXPECT_TRUE(Link->DeviceSerial().isEmpty());
    // The host is expected to have been told at least once to clear the version and serial.
    EXPECT_GE(Host.IdentityClears, 1) << "the version and serial labels are cleared";
}

TEST_F(FakeLinkTest, AFetchFromAPortWhereNothingAnswersStopsAtTheFirstRequest) {
    Open();
    // No reply is ever queued, so the first request waits out this shortened timeout.
    Link->Settings().ReplyTimeoutMs = 200;
    TSession session;
    const TFetchResult result = Fetch(session);
    EXPECT_EQ(result.Status, TRunStatus::NoAnswer);
    EXPECT_EQ(Written(), QStringList{"<a>"});
    EXPECT_EQ(Dialogs.Messages,
              QStringList{QStringLiteral("There has been an error trying to get the Presets")});
    EXPECT_FALSE(Host.InfoHistory.contains(QStringLiteral("Session Received.")));
    // No element arrived, so the count is 0 of 53.
    EXPECT_EQ(Host.Info, QStringLiteral("The ZYRN did not answer: 0 of 53 elements received"));
}

TEST_F(FakeLinkTest, APortWhereNoZyrnAnswersIsClosedAndNotTakenAsTheDevicesPort) {
    // No Open here: the identify job is expected to open the port itself and close it again when
    // nothing answers.
    Link->Settings().ReplyTimeoutMs = 200;
    // A version left from an earlier port must be cleared when this port turns out to have no
    // ZYRN.
    Link->SetIdentity(QStringLiteral("ZYRN ver 1.0.3"), QString()); // of the port before
    TIdentifyJob job(*Link);
    ASSERT_TRUE(RunJob(job));
    EXPECT_FALSE(job.Result().Found());
    EXPECT_FALSE(Link->Connected());
    EXPECT_FALSE(Fake->Active());
    EXPECT_EQ(Host.ConfigSaves, 0) << "DeviceFound is not emitted";
    EXPECT_TRUE(Link->DeviceVersion().isEmpty());
    // Replied stays false because nothing at all came back from the port.
    EXPECT_FALSE(job.Result().Check.Replied);
    EXPECT_EQ(Host.Info, QStringLiteral("No ZYRN on /dev/ttyFAKE0: the port was closed"));
}

// The device answers who it is, then goes away while it is asked for its serial number: the
// connection was lost; it is no other device and no silent port.
TEST_F(FakeLinkTest, ADeviceThatLeavesDuringTheSerialNumberRequestIsLost) {
    // Answers the version request "a" with a version line. Any other command unplugs the device
    // and returns an empty reply.
    Fake->Responder = [this](const QByteArray &command) -> TFakeTransport::TReply {
        if (command == "a")
            return TFakeTransport::Now("ZYRN ver 1.0.3\r\n");
        Fake->Unplug();
        return {};
    };
    TIdentifyJob job(*Link);
    ASSERT_TRUE(RunJob(job));
    Present(job.Result().Notes);
    // Lost and Zyrn are both set: the version reply showed a ZYRN, and then the port went away.
    EXPECT_TRUE(job.Result().Check.Lost);
    EXPECT_TRUE(job.Result().Check.Zyrn);
    EXPECT_FALSE(job.Result().Found());
    EXPECT_FALSE(Link->Connected());
    // A loss during identification shows no message box, only the status line below.
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('|').toStdString();
    EXPECT_EQ(Host.Info, QStringLiteral("The connection to the ZYRN was lost"));
    EXPECT_TRUE(Link->DeviceVersion().isEmpty());
    EXPECT_EQ(Host.ConfigSaves, 0);
}

namespace {

struct LostRunCase {
    const char *Name;
    // Makes the device go away: on the write of this number (1-based) ...
    int UnplugOnWrite;
    // ... or once this many bytes of its replies have been read (-1: not this way).
    qint64 HangUpAfterBytes;
    // The element being sent when the port went away, as it appears in the result and messages.
    const char *Lost;
    // The element names expected in the result's Stored list, in send order.
    QStringList Stored;
};

class LostRunTest : public FakeLinkTest, public ::testing::WithParamInterface<LostRunCase> {};

} // namespace

TEST_P(LostRunTest, EndsTheRunAtOnceAndNamesWhatWasStored) {
    const LostRunCase &c = GetParam();
    Open();
    // Counts every command the responder sees; a case with UnplugOnWrite of -1 never matches
    // because the count starts at 1.
    int writes = 0;
    Fake->HangUpAfterBytes = c.HangUpAfterBytes;
    Fake->Responder = [this, &writes, &c](const QByteArray &) {
        if (++writes == c.UnplugOnWrite)
            Fake->Unplug();
        // The reply is queued even on the unplugging write, so how it is treated rests with the
        // transport and the link.
        return TFakeTransport::Now("SUCCESS\r\n");
    };
    TSession session;
    const TStoreResult result = SendSession(session);
    EXPECT_EQ(result.Status, TRunStatus::NotConnected);
    EXPECT_EQ(result.Lost, QString::fromLatin1(c.Lost));
    EXPECT_TRUE(result.Failed.isEmpty()) << "nothing was refused";
    EXPECT_EQ(result.Stored, c.Stored);
    // Every write reached the responder, so the two counts match only if nothing was written after
    // the unplug.
    EXPECT_EQ(Fake->Written.size(), writes) << "no attempt after the port went away";
    // With nothing stored the message says "nothing"; otherwise it shows the stored names as
    // CompactElements gives them.
    const QString taken =
        c.Stored.isEmpty() ? QStringLiteral("nothing") : CompactElements(c.Stored);
    // The lost element is named twice in the message: once as the one being sent, once as the
    // first not sent.
    EXPECT_EQ(Dialogs.Messages,
              QStringList{QStringLiteral("The connection to the ZYRN was lost while %1 was sent.\n"
                                         "Taken by the ZYRN before: %2\nNot sent: %1 and "
                                         "everything after it")
                              .arg(QLatin1String(c.Lost), taken)});
    EXPECT_EQ(Host.Info,
              QStringLiteral("The connection to the ZYRN was lost at %1: the rest was not sent")
                  .arg(QLatin1String(c.Lost)));
    EXPECT_FALSE(Host.InfoHistory.contains(QStringLiteral("All data sent to ZYRN")));
}

// Each preset takes 11 writes, its ten lines and its store command. In the first case write 12 is
// preset 2's first line. In the second case 11 whole replies of 9 bytes plus 3 bytes make 102
// bytes, so the hang-up falls inside the 12th reply. In the third case the presets take 88 writes
// and pattern 21 takes 2, so write 91 is pattern 22's line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LostRunTest,
    ::testing::Values(
        // Preset 1: ten lines and its store command; the port closes at preset 2's first line.
        LostRunCase{"UnpluggedAtTheSecondPreset", 12, -1, "Preset 2", {"Preset 1"}},
        // Every reply is "SUCCESS\r\n" (9 bytes): the 12th breaks off after "SUC".
        LostRunCase{"HungUpInTheMiddleOfAReply", -1, 11 * 9 + 3, "Preset 2", {"Preset 1"}},
        // All presets stored (88 writes), pattern 21 (2), then the port closes at pattern 22.
        LostRunCase{"UnpluggedInThePatterns",
                    8 * 11 + 3,
                    -1,
                    "Pattern 22",
                    {"Preset 1", "Preset 2", "Preset 3", "Preset 4", "Preset 5", "Preset 6",
                     "Preset 7", "Preset 8", "Pattern 21"}}),
    [](const ::testing::TestParamInfo<LostRunCase> &info) { return info.param.Name; });

TEST_F(FakeLinkTest, ARefusedChordSequenceStoreEndsWithAnHonestStatus) {
    Open();
    // With ShowErrors off, the run still ends with one message that gives the error count and the
    // log path.
    ShowErrors = false;
    // Only the store command of sequence 1 is refused; every line it sends is accepted.
    Fake->Responder = [](const QByteArray &w) { return Accepting(w, {"<STRCSeq1>"}); };
    TSession session;
    const TStoreResult result = StoreMD(session, TElementKind::ChordSeq, true);
    // The refused chord sequence is named "Sequence 1", not "Chord Sequence 1".
    EXPECT_EQ(result.Failed, QStringList{"Sequence 1"});
    const QString log = Link->ErrorLogPath();
    // The log path must be absolute, so the path shown in the status and message can be found.
    EXPECT_TRUE(QFileInfo(log).isAbsolute());
    EXPECT_TRUE(ReadText(log).contains(QStringLiteral("Sequence Error List above.")));
    EXPECT_EQ(Host.Info, QStringLiteral("Sequences not stored whole in the ZYRN: 1 error "
                                        "(Sequence 1); the error list is in ") +
                             log);
    EXPECT_FALSE(
        Host.InfoHistory.contains(QStringLiteral("Saving to ZYRN complete for Sequences")));
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(
        QStringLiteral("1 Errors have occured.\nPlease check the error list in the data "
                       "folder:\n")));
    // Takes everything from the message's third line on and removes the line breaks. The rejoined
    // text must equal the log path, even where the message wrapped it.
    EXPECT_EQ(Dialogs.Messages[0].section('\n', 2).remove('\n'), log);
    // The message points to the data folder, not to a program directory.
    EXPECT_FALSE(Dialogs.Messages[0].contains(QStringLiteral("program directory")));
    ExpectReadable(Dialogs.Messages);
}

TEST_F(FakeLinkTest, AWholeSessionSendWithARefusalNeverReadsAsSent) {
    Open();
    ShowErrors = false;
    Fake->Responder = [](const QByteArray &w) { return Accepting(w, {"<STRCSeq2>"}); };
    TSession session;
    const TStoreResult result = SendSession(session);
    // A refused store does not turn the run's status away from Done; the error is counted
    // separately.
    EXPECT_EQ(result.Status, TRunStatus::Done);
    EXPECT_EQ(result.Errors, 1);
    EXPECT_FALSE(Host.InfoHistory.contains(QStringLiteral("All data sent to ZYRN")));
    EXPECT_EQ(Host.Info, QStringLiteral("Session not stored whole in the ZYRN: 1 error "
                                        "(Sequence 2); the error list is in ") +
                             Link->ErrorLogPath());
}

TEST_F(FakeLinkTest, RefusedPresetsAreNamedWithoutPointingToTheErrorLog) {
    Open();
    ShowErrors = false;
    Fake->Responder = [](const QByteArray &w) { return Accepting(w, {"<STRPre2>"}); };
    TSession session;
    // The same session is used again below for a whole-session send, which must report the same
    // refused preset.
    EXPECT_EQ(StorePresets(session, false).Failed, QStringList{"Preset 2"});
    EXPECT_EQ(Host.Info, QStringLiteral("Presets not stored whole in the ZYRN: 1 error (Preset 2); "
                                        "see the serial monitor"));
    const TStoreResult whole = SendSession(session);
    EXPECT_EQ(whole.Errors, 1);
    EXPECT_EQ(Host.Info, QStringLiteral("Session not stored whole in the ZYRN: 1 error (Preset 2); "
                                        "see the serial monitor"));
    EXPECT_FALSE(Host.InfoHistory.contains(QStringLiteral("All data sent to ZYRN")));
    // The error log file must not exist after either send, since failed presets are not written to
    // it.
    EXPECT_FALSE(QFile::exists(Link->ErrorLogPath())) << "failed presets are not in the error log";
}

TEST_F(FakeLinkTest, BreakingAtARefusalShowsTheEntryWrappedAndSaysWhereItStopped) {
    Open();
    ShowErrors = false;
    Link->Settings().BreakOnSendError = true;
    // Every line that starts with "<CSeq" is refused, so sequence 1's line is the first refusal
    // and the break.
    Fake->Responder = [](const QByteArray &w) { return Accepting(w, {"<CSeq"}); };
    TSession session;
    const TStoreResult result = StoreMD(session, TElementKind::ChordSeq, true);
    EXPECT_EQ(result.Status, TRunStatus::Broken);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    // The whole entry is there, only broken into lines.
    const QString line = session.ChordSeqs[0].Line.Text;
    // The line is far longer than the 64 characters allowed per message line, so the message has
    // to wrap it.
    EXPECT_GT(line.size(), 200);
    // With the breaks removed, the message must end with the whole line; nothing of it may be cut.
    EXPECT_TRUE(QString(Dialogs.Messages[0]).remove('\n').endsWith(line));
    ExpectReadable(Dialogs.Messages);
    EXPECT_EQ(Host.Info,
              QStringLiteral("Saving to ZYRN stopped at Sequence 1: the ZYRN did not take it"));
    // A run that breaks does not write the error log.
    EXPECT_FALSE(QFile::exists(Link->ErrorLogPath())) << "the error log is not touched";
}

namespace {

struct TBreakCase {
    const char *Name;
    // A command prefix; any written command that starts with it gets "ERR".
    const char *Refused; // what the device answers "ERR" to
    TElementKind Kind;
    int Number; // the refused element's device number
};

// Gives gtest the case name when it prints a failing parameter.
void PrintTo(const TBreakCase &c, std::ostream *os) {
    *os << c.Name;
}

class BreakAcrossKinds : public FakeLinkTest, public ::testing::WithParamInterface<TBreakCase> {};

} // namespace

// With "Break on send error" a refusal ends the run of its own kind; a whole-session send goes
// on with the kinds after it. Presets have no break: a refused one is passed over.
TEST_P(BreakAcrossKinds, ARefusalEndsOnlyTheRunOfItsKind) {
    const TBreakCase &c = GetParam();
    Open();
    ShowErrors = false;
    Link->Settings().BreakOnSendError = true;
    // The one prefix is passed to Accepting, so everything else is answered SUCCESS.
    const QString refused = QString::fromLatin1(c.Refused);
    Fake->Responder = [refused](const QByteArray &w) { return Accepting(w, {refused}); };
    TSession session;

    const TStoreResult result = SendSession(session);

    const QString failed = ElementName(c.Kind, c.Number);
    QStringList stored;
    QStringList notReached;
    for (TElementKind kind : ALL_ELEMENT_KINDS)
        for (int slot = 0; slot < SlotCount(kind); ++slot) {
            const int number = DeviceNumber(kind, slot);
            // An element of the broken kind with a higher number is never reached, except for
            // presets, which go on after a refusal. For example, in the RhythmLine case rhythms 26
            // on are not reached, rhythm 25 fails and every other element is stored.
            const bool broken = kind == c.Kind && kind != TElementKind::Preset && number > c.Number;
            if (broken)
                notReached << LineHeader(kind, slot); // nothing of it was sent
            else if (!(kind == c.Kind && number == c.Number))
                stored << ElementName(kind, number);
        }
    EXPECT_EQ(result.Failed, QStringList{failed});
    EXPECT_EQ(result.Stored, stored);
    const QStringList written = Written();
    // No written command may contain the header of an element that was never reached.
    for (const QString &header : std::as_const(notReached))
        EXPECT_TRUE(written.filter(header).isEmpty()) << qPrintable(header);
    // The last store command of the send went out, whichever kind broke.
    EXPECT_EQ(written.contains(StoreCommand(TElementKind::ChordSeq, CHORDSEQ_NUM)),
              c.Kind != TElementKind::ChordSeq);
    EXPECT_FALSE(Host.InfoHistory.contains(QStringLiteral("All data sent to ZYRN")));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BreakAcrossKinds,
    ::testing::Values(TBreakCase{"PresetStore", "<STRPre3>", TElementKind::Preset, 3},
                      TBreakCase{"PatternStore", "<STRPatt23>", TElementKind::Pattern, 23},
                      TBreakCase{"RhythmLine", "<Rhym25-", TElementKind::Rhythm, 25},
                      TBreakCase{"SequenceStore", "<STRCSeq2>", TElementKind::ChordSeq, 2}),
    [](const ::testing::TestParamInfo<TBreakCase> &info) { return std::string(info.param.Name); });

TEST_F(FakeLinkTest, AnErrorLogThatCanNotBeWrittenDoesNotHideTheRunsOutcome) {
    Open();
    ShowErrors = false;
    // A folder that does not exist, so the error log can not be written.
    Link->Settings().DataFolder = Folder.filePath(QStringLiteral("missing/folder"));
    // Refuses pattern 23's line, so no store command for pattern 23 is sent.
    Fake->Responder = [](const QByteArray &w) { return Accepting(w, {"<Patt23"}); };
    TSession session;
    TStoreResult result;
    ASSERT_NO_THROW(result = StoreMD(session, TElementKind::Pattern, true));
    EXPECT_EQ(result.Status, TRunStatus::Done);
    EXPECT_EQ(result.Failed, QStringList{"Pattern 23"});
    // Counts the store commands that went out; only patterns 21 and 22 are expected.
    EXPECT_EQ(Written().filter(QStringLiteral("<STRPatt")).size(), 2)
        << "21 and 22 stored, none after the refusal";
    EXPECT_TRUE(Host.Info.startsWith(QStringLiteral(
        "Patterns not stored whole in the ZYRN: 1 error (Pattern 23); the error log ")));
    EXPECT_TRUE(Host.Info.contains(QStringLiteral("could not be written")));
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].startsWith(
        QStringLiteral("1 Errors have occured.\nThe error log could not be written:\n")));
    // The failed write of the error log is noted in the traffic log.
    EXPECT_TRUE(Link->TrafficLog().Lines().join('\n').contains(
        QStringLiteral("Can not write the error log")));
}

namespace {

struct FloodCase {
    const char *Name;
    QByteArray Piece; // the device sends this over and over, at once
};

class FloodTest : public FakeLinkTest, public ::testing::WithParamInterface<FloodCase> {};

} // namespace

TEST_P(FloodTest, ReplyStopsAtItsLimitWithAClearErrorAndBoundedMemory) {
    Open();
    // The reply cap in bytes; the message below names this same number.
    constexpr int CAP = 8192;
    Link->Settings().ReplyCapBytes = CAP;
    TFakeTransport::TReply flood;
    for (int i = 0; i < 400; ++i) // 400 pieces of about 1 KB: 50 times the limit
        flood.push_back({0, GetParam().Piece.repeated(1024 / GetParam().Piece.size())});
    Fake->QueueReply(flood);
    // A reply cut at the cap still ends the request as Done; the cut is reported in a message
    // instead.
    EXPECT_EQ(Request(QStringLiteral("b"), QStringLiteral(" ZYRN Boot status")),
              TRequestResult::Done);
    EXPECT_LE(Link->ReceiveBuffer().size(), CAP);
    // The transport's largest single read must also stay within the cap, not only the buffer.
    EXPECT_LE(Fake->LargestRead, CAP) << "never more read at once than the buffer may hold";
    EXPECT_EQ(Dialogs.Messages,
              QStringList{QStringLiteral("The reply of the ZYRN to b was longer than 8192 bytes; "
                                         "the rest of it was not read.")});

    // The next exchange is not confused by what is left of the flood.
    Fake->QueueReply("SUCCESS\r\n");
    // After the flood, the next reply must be read as its own, with nothing left over from the
    // flood in front of it.
    EXPECT_EQ(Attempt(QStringLiteral("<STRPatt21>")), TAttemptResult::Success);
    EXPECT_LE(Link->ReceiveBuffer().size(), CAP);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloodTest,
                         ::testing::Values(FloodCase{"ManyLines", "junk line\r\n"},
                                           FloodCase{"OneEndlessLine", "0123456789abcdef"}),
                         [](const ::testing::TestParamInfo<FloodCase> &info) {
                             // The case name becomes the test name's suffix.
                             return info.param.Name;
                         });
