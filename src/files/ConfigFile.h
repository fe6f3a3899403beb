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

// The whole document for settings, saved at now. An empty LastResourceFile is written as
// "No_File"; "SessionDir" is left out while it holds the placeholder.
QByteArray ConfigDocument(const TConfigSettings &settings, const QDateTime &now);

// Writes fileName from settings in one step: on failure the previous file stays as it was and
// std::runtime_error carries the path and the system's error text. An empty LastResourceFile
// becomes "No_File" in settings too, as the file records it.
void WriteConfigFile(const QString &fileName, TConfigSettings &settings,
                     const QDateTime &now = QDateTime::currentDateTime());

// What a file holds: per element its text (empty for an element without text), or nothing when
// the element is missing. The first element of each name among the root's children counts.
struct TConfigFileValues {
    std::optional<QString> CfgVersion, TimeSaved, ComPort;
    std::optional<QString> AutoSave, StartLoadResource, EditBoxSend, ErrNote, BreakOnSendError,
        SessionRangeCheck, Randomise, Extras, HideWarning, Hints;
    std::optional<QString> SessionDir, LastResourceFile, MouseWheelDivisor, SleepTimeGet,
        SleepTimeSend, ZyrnSerial, ZyrnFirmware;
};

// Reads fileName without changing it. Throws std::runtime_error ("Can not read \"<path>\": " +
// the reason) when the file can not be opened or is not well-formed XML, and without parsing
// it for what is not a regular file (a named pipe is not opened, so nothing waits), a file over
// 16 MiB, elements nested deeper than the file's two levels, more than 10000 elements or a
// document type declaration; nothing has been applied then.
TConfigFileValues ReadConfigFile(const QString &fileName);
// The same for the file's contents already in memory; fileName is only named in the error.
TConfigFileValues ParseConfigXml(const QByteArray &data, const QString &fileName);

// The rules for turning stored texts into settings.
// A box is checked exactly when its text is "Yes" (case-sensitive).
bool ConfigYes(const QString &text);
inline QString ConfigYesNo(bool checked) {
    return checked ? QStringLiteral("Yes") : QStringLiteral("No");
}
// The mouse-wheel divisor the text stands for: a whole number clamped to 0..400; any other text
// gives previous.
int MouseWheelPosition(const QString &text, int previous);
// A pause in milliseconds: a whole number from 0 up; any other text gives previous.
int SleepTimeFromText(const QString &text, int previous);
// "No_File" stands for no recorded resource file.
QString LastResourceFromText(const QString &text);
// The session directory after reading: dataFolder + "Sessions" while current is the placeholder,
// otherwise the stored directory when there is one, otherwise current.
QString SessionDirAfterRead(const QString &current, const std::optional<QString> &stored,
                            const QString &dataFolder);

// Applies values to settings in the order the stored settings take effect: "ComPort" first, then
// AfterComPort (only when the file has a "ComPort" element: the program tries the port there,
// before the other settings are applied), then the ten boxes, the session directory,
// LastResourceFile, the divisor text and the two pauses. A missing element leaves its setting
// unchanged. dataFolder ends with a "/". This is the only place that turns a file's values into
// settings: TSettings reads through it.
void ApplyConfigValues(const TConfigFileValues &values, TConfigSettings &settings,
                       const QString &dataFolder,
                       const std::function<void(const TConfigSettings &)> &afterComPort = {});
