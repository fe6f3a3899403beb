#pragma once

#include "DeviceReply.h"
#include "FakeTransport.h"
#include "Identity.h"
#include "LinkRecorder.h"
#include "LinkRuns.h"
#include "QtTestApp.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "StoreJob.h"
#include "ZyrnLink.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Answers like a device: SUCCESS to everything except commands starting with a refused prefix.
inline TFakeTransport::TReply Accepting(const QByteArray &command, const QStringList &refused) {
    for (const QString &prefix : refused)
        if (command.startsWith(prefix.toLatin1()))
            return TFakeTransport::Now("ERR\r\n");
    return TFakeTransport::Now("SUCCESS\r\n");
}

// The reply lines as the device sends them.
inline QByteArray Reply(const QStringList &lines) {
    QByteArray out;
    for (const QString &l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

// The four dumps of a device holding device, as the device sends them.
inline void QueueWholeSession(TFakeTransport &fake, const TSession &device = TSession()) {
    QStringList presets;
    for (int n = 1; n <= PRESET_NUM; ++n) {
        presets << QStringLiteral("Dump RAW Preset:%1").arg(n);
        for (const TStrLine &l : device.Presets[static_cast<std::size_t>(n - 1)].Lines)
            presets << l.Text;
    }
    QStringList patterns{QStringLiteral("Dump Patterns:")};
    for (const TPattern &p : device.Patterns)
        patterns << p.Line.Text;
    QStringList rhythms{QStringLiteral("Dump Rhythm:")};
    for (const TRhythm &r : device.Rhythms)
        rhythms << r.Line.Text;
    QStringList chords{QStringLiteral("Dump Chord Sequence:")};
    // Each under its own number, whatever header the element's line carries.
    for (int i = 0; i < CHORDSEQ_NUM; ++i)
        chords << QStringLiteral("<CSeq%1-").arg(i + 1) +
                      device.ChordSeqs[static_cast<std::size_t>(i)].Line.Text.mid(7);
    for (const QStringList *dump : {&presets, &patterns, &rhythms, &chords})
        fake.QueueReply(Reply(*dump));
}

// A link on a scripted transport, connected to "/dev/ttyFAKE0", with short waits. The helpers
// run an exchange or a run to its end and show its notes in Dialogs as the window does (the
// error notes only while ShowErrors is on).
class FakeLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApp();
        Link = MakeLink(Fake);
        Host = TLinkRecorder();
        Host.Attach(*Link);
    }

    // A link like the fixture's on a transport of its own.
    std::unique_ptr<TZyrnLink> MakeLink(TFakeTransport *&fake) {
        auto transport = std::make_unique<TFakeTransport>();
        fake = transport.get();
        auto link = std::make_unique<TZyrnLink>(std::move(transport));
        TLinkSettings &s = link->Settings();
        s.ComPort = QStringLiteral("/dev/ttyFAKE0");
        s.SleepTimeGet = 15;
        s.SleepTimeSend = 15;
        // Scripted replies are there the moment they are due; only silences wait this long.
        s.ReplyTimeoutMs = 500;
        s.QuietMs = 60;
        s.ReplyCapMs = 3000;
        EXPECT_TRUE(Folder.isValid());
        s.DataFolder = Folder.path();
        link->SetPortLister([this] { return Ports; });
        return link;
    }

    // Opens the port without the identity check.
    void Open() {
        Link->Connect(MAKE_ZYRN);
        ASSERT_TRUE(Link->Connected());
        Dialogs.Clear();
    }

    QStringList Written() const {
        QStringList out;
        for (const QByteArray &w : Fake->Written)
            out << QString::fromLatin1(w);
        return out;
    }

    // What the window shows of notes.
    void Present(const TLinkNotes &notes) { PresentNotes(Dialogs, notes, ShowErrors); }

    // --- Exchanges, run to their end ---
    TAttemptResult Attempt(const QString &command) {
        const auto outcome =
            AwaitResult<TAttemptOutcome>([&](auto done) { Link->SendZYRNData(command, done); });
        Present(outcome.Notes);
        return outcome.Result;
    }
    TSendResult Send(const QString &command) {
        const auto outcome =
            AwaitResult<TSendOutcome>([&](auto done) { Link->SendZYRN(command, done); });
        Present(outcome.Notes);
        return outcome.Result;
    }
    TRequestResult Request(const QString &command, const QString &what) {
        const auto outcome =
            AwaitResult<TRequestOutcome>([&](auto done) { Link->GetStdData(command, what, done); });
        Present(outcome.Notes);
        return outcome.Result;
    }
    TIdentity Version() {
        const auto check = AwaitResult<TIdentityCheck>([&](auto done) { Link->GetVersion(done); });
        Present(check.Notes);
        return check.Identity;
    }
    // The patterns dump ("<b>") into session; how many came whole.
    int FetchPatterns(TSession &session) {
        const auto outcome = AwaitResult<TRequestOutcome>([&](auto done) {
            Link->GetStdData(QStringLiteral("<b>"), QStringLiteral("Patterns"), done);
        });
        Present(outcome.Notes);
        return StorePatternDump(DumpLines(outcome.Reply.Lines, outcome.Reply.OpenTail), session);
    }

    // --- Runs ---
    bool Identify() {
        TIdentifyJob job(*Link);
        EXPECT_TRUE(RunJob(job));
        Present(job.Result().Notes);
        return job.Result().Found();
    }
    // The fetch of the window's button: connects when needed, fetches, then takes the lines and
    // names the elements and derives their values.
    TFetchResult Fetch(TSession &session) {
        if (!Link->Connected()) {
            Present(Link->Connect(MAKE_ZYRN).Notes);
            if (!Link->Connected()) {
                Dialogs.Message(QStringLiteral("Error Serial port not connected.\nGo to Setup "
                                               "and select the ZYRN Port."));
                TFetchResult stopped;
                stopped.Status = TRunStatus::NotConnected;
                return stopped;
            }
        }
        return FetchInto(*Link, session, Dialogs, ShowErrors);
    }
    TStoreResult Store(std::unique_ptr<TStoreJob> job) {
        return RunStore(std::move(job), Dialogs, ShowErrors);
    }
    TStoreResult StoreMD(TSession &session, TElementKind kind, bool store, int current = 0) {
        return Store(TStoreJob::StoreMD(*Link, session, kind, store, current));
    }
    TStoreResult StorePresets(TSession &session, bool shiftDown, int current = 0) {
        return Store(TStoreJob::StorePresets(*Link, session, shiftDown, current));
    }
    TStoreResult SendSession(TSession &session, bool shiftDown = false, int current = 0) {
        return Store(TStoreJob::SendSession(*Link, session, shiftDown, current));
    }
    // One preset (SendSinglePre): into the buffer and, with store, its store command.
    bool SendSinglePre(TSession &session, int n, bool store) {
        auto job =
            TStoreJob::SendElement(*Link, session, TElementKind::Preset, n - 1, QString(),
                                   store ? QStringLiteral("<STRPre%1>").arg(n) : QString(), 0);
        return Store(std::move(job)).Ok();
    }

    bool ShowErrors = true; // "Notify if there are errors sending data to ZYRN"
    QStringList Ports{QStringLiteral("/dev/ttyFAKE0")};
    TScriptedDialogs Dialogs;
    QTemporaryDir Folder;
    TFakeTransport *Fake = nullptr; // owned by Link
    std::unique_ptr<TZyrnLink> Link;
    TLinkRecorder Host;
};
