#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// "Config.xml": every setting of the Settings page as the text of one child of "ZYRN_Config".

inline constexpr char CONFIG_FILE_NAME[] = "Config.xml";
inline constexpr char CFG_VERSION[] = "Ver 0.9.2";
// Designed text of the session-directory label; while it is shown the directory is not stored.
inline constexpr char SESSION_DIR_PLACEHOLDER[] = "AppDir/Session";
// Stored for an empty LastResourceFile.
inline constexpr char NO_FILE[] = "No_File";
inline constexpr int MOUSE_WHEEL_MIN = 0;
inline constexpr int MOUSE_WHEEL_MAX = 400;

// The settings the file carries, with their designed values.
struct TConfigSettings {
    QString ComPort;
    bool AutoSave = false;          // "When fetching ZYRN session - Auto Save to file?"
    bool StartLoadResource = false; // "Reload on startup the last Resource file used"
    bool EditBoxSend = false;       // SHIFT + click on a slot sends the element
    bool ErrNote = false;           // notify send errors
    bool BreakOnSendError = false;
    bool SessionRangeCheck = false;
    bool Randomise = false;
    bool Extras = false;
    bool HideWarning = false;
    bool HintsOff = false; // the tool tips are switched off
    QString SessionDir = QLatin1String(SESSION_DIR_PLACEHOLDER);
    QString LastResourceFile; // empty or "No_File": none recorded
    QString MouseWheelDivisor = QStringLiteral("120");
    int SleepTimeGet = 20;
    int SleepTimeSend = 40;
    QString DeviceSerial;  // "The ZYRN serial# = " + number; stored from its 20th character on
    QString DeviceVersion; // the device's version line; stored from its 16th character on
};

// The whole document for Settings, saved at Now. An empty LastResourceFile is written as
// "No_File"; "SessionDir" is left out while it holds the placeholder.
QByteArray ConfigDocument(const TConfigSettings &Settings, const QDateTime &Now);

// Writes FileName from Settings in one step: on failure the previous file stays as it was and
// std::runtime_error carries the path and the system's error text. An empty LastResourceFile
// becomes "No_File" in Settings too, as the file records it.
void WriteConfigFile(const QString &FileName, TConfigSettings &Settings,
                     const QDateTime &Now = QDateTime::currentDateTime());

// What a file holds: per element its text (empty for an element without text), or nothing when
// the element is missing. The first element of each name among the root's children counts.
struct TConfigFileValues {
    std::optional<QString> CfgVersion, TimeSaved, ComPort;
    std::optional<QString> AutoSave, StartLoadResource, EditBoxSend, ErrNote, BreakOnSendError,
        SessionRangeCheck, Randomise, Extras, HideWarning, Hints;
    std::optional<QString> SessionDir, LastResourceFile, MouseWheelDivisor, SleepTimeGet,
        SleepTimeSend, ZyrnSerial, ZyrnFirmware;
};

// Reads FileName without changing it. Throws std::runtime_error ("Can not read \"<path>\": " +
// the reason) when the file can not be opened or is not well-formed XML, and without parsing
// it for what is not a regular file (a named pipe is not opened, so nothing waits), a file over
// 16 MiB, elements nested deeper than the file's two levels, more than 10000 elements or a
// document type declaration; nothing has been applied then.
TConfigFileValues ReadConfigFile(const QString &FileName);
// The same for the file's contents already in memory; FileName is only named in the error.
TConfigFileValues ParseConfigXml(const QByteArray &Data, const QString &FileName);

// The rules for turning stored texts into settings.
// A box is checked exactly when its text is "Yes" (case-sensitive).
bool ConfigYes(const QString &Text);
inline QString ConfigYesNo(bool Checked) {
    return Checked ? QStringLiteral("Yes") : QStringLiteral("No");
}
// The mouse-wheel divisor the text stands for: a whole number clamped to 0..400; any other text
// gives Previous.
int MouseWheelPosition(const QString &Text, int Previous);
// A pause in milliseconds: a whole number from 0 up; any other text gives Previous.
int SleepTimeFromText(const QString &Text, int Previous);
// "No_File" stands for no recorded resource file.
QString LastResourceFromText(const QString &Text);
// The session directory after reading: DataFolder + "Sessions" while Current is the placeholder,
// otherwise the stored directory when there is one, otherwise Current.
QString SessionDirAfterRead(const QString &Current, const std::optional<QString> &Stored,
                            const QString &DataFolder);

// Applies Values to Settings in the order the stored settings take effect: "ComPort" first, then
// AfterComPort (only when the file has a "ComPort" element: the program tries the port there,
// before the other settings are applied), then the ten boxes, the session directory,
// LastResourceFile, the divisor text and the two pauses. A missing element leaves its setting
// unchanged. DataFolder ends with a "/". This is the only place that turns a file's values into
// settings: TSettings reads through it.
void ApplyConfigValues(const TConfigFileValues &Values, TConfigSettings &Settings,
                       const QString &DataFolder,
                       const std::function<void(const TConfigSettings &)> &AfterComPort = {});
