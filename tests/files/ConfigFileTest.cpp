/*
 * Tests the configuration file through a real file in a temporary folder. WriteConfigFile turns a
 * TConfigSettings into an XML document, and ReadConfigFile parses a file into a TConfigFileValues
 * whose members are unset for absent elements. ApplyConfigValues then merges those values into
 * settings and uses the data folder for the session folder. Reading and applying are separate
 * steps, so a test can check what was read before any setting changes. Further cases feed the
 * reader hostile files and make writes fail, and each expects a std::runtime_error while the
 * previous file stays intact.
 */
#include "ConfigFile.h"
#include "FailingWrite.h"
#include "FileContent.h"
#include "HostileFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A fixed save time lets the TimeSaved text be compared byte for byte.
const QDateTime SAVED(QDate(2021, 3, 7), QTime(14, 5, 9));

class ConfigFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    // Every test uses the same file name inside its own fresh folder.
    QString Path() const { return Dir.filePath(QLatin1String(CONFIG_FILE_NAME)); }
    // The trailing slash matters because the session folder is this text followed by Sessions:
    // "/docs/ZYRN_Files/" gives "/docs/ZYRN_Files/Sessions".
    QString DataFolder() const { return Dir.path() + QLatin1Char('/'); }
    // A file holding only the given children of the root.
    void WriteChildren(const QByteArray &children) {
        // The declaration and root are the ones WriteConfigFile writes, so only the children
        // differ from a written file.
        WriteAll(Path(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ZYRN_Config>\n" + children +
                             "</ZYRN_Config>\n");
    }
    QTemporaryDir Dir;
};

TEST_F(ConfigFileTest, FreshFileHoldsTheDesignedSettings) {
    TConfigSettings designed;
    // Default settings give every box as No, LastResourceFile as No_File, divisor 120 and pauses
    // 20 and 40, with no SessionDir element.
    WriteConfigFile(Path(), designed, SAVED);
    EXPECT_EQ(ReadAll(Path()), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                          "<ZYRN_Config>\n"
                                          "  <CfgVersion>Ver 0.9.2</CfgVersion>\n"
                                          "  <TimeSaved>07 March 2021 14:05:09</TimeSaved>\n"
                                          "  <ComPort/>\n"
                                          "  <AutoSave>No</AutoSave>\n"
                                          "  <Start_Load_Resource>No</Start_Load_Resource>\n"
                                          "  <EditBoxSend>No</EditBoxSend>\n"
                                          "  <ErrNote>No</ErrNote>\n"
                                          "  <BreakOnSendError>No</BreakOnSendError>\n"
                                          "  <SessionRangeCheck>No</SessionRangeCheck>\n"
                                          "  <Randomise>No</Randomise>\n"
                                          "  <Extras>No</Extras>\n"
                                          "  <HideWarning>No</HideWarning>\n"
                                          "  <Hints>No</Hints>\n"
                                          "  <LastResourceFile>No_File</LastResourceFile>\n"
                                          "  <MouseWheelDivisor>120</MouseWheelDivisor>\n"
                                          "  <SleepTimeGet__20>20</SleepTimeGet__20>\n"
                                          "  <SleepTimeGSend__40>40</SleepTimeGSend__40>\n"
                                          "  <ZYRN_Serial/>\n"
                                          "  <ZYRN_Firmware/>\n"
                                          "</ZYRN_Config>\n"));
    // The field takes the text the file records.
    EXPECT_EQ(designed.LastResourceFile, QStringLiteral("No_File"));
}

TEST_F(ConfigFileTest, WritesSessionDirOnceItIsNoLongerThePlaceholder) {
    TConfigSettings s;
    // Applying empty values with a data folder sets SessionDir to that folder followed by
    // Sessions.
    ApplyConfigValues(TConfigFileValues{}, s, QStringLiteral("/docs/ZYRN_Files/"));
    EXPECT_EQ(s.SessionDir, QStringLiteral("/docs/ZYRN_Files/Sessions"));
    const QString doc = QString::fromUtf8(ConfigDocument(s, SAVED));
    // The check includes both neighbours so that it pins SessionDir between Hints and
    // LastResourceFile.
    EXPECT_TRUE(doc.contains(
        QStringLiteral("  <Hints>No</Hints>\n  <SessionDir>/docs/ZYRN_Files/Sessions</SessionDir>\n"
                       "  <LastResourceFile>")))
        << doc.toStdString();
}

TEST_F(ConfigFileTest, SerialAndFirmwareLoseTheirLabels) {
    struct TCase {
        // Serial and Version are the device texts, while SerialText and FirmwareText are what the
        // file stores for them.
        const char *Serial, *Version, *SerialText, *FirmwareText;
    };
    // As many characters are dropped as the label has, whatever they are: "ZYRN Firmware: V1.07b"
    // loses its 15-character label and leaves "V1.07b", while the 15 digits leave nothing and
    // texts shorter than a label leave an empty element.
    const TCase cases[] = {
        {"The ZYRN serial# = 0042-17", "ZYRN Firmware: V1.07b", "0042-17", "V1.07b"},
        {"The ZYRN serial# = ", "123456789012345", "", ""}, // exactly the label
        {"short", "short", "", ""},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        TConfigSettings s;
        s.DeviceSerial = QString::fromLatin1(c.Serial);
        s.DeviceVersion = QString::fromLatin1(c.Version);
        WriteConfigFile(Path(), s, SAVED);
        const TConfigFileValues v = ReadConfigFile(Path());
        // Both elements are present even when empty, so they can be dereferenced.
        ASSERT_TRUE(v.ZyrnSerial && v.ZyrnFirmware);
        EXPECT_EQ(*v.ZyrnSerial, QString::fromLatin1(c.SerialText)) << c.Serial;
        EXPECT_EQ(*v.ZyrnFirmware, QString::fromLatin1(c.FirmwareText)) << c.Version;
    }
}

TEST_F(ConfigFileTest, EverySettingSurvivesWritingAndReading) {
    TConfigSettings s;
    // The ampersand and angle brackets must be escaped by the writer and restored by the reader to
    // compare equal.
    s.ComPort = QStringLiteral("/dev/cu.usbmodem&<1>");
    s.AutoSave = s.EditBoxSend = s.BreakOnSendError = s.Randomise = s.HideWarning = true;
    s.StartLoadResource = s.ErrNote = s.SessionRangeCheck = s.Extras = s.HintsOff = false;
    s.SessionDir = QStringLiteral("/Users/me/My Sessions");
    // A non-ASCII letter and an ampersand check the encoding of a path.
    s.LastResourceFile = QStringLiteral("/Users/me/Bässe & Drums.ses");
    s.MouseWheelDivisor = QStringLiteral("250");
    s.SleepTimeGet = 35;
    s.SleepTimeSend = 75;
    WriteConfigFile(Path(), s, SAVED);

    TConfigSettings r;
    // r starts with the opposite of each box stored as false, so only a value really read from the
    // file can pass.
    r.StartLoadResource = r.ErrNote = r.SessionRangeCheck = r.Extras = r.HintsOff = true;
    r.SessionDir = QStringLiteral("/elsewhere"); // not the placeholder: the stored one is taken
    const TConfigFileValues v = ReadConfigFile(Path());
    // CfgVersion and TimeSaved are checked on the read values themselves.
    ASSERT_TRUE(v.CfgVersion && v.TimeSaved);
    EXPECT_EQ(*v.CfgVersion, QStringLiteral("Ver 0.9.2"));
    EXPECT_EQ(*v.TimeSaved, QStringLiteral("07 March 2021 14:05:09"));
    ApplyConfigValues(v, r, DataFolder());
    EXPECT_EQ(r.ComPort, s.ComPort);
    EXPECT_EQ(r.AutoSave, true);
    EXPECT_EQ(r.StartLoadResource, false);
    EXPECT_EQ(r.EditBoxSend, true);
    EXPECT_EQ(r.ErrNote, false);
    EXPECT_EQ(r.BreakOnSendError, true);
    EXPECT_EQ(r.SessionRangeCheck, false);
    EXPECT_EQ(r.Randomise, true);
    EXPECT_EQ(r.Extras, false);
    EXPECT_EQ(r.HideWarning, true);
    EXPECT_EQ(r.HintsOff, false);
    EXPECT_EQ(r.SessionDir, s.SessionDir);
    EXPECT_EQ(r.LastResourceFile, s.LastResourceFile);
    EXPECT_EQ(r.MouseWheelDivisor, QStringLiteral("250"));
    EXPECT_EQ(r.SleepTimeGet, 35);
    EXPECT_EQ(r.SleepTimeSend, 75);
}

TEST_F(ConfigFileTest, MissingElementsKeepTheirSettingsAndOrderDoesNotMatter) {
    WriteChildren("  <SleepTimeGSend__40>55</SleepTimeGSend__40>\n"
                  "  <Extras>Yes</Extras>\n"
                  "  <LastResourceFile>No_File</LastResourceFile>\n"
                  "  <Extras>No</Extras>\n"); // the first of a name counts
    // Elements absent from the file are unset in the read values.
    const TConfigFileValues v = ReadConfigFile(Path());
    EXPECT_FALSE(v.ComPort);
    EXPECT_FALSE(v.MouseWheelDivisor);
    TConfigSettings s;
    s.ComPort = QStringLiteral("/dev/keep");
    s.AutoSave = true;
    s.MouseWheelDivisor = QStringLiteral("90");
    s.SleepTimeGet = 33;
    s.LastResourceFile = QStringLiteral("/old.ses");
    // Absent elements leave their settings as they were; only Extras, SleepTimeSend and
    // LastResourceFile are in the file and change.
    ApplyConfigValues(v, s, DataFolder());
    EXPECT_EQ(s.ComPort, QStringLiteral("/dev/keep"));
    EXPECT_TRUE(s.AutoSave);
    EXPECT_TRUE(s.Extras);
    EXPECT_EQ(s.MouseWheelDivisor, QStringLiteral("90"));
    EXPECT_EQ(s.SleepTimeGet, 33);
    EXPECT_EQ(s.SleepTimeSend, 55);
    EXPECT_EQ(s.LastResourceFile, QString()); // "No_File" stands for none
}

TEST_F(ConfigFileTest, StoredSessionDirIsIgnoredWhileThePlaceholderIsShown) {
    const std::optional<QString> stored = QStringLiteral("/stored");
    // While the current value is the placeholder "AppDir/Session", the stored folder is ignored
    // and the data folder followed by Sessions is taken.
    EXPECT_EQ(SessionDirAfterRead(QStringLiteral("AppDir/Session"), stored, QStringLiteral("/d/")),
              QStringLiteral("/d/Sessions"));
    // With any other current value a stored folder wins, and without one the current value stays.
    EXPECT_EQ(SessionDirAfterRead(QStringLiteral("/current"), stored, QStringLiteral("/d/")),
              QStringLiteral("/stored"));
    EXPECT_EQ(SessionDirAfterRead(QStringLiteral("/current"), std::nullopt, QStringLiteral("/d/")),
              QStringLiteral("/current"));
}

// The rules that turn a stored text into a setting, through the file: a box is checked only by
// "Yes"; the divisor is a whole number clamped to 0..400, anything else keeps the divisor in use
// (the label takes the text as it is); a pause is a whole number from 0 up, anything else keeps
// the pause.
TEST_F(ConfigFileTest, StoredTextsBecomeSettingsByTheirRules) {
    enum class TField { Hints, Divisor, SleepGet, SleepSend };
    struct TCase {
        TField Field;
        const char *Text; // nullptr: an element without text
        int Previous;
        int Expected;
    };
    // Previous and Expected are whole numbers for every field: for Hints they stand for HintsOff
    // false or true, for the divisor for the position MouseWheelPosition gives.
    const TCase cases[] = {
        {TField::Hints, "Yes", 0, 1},
        {TField::Hints, "yes", 1, 0},
        {TField::Hints, "YES", 1, 0},
        {TField::Hints, " Yes", 1, 0},
        {TField::Hints, "No", 1, 0},
        {TField::Hints, nullptr, 1, 0},
        {TField::Hints, "true", 1, 0},
        {TField::Divisor, "1000", 77, 400},
        {TField::Divisor, "400", 77, 400},
        {TField::Divisor, "250", 77, 250},
        {TField::Divisor, "0", 77, 0},
        {TField::Divisor, "-5", 77, 0},
        {TField::Divisor, "+30", 77, 30},
        {TField::Divisor, " 70 ", 77, 70},
        {TField::Divisor, "99999999999999999999999", 77, 400},
        {TField::Divisor, "abc", 77, 77},
        {TField::Divisor, nullptr, 77, 77},
        {TField::Divisor, "12.5", 77, 77},
        {TField::Divisor, "1e3", 77, 77},
        {TField::Divisor, "-", 77, 77},
        {TField::Divisor, "fast", 120, 120},
        {TField::SleepGet, "35", 99, 35},
        {TField::SleepGet, "0", 99, 0},
        {TField::SleepGet, "20", 99, 20},
        {TField::SleepGet, "x", 99, 99},
        {TField::SleepGet, nullptr, 99, 99},
        {TField::SleepGet, "-1", 99, 99},
        {TField::SleepGet, "2.5", 99, 99},
        {TField::SleepGet, "0x10", 99, 99},
        {TField::SleepGet, "99999999999", 99, 99},
        {TField::SleepGet, "soon", 21, 21},
        {TField::SleepSend, "75", 41, 75},
        {TField::SleepSend, nullptr, 41, 41},
    };
    for (const TCase &c : cases) {
        const char *element = c.Field == TField::Hints      ? "Hints"
                              : c.Field == TField::Divisor  ? "MouseWheelDivisor"
                              : c.Field == TField::SleepGet ? "SleepTimeGet__20"
                                                            : "SleepTimeGSend__40";
        SCOPED_TRACE(testing::Message() << element << " '" << (c.Text ? c.Text : "(none)") << "'");
        const QByteArray name(element);
        // A null Text writes an empty element, which must behave like a text that fails its rule.
        WriteChildren(c.Text ? "  <" + name + ">" + c.Text + "</" + name + ">\n"
                             : "  <" + name + "/>\n");
        TConfigSettings s;
        // One Previous seeds all the settings, so each pause case can check that the other pause
        // kept it.
        s.HintsOff = c.Previous != 0;
        s.MouseWheelDivisor = QString::number(c.Previous);
        s.SleepTimeGet = s.SleepTimeSend = c.Previous;
        ApplyConfigValues(ReadConfigFile(Path()), s, DataFolder());
        switch (c.Field) {
        case TField::Hints:
            EXPECT_EQ(s.HintsOff, c.Expected != 0);
            break;
        case TField::Divisor:
            // The divisor setting keeps the raw text, even "abc" or nothing; only
            // MouseWheelPosition reads it as a number.
            EXPECT_EQ(s.MouseWheelDivisor, QString::fromLatin1(c.Text ? c.Text : ""));
            // "1000" and "99999999999999999999999" both give 400, so a number too large for an int
            // is clamped like any large one, while "12.5" or "1e3" give Previous.
            EXPECT_EQ(MouseWheelPosition(s.MouseWheelDivisor, c.Previous), c.Expected);
            break;
        case TField::SleepGet:
            // A negative pause, or one beyond an int such as "99999999999", keeps Previous rather
            // than being clamped.
            EXPECT_EQ(s.SleepTimeGet, c.Expected);
            EXPECT_EQ(s.SleepTimeSend, c.Previous);
            break;
        case TField::SleepSend:
            EXPECT_EQ(s.SleepTimeSend, c.Expected);
            EXPECT_EQ(s.SleepTimeGet, c.Previous);
            break;
        }
    }
}

TEST_F(ConfigFileTest, ReadingNeverRewritesTheFile) {
    WriteChildren("  <ComPort>/dev/cu.x</ComPort>\n  <Hints>Yes</Hints>\n");
    const QByteArray before = ReadAll(Path());
    const QDateTime modified = QFileInfo(Path()).lastModified();
    // The pause lets a rewrite show as a newer modification time even on file systems with coarse
    // timestamps.
    QThread::msleep(20);
    TConfigSettings s;
    ApplyConfigValues(ReadConfigFile(Path()), s, DataFolder());
    EXPECT_EQ(ReadAll(Path()), before);
    EXPECT_EQ(QFileInfo(Path()).lastModified(), modified);
}

TEST_F(ConfigFileTest, UnreadableFileThrowsWithoutValues) {
    EXPECT_THROW(ReadConfigFile(Path()), std::runtime_error); // missing
    // The document breaks off inside a closing tag, so the XML is not well-formed.
    WriteAll(Path(), "<?xml version=\"1.0\"?>\n<ZYRN_Config>\n  <Hints>Yes</Hi");
    EXPECT_THROW(ReadConfigFile(Path()), std::runtime_error);
}

TEST_F(ConfigFileTest, ReaderRefusesWhatNoConfigurationFileHolds) {
    const auto write = WriteHostile;
    // Each case builds one hostile file with its maker, and Reason is the exact text expected
    // after the quoted path.
    const THostileCase cases[] = {
        {"deep", write(DeepXml(THostileRoot::Config, 200000)),
         "its elements are nested deeper than 2 levels (line 4, column 3)"},
        {"attributes", write(ManyAttributesXml(THostileRoot::Config, 200000)),
         "a tag has more than 64 attributes (line 4)"},
        {"entities", write(EntityXml(THostileRoot::Config, 100000)),
         "it has a document type declaration (line 1), which the file never has"},
        {"huge",
         [](const QString &path) {
             // A sparse file one byte above 16 MiB exceeds the size limit without filling the
             // disk.
             return MakeSparseFile(THostileRoot::Config, path, 16 * 1024 * 1024 + 1);
         },
         "it is larger than 16 MiB, far more than the file can hold"},
        {"pipe", MakeNamedPipe, "it is a named pipe, not a regular file"},
    };
    for (const THostileCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts without a file, so its maker creates a new one instead of meeting the
        // previous case's file.
        QFile::remove(Path());
        ASSERT_TRUE(c.Make(Path()));
        try {
            ReadConfigFile(Path());
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error &e) {
            // The expected text quotes Path() without converting its separators.
            EXPECT_EQ(
                QString::fromUtf8(e.what()),
                QStringLiteral("Can not read \"%1\": %2").arg(Path(), QLatin1String(c.Reason)));
        }
    }
}

TEST_F(ConfigFileTest, FailedWriteKeepsThePreviousFile) {
    if (!HasPosixFiles())
        GTEST_SKIP() << NO_POSIX_FILES;
    TConfigSettings s;
    s.HintsOff = true;
    WriteConfigFile(Path(), s, SAVED);
    const QByteArray before = ReadAll(Path());
    s.HintsOff = false;
    {
        TFileSizeLimit full(64); // far below the document's size
        ASSERT_TRUE(full.Active);
        // The write throws and must leave the first document in place.
        EXPECT_THROW(WriteConfigFile(Path(), s, SAVED), std::runtime_error);
    }
    EXPECT_EQ(ReadAll(Path()), before);
    TConfigSettings r;
    ApplyConfigValues(ReadConfigFile(Path()), r, DataFolder());
    // HintsOff read back as true shows the file is still the complete first document.
    EXPECT_TRUE(r.HintsOff);
}

TEST_F(ConfigFileTest, ReadOnlyFolderKeepsThePreviousFile) {
    if (RunningAsRoot())
        GTEST_SKIP() << "root writes into read-only folders; the file size limit test covers it";
    TConfigSettings s;
    s.Extras = true;
    WriteConfigFile(Path(), s, SAVED);
    const QByteArray before = ReadAll(Path());
    const auto mode = QFile::permissions(Dir.path());
    // Owner read and execute without write forbid creating any file in the folder.
    ASSERT_TRUE(QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    s.Extras = false;
    EXPECT_THROW(WriteConfigFile(Path(), s, SAVED), std::runtime_error);
    // The old permissions are restored before the checks so that QTemporaryDir can delete the
    // folder afterwards.
    QFile::setPermissions(Dir.path(), mode);
    EXPECT_EQ(ReadAll(Path()), before);
}

TEST_F(ConfigFileTest, WriteIntoMissingFolderReportsTheFile) {
    // The folder "gone" does not exist, so the write can not start, and the error must still name
    // the target file.
    const QString path = Dir.filePath(QStringLiteral("gone/Config.xml"));
    TConfigSettings s;
    try {
        WriteConfigFile(path, s, SAVED);
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Config.xml")));
    }
    // The failed write leaves no file at the target path.
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
