/*
 * Checks that a fetch run reports its progress once per element kind, with a running count out of
 * the session's total. The responder builds the four dumps from the lines of a freshly built
 * session, so every request is answered at once and in full. Each Progress signal is recorded as
 * "name done/total". The expected counts add up kind by kind: 8 presets, then 20 patterns to make
 * 28, then 20 rhythms to make 48, then 5 chord sequences to make 53.
 */
#include "FakeLinkFixture.h"
#include "Session.h"

namespace {

// The device's dumps of a factory session, as the fake transport answers them.
TFakeTransport::TReply Dump(const QByteArray &command) {
    TSession s;
    // The element lines are built from the session's values here, before any of them is read into
    // the dump.
    s.BuildSessionStrings();
    QByteArray out;
    const auto line = [&out](const QString &text) { out += text.toLatin1() + "\r\n"; };
    if (command == "<a>") {
        for (const TPreset &p : s.Presets) {
            line(p.DumpHeader);
            for (const TStrLine &l : p.Lines)
                line(l.Text);
        }
    } else if (command == "<b>") {
        for (const TPattern &p : s.Patterns)
            line(p.Line.Text);
    } else if (command == "<c>") {
        for (const TRhythm &r : s.Rhythms)
            line(r.Line.Text);
    } else if (command == "<d>") {
        for (const TChordSeq &c : s.ChordSeqs)
            line(c.Line.Text);
    }
    // Any command other than the four dump requests gets an empty reply.
    return TFakeTransport::Now(out);
}

} // namespace

TEST_F(FakeLinkTest, FetchProgressCountsElements) {
    Fake->Responder = Dump;
    Open();
    TSession session;
    TFetchJob job(*Link, session);
    QStringList reports;
    QObject::connect(&job, &TLinkJob::Progress,
                     [&reports](const QString &element, int done, int total) {
                         reports << QStringLiteral("%1 %2/%3").arg(element).arg(done).arg(total);
                     });
    ASSERT_TRUE(RunJob(job));
    EXPECT_TRUE(job.Result().Complete());
    EXPECT_EQ(reports, (QStringList{"Presets 8/53", "Patterns 28/53", "Rhythms 48/53",
                                    "Chord Sequences 53/53"}));
}
