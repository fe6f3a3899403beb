#include "FakeLinkFixture.h"
#include "Session.h"

namespace {

// The device's dumps of a factory session, as the fake transport answers them.
TFakeTransport::TReply Dump(const QByteArray &command) {
    TSession s;
    s.BuildSessionStrings(true);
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
    return TFakeTransport::Now(out);
}

class RecordingHost : public TRecordingDeviceHost {
public:
    bool Progress(const QString &element, int done, int total) override {
        Reports << QStringLiteral("%1 %2/%3").arg(element).arg(done).arg(total);
        return true;
    }
    QStringList Reports;
};

} // namespace

TEST_F(FakeLinkTest, FetchProgressCountsElements) {
    RecordingHost host;
    auto transport = std::make_unique<TFakeTransport>();
    transport->Responder = Dump;
    TZyrnLink link(std::move(transport), Dialogs, host);
    link.Settings() = Link->Settings();
    link.PortLister = [this] { return Ports; };
    TSession session;
    const TFetchResult result = link.FetchSession(session);
    EXPECT_TRUE(result.Complete());
    EXPECT_EQ(host.Reports, (QStringList{"Presets 8/53", "Patterns 28/53", "Rhythms 48/53",
                                         "Chord Sequences 53/53"}));
}
