// What the device link tells the user, text for text, against the situations that produce it:
// the message boxes (and, on the way that succeeds, the status lines) of connecting, of the
// exchange, of the identity check and fetch, and of storing presets.

#include "FakeLinkFixture.h"

#include <functional>

namespace {

// The port name that every expected text below spells out literally.
const QString PORT = QStringLiteral("/dev/ttyFAKE0");
// A pattern line for the exchange cases; the refusal and silence summaries quote it verbatim.
const QString LINE = QStringLiteral("<Patt21-20,1,2,3,5,7,9,10,12,14,17,18,8,10,9,20,0>");

// What a scenario works on: the fixture, with its helpers that run an exchange and show its
// messages as the window does.
struct TScene {
    // The fixture, held as its base type; Of casts it back to LinkMessages to reach the helpers
    // made public there.
    FakeLinkTest &Test;
    TZyrnLink &Link;
    TFakeTransport &Fake;
    QStringList &Ports;
    std::function<void()> Open; // connects without the identity check
    // A default session built fresh for each scenario. Fetch fills it, and SendSinglePre takes
    // preset 3 from it.
    TSession Session;
};

struct MessageCase {
    // Printed by PrintTo and returned as the generated test name, so each one must be unique and
    // usable as a googletest name.
    const char *Name;
    // Sets up the scene and triggers the messages. The test then compares the whole lists below.
    std::function<void(TScene &)> Run;
    QStringList Messages; // every message box, in order
    QStringList Statuses; // every status line, in order
};

// googletest finds this through argument-dependent lookup, so a failing case is printed by its
// name rather than as raw bytes.
void PrintTo(const MessageCase &c, std::ostream *os) {
    *os << c.Name;
}

// The using-declarations sit in the public section, so the fixture's helpers become public here
// and the scenario lambdas can call them through Of.
class LinkMessages : public FakeLinkTest, public ::testing::WithParamInterface<MessageCase> {
public:
    // The fixture's helpers for the scenarios.
    using FakeLinkTest::Attempt;
    using FakeLinkTest::Fetch;
    using FakeLinkTest::Identify;
    using FakeLinkTest::Present;
    using FakeLinkTest::Request;
    using FakeLinkTest::Send;
    using FakeLinkTest::SendSinglePre;
    using FakeLinkTest::ShowErrors;
    using FakeLinkTest::Version;
};

// The cast is valid only because AreTheFixedTexts builds each TScene from *this, which is a
// LinkMessages. A scene built on any other fixture would make it undefined.
LinkMessages &Of(TScene &s) {
    return static_cast<LinkMessages &>(s.Test);
}

// Refuses the line of preset 3 that no other preset has.
void RefusePreset3Line(TScene &s, int line) {
    // Drone position 5 and trigger 17 make preset 3's lines differ from the defaults. The refused
    // message shows both values: <PreL03-5,1,17,...>.
    s.Session.Presets[2].Drone.Position = 5;
    s.Session.Presets[2].Drone.Trig = 17;
    // Rebuilds the lines from the edited values. The refused text is read from them after this
    // step.
    s.Session.Presets[2].BuildValString();
    // The index is zero-based, so PresetLineRefused passes 2 to refuse the third line.
    const QByteArray bad =
        s.Session.Presets[2].Lines[static_cast<std::size_t>(line)].Text.toLatin1();
    // Only the exact bytes of that one line get ERR. Every other write, including other presets'
    // lines and store commands, gets SUCCESS.
    s.Fake.Responder = [bad](const QByteArray &c) {
        return TFakeTransport::Now(c == bad ? "ERR\r\n" : "SUCCESS\r\n");
    };
}

// The fixed lines of a failed open. PortDoesNotOpen appends the system's reason after a newline.
const QString CONNECT_FAILED =
    QStringLiteral("The program failed to connect to the ZYRN on /dev/ttyFAKE0\n"
                   "You might have the wrong serial port \n"
                   " Check in Settings\n"
                   "Do you have the ZYRN connected \n"
                   " and is it powered up?\n"
                   "This error is sometimes caused by the \n"
                   " ZYRN serial being locked to another process. You may need to reboot.");
// Expected both when connecting and when fetching without a chosen port.
const QString NOT_SELECTED = QStringLiteral(
    "Serial Device is not selected.\nGoto the Setup page and select the ZYRN serial port.");
// Shown once for each unanswered try. FiveSilences expects it five times before its summary.
const QString FAILED_TO_ANSWER = QStringLiteral("ERROR: ZYRN Failed to answer. No data sent.");

} // namespace

// Both lists are compared whole and in order, so an extra, missing or reordered box or status line
// fails the case.
TEST_P(LinkMessages, AreTheFixedTexts) {
    const MessageCase &c = GetParam();
    // Open is a fixture member, so the lambda captures this. Ports is passed by reference, so a
    // case can change the list the fixture offers.
    TScene scene{*this, *Link, *Fake, Ports, [this] { Open(); }, TSession()};
    c.Run(scene);
    EXPECT_EQ(Dialogs.Messages, c.Messages);
    EXPECT_EQ(Host.InfoHistory, c.Statuses);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LinkMessages,
    ::testing::Values(
        // Connecting.
        MessageCase{"PortAlreadyOpen",
                    [](TScene &s) {
                        // With the port already open, connecting again yields only the CONNECTED
                        // note.
                        s.Open();
                        Of(s).Present(s.Link.Connect(MAKE_ZYRN).Notes);
                    },
                    {"Serial Device CONNECTED"},
                    {}},
        MessageCase{"NoPortChosen",
                    [](TScene &s) {
                        // With no port chosen, only NOT_SELECTED appears; the port list is never
                        // mentioned.
                        s.Link.Settings().ComPort.clear();
                        Of(s).Present(s.Link.Connect(MAKE_ZYRN).Notes);
                    },
                    {NOT_SELECTED},
                    {}},
        MessageCase{"NoSerialDeviceAtAll",
                    [](TScene &s) {
                        // An empty port list gives two boxes in this order: "none found", then "no
                        // match" for the chosen port.
                        s.Ports.clear();
                        Of(s).Present(s.Link.Connect(MAKE_ZYRN).Notes);
                    },
                    {"No Serial Devices found\nPlug in the ZYRN and make sure the serial port "
                     "has been set up.",
                     "No Serial Devices match /dev/ttyFAKE0\nGo to Setup and select an new port."},
                    {}},
        MessageCase{"PortNotListed",
                    [](TScene &s) {
                        // Other ports exist but not the chosen one, so only the "no match" box
                        // appears.
                        s.Ports = QStringList{QStringLiteral("/dev/ttyACM0")};
                        Of(s).Present(s.Link.Connect(MAKE_ZYRN).Notes);
                    },
                    {"No Serial Devices match /dev/ttyFAKE0\nGo to Setup and select an new port."},
                    {}},
        // The system's reason follows the fixed lines.
        MessageCase{"PortDoesNotOpen",
                    [](TScene &s) {
                        // The failed open's reason follows the fixed lines.
                        s.Fake.OpenSucceeds = false;
                        Of(s).Present(s.Link.Connect(MAKE_ZYRN).Notes);
                    },
                    {CONNECT_FAILED + "\nPermission denied"},
                    {}},
        MessageCase{"PortDoesNotClose",
                    [](TScene &s) {
                        s.Open();
                        s.Fake.CloseSucceeds = false;
                        // BREAK_ZYRN on an open port whose close fails reports the disconnect
                        // failure.
                        Of(s).Present(s.Link.Connect(BREAK_ZYRN).Notes);
                    },
                    {"ERROR: ZYRN failed to disconnect from /dev/ttyFAKE0"},
                    {}},
        MessageCase{"ConnectedToAZyrn",
                    [](TScene &s) {
                        // The queued replies answer the version request first and the serial
                        // request second. Success shows no box, only the "connected" status line.
                        s.Fake.QueueReply(Reply({"ZYRN ver 1.0.3"}));
                        s.Fake.QueueReply(Reply({"<SN Number: ZYRN-00000001>"}));
                        Of(s).Identify();
                    },
                    {},
                    {"You are connected to /dev/ttyFAKE0"}},
        // The exchange.
        MessageCase{"AttemptUnanswered",
                    [](TScene &s) {
                        s.Open();
                        // The 100 ms timeout keeps the unanswered wait short. A single Attempt
                        // yields exactly one FAILED_TO_ANSWER.
                        s.Link.Settings().ReplyTimeoutMs = 100;
                        Of(s).Attempt(LINE);
                    },
                    {FAILED_TO_ANSWER},
                    {}},
        MessageCase{"FiveRefusals",
                    [](TScene &s) {
                        s.Open();
                        // Every try refused: Send gives up after five tries and shows one summary
                        // box, not one box per ERR.
                        s.Fake.Responder = [](const QByteArray &) {
                            return TFakeTransport::Now("ERR\r\n");
                        };
                        Of(s).Send(LINE);
                    },
                    {"ZYRN data not accepted. Returned \"ERR\" message for " + LINE +
                     "\nTried 5 times : giving up on this data"},
                    {}},
        MessageCase{"FiveSilences",
                    [](TScene &s) {
                        s.Open();
                        // In contrast to refusals, each silent try shows its own box, and a
                        // summary follows the fifth.
                        s.Link.Settings().ReplyTimeoutMs = 100;
                        Of(s).Send(LINE);
                    },
                    {FAILED_TO_ANSWER, FAILED_TO_ANSWER, FAILED_TO_ANSWER, FAILED_TO_ANSWER,
                     FAILED_TO_ANSWER, "ZYRN did not respond to " + LINE + " 5 times."},
                    {}},
        MessageCase{"SendFailuresWithoutNotes",
                    [](TScene &s) {
                        s.Open();
                        Of(s).ShowErrors = false;
                        s.Link.Settings().ReplyTimeoutMs = 100;
                        int writes = 0;
                        // The counter is captured by value in a mutable lambda, so it persists
                        // across calls. Write 1 gets ERR, write 2 gets no reply, write 3 gets ERR,
                        // and so on. With ShowErrors off, neither kind of failure produces a box.
                        s.Fake.Responder = [writes](const QByteArray &) mutable {
                            return ++writes % 2 ? TFakeTransport::Now("ERR\r\n")
                                                : TFakeTransport::TReply{};
                        };
                        Of(s).Send(LINE);
                    },
                    {},
                    {}},
        // Shown whatever the notes setting says.
        MessageCase{"RequestUnanswered",
                    [](TScene &s) {
                        s.Open();
                        // ShowErrors is off, yet the request failure still produces its box.
                        Of(s).ShowErrors = false;
                        s.Link.Settings().ReplyTimeoutMs = 100;
                        Of(s).Request(QStringLiteral("<b>"), QStringLiteral("Patterns"));
                    },
                    {"There has been an error trying to get the Patterns"},
                    {}},
        // The identity check and the fetch.
        MessageCase{"VersionUnanswered",
                    [](TScene &s) {
                        s.Open();
                        s.Link.Settings().ReplyTimeoutMs = 100;
                        // An unanswered version request gives the one-line "SERIAL PORT ERROR:"
                        // text, without the newline the identity mismatches use.
                        Of(s).Version();
                    },
                    {"SERIAL PORT ERROR: There has been an error trying to get the Version Info"},
                    {}},
        MessageCase{"TheOtherDevice",
                    [](TScene &s) {
                        s.Open();
                        // A reply naming the other device produces the HXRT text.
                        s.Fake.QueueReply(Reply({"HXRT ver 2.1"}));
                        Of(s).Version();
                    },
                    {"SERIAL PORT ERROR:\nLooks like you are connected to the HXRT on serial port "
                     "/dev/ttyFAKE0\nTry selecting another serial port."},
                    {}},
        MessageCase{"NotAZyrn",
                    [](TScene &s) {
                        s.Open();
                        // A reply naming neither device produces the "NOT to the ZYRN" text.
                        s.Fake.QueueReply(Reply({"Modem ready"}));
                        Of(s).Version();
                    },
                    {"SERIAL PORT ERROR:\nLooks like you are connected, but NOT to the ZYRN on "
                     "serial port /dev/ttyFAKE0\nTry selecting another serial port."},
                    {}},
        MessageCase{"SerialNumberUnanswered",
                    [](TScene &s) {
                        s.Open();
                        s.Link.Settings().ReplyTimeoutMs = 100;
                        // The version is answered but the serial request times out, so only the
                        // serial error appears.
                        s.Fake.QueueReply(Reply({"ZYRN ver 1.0.3"}));
                        Of(s).Version();
                    },
                    {"There has been an error trying to get the Serial Number"},
                    {}},
        MessageCase{"FetchWithoutAPort",
                    [](TScene &s) {
                        // A fetch without a port shows NOT_SELECTED first, then its own "not
                        // connected" box.
                        s.Link.Settings().ComPort.clear();
                        Of(s).Fetch(s.Session);
                    },
                    {NOT_SELECTED,
                     "Error Serial port not connected.\nGo to Setup and select the ZYRN Port."},
                    {}},
        MessageCase{"WholeSessionFetched",
                    [](TScene &s) {
                        s.Open();
                        // A complete fetch shows no box. It sets one status line per kind, then
                        // "Session Received.".
                        QueueWholeSession(s.Fake);
                        Of(s).Fetch(s.Session);
                    },
                    {},
                    {"Getting Presets", "Getting Patterns", "Getting Rhythms", "Getting Sequences",
                     "Session Received."}},
        // Storing presets (the messages; the runs' status lines have tests of their own).
        MessageCase{"PresetLineRefused",
                    [](TScene &s) {
                        s.Open();
                        RefusePreset3Line(s, 2);
                        // Preset number 3 is one-based and matches index 2 above. The exchange's
                        // five-try summary appears first, then the preset's own failure box.
                        Of(s).SendSinglePre(s.Session, 3, true);
                    },
                    {"ZYRN data not accepted. Returned \"ERR\" message for "
                     "<PreL03-5,1,17,0,0,0,0,75,5,1,0,0,1,0,0,100,1,1,3,3>\nTried 5 times : "
                     "giving up on this data",
                     "\nERROR: Preset 3 NOT saved "},
                    {}},
        MessageCase{"PresetStoreRefused",
                    [](TScene &s) {
                        s.Open();
                        // Every line is accepted and only the store command is refused, so its
                        // failure box reads "Preset03" rather than "Preset 3".
                        s.Fake.Responder = [](const QByteArray &c) {
                            return TFakeTransport::Now(c == "<STRPre3>" ? "ERR\r\n"
                                                                        : "SUCCESS\r\n");
                        };
                        Of(s).SendSinglePre(s.Session, 3, true);
                    },
                    {"ZYRN data not accepted. Returned \"ERR\" message for <STRPre3>\nTried 5 "
                     "times : giving up on this data",
                     "\nERROR: Preset03 Could not save Preset"},
                    {}}),
    [](const ::testing::TestParamInfo<MessageCase> &info) { return info.param.Name; });
