// The window and the device link on a scripted serial port: what the Settings page sets reaches
// the link, a fetch the user cancels is not saved, a whole-session send with Shift held.

#include "AppFixture.h"
#include "AtomicWrite.h"
#include "FakeTransport.h"
#include "LinkWait.h"
#include "SessionFile.h"
#include "Settings.h"
#include "ZyrnLink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressDialog>
#include <functional>

namespace {

const QString PORT = QStringLiteral("/dev/ttyFAKE0");

QByteArray Lines(const QStringList &lines) {
    QByteArray out;
    for (const QString &l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

// The reply of a device holding device to a dump request; empty for any other command.
QByteArray DumpOf(const TSession &device, const QByteArray &command) {
    QStringList lines;
    if (command == "<a>") {
        for (int n = 1; n <= PRESET_NUM; ++n) {
            lines << QStringLiteral("Dump RAW Preset:%1").arg(n);
            for (const TStrLine &l : device.Presets[static_cast<std::size_t>(n - 1)].Lines)
                lines << l.Text;
        }
    } else if (command == "<b>") {
        lines << QStringLiteral("Dump Patterns:");
        for (const TPattern &p : device.Patterns)
            lines << p.Line.Text;
    } else if (command == "<c>") {
        lines << QStringLiteral("Dump Rhythm:");
        for (const TRhythm &r : device.Rhythms)
            lines << r.Line.Text;
    } else if (command == "<d>") {
        lines << QStringLiteral("Dump Chord Sequence:");
        // Each under its own number, whatever header the element's line carries.
        for (int i = 0; i < CHORDSEQ_NUM; ++i)
            lines << QStringLiteral("<CSeq%1-").arg(i + 1) +
                         device.ChordSeqs[static_cast<std::size_t>(i)].Line.Text.mid(7);
    }
    return Lines(lines);
}

class WindowLink : public AppFixture {
protected:
    void TearDown() override { Window.reset(); }

    // Start-up with a configuration holding More (the warning hidden), a scripted port that
    // answers through Answer, and the link's reply timeout at ReplyTimeoutMs.
    TfMain &Start(const QByteArray &more = {}, int replyTimeoutMs = 0) {
        MakeDataFolder();
        WriteFile(ConfigPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n"
                                "  <HideWarning>Yes</HideWarning>\n" +
                                    more + "</ZYRN_Config>\n");
        TAppEnvironment env;
        env.DocumentsFolder = DocsPath;
        env.QtSettingsFile = QtSettingsFile();
        env.ReplyTimeoutMs = replyTimeoutMs;
        env.MakeTransport = [this] {
            auto transport = std::make_unique<TFakeTransport>();
            Port = transport.get();
            Port->Responder = [this](const QByteArray &written) {
                return Answer ? Answer(written) : TFakeTransport::Now("SUCCESS\r\n");
            };
            return transport;
        };
        Window = std::make_unique<TfMain>(Dialogs, env);
        Window->FormActivate();
        Dialogs.Clear();
        return *Window;
    }

    void ConnectLink() {
        TZyrnLink &link = Window->Link();
        link.Settings().ComPort = PORT;
        link.SetPortLister([] { return QStringList{PORT}; });
        link.Connect(MAKE_ZYRN);
        ASSERT_TRUE(link.Connected());
        Port->Written.clear();
    }

    QStringList Written() const {
        QStringList lines;
        for (const QByteArray &w : Port->Written)
            lines << QString::fromLatin1(w);
        return lines;
    }

    template <class T> T *Find(const char *name) const { return Control<T>(name); }

    TFakeTransport *Port = nullptr; // owned by the window's link
    std::function<TFakeTransport::TReply(const QByteArray &)> Answer;
};

} // namespace

// A fetch stopped from its progress dialog is shown but neither saved nor offered for saving,
// although Auto Save is on; an uncancelled one asks for the file.
TEST_F(WindowLink, ACancelledFetchIsNotAutoSaved) {
    TfMain &w = Start("  <AutoSave>Yes</AutoSave>\n");
    ConnectLink();
    const TSession device;
    Answer = [&](const QByteArray &command) {
        if (command == "<b>" && w.Commands().ProgressDialog())
            w.Commands().ProgressDialog()->cancel();
        return TFakeTransport::Now(DumpOf(device, command));
    };
    const QString label = Find<QLabel>("lBackupZYRNFileName")->text();

    Find<QAbstractButton>("bFetchSession")->click();
    Settle();

    EXPECT_EQ(Written(), (QStringList{"<a>", "<b>"})) << "the fetch stopped after the patterns";
    EXPECT_TRUE(Dialogs.Log.filter("SaveFile:").isEmpty()) << Dialogs.Log.join('\n').toStdString();
    EXPECT_EQ(Find<QLabel>("lBackupZYRNFileName")->text(), label);
    EXPECT_TRUE(w.Workspace().FetchedUnsaved()) << "what arrived is not what any file holds";

    // The same fetch, not cancelled, asks for the file (and is cancelled there).
    Answer = [&](const QByteArray &command) {
        return TFakeTransport::Now(DumpOf(device, command));
    };
    Find<QAbstractButton>("bFetchSession")->click();
    Settle();
    EXPECT_EQ(Dialogs.Log.filter("SaveFile:").size(), 1);
}

namespace {

// One setting of the window and what the link does with it.
struct SettingCase {
    const char *Name;
    QByteArray Config;  // stored settings read at start-up
    const char *Box;    // a box the user ticks on the Settings page, if any
    int ReplyTimeoutMs; // the link's own wait for a first byte
    void (*Check)(TfMain &w, TFakeTransport &port, TScriptedDialogs &dialogs);
};

void PrintTo(const SettingCase &c, std::ostream *os) {
    *os << c.Name;
}

class SettingsReachTheLink : public WindowLink,
                             public ::testing::WithParamInterface<SettingCase> {};

const QString PATTERN_23 = QStringLiteral("<Patt23-");

// "Store All Patterns" to a device that refuses the store command of pattern 21, run to its end.
void StorePatternsRefusingTheStoreOf21(TfMain &w, TFakeTransport &port) {
    port.Responder = [](const QByteArray &c) {
        return TFakeTransport::Now(c.startsWith("<STRPatt21>") ? "ERR\r\n" : "SUCCESS\r\n");
    };
    w.Commands().bStoreClick(TElementKind::Pattern);
    ASSERT_TRUE(WaitUntil([&w] { return !w.Commands().Busy(); }));
}

} // namespace

TEST_P(SettingsReachTheLink, ThroughTheWindow) {
    const SettingCase &c = GetParam();
    TfMain &w = Start(c.Config, c.ReplyTimeoutMs);
    if (c.Box) {
        auto *box = Find<QCheckBox>(c.Box);
        ASSERT_NE(box, nullptr) << c.Box;
        box->setChecked(true);
    }
    ConnectLink();
    Dialogs.Clear();
    c.Check(w, *Port, Dialogs);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SettingsReachTheLink,
    ::testing::Values(
        // A refusal is shown in a box only with the notes on (it reaches the traffic log anyway).
        SettingCase{"ShowErrors",
                    {},
                    "cbShowErrors",
                    0,
                    [](TfMain &w, TFakeTransport &port, TScriptedDialogs &dialogs) {
                        StorePatternsRefusingTheStoreOf21(w, port);
                        ASSERT_EQ(dialogs.Messages.size(), 2);
                        EXPECT_EQ(dialogs.Messages[0],
                                  "ZYRN data not accepted. Returned \"ERR\" message for "
                                  "<STRPatt21>\nTried 5 times : giving up on this data");
                        EXPECT_TRUE(dialogs.Messages[1].startsWith("1 Errors have occured."));
                    }},
        SettingCase{"NoNotesWithoutShowErrors",
                    {},
                    nullptr,
                    0,
                    [](TfMain &w, TFakeTransport &port, TScriptedDialogs &dialogs) {
                        StorePatternsRefusingTheStoreOf21(w, port);
                        ASSERT_EQ(dialogs.Messages.size(), 1);
                        EXPECT_TRUE(dialogs.Messages[0].startsWith("1 Errors have occured."));
                        EXPECT_TRUE(w.Link().TrafficLog().Text().contains(
                            "ZYRN data not accepted. Returned \"ERR\" message for <STRPatt21>"));
                    }},
        // The first refused pattern ends the run: nothing after pattern 23 is sent.
        SettingCase{"BreakOnSendError",
                    {},
                    "cbBreakOnSendError",
                    0,
                    [](TfMain &w, TFakeTransport &port, TScriptedDialogs &) {
                        port.Responder = [](const QByteArray &c) {
                            return TFakeTransport::Now(
                                c.startsWith(PATTERN_23.toLatin1()) ? "ERR\r\n" : "SUCCESS\r\n");
                        };
                        w.findChild<QAbstractButton *>("bStorePatterns")->click();
                        ASSERT_TRUE(WaitUntil([&w] { return !w.Commands().Busy(); }));
                        QStringList written;
                        for (const QByteArray &b : port.Written)
                            written << QString::fromLatin1(b);
                        ASSERT_FALSE(written.isEmpty());
                        EXPECT_TRUE(written.last().startsWith(PATTERN_23));
                        EXPECT_TRUE(written.filter("<Patt24-").isEmpty());
                    }},
        // Pauses longer than the link's reply timeout make it wait for a slow device's reply.
        SettingCase{"SleepTimeGet", "  <SleepTimeGet__20>3000</SleepTimeGet__20>\n", nullptr, 50,
                    [](TfMain &w, TFakeTransport &port, TScriptedDialogs &dialogs) {
                        port.Responder = [](const QByteArray &) {
                            return TFakeTransport::TReply{{400, "Boot Menu Settings\r\n"}};
                        };
                        const auto got = AwaitResult<TRequestOutcome>([&w](auto done) {
                            w.Link().GetStdData(QStringLiteral("b"),
                                                QStringLiteral(" ZYRN Boot status"), done);
                        });
                        EXPECT_EQ(got.Result, TRequestResult::Done);
                        EXPECT_EQ(w.Link().TrafficLog().Lines(), QStringList{"Boot Menu Settings"});
                        EXPECT_TRUE(dialogs.Messages.isEmpty());
                    }},
        SettingCase{"SleepTimeSend", "  <SleepTimeGSend__40>3000</SleepTimeGSend__40>\n", nullptr,
                    50,
                    [](TfMain &w, TFakeTransport &port, TScriptedDialogs &dialogs) {
                        port.Responder = [](const QByteArray &) {
                            return TFakeTransport::TReply{{400, "SUCCESS\r\n"}};
                        };
                        const auto got = AwaitResult<TAttemptOutcome>([&w](auto done) {
                            w.Link().SendZYRNData(QStringLiteral("<STRPatt21>"), done);
                        });
                        EXPECT_EQ(got.Result, TAttemptResult::Success);
                        EXPECT_TRUE(dialogs.Messages.isEmpty());
                    }}),
    [](const ::testing::TestParamInfo<SettingCase> &info) { return info.param.Name; });

// Shift held: the presets step puts only the current preset into the device's buffer, the
// patterns, rhythms and chord sequences are stored.
TEST_F(WindowLink, AWholeSessionSendWithShiftHeldStoresAllButThePresets) {
    TfMain &w = Start();
    TSession file;
    file.Presets[1].Pad.Position = 66;
    file.BuildSessionStrings();
    w.Files().SilentFileLoad(WriteSessionFile(file, "ToSend.ses"));
    SendWithoutSnapshotOrVerify(w);
    w.Workspace().SetCur(TElementKind::Preset, 1);
    ConnectLink();

    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&w, &shift);
    ASSERT_TRUE(w.Workspace().Keys().ShiftDown);
    Find<QAbstractButton>("bSendZYRNSession")->click();
    Settle();

    const QStringList written = Written();
    ASSERT_EQ(written.size(), 10 + 2 * (PATTERN_NUM + RHYTHM_NUM + CHORDSEQ_NUM));
    EXPECT_TRUE(written[0].startsWith("<PreL01-66,")) << written[0].toStdString();
    EXPECT_TRUE(written.filter("<STRPre").isEmpty());
    EXPECT_EQ(written.filter("<STRPatt").size(), PATTERN_NUM);
    EXPECT_EQ(written.filter("<STRRhym").size(), RHYTHM_NUM);
    EXPECT_EQ(written.filter("<STRCSeq").size(), CHORDSEQ_NUM);
    EXPECT_EQ(written.last(), "<STRCSeq5>");
}
