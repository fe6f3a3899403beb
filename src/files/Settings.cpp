/*
 * Holds the program's settings and keeps each one in step with where it is stored. Every change
 * goes through Assign, which stores a value and emits Changed only when it differs. Store then
 * rewrites the config file through CreateXMLConfig, unless Reading is set. Restore, FindAnyPort
 * and BackupWhenChanged go instead to the QSettings store given to UseQtSettings, synced at once;
 * without a store they last for this run only. The ten boxes are reached through the BOXES table
 * of member pointers, so SetBox, Box and AssignStored share one list. ReadXMLConfig holds Reading
 * for its whole run and applies the stored port before every other value.
 */
#include "Settings.h"

#include <QFileInfo>
#include <QSettings>

TSettings::TSettings(QObject *parent) : QObject(parent) {
    // WheelPosition's initial 120 is passed in as the value to keep when the default text does not
    // give a divisor.
    WheelPosition = MouseWheelPosition(Current.MouseWheelDivisor, WheelPosition);
}

TSettings::~TSettings() = default;

bool TSettings::SetRestore(const TRestoreSettings &values) {
    // An unchanged value returns false here, so the store is neither written nor synced.
    if (!Assign(TSetting::Restore, RestoreValues, values))
        return false;
    if (QtSettings) {
        WriteRestoreSettings(*QtSettings, RestoreValues);
        // sync flushes at once, so the value is on disk before the setter returns.
        QtSettings->sync();
    }
    return true;
}

void TSettings::UseQtSettings(std::unique_ptr<QSettings> store) {
    QtSettings = std::move(store);
    if (!QtSettings)
        return;
    // The defaults given to value() match the members' initial values, so a key that is not in the
    // store emits no Changed.
    Assign(TSetting::Restore, RestoreValues, ReadRestoreSettings(*QtSettings));
    Assign(TSetting::FindAnyPort, AnyPort,
           QtSettings->value(QLatin1String(FIND_ANY_PORT_KEY), false).toBool());
    Assign(TSetting::BackupWhenChanged, BackupOnChange,
           QtSettings->value(QLatin1String(BACKUP_WHEN_CHANGED_KEY), true).toBool());
}

// Shared by the two Qt-stored flags: compare and emit through Assign, then write the key and sync
// only on a change.
bool TSettings::StoreQtFlag(TSetting which, bool &field, bool on, const char *key) {
    if (!Assign(which, field, on))
        return false;
    if (QtSettings) {
        QtSettings->setValue(QLatin1String(key), on);
        QtSettings->sync();
    }
    return true;
}

bool TSettings::SetFindOnAnyPort(bool on) {
    return StoreQtFlag(TSetting::FindAnyPort, AnyPort, on, FIND_ANY_PORT_KEY);
}

bool TSettings::SetBackupWhenChanged(bool on) {
    return StoreQtFlag(TSetting::BackupWhenChanged, BackupOnChange, on, BACKUP_WHEN_CHANGED_KEY);
}

namespace {
// The ten boxes in file order, with the field each one sets.
struct TBoxField {
    TSetting Which;
    bool TConfigSettings::*Field;
};
// Listed in the order of TSetting from AutoSave to HintsOff; a setting missing from this table has
// no box.
constexpr TBoxField BOXES[] = {
    {TSetting::AutoSave, &TConfigSettings::AutoSave},
    {TSetting::StartLoadResource, &TConfigSettings::StartLoadResource},
    {TSetting::EditBoxSend, &TConfigSettings::EditBoxSend},
    {TSetting::ErrNote, &TConfigSettings::ErrNote},
    {TSetting::BreakOnSendError, &TConfigSettings::BreakOnSendError},
    {TSetting::SessionRangeCheck, &TConfigSettings::SessionRangeCheck},
    {TSetting::Randomise, &TConfigSettings::Randomise},
    {TSetting::Extras, &TConfigSettings::Extras},
    {TSetting::HideWarning, &TConfigSettings::HideWarning},
    {TSetting::HintsOff, &TConfigSettings::HintsOff},
};
} // namespace

bool *TSettings::BoxField(TSetting which) {
    // A linear search over the ten entries; BoxField gives nullptr for any other setting.
    for (const TBoxField &box : BOXES)
        if (box.Which == which)
            return &(Current.*box.Field);
    return nullptr;
}

bool TSettings::Box(TSetting which) const {
    // BoxField is non-const because it hands out a writable pointer; here the pointer is only
    // read.
    const bool *field = const_cast<TSettings *>(this)->BoxField(which);
    return field && *field;
}

int TSettings::MouseWheelDivisor() {
    // Recomputed from the current text on every call, so a changed text takes effect here, and a
    // text that gives no divisor keeps the last position.
    WheelPosition = MouseWheelPosition(Current.MouseWheelDivisor, WheelPosition);
    return WheelPosition;
}

QString TSettings::FileName() const {
    return Folder + QLatin1String(CONFIG_FILE_NAME);
}

template <class T> bool TSettings::Assign(TSetting which, T &field, const T &value) {
    // The comparison uses ==, so setting the same value twice emits Changed once and returns false
    // the second time.
    if (field == value)
        return false;
    field = value;
    emit Changed(which);
    return true;
}

bool TSettings::Store(bool changed) {
    // Takes Assign's result. While the file is being read a change is reported but not written, so
    // reading never rewrites the file it reads.
    if (changed && !Reading)
        CreateXMLConfig();
    return changed;
}

bool TSettings::SetBox(TSetting which, bool on) {
    bool *field = BoxField(which);
    // A setting without a box gives false before Assign runs, so nothing is emitted.
    return field && Store(Assign(which, *field, on));
}

bool TSettings::SetReloadLastResource(bool on, const QString &sessionFileName) {
    // Returns early on no change, so ticking an already ticked box records no file.
    if (Current.StartLoadResource == on)
        return false;
    // Only when turning on outside reading, and only when no file is recorded (empty or NO_FILE).
    // This Assign is not passed to Store; the single write below carries both values.
    if (on && !Reading &&
        (Current.LastResourceFile.isEmpty() || Current.LastResourceFile == QLatin1String(NO_FILE)))
        Assign(TSetting::LastResourceFile, Current.LastResourceFile, sessionFileName);
    // StartLoadResource is known to differ here, so this Assign returns true and the file is
    // written once.
    return Store(Assign(TSetting::StartLoadResource, Current.StartLoadResource, on));
}

bool TSettings::SetComPort(const QString &port) {
    return Store(Assign(TSetting::ComPort, Current.ComPort, port));
}

bool TSettings::SetSessionDir(const QString &dir) {
    return Store(Assign(TSetting::SessionDir, Current.SessionDir, dir));
}

bool TSettings::SetLastResourceFile(const QString &file) {
    return Store(Assign(TSetting::LastResourceFile, Current.LastResourceFile, file));
}

bool TSettings::SetMouseWheelText(const QString &text) {
    return Store(Assign(TSetting::MouseWheelDivisor, Current.MouseWheelDivisor, text));
}

// Not stored in the file: only Changed is emitted.
void TSettings::SetDataFolder(const QString &dataFolder) {
    if (Folder == dataFolder)
        return;
    Folder = dataFolder;
    emit Changed(TSetting::DataFolder);
}

void TSettings::SetDeviceIdentity(const QString &version, const QString &serial) {
    if (Current.DeviceVersion == version && Current.DeviceSerial == serial)
        return;
    Current.DeviceVersion = version;
    Current.DeviceSerial = serial;
    emit Changed(TSetting::DeviceIdentity);
}

void TSettings::CreateXMLConfig() {
    // A copy is written because WriteConfigFile may change what it records, such as an empty
    // LastResourceFile.
    TConfigSettings written = Current;
    WriteConfigFile(FileName(), written);
    // Counted only after WriteConfigFile returns; if it throws, neither the count nor Current
    // changes.
    ++WriteCount;
    // The recorded file name is copied back, so Current matches the file; Changed is emitted only
    // when that changed it.
    Assign(TSetting::LastResourceFile, Current.LastResourceFile, written.LastResourceFile);
}

void TSettings::AssignStored(const TConfigSettings &next) {
    // Applied in the file's order; each value that differs from Current emits its own Changed.
    Assign(TSetting::ComPort, Current.ComPort, next.ComPort);
    for (const TBoxField &box : BOXES)
        Assign(box.Which, Current.*box.Field, next.*box.Field);
    Assign(TSetting::SessionDir, Current.SessionDir, next.SessionDir);
    Assign(TSetting::LastResourceFile, Current.LastResourceFile, next.LastResourceFile);
    Assign(TSetting::MouseWheelDivisor, Current.MouseWheelDivisor, next.MouseWheelDivisor);
    Assign(TSetting::SleepTimeGet, Current.SleepTimeGet, next.SleepTimeGet);
    Assign(TSetting::SleepTimeSend, Current.SleepTimeSend, next.SleepTimeSend);
}

QString TSettings::ReadXMLConfig(const std::function<void()> &afterComPort) {
    QString notice;
    // A missing file is first written from the current values, so the read below finds one.
    if (!QFileInfo::exists(FileName())) {
        notice = QStringLiteral("ERROR: Can not find the \"Config.XML\" file.\nCreating a new "
                                "one, so go to \"Settings\" to reset things.");
        CreateXMLConfig();
    }
    Reading = true;
    // The destructor clears Reading however this function is left, also when ReadConfigFile or the
    // callback throws.
    struct TReset {
        bool &Flag;
        ~TReset() { Flag = false; }
    } reset{Reading};

    const TConfigFileValues values = ReadConfigFile(FileName());
    // next starts as Current, so AssignStored compares each value read against the value it
    // replaces.
    TConfigSettings next = Current;
    ApplyConfigValues(values, next, Folder, [&](const TConfigSettings &port) {
        // The port is put into Current at once, ahead of the rest, so afterComPort sees the new
        // port with every other setting unchanged. AssignStored later finds the port equal and
        // emits nothing for it again.
        Assign(TSetting::ComPort, Current.ComPort, port.ComPort);
        if (afterComPort)
            afterComPort();
    });
    AssignStored(next);
    // Empty when the file already existed.
    return notice;
}
