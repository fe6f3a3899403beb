#pragma once

#include "FakeTransport.h"
#include "QtTestApp.h"
#include "RecordingDeviceHost.h"
#include "ScriptedDialogs.h"
#include "Session.h"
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

// A link on a scripted transport, connected to "/dev/ttyFAKE0", with short waits.
class FakeLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApp();
        auto transport = std::make_unique<TFakeTransport>();
        Fake = transport.get();
        Link = std::make_unique<TZyrnLink>(std::move(transport), Dialogs, Host);
        Host.Attach(*Link);
        TLinkSettings &s = Link->Settings();
        s.ComPort = QStringLiteral("/dev/ttyFAKE0");
        s.SleepTimeGet = 15;
        s.SleepTimeSend = 15;
        // Scripted replies are there the moment they are due; only silences wait this long.
        s.ReplyTimeoutMs = 500;
        s.QuietMs = 60;
        s.ReplyCapMs = 3000;
        s.ShowErrors = true;
        ASSERT_TRUE(Folder.isValid());
        s.DataFolder = Folder.path();
        Link->PortLister = [this] { return Ports; };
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

    QStringList Ports{QStringLiteral("/dev/ttyFAKE0")};
    TScriptedDialogs Dialogs;
    TRecordingDeviceHost Host;
    QTemporaryDir Folder;
    TFakeTransport *Fake = nullptr; // owned by Link
    std::unique_ptr<TZyrnLink> Link;
};
