#include "Settings.h"

#include <QFileInfo>
#include <QSettings>

TSettings::TSettings(QObject *parent) : QObject(parent) {
    WheelPosition = MouseWheelPosition(Current.MouseWheelDivisor, WheelPosition);
}

TSettings::~TSettings() = default;

bool TSettings::SetRestore(const TRestoreSettings &Values) {
    if (!Assign(TSetting::Restore, RestoreValues, Values))
        return false;
    if (QtSettings) {
        WriteRestoreSettings(*QtSettings, RestoreValues);
        QtSettings->sync();
    }
    return true;
}

void TSettings::UseQtSettings(std::unique_ptr<QSettings> Store) {
    QtSettings = std::move(Store);
    if (QtSettings)
        Assign(TSetting::Restore, RestoreValues, ReadRestoreSettings(*QtSettings));
}

namespace {
// The ten boxes in file order, with the field each one sets.
struct TBoxField {
    TSetting Which;
    bool TConfigSettings::*Field;
};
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

bool *TSettings::BoxField(TSetting Which) {
    for (const TBoxField &box : BOXES)
        if (box.Which == Which)
            return &(Current.*box.Field);
    return nullptr;
}

bool TSettings::Box(TSetting Which) const {
    const bool *field = const_cast<TSettings *>(this)->BoxField(Which);
    return field && *field;
}

int TSettings::MouseWheelDivisor() {
    WheelPosition = MouseWheelPosition(Current.MouseWheelDivisor, WheelPosition);
    return WheelPosition;
}

QString TSettings::FileName() const {
    return Folder + QLatin1String(CONFIG_FILE_NAME);
}

template <class T> bool TSettings::Assign(TSetting Which, T &Field, const T &Value) {
    if (Field == Value)
        return false;
    Field = Value;
    emit Changed(Which);
    return true;
}

bool TSettings::Store(bool Changed) {
    if (Changed && !Reading)
        CreateXMLConfig();
    return Changed;
}

bool TSettings::SetBox(TSetting Which, bool On) {
    bool *field = BoxField(Which);
    return field && Store(Assign(Which, *field, On));
}

bool TSettings::SetReloadLastResource(bool On, const QString &SessionFileName) {
    if (Current.StartLoadResource == On)
        return false;
    if (On && !Reading &&
        (Current.LastResourceFile.isEmpty() || Current.LastResourceFile == QLatin1String(NO_FILE)))
        Assign(TSetting::LastResourceFile, Current.LastResourceFile, SessionFileName);
    return Store(Assign(TSetting::StartLoadResource, Current.StartLoadResource, On));
}

bool TSettings::SetComPort(const QString &Port) {
    return Store(Assign(TSetting::ComPort, Current.ComPort, Port));
}

bool TSettings::SetSessionDir(const QString &Dir) {
    return Store(Assign(TSetting::SessionDir, Current.SessionDir, Dir));
}

bool TSettings::SetLastResourceFile(const QString &File) {
    return Store(Assign(TSetting::LastResourceFile, Current.LastResourceFile, File));
}

bool TSettings::SetMouseWheelText(const QString &Text) {
    return Store(Assign(TSetting::MouseWheelDivisor, Current.MouseWheelDivisor, Text));
}

void TSettings::SetDataFolder(const QString &DataFolder) {
    if (Folder == DataFolder)
        return;
    Folder = DataFolder;
    emit Changed(TSetting::DataFolder);
}

void TSettings::SetDeviceIdentity(const QString &Version, const QString &Serial) {
    if (Current.DeviceVersion == Version && Current.DeviceSerial == Serial)
        return;
    Current.DeviceVersion = Version;
    Current.DeviceSerial = Serial;
    emit Changed(TSetting::DeviceIdentity);
}

void TSettings::CreateXMLConfig() {
    TConfigSettings written = Current;
    WriteConfigFile(FileName(), written);
    ++WriteCount;
    Assign(TSetting::LastResourceFile, Current.LastResourceFile, written.LastResourceFile);
}

void TSettings::AssignStored(const TConfigSettings &Next) {
    Assign(TSetting::ComPort, Current.ComPort, Next.ComPort);
    for (const TBoxField &box : BOXES)
        Assign(box.Which, Current.*box.Field, Next.*box.Field);
    Assign(TSetting::SessionDir, Current.SessionDir, Next.SessionDir);
    Assign(TSetting::LastResourceFile, Current.LastResourceFile, Next.LastResourceFile);
    Assign(TSetting::MouseWheelDivisor, Current.MouseWheelDivisor, Next.MouseWheelDivisor);
    Assign(TSetting::SleepTimeGet, Current.SleepTimeGet, Next.SleepTimeGet);
    Assign(TSetting::SleepTimeSend, Current.SleepTimeSend, Next.SleepTimeSend);
}

QString TSettings::ReadXMLConfig(const std::function<void()> &AfterComPort) {
    QString notice;
    if (!QFileInfo::exists(FileName())) {
        notice = QStringLiteral("ERROR: Can not find the \"Config.XML\" file.\nCreating a new "
                                "one, so go to \"Settings\" to reset things.");
        CreateXMLConfig();
    }
    Reading = true;
    struct TReset {
        bool &Flag;
        ~TReset() { Flag = false; }
    } reset{Reading};

    const TConfigFileValues values = ReadConfigFile(FileName());
    TConfigSettings next = Current;
    ApplyConfigValues(values, next, Folder, [&](const TConfigSettings &port) {
        Assign(TSetting::ComPort, Current.ComPort, port.ComPort);
        if (AfterComPort)
            AfterComPort();
    });
    AssignStored(next);
    return notice;
}
