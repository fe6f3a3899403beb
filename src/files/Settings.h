#pragma once

#include "ConfigFile.h"
#include "RestoreSettings.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSettings;

// One setting of "Config.xml" (the file's elements in their order), and the two values that
// belong with them without being read from the file.
enum class TSetting {
    ComPort,
    AutoSave,
    StartLoadResource,
    EditBoxSend,
    ErrNote,
    BreakOnSendError,
    SessionRangeCheck,
    Randomise,
    Extras,
    HideWarning,
    HintsOff, // "Turn off Hints": true hides the tool tips
    SessionDir,
    LastResourceFile,
    MouseWheelDivisor,
    SleepTimeGet,
    SleepTimeSend,
    DeviceIdentity,   // the version and serial texts of the device last identified
    DataFolder,       // where "Config.xml" lives; set at start-up
    Restore,          // the snapshot before and the verification after a whole-session send
    FindAnyPort,      // "Find the ZYRN on any port", not only on ComPort
    BackupWhenChanged // "Back up the ZYRN when it has changed"
};

// Key of "Find the ZYRN on any port" in the Qt settings.
inline constexpr char FIND_ANY_PORT_KEY[] = "Link/FindOnAnyPort";
// Key of "Back up the ZYRN when it has changed" in the Qt settings.
inline constexpr char BACKUP_WHEN_CHANGED_KEY[] = "Backup/WhenChanged";

// The settings of the program: the one owner of the values "Config.xml" carries. Reading goes
// through ApplyConfigValues, writing through CreateXMLConfig. Every change of a value emits
// Changed; a change of a stored setting rewrites the file at once, except while the file is
// being read (ReadingConfig). The Settings page shows the values and changes them through the
// setters; everything else reads them here.
class TSettings : public QObject {
    Q_OBJECT
public:
    explicit TSettings(QObject *parent = nullptr);
    ~TSettings() override;

    const TConfigSettings &Values() const { return Current; }
    // The ten boxes (AutoSave .. HintsOff); false for any other setting.
    bool Box(TSetting which) const;
    QString ComPort() const { return Current.ComPort; } // empty: no port chosen
    QString SessionDir() const { return Current.SessionDir; }
    QString LastResourceFile() const { return Current.LastResourceFile; }
    QString MouseWheelText() const { return Current.MouseWheelDivisor; }
    // The mouse-wheel divisor the text stands for; a text that is not a whole number keeps the
    // divisor it had.
    int MouseWheelDivisor();
    int SleepTimeGet() const { return Current.SleepTimeGet; }
    int SleepTimeSend() const { return Current.SleepTimeSend; }
    QString DeviceVersion() const { return Current.DeviceVersion; }
    QString DeviceSerial() const { return Current.DeviceSerial; }
    QString DataFolder() const { return Folder; }
    QString FileName() const;
    // True while ReadXMLConfig runs, the connection attempt it starts included.
    bool ReadingConfig() const { return Reading; }
    // Files written this run.
    int Writes() const { return WriteCount; }

    // Setters of stored settings: true when the value changed (and the file was rewritten
    // unless it is being read). An unchanged value emits nothing and writes nothing.
    bool SetBox(TSetting which, bool on);
    // "Reload on startup the last Resource file used": ticking it while no resource file is
    // recorded records sessionFileName as the last resource file.
    bool SetReloadLastResource(bool on, const QString &sessionFileName);
    bool SetComPort(const QString &port);
    bool SetSessionDir(const QString &dir);
    bool SetLastResourceFile(const QString &file);
    bool SetMouseWheelText(const QString &text);

    // The snapshot before a whole-session send and the verification after it. They are not part
    // of "Config.xml": they live in the Qt settings given to UseQtSettings (without those, for
    // this run only). SetRestore writes them there at once; true when something changed.
    const TRestoreSettings &Restore() const { return RestoreValues; }
    bool SetRestore(const TRestoreSettings &values);
    // Where the settings outside "Config.xml" are kept; they are read from store now.
    void UseQtSettings(std::unique_ptr<QSettings> store);
    // "Find the ZYRN on any port": while no ZYRN is connected, every serial port that appears
    // is asked who it is, not only the chosen one. Kept in the Qt settings like Restore.
    bool FindOnAnyPort() const { return AnyPort; }
    bool SetFindOnAnyPort(bool on);
    // "Back up the ZYRN when it has changed": each time a ZYRN is identified its session is
    // read and kept as a backup when it differs from its newest one. On unless turned off; kept
    // in the Qt settings like Restore.
    bool BackupWhenChanged() const { return BackupOnChange; }
    bool SetBackupWhenChanged(bool on);

    // Values that are not read from the file; changing them writes nothing.
    void SetDataFolder(const QString &dataFolder);
    void SetDeviceIdentity(const QString &version, const QString &serial);

    // Writes the whole file from the current values. An empty LastResourceFile is recorded as
    // "No_File". Throws std::runtime_error when the file can not be written.
    void CreateXMLConfig();
    // Reads the file (creating it first when it is missing) and applies it in the order of
    // ApplyConfigValues. afterComPort runs right after the stored port is applied, with every
    // other setting still as before reading. Nothing is written while reading. Returns what the
    // user is to be told: that the file was missing and made anew; empty otherwise.
    QString ReadXMLConfig(const std::function<void()> &afterComPort = {});

signals:
    void Changed(TSetting which);

private:
    template <class T> bool Assign(TSetting which, T &field, const T &value);
    bool Store(bool changed);
    // Sets a flag kept in the Qt settings under key.
    bool StoreQtFlag(TSetting which, bool &field, bool on, const char *key);
    // Applies every stored setting of next, emitting Changed for each that differs.
    void AssignStored(const TConfigSettings &next);
    bool *BoxField(TSetting which);

    TConfigSettings Current;
    TRestoreSettings RestoreValues;
    bool AnyPort = false;
    bool BackupOnChange = true;
    std::unique_ptr<QSettings> QtSettings;
    QString Folder;
    int WheelPosition = 120;
    bool Reading = false;
    int WriteCount = 0;
};
