/*
 * Tests TSettings: each change announces itself through the Changed signal, and stored values
 * reach the XML configuration file only when they actually change. Restore options are kept in a
 * separate QSettings store and never touch that file. The fixture points the settings at a fresh
 * temporary data folder and records every announcement in order, so a test can compare the exact
 * sequence. Writes() counts how often the file was written. Reading is checked against what
 * ApplyConfigValues makes of the same file, and the connection callback passed to ReadXMLConfig is
 * checked to run before the other values are applied.
 */
#include "Settings.h"
#include "FileContent.h"
#include "QtPrinters.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Each test gets its own temporary folder and settings object, so no file or announcement carries
// over between tests.
class SettingsTest : public testing::Test {
protected:
    // The data folder is set before the connection is made, so its own announcement is not
    // recorded and every test starts with an empty Changes.
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Settings.SetDataFolder(DataFolder());
        QObject::connect(&Settings, &TSettings::Changed,
                         [this](TSetting which) { Changes.push_back(which); });
    }
    // The trailing slash matters, because tests append names directly, as in DataFolder() +
    // "Sessions" and DataFolder() + "other/".
    QString DataFolder() const { return Dir.path() + QLatin1Char('/'); }
    QString Path() const { return Settings.FileName(); }
    // Wraps the given child elements in the XML declaration and the root element, so a test lists
    // only the settings it cares about.
    void WriteChildren(const QByteArray &children) {
        WriteAll(Path(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n" + children +
                             "</ZYRN_Config>\n");
    }

    QTemporaryDir Dir;
    TSettings Settings;
    // Every Changed signal since SetUp, in emission order.
    std::vector<TSetting> Changes;
};

// AutoSave and LastResourceFile are never announced when this is read, so their values here match
// the defaults. ComPort is announced first although it is listed fourth, because the port is
// applied before the rest.
const QByteArray STORED = "  <Hints>Yes</Hints>\n"
                          "  <ErrNote>Yes</ErrNote>\n"
                          "  <AutoSave>no</AutoSave>\n"
                          "  <ComPort>/dev/ttyZYRN</ComPort>\n"
                          "  <SessionDir>/elsewhere</SessionDir>\n"
                          "  <LastResourceFile>No_File</LastResourceFile>\n"
                          "  <MouseWheelDivisor>1000</MouseWheelDivisor>\n"
                          "  <SleepTimeGSend__40>75</SleepTimeGSend__40>\n";

TEST_F(SettingsTest, RestoreSettingsLiveInTheQtSettingsNotInTheConfigurationFile) {
    const QString store = Dir.filePath(QStringLiteral("qt.ini"));
    {
        // The inner scope destroys this QSettings, which flushes the value to disk before a second
        // QSettings opens the same file.
        QSettings qt(store, QSettings::IniFormat);
        qt.setValue(QLatin1String(RESTORE_VERIFY_KEY), false);
    }
    Settings.UseQtSettings(std::make_unique<QSettings>(store, QSettings::IniFormat));
    EXPECT_FALSE(Settings.Restore().Verify);
    EXPECT_TRUE(Settings.Restore().Snapshot);
    EXPECT_TRUE(Settings.Restore().SendsChangedOnly()) << "on by default with the snapshot";
    // Loading the store announces Restore once, even though several values came from it or from
    // defaults.
    EXPECT_EQ(Changes, std::vector<TSetting>{TSetting::Restore});

    TRestoreSettings next = Settings.Restore();
    next.Limits.KeepCount = 3;
    next.ChangedOnly = false;
    EXPECT_TRUE(Settings.SetRestore(next));
    // The second call compares equal, so the count stays at two: one from loading and one from the
    // first SetRestore.
    EXPECT_FALSE(Settings.SetRestore(next)) << "unchanged: nothing emitted or written";
    EXPECT_EQ(Changes.size(), 2u);
    // A fresh QSettings on the same file proves the values reached the store and were not just
    // kept in memory.
    const TRestoreSettings stored = ReadRestoreSettings(QSettings(store, QSettings::IniFormat));
    EXPECT_EQ(stored.Limits.KeepCount, 3);
    EXPECT_FALSE(stored.ChangedOnly);
    // Restore options never write the configuration file, so it does not even exist yet.
    EXPECT_EQ(Settings.Writes(), 0);
    EXPECT_FALSE(QFileInfo::exists(Path()));
}

} // namespace

// Reading applies exactly what ApplyConfigValues makes of the file, announces only the values
// that changed, in the file's order, and leaves the file as it was.
TEST_F(SettingsTest, ReadingGoesThroughApplyConfigValuesAndAnnouncesOnlyChanges) {
    WriteChildren(STORED);
    const QByteArray before = ReadAll(Path());
    // The expected values are built independently from a default TConfigSettings, and both sides
    // are compared through their serialized documents.
    TConfigSettings expected;
    ApplyConfigValues(ReadConfigFile(Path()), expected, DataFolder());

    // An empty message means success; a failure returns text starting with "ERROR:", as the
    // missing-file test shows.
    EXPECT_TRUE(Settings.ReadXMLConfig().isEmpty());
    EXPECT_EQ(ConfigDocument(Settings.Values(), {}), ConfigDocument(expected, {}));
    EXPECT_EQ(Changes,
              (std::vector<TSetting>{TSetting::ComPort, TSetting::ErrNote, TSetting::HintsOff,
                                     TSetting::SessionDir, TSetting::MouseWheelDivisor,
                                     TSetting::SleepTimeSend}));
    EXPECT_EQ(Settings.SessionDir(), DataFolder() + "Sessions") << "the placeholder was shown";
    EXPECT_EQ(Settings.MouseWheelDivisor(), 400);
    EXPECT_FALSE(Settings.ReadingConfig());
    EXPECT_EQ(Settings.Writes(), 0);
    EXPECT_EQ(ReadAll(Path()), before);
}

// The port is tried before anything else is applied; nothing done while reading writes the
// file, neither from the connection step nor from a handler of a change.
TEST_F(SettingsTest, WhileReadingTheStoredPortComesFirstAndNothingIsWritten) {
    WriteChildren(STORED + "  <SleepTimeGet__20>5</SleepTimeGet__20>\n");
    const QByteArray before = ReadAll(Path());
    int connects = 0;
    // This handler runs after the fixture's recorder and changes another setting during the read,
    // which would normally trigger a write.
    QObject::connect(&Settings, &TSettings::Changed, [this](TSetting which) {
        if (which == TSetting::HintsOff)
            Settings.SetBox(TSetting::Extras, true);
    });
    // The callback is the connection step. At that point the port is already set, but the boxes
    // and pauses still hold their old values.
    Settings.ReadXMLConfig([&] {
        ++connects;
        EXPECT_TRUE(Settings.ReadingConfig());
        EXPECT_EQ(Settings.ComPort(), "/dev/ttyZYRN");
        EXPECT_FALSE(Settings.Box(TSetting::ErrNote)) << "boxes come after the port";
        EXPECT_EQ(Settings.SleepTimeGet(), 20) << "the pauses are still the old ones";
        EXPECT_TRUE(Settings.SetMouseWheelText("130"));
    });
    EXPECT_EQ(connects, 1);
    EXPECT_TRUE(Settings.Box(TSetting::Extras)) << "changed by the handler";
    EXPECT_EQ(Settings.SleepTimeGet(), 5);
    EXPECT_EQ(Settings.MouseWheelText(), "1000") << "the file's value is applied after the port";
    EXPECT_EQ(Settings.Writes(), 0);
    EXPECT_EQ(ReadAll(Path()), before);

    // Without a "ComPort" element there is no connection step.
    WriteChildren("  <Hints>No</Hints>\n");
    connects = 0;
    Settings.ReadXMLConfig([&] { ++connects; });
    EXPECT_EQ(connects, 0);
    EXPECT_EQ(Settings.ComPort(), "/dev/ttyZYRN") << "a missing element keeps the value";
}

// A missing file yields an error message, a single write that creates the file with default
// values, and a read of that new file.
TEST_F(SettingsTest, AMissingFileIsReportedCreatedAndRead) {
    EXPECT_TRUE(
        Settings.ReadXMLConfig().startsWith("ERROR: Can not find the \"Config.XML\" file."));
    EXPECT_EQ(Settings.Writes(), 1);
    EXPECT_TRUE(ReadText(Path()).contains("<LastResourceFile>No_File</LastResourceFile>"));
    EXPECT_TRUE(Settings.LastResourceFile().isEmpty()) << "read back, No_File stands for none";
}

TEST_F(SettingsTest, AChangedValueRewritesTheFileAnUnchangedOneDoesNothing) {
    // The first write also records No_File as the last resource file, which is why a second
    // announcement follows ErrNote.
    EXPECT_TRUE(Settings.SetBox(TSetting::ErrNote, true));
    EXPECT_EQ(Settings.Writes(), 1);
    EXPECT_TRUE(ReadText(Path()).contains("<ErrNote>Yes</ErrNote>"));
    EXPECT_EQ(Changes, (std::vector<TSetting>{TSetting::ErrNote, TSetting::LastResourceFile}))
        << "the write recorded No_File";

    Changes.clear();
    // Setting an unchanged value, a key that is not a box, or this empty port each returns false
    // with no announcement and no write.
    EXPECT_FALSE(Settings.SetBox(TSetting::ErrNote, true));
    EXPECT_FALSE(Settings.SetBox(TSetting::ComPort, true)) << "not a box";
    EXPECT_FALSE(Settings.SetComPort(QString()));
    EXPECT_TRUE(Changes.empty());
    EXPECT_EQ(Settings.Writes(), 1);

    // The device identity and the data folder announce themselves but are not part of the stored
    // file.
    Settings.SetDeviceIdentity("ZYRN ver 1.0.3", "The ZYRN serial# = 0042");
    Settings.SetDataFolder(DataFolder() + "other/");
    EXPECT_EQ(Changes, (std::vector<TSetting>{TSetting::DeviceIdentity, TSetting::DataFolder}));
    EXPECT_EQ(Settings.Writes(), 1) << "neither is a stored setting";
}

// Ticking the reload option records the working file only when the recorded value is empty or
// No_File; an existing path is kept.
TEST_F(SettingsTest, TickingReloadRecordsTheWorkingFileOnlyWhenNoneIsRecorded) {
    struct Case {
        QString Recorded;
        QString Expected;
    };
    const Case cases[] = {
        {QString(), "/s/Mine.ses"}, {"No_File", "/s/Mine.ses"}, {"/s/Res.ses", "/s/Res.ses"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Recorded.toStdString());
        // Each case starts with the box cleared and its own recorded file, and counts writes from
        // that point.
        Settings.SetBox(TSetting::StartLoadResource, false);
        Settings.SetLastResourceFile(c.Recorded);
        const int writes = Settings.Writes();
        EXPECT_TRUE(Settings.SetReloadLastResource(true, "/s/Mine.ses"));
        EXPECT_EQ(Settings.LastResourceFile(), c.Expected);
        EXPECT_EQ(Settings.Writes(), writes + 1) << "one write for both values";
        // The trailing "<" makes this an exact match, so a longer value that merely starts with
        // the expected path would not pass.
        EXPECT_TRUE(ReadText(Path()).contains("<LastResourceFile>" + c.Expected + "<"));
    }
    // After the last case "/s/Res.ses" is recorded, and unticking with another file leaves it
    // unchanged.
    EXPECT_TRUE(Settings.SetReloadLastResource(false, "/s/Other.ses"));
    EXPECT_EQ(Settings.LastResourceFile(), "/s/Res.ses") << "unticking records nothing";
}
